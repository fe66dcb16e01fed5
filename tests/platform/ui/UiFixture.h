#pragma once
// A real engine with the interface system, an empty live scene to build in, and pointer
// helpers that feed events through Input and run one frame each.

#include <gtest/gtest.h>

#include <string>

#include "FeedInput.h"
#include "OperationCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace tvm {

class UiFixture : public ::testing::Test {
protected:
    static constexpr double kDt = 1.0 / 60;

    Engine engine;
    FeedInput feed;
    UiSystem ui{engine};

    UiFixture() {
        Log::setConsole(false);
        engine.setRendering(false);
        engine.addSystem(&ui);
        engine.setInputSource(&feed);
    }

    Scene& scene() { return engine.scene(); }

    GameObject& makeCanvas(const std::string& name = "Canvas", int order = 0) {
        GameObject& o = scene().createObject(name);
        o.addComponent<Canvas>().sortingOrder = order;
        return o;
    }
    /// An object with a UiRect; pos is its centre relative to the parent's centre, canvas pixels.
    GameObject& makeElement(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size,
                            UiAnchor anchor = UiAnchor::Center) {
        GameObject& o = scene().createObject(name, &parent);
        o.transform().setLocalPosition({pos.x, pos.y, 0});
        o.addComponent<UiRect>(size, anchor);
        return o;
    }
    Button& makeButton(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size, GameObject* target,
                       const std::string& op, UiAnchor anchor = UiAnchor::Center) {
        GameObject& o = makeElement(parent, name, pos, size, anchor);
        o.addComponent<Panel>();
        return o.addComponent<Button>(target, op);
    }
    /// A full-canvas panel that takes every tap.
    GameObject& makeModal(GameObject& parent, const std::string& name) {
        GameObject& o = makeElement(parent, name, {0, 0}, {1067, 600});
        o.addComponent<Panel>().color = {0, 0, 0, 0.5f};
        return o;
    }
    /// The target of button bindings, offering the named operations.
    OperationCounter& makeTarget(const std::string& name, std::vector<std::string> ops) {
        return scene().createObject(name).addComponent<OperationCounter>(std::move(ops), &ui);
    }

    void frame() { engine.runFrame(kDt); }
    void down(Vec2 p) {
        feed.pending.push_back([p](Input& in) { in.pointerDown(p); });
        frame();
    }
    void move(Vec2 p) {
        feed.pending.push_back([p](Input& in) { in.pointerMove(p); });
        frame();
    }
    void up(Vec2 p) {
        feed.pending.push_back([p](Input& in) { in.pointerUp(p); });
        frame();
    }
    void tap(Vec2 p) {
        down(p);
        up(p);
    }
    Vec2 centerOf(const GameObject& o) {
        auto c = ui.screenCenterOf(o);
        EXPECT_TRUE(c.has_value()) << o.name() << " is not shown";
        return c.value_or(Vec2{-1, -1});
    }
};

}  // namespace tvm
