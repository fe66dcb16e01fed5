#pragma once
// The front page with its three stores, tapped as a player taps: a press and a release at a
// button's centre in one frame.

#include <cctype>
#include <initializer_list>
#include <string>
#include <utility>

#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "tests/frontend/FrontPageFixture.h"

namespace tvm {

struct StoreFixture : FrontPageFixture {
    struct Tap : InputSource {
        Vec2 at;
        void poll(Input& in, long) override {
            in.pointerDown(at);
            in.pointerUp(at);
        }
    };

    /// Opens the front page (a first launch), then stores the given values over the first-launch ones.
    void openWith(std::initializer_list<std::pair<const char*, std::int32_t>> values) {
        open();
        for (auto& [key, value] : values) settings().write(key, value);
    }
    SettingsStore& settings() { return engine.settings(); }
    /// From the home page into a store, by its front-page operation ("Weapon_store_button", ...).
    void openStore(const char* operation) {
        press("buttonArcheryMenu");
        press(operation);
        frames(1);  // the store starts
    }
    /// Taps the shown button of that name.
    void tap(const std::string& name) {
        Button* b = UiSystem::findButton(engine.scene(), name);
        ASSERT_NE(b, nullptr) << "no shown button " << name;
        auto centre = ui->screenCenterOf(b->gameObject());
        ASSERT_TRUE(centre) << name;
        Tap source;
        source.at = *centre;
        engine.setInputSource(&source);
        frames(1);
        engine.setInputSource(nullptr);
    }
    /// An object by name, or by "button/child" (the child looked up under the first object so named).
    GameObject& object(const std::string& name) {
        const auto slash = name.find('/');
        GameObject* o = engine.scene().find(name.substr(0, slash));
        if (o && slash != std::string::npos) o = o->findChild(name.substr(slash + 1));
        EXPECT_NE(o, nullptr) << name;
        return o ? *o : engine.scene().createObject("missing " + name);
    }
    std::string text(const std::string& name) {
        Label* l = object(name).getComponent<Label>();
        return l ? l->text() : "<no label>";
    }
    /// One letter for each shown child of a button whose name is in the table, in table order.
    std::string shownChildren(const std::string& button, std::initializer_list<std::pair<const char*, char>> letters) {
        std::string out;
        GameObject& b = object(button);
        for (auto& [name, letter] : letters)
            for (Transform* child : b.transform().children()) {
                const GameObject& c = child->gameObject();
                if (c.name() == name && c.activeInHierarchy() && !c.removalPending()) out += letter;
            }
        return out;
    }
};

/// A readable test name from a case's `what` ("one coin short" -> "one_coin_short").
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    for (char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

}  // namespace tvm
