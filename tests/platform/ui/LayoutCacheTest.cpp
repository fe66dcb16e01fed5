// The interface keeps its layout between frames: every change that moves, sizes, shows or hides
// an element must still be seen, so the kept layout always equals a fresh one.

#include <gtest/gtest.h>

#include <functional>

#include "UiFixture.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollList.h"

using namespace tvm;

namespace {

// Checks that the layout the interface keeps between frames equals one built from nothing, after
// changes to the scene, the window and the elements. The fixture sets up a scene with canvases, a
// panel, a scroll list and plain world objects; a test makes one change at a time and hands the
// kept and the fresh layout to this comparison, which walks both node lists in step. The changes
// pile up, so each step starts from what the earlier ones left. Other tests check that world
// objects outside any canvas cause no new layout, and that a new scene does.
void expectSameLayout(const UiLayout& kept, const UiLayout& fresh, const char* step) {
    // The loop indexes both lists by the same number, so different lengths must end the comparison
    // here. This leaves only the function: the caller goes on with its next step.
    ASSERT_EQ(kept.nodes().size(), fresh.nodes().size()) << step;
    for (std::size_t i = 0; i < kept.nodes().size(); ++i) {
        const UiNode& a = kept.nodes()[i];
        const UiNode& b = fresh.nodes()[i];
        // The path is read from the fresh node, whose object is in the scene now; a node kept too
        // long could point to an object already destroyed.
        const std::string where = std::string(step) + ", node " + b.object->path();
        EXPECT_EQ(a.object, b.object) << where;
        EXPECT_EQ(a.parent, b.parent) << where;
        EXPECT_EQ(a.end, b.end) << where;
        EXPECT_EQ(a.rect.center, b.rect.center) << where;
        EXPECT_EQ(a.rect.size, b.rect.size) << where;
        EXPECT_EQ(a.clip.has_value(), b.clip.has_value()) << where;
        // A clip present on one side only is reported above; this keeps the missing one from being
        // read.
        if (a.clip && b.clip) {
            EXPECT_EQ(a.clip->center, b.clip->center) << where;
        }
        EXPECT_EQ(a.pixelsPerUnit, b.pixelsPerUnit) << where;
        // Only the number of elements is compared, so the two layouts may store a node's elements
        // at different offsets.
        EXPECT_EQ(a.elementsEnd - a.elementsBegin, b.elementsEnd - b.elementsBegin) << where;
        EXPECT_EQ(a.button, b.button) << where;
    }
}

class LayoutCacheTest : public UiFixture {
protected:
    GameObject* canvas = nullptr;
    GameObject* back = nullptr;
    GameObject* panel = nullptr;
    GameObject* inner = nullptr;
    GameObject* listObj = nullptr;
    ScrollList* list = nullptr;
    GameObject* world = nullptr;      // a world object holding a canvas
    GameObject* worldLeaf = nullptr;  // a world object with no children
    Image* innerImage = nullptr;

    // Brings together the cases that a kept layout could miss: anchored and nested rectangles,
    // items placed by a list, a canvas held by an object that is no part of the interface, and a
    // bare world object that can later become part of it.
    void SetUp() override {
        canvas = &makeCanvas("Canvas", 0);
        back = &makeCanvas("Back", 1);
        makeElement(*back, "Cover", {0, 0}, {200, 200}).addComponent<Image>("stone");
        panel = &makeElement(*canvas, "Panel", {100, 50}, {400, 300}, UiAnchor::TopLeft);
        inner = &makeElement(*panel, "Inner", {10, 10}, {100, 40});
        listObj = &makeElement(*canvas, "List", {-200, 0}, {200, 250});
        list = &listObj->addComponent<ScrollList>();
        // Six items of 80 make 480 units in a list 250 high, so there is something to scroll even
        // before any spacing.
        for (int i = 0; i < 6; ++i)
            makeButton(*listObj, "Item" + std::to_string(i), {0, 0}, {180, 80}, nullptr, "none");
        innerImage = &inner->addComponent<Image>("stone");
        world = &scene().createObject("World");
        GameObject& held = scene().createObject("HeldCanvas", world);
        held.addComponent<Canvas>().sortingOrder = 2;
        makeElement(held, "Badge", {300, 200}, {60, 60});
        worldLeaf = &scene().createObject("Leaf", world);
        // Lets the interface go through a frame before a test makes its first change.
        frame();
    }
    // Uses nothing the interface has kept: it reads the scene and the current window size each
    // time. Building also places the items of scroll lists, so it is not a pure read of the scene.
    UiLayout fresh() {
        return UiLayout::build(scene(), CanvasLayout::forWindow(engine.screenWidth(), engine.screenHeight()));
    }
};

TEST_F(LayoutCacheTest, EveryChangeThatMovesOrShowsAnElementIsSeen) {
    // The order matters. The bare leaf is hidden before it gets a canvas, so that showing it
    // brings a canvas in; Inner moves to the list before the panel is destroyed, and so outlives
    // it; Late goes with the panel. After "removed" the panel pointer must not be used, and the
    // step after it touches only the window.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"nothing", [] {}},
        // A wide window first, so that anchors make a difference.
        {"window", [&] { engine.setScreenSize(2400, 1080); }},
        {"position",
         [&] {
             inner->transform().setLocalPosition({-30, 5, 0});
         }},
        {"scale",
         [&] {
             panel->transform().setLocalScale({0.5f, 2, 1});
         }},
        {"size",
         [&] {
             inner->getComponent<UiRect>()->size = {10, 300};
         }},
        {"anchor", [&] { panel->getComponent<UiRect>()->anchor = UiAnchor::BottomRight; }},
        {"stretched", [&] { panel->getComponent<UiRect>()->stretchToWindow = true; }},
        {"hidden", [&] { inner->setActive(false); }},
        {"shown", [&] { inner->setActive(true); }},
        {"element's image off", [&] { innerImage->setEnabled(false); }},
        {"element's image on", [&] { innerImage->setEnabled(true); }},
        {"world leaf hidden", [&] { worldLeaf->setActive(false); }},
        {"world holder of a canvas hidden", [&] { world->setActive(false); }},
        {"world holder of a canvas shown", [&] { world->setActive(true); }},
        {"world leaf shown", [&] { worldLeaf->setActive(true); }},
        {"world leaf moved under the panel", [&] { worldLeaf->transform().setParent(&panel->transform(), false); }},
        {"world leaf moved back out", [&] { worldLeaf->transform().setParent(&world->transform(), false); }},
        {"world leaf given a rectangle", [&] { worldLeaf->addComponent<UiRect>(Vec2{50, 50}); }},
        {"world leaf hidden again", [&] { worldLeaf->setActive(false); }},
        {"world leaf given a canvas", [&] { worldLeaf->addComponent<Canvas>(); }},
        {"world leaf with a canvas shown", [&] { worldLeaf->setActive(true); }},
        {"parent", [&] { inner->transform().setParent(&listObj->transform(), false); }},
        {"canvas order", [&] { back->getComponent<Canvas>()->sortingOrder = -1; }},
        {"canvas off", [&] { back->getComponent<Canvas>()->setEnabled(false); }},
        {"rectangle added",
         [&] {
             // Adds a child to an object already laid out, and gives it its rectangle only after
             // it has joined the parent.
             scene().createObject("Late", panel).addComponent<UiRect>(Vec2{50, 50});
         }},
        {"scrolled", [&] { list->setScroll(120); }},
        {"list spacing", [&] { list->spacing = 30; }},
        {"list item hidden", [&] { listObj->transform().children()[1]->gameObject().setActive(false); }},
        {"list item grown",
         [&] { listObj->transform().children()[2]->gameObject().getComponent<UiRect>()->size.y = 200; }},
        {"list off", [&] { list->setEnabled(false); }},
        {"removed", [&] { scene().destroy(*panel); }},
        {"window again", [&] { engine.setScreenSize(1067, 600); }},
    };
    // The kept layout is copied before a fresh one is made: laying out places scroll list items.
    for (auto& [name, change] : changes) {
        // The layout is asked for right after the change, with no frame between, so the change
        // must be noticed on the request itself and not only by the next frame.
        change();
        const UiLayout kept = ui.layout();
        expectSameLayout(kept, fresh(), name);
        frame();  // and across a frame, where taps and drawing use it
        const UiLayout keptAfterFrame = ui.layout();
        expectSameLayout(keptAfterFrame, fresh(), name);
    }
}

TEST_F(LayoutCacheTest, WorldObjectsComingAndGoingLeaveTheLayoutAsItIs) {
    // Effects come and go in the world nearly every frame: the interface is not laid out again
    // for them, and stays as a fresh layout would be.
    const long version = scene().interfaceVersion();
    // These objects carry rectangles but have no canvas above or below them, so they are no part
    // of the interface. World does hold a canvas, yet coming and going beside that canvas must not
    // count. Spark has to be made first, since later steps look it up by name; Ember is made under
    // it and goes with it.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"made under a world object", [&] { scene().createObject("Spark", world).addComponent<UiRect>(Vec2{5, 5}); }},
        {"made at the top", [&] { scene().createObject("Smoke").addComponent<UiRect>(Vec2{5, 5}); }},
        {"given a part", [&] { worldLeaf->addComponent<UiRect>(Vec2{5, 5}); }},
        {"moved to the top", [&] { worldLeaf->transform().setParent(nullptr, false); }},
        {"given a child", [&] { scene().createObject("Ember", scene().find("Spark")); }},
        {"holder hidden", [&] { scene().find("Spark")->setActive(false); }},
        {"holder shown", [&] { scene().find("Spark")->setActive(true); }},
        {"removed", [&] { scene().destroy(*scene().find("Spark")); }},
        {"removed at the top", [&] { scene().destroy(*scene().find("Smoke")); }},
    };
    for (auto& [name, change] : changes) {
        change();
        frame();
        EXPECT_EQ(scene().interfaceVersion(), version) << name;
        // An unchanged version shows only that no change was signalled; this shows that none was
        // needed.
        expectSameLayout(ui.layout(), fresh(), name);
    }
}

TEST_F(LayoutCacheTest, ANewSceneIsLaidOutAfresh) {
    // The new scene gives exactly two nodes, its canvas and Only, fewer than the scene from SetUp.
    engine.scenes().add("Other", [](Scene& s) {
        GameObject& c = s.createObject("Canvas");
        c.addComponent<Canvas>();
        GameObject& o = s.createObject("Only", &c);
        o.addComponent<UiRect>(Vec2{10, 10});
    });
    // Asks for the old scene's layout, so that there is one to be replaced, and makes sure it has
    // more than two nodes: a leftover could then not pass for the new one.
    ASSERT_GT(ui.layout().nodes().size(), 2u);
    // The pointers filled in by SetUp belong to the scene left here, so nothing below uses them.
    engine.loadSceneNow("Other");
    // Stops the test on a wrong count, because the next line reads node 1. Node 0 is the canvas,
    // as parents come before their children.
    ASSERT_EQ(ui.layout().nodes().size(), 2u);
    EXPECT_EQ(ui.layout().nodes()[1].object->name(), "Only");
}

}  // namespace
