// The silent backend is what headless runs and game tests observe sounds through: its journal and
// its idea of "still playing" must match what a player would have heard.

#include <gtest/gtest.h>

#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "tests/platform/audio/SoundFolder.h"

using namespace tvm;

namespace {

constexpr double kDt = 1.0 / 60.0;

class NullAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setConsole(false);
        engine.scenes().add("S", [](Scene&) {});
        engine.loadSceneNow("S");
        folder.addSine("hit", 0.1);  // six frames at 60 per second
        // One frame is run before any test body, so a play made at the very start of a test is
        // journaled with frame 1.
        engine.runFrame(kDt);
    }
    void TearDown() override { Log::setConsole(true); }

    // The backend takes its frames from this engine and its sound lengths from this folder, so
    // both are declared before it.
    Engine engine;
    SoundFolder folder;
    NullAudioBackend audio{engine, folder.path()};
};

}  // namespace

TEST_F(NullAudioBackendTest, JournalsPlaysAndStopsWithTheirFrames) {
    // Neither "click" nor "rain" has a file in the folder. A one-shot without a file lasts just
    // for its own frame, while a loop goes on until it is stopped, so two frames later only the
    // rain is left to stop.
    const SoundHandle click = audio.play("click", false, 0.5f);
    engine.runFrame(kDt);
    const SoundHandle rain = audio.play("rain", true, 2.0f);
    engine.runFrame(kDt);
    audio.stop(rain);
    audio.stop(rain);   // a second stop silences nothing
    audio.stop(click);  // long over: nothing to stop

    EXPECT_NE(click, rain);
    EXPECT_EQ(audio.played(), (std::vector<std::string>{"click", "rain"}));
    EXPECT_EQ(audio.playCount("rain"), 1);
    EXPECT_EQ(audio.playCount("splash"), 0);
    // Play click in frame 1, Play rain in frame 2, Stop rain in frame 3. The two stops that had
    // nothing to silence leave no entry.
    ASSERT_EQ(audio.events().size(), 3u);
    const AudioEvent& e0 = audio.events()[0];
    EXPECT_EQ(e0.frame, 1);
    EXPECT_FLOAT_EQ(e0.volume, 0.5f);
    const AudioEvent& e1 = audio.events()[1];
    EXPECT_EQ(e1.frame, 2);
    EXPECT_TRUE(e1.loop);
    EXPECT_FLOAT_EQ(e1.volume, 1.0f) << "volume is clamped to 0..1";
    const AudioEvent& e2 = audio.events()[2];
    EXPECT_EQ(e2.kind, AudioEvent::Kind::Stop);
    EXPECT_EQ(e2.name, "rain");
    EXPECT_EQ(e2.frame, 3);
}

TEST_F(NullAudioBackendTest, KnownSoundPlaysForItsLength) {
    const SoundHandle h = audio.play("hit", false, 1.0f);
    int framesPlaying = 0;
    // The limit of 20 makes a play that never ends fail the checks below instead of hanging the
    // test.
    for (int i = 0; i < 20 && audio.isPlaying(h); ++i) {
        ++framesPlaying;
        engine.runFrame(kDt);
    }
    // 0.1 s at 60 frames per second is six frames. A seventh is allowed because neither 0.1 nor
    // 1/60 is exact in binary, and the rounded sum may fall just short of the end.
    EXPECT_GE(framesPlaying, 6);
    EXPECT_LE(framesPlaying, 7);
    EXPECT_FALSE(audio.isPlaying(h));
}

TEST_F(NullAudioBackendTest, UnknownSoundPlaysOnlyInItsFrameAndIsLoggedOnce) {
    LogCapture log;
    const SoundHandle a = audio.play("nothing", false, 1.0f);
    audio.play("nothing", false, 1.0f);
    EXPECT_TRUE(audio.isPlaying(a));
    // Asking to load the sound fails as well, and this third request for the same missing name
    // must not add a log line.
    EXPECT_FALSE(audio.load("nothing"));
    engine.runFrame(kDt);
    EXPECT_FALSE(audio.isPlaying(a));
    int lines = 0;
    // Each comparison adds 0 or 1, so this counts lines that mention the name, however often a
    // line repeats it.
    for (const auto& l : log.lines()) lines += l.find("nothing") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(audio.playCount("nothing"), 2) << "the game asked twice; the journal says so";
}

TEST_F(NullAudioBackendTest, LoopsPlayUntilStoppedAndHandlesStayApart) {
    const SoundHandle loop = audio.play("hit", true, 1.0f);
    // The same sound is started twice on purpose: stopping must go by handle, since going by name
    // would silence both loops.
    const SoundHandle other = audio.play("hit", true, 1.0f);
    // Thirty frames are half a second, five times the length of the 0.1 s tone, so a loop that
    // ended with its file would be caught.
    for (int i = 0; i < 30; ++i) engine.runFrame(kDt);
    EXPECT_TRUE(audio.isPlaying(loop));
    audio.stop(loop);
    EXPECT_FALSE(audio.isPlaying(loop));
    EXPECT_TRUE(audio.isPlaying(other));
    audio.stopAll();
    EXPECT_FALSE(audio.isPlaying(other));
    EXPECT_FALSE(audio.isPlaying(kNoSound));
}

TEST_F(NullAudioBackendTest, ManyPlaysKeepLoopsAndJournal) {
    const SoundHandle loop = audio.play("hit", true, 1.0f);
    // Each one-shot is over after six or seven frames, so nearly all of the thousand are finished
    // by the end, while the loop, the oldest play, must survive any clearing out of old ones. The
    // count is the loop plus 1000 plays.
    for (int i = 0; i < 1000; ++i) {
        audio.play("hit", false, 1.0f);
        engine.runFrame(kDt);
    }
    EXPECT_TRUE(audio.isPlaying(loop)) << "forgetting finished plays must not drop a running loop";
    EXPECT_EQ(audio.playCount("hit"), 1001);
}

// A long headless run plays and stops sounds every frame: the journal keeps only the latest
// entries, in order, while the counts of plays stay whole.
TEST_F(NullAudioBackendTest, TheJournalKeepsTheLatestEntriesAndWholeCounts) {
    EXPECT_EQ(audio.journalLimit(), NullAudioBackend::kDefaultJournalLimit);
    // Each pass writes a Play and a Stop, so six times the limit is journaled. The play count must
    // still be three times the limit, which shows that it cannot be worked out from the entries
    // kept.
    for (int i = 0; i < 3 * int(NullAudioBackend::kDefaultJournalLimit); ++i) {
        const SoundHandle h = audio.play("hit", false, 1.0f);
        audio.stop(h);
        engine.runFrame(kDt);
    }
    EXPECT_EQ(audio.events().size(), NullAudioBackend::kDefaultJournalLimit);
    EXPECT_EQ(audio.playCount("hit"), 3 * int(NullAudioBackend::kDefaultJournalLimit));

    // With room for four, the three entries made below leave space for just one older one, the
    // last Stop of "hit". The click adds no Stop of its own: a play that ends by itself is not
    // journaled as stopped.
    audio.setJournalLimit(4);
    audio.play("click", false, 1.0f);
    engine.runFrame(kDt);
    const SoundHandle last = audio.play("rain", true, 1.0f);
    audio.stop(last);
    ASSERT_EQ(audio.events().size(), 4u);
    const std::vector<std::pair<AudioEvent::Kind, std::string>> expected{{AudioEvent::Kind::Stop, "hit"},
                                                                         {AudioEvent::Kind::Play, "click"},
                                                                         {AudioEvent::Kind::Play, "rain"},
                                                                         {AudioEvent::Kind::Stop, "rain"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(audio.events()[i].kind, expected[i].first) << i;
        EXPECT_EQ(audio.events()[i].name, expected[i].second) << i;
    }
    EXPECT_EQ(audio.events()[2].frame, audio.events()[1].frame + 1);
    // played() follows the entries kept, so "hit" is missing although it was played thousands of
    // times: only its Stop is left. playCount still knows it until clearEvents resets the counts
    // as well.
    EXPECT_EQ(audio.played(), (std::vector<std::string>{"click", "rain"}));
    EXPECT_EQ(audio.playCount("click"), 1);
    audio.clearEvents();
    EXPECT_TRUE(audio.events().empty());
    EXPECT_EQ(audio.playCount("hit"), 0);
}
