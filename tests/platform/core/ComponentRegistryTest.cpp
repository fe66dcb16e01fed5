// The scene's lists of components by kind, and the start and update steps built on them.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace tvm;

namespace {

// Counts its own start and update calls, so a test can tell one call from none or several.
class Base : public Component {
    TVM_COMPONENT(Base)
public:
    int updates = 0;
    int starts = 0;
    void start() override { ++starts; }
    void update() override { ++updates; }
};

// Has no update() of its own: it must still run the one it inherits.
class Derived : public Base {
    TVM_COMPONENT(Derived)
};

class Plain : public Component {
    TVM_COMPONENT(Plain)
};

// What componentsOf<T>() must equal: every object in creation order, each object's components in order.
template <class T>
std::vector<T*> scanFor(const Scene& s) {
    // The cast follows inheritance, so a Derived turns up under Base as well as under Derived, and
    // the scene's lists must agree with that.
    std::vector<T*> out;
    for (auto& o : s.objects())
        for (auto& c : o->components())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

// Scene S is empty, so each test fills the lists itself. Scene T builds one Derived of its own, to
// stand beside whatever is carried over into it.
struct RegistryFixture : ::testing::Test {
    Engine engine;
    void SetUp() override {
        Log::setConsole(false);
        engine.scenes().add("S", [](Scene&) {});
        engine.scenes().add("T", [](Scene& s) { s.createObject("fresh").addComponent<Derived>(); });
        engine.loadSceneNow("S");
    }
    Scene& scene() { return engine.scene(); }
    // Compares vectors of pointers, so the order counts as much as the contents. The step name
    // tells which change broke a list.
    void expectListsMatchAScan(const char* step) {
        EXPECT_EQ(scene().componentsOf<Base>(), scanFor<Base>(scene())) << step;
        EXPECT_EQ(scene().componentsOf<Derived>(), scanFor<Derived>(scene())) << step;
        EXPECT_EQ(scene().componentsOf<Plain>(), scanFor<Plain>(scene())) << step;
    }
};

}  // namespace

TEST_F(RegistryFixture, KindListsFollowObjectOrderThroughAddsCopiesRemovalsAndSceneChanges) {
    GameObject& a = scene().createObject("a");
    GameObject& b = scene().createObject("b");
    b.addComponent<Base>();
    // Querying before the steps means the lists have already been asked for once, and each later
    // change has to show up in them.
    expectListsMatchAScan("first query");
    GameObject* keptRoot = nullptr;
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        // A component added to an older object goes before the newer object's, as a scan finds it.
        {"added to an older object", [&] { a.addComponent<Derived>(); }},
        {"second component on an object",
         [&] {
             a.addComponent<Plain>();
             a.addComponent<Base>();
         }},
        {"child object", [&] { scene().createObject("child", &b).addComponent<Derived>(); }},
        {"copy of a tree", [&] { scene().instantiate(b); }},
        {"removal",
         [&] {
             // This object holds a Derived, a Plain and a Base by now, so its removal touches all
             // three lists. Removal takes effect at the end of a frame, hence the frame run before
             // the comparison.
             scene().destroy(a);
             engine.runFrame(1.0 / 60);
         }},
        {"kept object carried to another scene",
         [&] {
             keptRoot = &scene().createObject("kept");
             keptRoot->addComponent<Derived>();
             scene().createObject("keptChild", keptRoot).addComponent<Plain>();
             // Set on the root alone; the child and its Plain must come along. After the load,
             // scene() gives the new scene, so the comparison looks there.
             keptRoot->setPersistent(true);
             engine.loadSceneNow("T");
         }},
        {"added after the scene change", [&] { keptRoot->addComponent<Base>(); }},
    };
    for (auto& [name, change] : steps) {
        change();
        expectListsMatchAScan(name);
    }
    // One Derived came over with the kept object and the other was built by T. Those under b and
    // its copy went away with S.
    ASSERT_EQ(scene().componentsOf<Derived>().size(), 2u);
    EXPECT_EQ(&scene().componentsOf<Derived>()[0]->gameObject(), keptRoot);  // adopted before the builder ran
    EXPECT_EQ(scene().findComponent<Plain>(), scanFor<Plain>(scene()).front());
}

TEST_F(RegistryFixture, ComponentsStartWhenTheyBecomeReadyAndInheritedUpdatesRun) {
    GameObject& hidden = scene().createObject("hidden");
    hidden.setActive(false);
    // Added while its owner is hidden, so it must wait to start, just as the disabled component on
    // the shown object does.
    Derived& waiting = hidden.addComponent<Derived>();
    GameObject& shown = scene().createObject("shown");
    Base& disabled = shown.addComponent<Base>();
    disabled.setEnabled(false);
    Derived& running = shown.addComponent<Derived>();
    // The first of these frames both starts and updates the ready component, which is why three
    // frames give three updates and one start.
    for (int i = 0; i < 3; ++i) engine.runFrame(1.0 / 60);
    EXPECT_EQ(running.starts, 1);
    EXPECT_EQ(running.updates, 3);
    EXPECT_FALSE(waiting.started());
    EXPECT_FALSE(disabled.started());

    hidden.setActive(true);
    disabled.setEnabled(true);
    // A single frame must both start and update the two that have just become ready.
    engine.runFrame(1.0 / 60);
    EXPECT_EQ(waiting.starts, 1);
    EXPECT_EQ(waiting.updates, 1);
    EXPECT_EQ(disabled.starts, 1);
    EXPECT_EQ(disabled.updates, 1);

    // Hidden again and shown again: started once only.
    hidden.setActive(false);
    // The hidden frame adds no update, so the count goes from 1 to 2 over these two frames and not
    // to 3.
    engine.runFrame(1.0 / 60);
    hidden.setActive(true);
    engine.runFrame(1.0 / 60);
    EXPECT_EQ(waiting.starts, 1);
    EXPECT_EQ(waiting.updates, 2);
}

// Derived declares no update() but inherits one, so it must answer yes; asking just about the
// class's own functions would wrongly skip it.
TEST(ComponentKinds, KnowWhetherTheyHaveAnUpdate) {
    EXPECT_TRUE(Base().runsUpdate());
    EXPECT_TRUE(Derived().runsUpdate());
    EXPECT_FALSE(Plain().runsUpdate());
}
