// Recording games as the engine runs them and playing them back: a game is the life of a scene
// named as one; its start (settings, random numbers, clock, screen) and its frames' input make
// the same frames again in a fresh engine. The replays folder keeps the latest games, and a game
// kept after a fault is never rotated away.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/NetworkTape.h"
#include "platform/core/WallClock.h"
#include "platform/replay/ReplayPlayer.h"
#include "platform/replay/ReplayRecorder.h"
#include "platform/settings/MemorySettingsStore.h"

using namespace tvm;

namespace {

namespace fs = std::filesystem;

// A game whose every frame depends on what a replay must give back: the input, the random
// numbers, the clock, the frame time, the screen and a setting.
class Wanderer : public Component {
    TVM_COMPONENT(Wanderer)
public:
    explicit Wanderer(std::vector<std::string>* trace) : trace_(trace) {}
    void start() override { x_ = float(engine().settings().read("level")) + engine().random().range(0.f, 1.f); }
    void update() override {
        Engine& e = engine();
        const Input& in = e.input();
        if (in.pointerHeld()) x_ += in.position().x * float(e.deltaTime());
        if (in.pointerReleased()) x_ -= in.pressPosition().y;
        if (in.backPressed()) x_ *= 0.5f;
        x_ += float(e.random().range(0, 7)) + float(e.time()) * 1e-3f + float(e.screenWidth()) * 1e-4f;
        trace_->push_back(std::to_string(e.frameCount()) + " " + std::to_string(e.time()) + " " + std::to_string(x_));
        if (in.pointerReleased()) {
            if (auto* r = e.service<ReplayRecorder>()) {
                r->markShot();
                r->scoreShot(int(in.pressPosition().y));
            }
        }
    }

private:
    std::vector<std::string>* trace_;
    float x_ = 0;
};

// Input as a player gives it: a press, a drag and a release, the back key, a resize.
class Hands : public InputSource {
public:
    explicit Hands(Engine& engine) : engine_(engine) {}
    void poll(Input& input, long frame) override {
        const long f = frame % 50;
        if (f == 3) input.pointerDown({float(frame % 17), 40});
        if (f > 3 && f < 9) input.pointerMove({float(f * 3), 41});
        if (f == 9) input.pointerUp({20.5f, 42});
        if (f == 20) input.back();
        if (frame == 70) engine_.setScreenSize(2400, 1080);
    }

private:
    Engine& engine_;
};

struct Folder {
    fs::path dir = fs::temp_directory_path() / ("tvm-replay-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Folder() {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Folder() { fs::remove_all(dir); }
    std::vector<std::string> files(const std::string& sub) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir / sub)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

void registerScenes(Engine& engine, std::vector<std::string>* trace) {
    engine.scenes().add("Game", [trace](Scene& s) { s.createObject("wanderer").addComponent<Wanderer>(trace); });
    engine.scenes().add("Menu", [](Scene& s) { s.createObject("menu"); });
}

TEST(ReplayRecorder, AGamePlaysAgainFrameForFrameFromItsFile) {
    Folder folder;
    std::vector<std::string> played;
    Engine engine;
    MemorySettingsStore store;
    store.write("level", 4);
    store.write("coins", 99);  // not one of the game's settings
    engine.setSettings(&store);
    registerScenes(engine, &played);
    engine.random().seed(77);
    ReplayRecorder recorder(engine, {{"Game", {"level", "absent"}}}, {"1.0", "b1"}, (folder.dir / "replays").string(),
                            (folder.dir / "asked.tvmreplay").string());
    Hands hands(engine);
    recorder.setSource(&hands);
    engine.setInputSource(&recorder);
    engine.addSystem(&recorder);
    engine.provide<ReplayRecorder>(&recorder);

    // The menu first: not recorded; it draws random numbers and runs the clock before the game.
    engine.loadSceneNow("Menu");
    for (int i = 0; i < 5; ++i) engine.random().range(0, 10);
    for (int f = 0; f < 30; ++f) engine.runFrame(1.0 / 60);
    EXPECT_FALSE(recorder.recording());
    engine.loadScene("Game");
    engine.runFrame(0.02);
    ASSERT_TRUE(recorder.recording());
    played.clear();
    for (int f = 0; f < 150; ++f) engine.runFrame(f < 60 ? 0.02 : 0.016671);
    const long startFrame = recorder.current().startFrame;
    engine.loadScene("Menu");
    engine.runFrame(0.02);  // the game's last frame: the menu replaces it at its end
    EXPECT_FALSE(recorder.recording());
    ASSERT_FALSE(recorder.lastSaved().empty());

    std::string why;
    const auto file = ReplayFile::load(recorder.lastSaved(), why);
    ASSERT_TRUE(file) << why;
    EXPECT_EQ(file->startFrame, startFrame);
    EXPECT_EQ(file->startFrame, 31);
    EXPECT_EQ(file->frames, 151);
    EXPECT_EQ(file->settings, (std::vector<std::pair<std::string, std::int32_t>>{{"level", 4}}));
    EXPECT_EQ(file->gameVersion, "1.0");
    EXPECT_EQ(file->build, "b1");
    ASSERT_TRUE(file->bestMoment());
    EXPECT_EQ(ReplayFile::load((folder.dir / "asked.tvmreplay").string(), why), file) << "the file asked for too";

    // A fresh engine, another seed and clock, a store with nothing in it: the same frames.
    std::vector<std::string> replayed;
    Engine again;
    MemorySettingsStore empty;
    again.setSettings(&empty);
    registerScenes(again, &replayed);
    again.random().seed(1);
    ReplayPlayer player(*file, again);
    again.setInputSource(&player);
    ASSERT_TRUE(player.start(empty));
    for (long n = 1; n <= player.frames(); ++n) again.runFrame(player.frameTime(n));
    ASSERT_EQ(replayed.size(), played.size());
    for (std::size_t i = 0; i < played.size(); ++i) ASSERT_EQ(replayed[i], played[i]) << "frame " << i + 1;
    EXPECT_EQ(again.screenWidth(), 2400);
}

// A stand-in for a network layer: now and then a piece arrives (recorded), or is taken back from
// the tape when it plays; some frames read the wall clock, as deadlines do. Every frame's trace
// holds what arrived and what the clock said.
class Wire : public Component {
    TVM_COMPONENT(Wire)
public:
    explicit Wire(std::vector<std::string>* trace) : trace_(trace) {}
    void update() override {
        Engine& e = engine();
        auto* tape = e.service<NetworkTape>();
        std::string got;
        if (tape && tape->playing()) {
            while (auto piece = tape->play(NetworkTape::Channel::Rooms, 'E')) got += *piece;
            if (tape->play(NetworkTape::Channel::Rooms, 'X')) got += "(untagged)";
        } else if (tape && e.frameCount() % 7 == 0) {
            for (int i = 0; i < 2; ++i) {
                const std::string piece = "E" + std::to_string(e.frameCount()) + "." + std::to_string(i);
                tape->record(NetworkTape::Channel::Rooms, piece);
                got += piece;
            }
        }
        std::string clock;
        if (e.frameCount() % 3 == 0) {
            clock = std::to_string(WallClock::now().time_since_epoch().count());
            // A second reading in the same frame is the frame's reading.
            if (std::to_string(WallClock::now().time_since_epoch().count()) != clock) clock += " moved";
        }
        trace_->push_back(std::to_string(e.frameCount()) + " " + got + " " + clock);
    }

private:
    std::vector<std::string>* trace_;
};

TEST(ReplayRecorder, ANetworkedGamesTrafficClockTextAndCarriedStatePlayAgain) {
    std::vector<std::string> played;
    Engine engine;
    MemorySettingsStore store;
    engine.setSettings(&store);
    engine.scenes().add("Net", [&played](Scene& s) { s.createObject("wire").addComponent<Wire>(&played); });
    engine.random().seed(5);
    ReplayRecorder recorder(engine, {{"Net", {}}}, {"1.0", "b1"}, "");
    engine.setInputSource(&recorder);
    engine.addSystem(&recorder);
    engine.provide<NetworkTape>(&recorder);
    WallClock::setSource(&recorder);
    std::string service = "loaded at 3.5 s";
    recorder.carry("service", [&service] { return service; });
    engine.loadSceneNow("Net");
    ASSERT_TRUE(recorder.recording());
    for (int f = 1; f <= 60; ++f) {
        if (f == 5) std::this_thread::sleep_for(std::chrono::milliseconds(30));  // the clock moves on
        if (f == 10) recorder.typed("nameInputField", "Ana");
        if (f == 11) recorder.keyed(TextEvent::typed("x"));
        if (f == 12) recorder.keyed(TextEvent::backspace());
        engine.runFrame(1.0 / 60);
    }
    service = "changed after the start";
    const std::string bytes = recorder.currentBytes();
    recorder.finish();
    WallClock::setSource(nullptr);
    std::string why;
    const auto file = ReplayFile::decode(bytes, why);
    ASSERT_TRUE(file) << why;
    EXPECT_EQ(file->carried, (std::vector<std::pair<std::string, std::string>>{{"service", "loaded at 3.5 s"}}));

    std::vector<std::string> replayed, typed, restored;
    Engine again;
    MemorySettingsStore empty;
    again.setSettings(&empty);
    again.scenes().add("Net", [&replayed](Scene& s) { s.createObject("wire").addComponent<Wire>(&replayed); });
    ReplayPlayer player(*file, again);
    player.carry("service", [&restored](const std::string& s) {
        restored.push_back(s);
        return true;
    });
    player.setTyping([&typed](const std::string& field, const std::string& text) {
        typed.push_back(field + "=" + text);
        return true;
    }, [&typed](const TextEvent& key) { typed.push_back("key " + std::to_string(int(key.kind)) + " " + key.text); });
    again.setInputSource(&player);
    again.provide<NetworkTape>(&player);
    WallClock::setSource(&player);
    ASSERT_TRUE(player.start(empty));
    for (long n = 1; n <= player.frames(); ++n) again.runFrame(player.frameTime(n));
    WallClock::setSource(nullptr);
    EXPECT_EQ(replayed, played);
    EXPECT_FALSE(player.hasStrayed());
    EXPECT_EQ(restored, std::vector<std::string>{"loaded at 3.5 s"});
    EXPECT_EQ(typed, (std::vector<std::string>{"nameInputField=Ana", "key 0 x", "key 1 "}));
    // Pieces arrived, and the clock read differently across the pause.
    EXPECT_NE(played[6].find("E7.0E7.1"), std::string::npos) << played[6];
    EXPECT_NE(played[2].substr(played[2].rfind(' ')), played[5].substr(played[5].rfind(' ')));
}

TEST(ReplayRecorder, TheFolderKeepsTheLatestGamesAndEveryOneKeptAfterAFault) {
    Folder folder;
    std::vector<std::string> trace;
    Engine engine;
    MemorySettingsStore store;
    engine.setSettings(&store);
    registerScenes(engine, &trace);
    const std::string dir = (folder.dir / "replays").string();
    ReplayRecorder recorder(engine, {{"Game", {}}}, {"1.0", "b1"}, dir);
    engine.setInputSource(&recorder);
    engine.addSystem(&recorder);
    fs::create_directories(dir);
    std::ofstream(dir + "/notes.txt") << "not a replay";

    auto game = [&](int frames) {
        engine.loadScene("Game");
        engine.runFrame(0.02);
        for (int f = 0; f < frames; ++f) engine.runFrame(0.02);
    };
    game(10);
    const std::string fault = recorder.keepForFault();
    ASSERT_FALSE(fault.empty());
    EXPECT_EQ(fs::path(fault).filename().string().rfind("fault-", 0), 0u) << fault;
    EXPECT_FALSE(recorder.recording());
    std::string why;
    EXPECT_TRUE(ReplayFile::load(fault, why)) << why;

    std::vector<std::string> saved;
    for (std::size_t i = 0; i < ReplayRecorder::kKeptReplays + 3; ++i) {
        game(2);
        engine.loadScene("Menu");
        engine.runFrame(0.02);
        saved.push_back(fs::path(recorder.lastSaved()).filename().string());
    }
    // A game left before its first frame saves nothing.
    engine.loadScene("Game");
    engine.runFrame(0.02);
    recorder.finish();

    std::vector<std::string> expected(saved.end() - ReplayRecorder::kKeptReplays, saved.end());
    expected.push_back(fs::path(fault).filename().string());
    expected.push_back("notes.txt");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.files("replays"), expected);
}

}  // namespace
