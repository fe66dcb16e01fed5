// The engine's frame order and object lifecycle, as every component relies on them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace tvm;

namespace {

// Records every hook call into a shared journal as "name:hook".
struct Journal {
    // Kept in call order, since several tests compare the whole sequence; they clear it to leave
    // out the hooks of earlier steps.
    std::vector<std::string> lines;
    void add(const std::string& s) { lines.push_back(s); }
    bool has(const std::string& s) const { return std::find(lines.begin(), lines.end(), s) != lines.end(); }
    int count(const std::string& s) const { return int(std::count(lines.begin(), lines.end(), s)); }
};

class Recorder : public Component {
    TVM_COMPONENT(Recorder)
public:
    // The label and not the object's name goes into the journal. The order only affects update:
    // awake and start follow creation.
    Recorder(Journal* j, std::string label, int order = 0) : journal(j), label_(std::move(label)), order_(order) {}
    Journal* journal;
    void awake() override { journal->add(label_ + ":awake"); }
    void start() override { journal->add(label_ + ":start"); }
    void update() override { journal->add(label_ + ":update"); }
    void onDestroy() override { journal->add(label_ + ":destroy"); }
    void onCollisionEnter(const Collision& c) override { journal->add(label_ + ":hit " + c.other->name()); }
    void onApplicationFocus(bool f) override { journal->add(label_ + (f ? ":focus" : ":blur")); }
    int executionOrder() const override { return order_; }

private:
    std::string label_;
    int order_;
};

// A physics stand-in: reports a contact to the first object named "arrow" in step 2.
class FakePhysics : public EngineSystem {
public:
    bool armed = false;
    void step(Engine& e, double) override {
        if (!armed) return;
        // Cleared before the contact is passed on, so each arming gives one contact in one step.
        armed = false;
        GameObject* arrow = e.scene().find("arrow");
        GameObject* wall = e.scene().find("wall");
        // Every component of the arrow is told, with the wall as the other object. Both must be in
        // the scene when a test arms the contact.
        for (auto& c : arrow->components()) c->onCollisionEnter({wall, {1, 2}, true});
    }
};

// Sets a flag on contact; its update reads it, as the duel's arrow and controller do.
class ContactFlag : public Component {
    TVM_COMPONENT(ContactFlag)
public:
    bool isCollide = false;
    std::vector<long> seenInFrames;
    void onCollisionEnter(const Collision&) override { isCollide = true; }
    void update() override {
        // Notes the frame and then clears the flag, so one contact shows up in one frame. Physics
        // running after update would move the entry to the next frame.
        if (isCollide) seenInFrames.push_back(engine().frameCount());
        isCollide = false;
    }
};

// Runs routines for the timing tests. Each wait hands control back to the engine, and the fields
// record the frame or lap in which it came back, so a test can read them between frames.
class Waiter : public Component {
    TVM_COMPONENT(Waiter)
public:
    double seconds = 0.1;
    long resumedFrame = 0;
    long endOfFrameFrame = 0;
    int laps = 0;
    void begin() { startRoutine(run()); }
    void beginLoop() { startRoutine(loop()); }
    Routine run() {
        co_await WaitSeconds{seconds};
        resumedFrame = engine().frameCount();
        // Waits only for the end of the frame that resumed the routine, so both fields end up with
        // the same number.
        co_await WaitEndOfFrame{};
        endOfFrameFrame = engine().frameCount();
    }
    Routine loop() {
        for (;;) {
            co_await WaitSeconds{0.05};
            ++laps;
        }
    }
};

struct EngineFixture : ::testing::Test {
    Journal journal;  // outlives the engine: components write to it while the scene unloads
    Engine engine;
    void SetUp() override { Log::setConsole(false); }
    void TearDown() override { Log::setConsole(true); }
    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) engine.runFrame(dt);
    }
};

}  // namespace

TEST_F(EngineFixture, HooksRunInFrameOrderAndStartOnce) {
    engine.scenes().add("A", [&](Scene& s) {
        // Made first but with the higher order, so that creation order and update order differ and
        // the journal tells which one a hook followed.
        s.createObject("late").addComponent<Recorder>(&journal, "late", 10);
        s.createObject("early").addComponent<Recorder>(&journal, "early", 0);
        GameObject& hidden = s.createObject("hidden");
        hidden.addComponent<Recorder>(&journal, "hidden");
        // Hidden before the load wakes anything, so its awake is put off until it is first shown.
        hidden.setActive(false);
    });
    ASSERT_TRUE(engine.loadSceneNow("A"));
    // Creation step at load, in creation order; nothing for the hidden object.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"late:awake", "early:awake"}));
    journal.lines.clear();
    frames(2);
    // Start in creation order, once; updates by declared order.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"late:start", "early:start", "early:update", "late:update",
                                                       "early:update", "late:update"}));
    journal.lines.clear();
    engine.scene().find("hidden")->setActive(true);
    // Showing it wakes it at once, inside setActive; its start and first update both come with the
    // next frame.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"hidden:awake"}));
    frames(1);
    EXPECT_EQ(journal.count("hidden:start"), 1);
    EXPECT_EQ(journal.count("hidden:update"), 1);
    EXPECT_EQ(journal.count("early:start"), 0);
}

TEST_F(EngineFixture, ContactFromPhysicsIsSeenByUpdateInTheSameFrame) {
    FakePhysics physics;
    engine.addSystem(&physics);
    ContactFlag* flag = nullptr;
    engine.scenes().add("A", [&](Scene& s) {
        flag = &s.createObject("arrow").addComponent<ContactFlag>();
        s.createObject("wall");
    });
    engine.loadSceneNow("A");
    frames(3);
    // Frames 1 to 3 pass without a contact. Frame 4 delivers it and reads it in the same frame;
    // frame 5 finds the flag cleared, which leaves just 4 in the list.
    physics.armed = true;
    frames(2);
    EXPECT_EQ(flag->seenInFrames, (std::vector<long>{4}));
}

TEST_F(EngineFixture, RoutinesResumeAfterTheRightFrame) {
    struct Case {
        double seconds;
        double dt;
        long startFrame;
        long expectedFrame;
    };
    // Started in the update of startFrame; resumes in the routines step of expectedFrame.
    const Case cases[] = {
        {0.1, 1.0 / 60, 1, 7},   // six frames of 1/60 s make exactly 0.1 s
        {0.1, 0.03, 2, 6},       // 0.12 s after four frames
        {0.0, 1.0 / 60, 1, 2},   // a zero wait still yields to the next frame
        {2.4, 0.1, 1, 25},
    };
    for (const Case& c : cases) {
        Engine e;
        Waiter* w = nullptr;
        e.scenes().add("A", [&](Scene& s) { w = &s.createObject("w").addComponent<Waiter>(); });
        e.loadSceneNow("A");
        w->seconds = c.seconds;
        while (e.frameCount() < c.startFrame - 1) e.runFrame(c.dt);
        e.runFrame(c.dt);  // frame startFrame
        // Called between frames, which stands for a start late in the frame just run: that frame's
        // time does not count. With 0.1 s and dt 0.03 from frame 2, frames 3 to 5 give 0.09 s and
        // frame 6 gives 0.12 s, so the routine resumes in 6.
        w->begin();
        while (e.frameCount() < c.expectedFrame - 1) e.runFrame(c.dt);
        // One frame before the expected one; with the check after the next frame this pins the
        // resume to a single frame.
        EXPECT_EQ(w->resumedFrame, 0) << "seconds " << c.seconds << " dt " << c.dt;
        e.runFrame(c.dt);
        EXPECT_EQ(w->resumedFrame, c.expectedFrame) << "seconds " << c.seconds << " dt " << c.dt;
        EXPECT_EQ(w->endOfFrameFrame, c.expectedFrame) << "end-of-frame wait resumes in the same frame";
    }
}

TEST_F(EngineFixture, HidingOrRemovingTheOwnerStopsItsRoutines) {
    Waiter* a = nullptr;
    Waiter* b = nullptr;
    GameObject* parent = nullptr;
    engine.scenes().add("A", [&](Scene& s) {
        parent = &s.createObject("parent");
        a = &s.createObject("a", parent).addComponent<Waiter>();
        b = &s.createObject("b").addComponent<Waiter>();
    });
    engine.loadSceneNow("A");
    frames(1);
    a->beginLoop();
    b->beginLoop();
    frames(6);
    // Six frames of 1/60 s make 0.1 s, which is two waits of 0.05 s.
    EXPECT_EQ(a->laps, 2);
    parent->setActive(false);  // hiding an ancestor hides a
    parent->setActive(true);   // and showing it again does not bring the routine back
    engine.scene().destroy(engine.scene().find("b")->transform().gameObject());
    // Twelve frames would add four laps to a routine still running.
    frames(12);
    EXPECT_EQ(a->laps, 2);
    // b's component is gone with its object and must not be read, so the engine's routine count
    // shows that its loop ended.
    EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(EngineFixture, RemovalAndSceneLoadTakeEffectAtTheEndOfTheFrame) {
    std::string sceneSeenByLateUpdate;
    bool targetSeen = false;
    struct Remover : Component {
        TVM_COMPONENT(Remover)
    public:
        void update() override {
            // Acts in the second frame alone, after everything has started, and asks for both
            // changes in one update.
            if (engine().frameCount() != 2) return;
            scene().destroy(*scene().find("target"));
            engine().loadScene("B");
        }
    };
    struct Witness : Component {
        TVM_COMPONENT(Witness)
    public:
        // Points to the test's own variable, because the witness goes with scene A before the test
        // can look.
        std::string* sceneName;
        bool* seen;
        Witness(std::string* n, bool* s) : sceneName(n), seen(s) {}
        void update() override {
            *sceneName = scene().name();
            *seen = scene().find("target") != nullptr || scene().objects().size() == 3;
        }
    };
    engine.scenes().add("A", [&](Scene& s) {
        s.createObject("remover").addComponent<Remover>();
        s.createObject("witness").addComponent<Witness>(&sceneSeenByLateUpdate, &targetSeen);
        s.createObject("target").addComponent<Recorder>(&journal, "target");
    });
    engine.scenes().add("B", [&](Scene& s) { s.createObject("b").addComponent<Recorder>(&journal, "b"); });
    engine.loadSceneNow("A");
    frames(1);
    engine.runFrame(1.0 / 60);  // frame 2: removal and load asked for
    // Scene B has no witness to overwrite the name, so this is what the update of frame 2 saw
    // after the load could have been asked for.
    EXPECT_EQ(sceneSeenByLateUpdate, "A");
    EXPECT_TRUE(journal.has("target:update")) << "the removed object still runs in the frame of its removal";
    EXPECT_TRUE(journal.has("target:destroy"));
    EXPECT_EQ(engine.scene().name(), "B");
    EXPECT_TRUE(journal.has("b:awake"));
    EXPECT_FALSE(journal.has("b:start")) << "the new scene starts in the next frame";
}

TEST_F(EngineFixture, UnknownSceneIsRefusedAndLogged) {
    LogCapture log;
    engine.scenes().add("A", [](Scene& s) { s.createObject("x"); });
    engine.loadSceneNow("A");
    EXPECT_FALSE(engine.loadScene("Archery"));
    frames(1);
    EXPECT_EQ(engine.scene().name(), "A");
    EXPECT_TRUE(log.contains("\"Archery\""));
}

TEST_F(EngineFixture, PersistentObjectsOutliveASceneChange) {
    engine.scenes().add("A", [&](Scene& s) {
        GameObject& keeper = s.createObject("manager");
        keeper.addComponent<Recorder>(&journal, "manager");
        s.createObject("child", &keeper);
        // Set on the parent alone; its child is kept along with it, while "plain" is removed.
        keeper.setPersistent(true);
        s.createObject("plain").addComponent<Recorder>(&journal, "plain");
    });
    engine.scenes().add("B", [](Scene& s) { s.createObject("b"); });
    engine.loadSceneNow("A");
    frames(1);
    engine.loadScene("B");
    frames(1);
    EXPECT_TRUE(journal.has("plain:destroy"));
    EXPECT_FALSE(journal.has("manager:destroy"));
    ASSERT_NE(engine.scene().find("manager/child"), nullptr);
    // A kept object has to answer with the new scene, or its components would go on looking things
    // up in the one that was unloaded.
    EXPECT_EQ(&engine.scene().find("manager")->scene(), &engine.scene());
    EXPECT_EQ(journal.count("manager:awake"), 1);
    EXPECT_EQ(journal.count("manager:start"), 1);
    EXPECT_EQ(journal.count("manager:update"), 2) << "it keeps running in the new scene";
}

TEST_F(EngineFixture, FocusChangesReachActiveComponents) {
    // Stands in for the window: polled with the frame number, it takes the focus away in frame 2
    // and gives it back in frame 3.
    struct FocusSource : InputSource {
        void poll(Input& in, long frame) override {
            if (frame == 2) in.focus(false);
            if (frame == 3) in.focus(true);
        }
    } source;
    engine.setInputSource(&source);
    engine.scenes().add("A", [&](Scene& s) {
        s.createObject("on").addComponent<Recorder>(&journal, "on");
        s.createObject("off").addComponent<Recorder>(&journal, "off");
        s.find("off")->setActive(false);
    });
    engine.loadSceneNow("A");
    frames(3);
    EXPECT_TRUE(journal.has("on:blur"));
    EXPECT_TRUE(journal.has("on:focus"));
    EXPECT_FALSE(journal.has("off:blur"));
}

namespace {

// On its removal, removes another object and creates a new one, as a dying devil might.
class Chain : public Component {
    TVM_COMPONENT(Chain)
public:
    Journal* journal = nullptr;
    std::string label;
    std::string alsoRemove;
    int enables = 0;
    void onEnable() override { ++enables; }
    void start() override { startRoutine(loop()); }
    // Never finishes by itself, so the engine's routine count equals the number of started Chains
    // still alive.
    Routine loop() {
        for (;;) co_await NextFrame{};
    }
    void onDestroy() override {
        journal->add(label + ":destroy");
        // An empty name removes nothing, and a name that is no longer found is passed over, so a
        // chain may name an object that is already gone.
        if (GameObject* other = alsoRemove.empty() ? nullptr : scene().find(alsoRemove)) scene().destroy(*other);
        // The new object has no Chain, so the spawning stops there.
        scene().createObject("spawned by " + label);
    }
};

}  // namespace

TEST_F(EngineFixture, RemovalHandlersMayRemoveAndCreateObjects) {
    engine.scenes().add("A", [&](Scene& s) {
        auto& first = s.createObject("first").addComponent<Chain>();
        first.journal = &journal;
        first.label = "first";
        auto& second = s.createObject("second").addComponent<Chain>();
        second.journal = &journal;
        second.label = "second";
        second.alsoRemove = "first";  // an object earlier in the list
        for (int i = 0; i < 40; ++i) s.createObject("filler" + std::to_string(i));
    });
    engine.loadSceneNow("A");
    frames(1);
    EXPECT_EQ(engine.routines().count(), 2u);
    GameObject* parent = engine.scene().find("second");
    // Only marks the object; it stays until the end of the next frame, which is why parent can
    // still be used just below.
    engine.scene().destroy(*parent);
    // A child made under an object already on its way out goes with it.
    engine.scene().createObject("late child", parent);
    frames(2);
    EXPECT_TRUE(journal.has("first:destroy"));
    EXPECT_TRUE(journal.has("second:destroy"));
    EXPECT_EQ(engine.routines().count(), 0u);
    EXPECT_EQ(engine.scene().find("first"), nullptr);
    EXPECT_EQ(engine.scene().find("late child"), nullptr);
    EXPECT_NE(engine.scene().find("spawned by first"), nullptr);
    engine.unloadScene();  // the same handlers run while a whole scene goes
}

TEST_F(EngineFixture, RemovedObjectsAreToldInCreationOrderAndThoseTheirHandlersRemoveAfterThem) {
    engine.scenes().add("A", [&](Scene& s) {
        for (const char* name : {"early", "a", "b", "c"}) {
            auto& chain = s.createObject(name).addComponent<Chain>();
            chain.journal = &journal;
            chain.label = name;
        }
        // Created first but removed only through b's handler, so it shows that removals made by
        // handlers come after those asked for directly.
        s.find("b")->getComponent<Chain>()->alsoRemove = "early";
        s.createObject("child", s.find("a")).addComponent<Recorder>(&journal, "child");
    });
    engine.loadSceneNow("A");
    frames(1);
    journal.lines.clear();
    // Asked for in another order than they were created, c before a and b, so the journal shows
    // which order counts.
    for (const char* name : {"c", "a", "b"}) engine.scene().destroy(*engine.scene().find(name));
    frames(1);
    std::vector<std::string> told;
    std::copy_if(journal.lines.begin(), journal.lines.end(), std::back_inserter(told),
                 [](const std::string& line) { return line.ends_with(":destroy"); });
    // Creation order holds among a, b, c and the child, which was made last and goes with its
    // parent a. The object "early" comes at the end because its removal was asked for only while b
    // was being told.
    const std::vector<std::string> order{"a:destroy", "b:destroy", "c:destroy", "child:destroy", "early:destroy"};
    EXPECT_EQ(told, order);
    for (const char* name : {"early", "a", "b", "c", "child"}) EXPECT_EQ(engine.scene().find(name), nullptr) << name;
}

TEST_F(EngineFixture, KeptObjectsAreNotWokenAgainByASceneLoad) {
    Chain* kept = nullptr;
    engine.scenes().add("A", [&](Scene& s) {
        GameObject& o = s.createObject("kept");
        o.setPersistent(true);
        kept = &o.addComponent<Chain>();
        kept->journal = &journal;
        kept->label = "kept";
    });
    engine.scenes().add("B", [](Scene& s) { s.createObject("b"); });
    engine.loadSceneNow("A");
    frames(1);
    // The first round replaces A with B and the others load B over itself; the kept object goes
    // through all three.
    for (int i = 0; i < 3; ++i) {
        engine.loadScene("B");
        frames(1);
    }
    EXPECT_EQ(kept->enables, 1);
    EXPECT_EQ(engine.routines().count(), 1u) << "its routine carries on";
}
