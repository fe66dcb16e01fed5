// A shot weapon icon releases the weapon it stands for, whatever the count of weapons: the icon
// carries its weapon's index, so an eleventh or twelfth weapon is released as surely as the first.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archery/Weapon_fly.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace tvm;

namespace {

constexpr int kWeapons = 12;

// Released copies of the weapon templates, by template name.
std::vector<std::string> releasedWeapons(Scene& scene) {
    std::vector<std::string> out;
    for (int i = 0; i < kWeapons; ++i)
        if (scene.find("template" + std::to_string(i) + " (copy)")) out.push_back("template" + std::to_string(i));
    return out;
}

}  // namespace

TEST(WeaponIcon, ReleasesTheWeaponItCarriesEvenPastTheTenth) {
    Log::setConsole(false);
    for (int index : {0, 1, 9, 10, 11}) {
        SCOPED_TRACE(index);
        Engine engine;
        engine.scenes().add("Icons", [index](Scene& s) {
            std::vector<GameObject*> templates;
            for (int i = 0; i < kWeapons; ++i) {
                GameObject& t = s.createObject("template" + std::to_string(i));
                t.setActive(false);
                templates.push_back(&t);
            }
            GameObject& icon = s.createObject("weapon" + std::to_string(index));
            auto& fly = icon.addComponent<Weapon_fly>();
            fly.weapons = templates;
            fly.weaponIndex = index;
            icon.setActive(false);
            s.createObject("tovinarrow").setTag("Arrows");
        });
        ASSERT_TRUE(engine.loadSceneNow("Icons"));
        Scene& scene = engine.scene();
        // Icons in flight are copies of their template, as the launcher makes them.
        GameObject& icon = scene.instantiate(*scene.find("weapon" + std::to_string(index)));
        icon.setActive(true);
        engine.runFrame(1.0 / 60);
        icon.getComponent<Weapon_fly>()->onTriggerEnter(*scene.find("tovinarrow"));
        EXPECT_EQ(releasedWeapons(scene), std::vector<std::string>{"template" + std::to_string(index)});
    }
    Log::setConsole(true);
}
