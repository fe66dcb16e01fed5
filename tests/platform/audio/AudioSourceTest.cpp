// Sound sources as the game uses them: found by object name, played on demand, silent and safe
// when the app provides no sound at all.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SoundSwitch.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/settings/MemorySettingsStore.h"
#include "tests/platform/audio/SoundFolder.h"

using namespace tvm;

namespace {

// Drives AudioSource components inside a real Engine and reads the outcome from the events and
// play counts of a NullAudioBackend. Tests that want sound provide the backend first and load the
// Menu scene after it, because RainSound starts while that scene loads. They then play and stop
// sources, hide the panel or change scene, and compare what a source says with what the backend
// recorded. The last two tests add a SoundSwitch, whose value they change through a settings
// store.
constexpr double kDt = 1.0 / 60.0;

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setConsole(false);
        folder.addSine("click", 0.05);
        folder.addSine("rain", 0.05);
        engine.scenes().add("Menu", [this](Scene& s) {
            auto& click = s.createObject("ClickSound").addComponent<AudioSource>();
            click.clip = "click";
            panel = &s.createObject("Panel");
            // The rain hangs under Panel while the click is a root object, so hiding the panel
            // silences the loop without touching the click.
            auto& rain = s.createObject("RainSound", panel).addComponent<AudioSource>();
            rain.clip = "rain";
            rain.loop = true;
            rain.playOnAwake = true;
        });
        engine.scenes().add("Other", [](Scene&) {});
    }
    // The scene outlives the backends declared after the engine; its loops stop on the way out.
    void TearDown() override {
        engine.provide<AudioBackend>(nullptr);
        engine.provide<SoundSwitch>(nullptr);
        Log::setConsole(true);
    }

    // The named object must be in the current scene and carry an AudioSource. The reference ends
    // with that scene, so fetch it again after each load.
    AudioSource& source(const char* name) { return *engine.scene().find(name)->getComponent<AudioSource>(); }

    Engine engine;
    SoundFolder folder;
    // Takes the engine and the folder's path, so it has to be declared after both. The folder has
    // no WAV files yet at that point; SetUp adds them.
    NullAudioBackend audio{engine, folder.path()};
    GameObject* panel = nullptr;
};

}  // namespace

TEST_F(AudioSourceTest, WithoutABackendEverythingIsSilentAndSafe) {
    ASSERT_TRUE(engine.loadSceneNow("Menu"));
    engine.runFrame(kDt);
    AudioSource& click = source("ClickSound");
    click.play();
    EXPECT_FALSE(click.isPlaying());
    click.stop();
    nlohmann::json j;
    click.describe(j);
    EXPECT_EQ(j["clip"], "click");
    EXPECT_EQ(j["playing"], false);
    panel->setActive(false);
    engine.loadSceneNow("Other");  // destroying a looping source with no backend
}

TEST_F(AudioSourceTest, PlaysThroughTheEngineServiceAndRestartsOnPlay) {
    engine.provide<AudioBackend>(&audio);
    ASSERT_TRUE(engine.loadSceneNow("Menu"));
    engine.runFrame(kDt);
    // Drops the rain's play from the load, so the three events counted below are the click's own:
    // play, stop, play.
    audio.clearEvents();

    AudioSource& click = source("ClickSound");
    click.play();
    EXPECT_TRUE(click.isPlaying());
    nlohmann::json j;
    click.describe(j);
    EXPECT_EQ(j["playing"], true);
    click.play();  // a second tap restarts the click instead of layering it
    ASSERT_EQ(audio.events().size(), 3u);
    EXPECT_EQ(audio.events()[1].kind, AudioEvent::Kind::Stop);
    EXPECT_EQ(audio.playCount("click"), 2);
    // Ten frames of 1/60 s are about 167 ms, well past the click's 50 ms.
    for (int i = 0; i < 10; ++i) engine.runFrame(kDt);
    EXPECT_FALSE(click.isPlaying()) << "a 50 ms click is over after ten frames";
}

TEST_F(AudioSourceTest, PlayOnAwakeFollowsShowingAndLoopsStopWhenHidden) {
    engine.provide<AudioBackend>(&audio);
    ASSERT_TRUE(engine.loadSceneNow("Menu"));
    AudioSource& rain = source("RainSound");
    EXPECT_TRUE(rain.isPlaying()) << "plays when its scene wakes";
    EXPECT_EQ(audio.playCount("click"), 0) << "a source without playOnAwake waits to be asked";

    source("ClickSound").play();
    panel->setActive(false);
    EXPECT_FALSE(rain.isPlaying()) << "a loop has no end of its own";
    panel->setActive(true);
    EXPECT_TRUE(rain.isPlaying());
    EXPECT_EQ(audio.playCount("rain"), 2);

    // The click's component goes with its scene, so its handle is taken from the recorded play and
    // the backend is asked directly. No frame runs in this test, so the click's 50 ms have not
    // passed.
    SoundHandle clickPlay = kNoSound;
    for (const auto& e : audio.events())
        if (e.kind == AudioEvent::Kind::Play && e.name == "click") clickPlay = e.handle;
    engine.loadSceneNow("Other");
    EXPECT_TRUE(audio.isPlaying(clickPlay)) << "a click outlives the scene change its button asked for";
    const AudioEvent& last = audio.events().back();
    EXPECT_EQ(last.kind, AudioEvent::Kind::Stop) << "the loop stops with its scene";
    EXPECT_EQ(last.name, "rain");
}

TEST_F(AudioSourceTest, CopiesAreNotPlayingAndAChangedBackendIsNotAskedAboutOldPlays) {
    engine.provide<AudioBackend>(&audio);
    ASSERT_TRUE(engine.loadSceneNow("Menu"));
    AudioSource& click = source("ClickSound");
    click.volume = 0.25f;
    click.play();

    GameObject& copy = engine.scene().instantiate(*engine.scene().find("ClickSound"));
    auto* copied = copy.getComponent<AudioSource>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->clip, "click");
    EXPECT_FLOAT_EQ(copied->volume, 0.25f);
    EXPECT_FALSE(copied->isPlaying());

    NullAudioBackend other(engine, folder.path());
    engine.provide<AudioBackend>(&other);
    // The click's play was made on the first backend. After the change the source counts as not
    // playing, and its stop sends nothing to the new backend, which first hears of it at the next
    // play.
    EXPECT_FALSE(click.isPlaying());
    click.stop();
    EXPECT_TRUE(other.events().empty());
    click.play();
    EXPECT_EQ(other.playCount("click"), 1);
}

// One switch silences every source, a one-shot and a sound that starts with its object alike; it
// is read at each play, so turning it on again counts from the next play, and only 1 is on.
TEST_F(AudioSourceTest, TheSoundSwitchDecidesForEverySource) {
    MemorySettingsStore store;
    SoundSwitch sound{store, "sound"};
    engine.provide<AudioBackend>(&audio);
    engine.provide<SoundSwitch>(&sound);
    struct Case {
        int value;
        bool heard;
    };
    // The value returns to 1 after the silent ones to show that a refused play leaves nothing
    // behind. Being non-zero is not enough: 2 and -1 stay silent too.
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{-1, false}, Case{1, true}}) {
        SCOPED_TRACE(c.value);
        store.write("sound", c.value);
        audio.clearEvents();
        // Loads Menu anew after the write, since the rain asks to play as its scene wakes.
        ASSERT_TRUE(engine.loadSceneNow("Menu"));
        engine.runFrame(kDt);
        source("ClickSound").play();
        EXPECT_EQ(audio.playCount("click"), c.heard ? 1 : 0);
        EXPECT_EQ(audio.playCount("rain"), c.heard ? 1 : 0) << "a sound that starts with its object";
        EXPECT_EQ(source("ClickSound").isPlaying(), c.heard);
    }
}

// Turning the sound off leaves what already sounds alone, as a play that was never asked for would.
TEST_F(AudioSourceTest, ASwitchTurnedOffLeavesEarlierPlaysSounding) {
    MemorySettingsStore store;
    SoundSwitch sound{store, "sound"};
    store.write("sound", 1);
    engine.provide<AudioBackend>(&audio);
    engine.provide<SoundSwitch>(&sound);
    ASSERT_TRUE(engine.loadSceneNow("Menu"));
    engine.runFrame(kDt);
    source("ClickSound").play();
    store.write("sound", 0);
    // With the switch on this would stop and restart the click, for a count of 2. Refused, it must
    // not stop the first play either.
    source("ClickSound").play();
    EXPECT_EQ(audio.playCount("click"), 1);
    EXPECT_TRUE(source("ClickSound").isPlaying());
}
