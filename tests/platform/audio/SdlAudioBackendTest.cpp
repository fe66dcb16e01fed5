// Real mixing through SDL_mixer on SDL's dummy sound driver, and the silent fallback when no
// sound device exists: the game must run either way.

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>
#include <thread>

#include "platform/audio/SdlAudioBackend.h"
#include "platform/core/Log.h"
#include "tests/platform/audio/SoundFolder.h"

using namespace tvm;

namespace {

// Plays generated WAV files through SdlAudioBackend and checks the handles it gives out, the log
// lines it writes and whether SDL's audio part is left running. The driver name comes from the
// environment, so a test sets it before building the backend. The device opens in the constructor
// by default, or after start() with kLater, where plays wait until poll() or waitUntilOpened()
// brings the outcome. This helper counts log lines, not occurrences, so a text found twice in one
// line counts once.
int linesMentioning(const LogCapture& log, const std::string& text) {
    int n = 0;
    for (const auto& l : log.lines()) n += l.find(text) != std::string::npos;
    return n;
}

// Waits (generously, never timed as a pass condition) for a play to end.
bool endsWithin(const SdlAudioBackend& audio, SoundHandle h, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (audio.isPlaying(h)) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

class SdlAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setConsole(false);
        // Overwrites a driver name that an earlier test in the same process left behind, such as
        // "nonexistent".
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        folder.addSine("tone", 0.2);
        // Long enough to be still sounding at each check that needs it. At 8000 samples a second
        // it takes 480,000 bytes of samples, where the default rate would take 1,323,000.
        folder.addSine("long", 30.0, 8000);
    }
    void TearDown() override { Log::setConsole(true); }
    SoundFolder folder;
};

}  // namespace

TEST_F(SdlAudioBackendTest, PlaysAGeneratedWaveToItsEnd) {
    LogCapture log;
    SdlAudioBackend audio(folder.path());
    ASSERT_TRUE(audio.deviceOpen()) << SDL_GetError();
    EXPECT_TRUE(audio.load("tone"));
    const SoundHandle h = audio.play("tone", false, 0.8f);
    ASSERT_NE(h, kNoSound);
    EXPECT_TRUE(audio.isPlaying(h));
    EXPECT_TRUE(endsWithin(audio, h, std::chrono::seconds(10)));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SdlAudioBackendTest, StopSilencesOnlyItsOwnPlayEvenOnAReusedChannel) {
    SdlAudioBackend audio(folder.path());
    ASSERT_TRUE(audio.deviceOpen());
    const SoundHandle first = audio.play("long", false, 1.0f);
    audio.stop(first);
    EXPECT_FALSE(audio.isPlaying(first));
    const SoundHandle second = audio.play("long", false, 1.0f);  // takes the channel just freed
    // The handle names one play, not a channel, so this call must find nothing left to stop.
    audio.stop(first);
    EXPECT_FALSE(audio.isPlaying(first));
    EXPECT_TRUE(audio.isPlaying(second)) << "a stale handle must not stop a newer sound";
    audio.stopAll();
    EXPECT_FALSE(audio.isPlaying(second));
}

TEST_F(SdlAudioBackendTest, AddsChannelsWhenManySoundsOverlap) {
    SdlAudioBackend audio(folder.path());
    ASSERT_TRUE(audio.deviceOpen());
    const int initial = audio.channelCount();
    std::vector<SoundHandle> plays;
    // Loops never end and free a channel, so with five more plays than channels the backend has to
    // add some rather than refuse a play or cut one off.
    for (int i = 0; i < initial + 5; ++i) plays.push_back(audio.play("long", true, 0.1f));
    EXPECT_GT(audio.channelCount(), initial);
    for (SoundHandle h : plays) {
        ASSERT_NE(h, kNoSound);
        EXPECT_TRUE(audio.isPlaying(h));
    }
}

TEST_F(SdlAudioBackendTest, MissingSoundIsLoggedOnceByName) {
    LogCapture log;
    SdlAudioBackend audio(folder.path());
    ASSERT_TRUE(audio.deviceOpen());
    EXPECT_EQ(audio.play("nosuchsound", false, 1.0f), kNoSound);
    EXPECT_EQ(audio.play("nosuchsound", false, 1.0f), kNoSound);
    // The third request for the same missing name, through load this time; all three together
    // leave one log line.
    EXPECT_FALSE(audio.load("nosuchsound"));
    EXPECT_EQ(linesMentioning(log, "nosuchsound"), 1);
    EXPECT_FALSE(audio.isPlaying(kNoSound));

    // This file exists but cannot be decoded, which ends like a missing one: no handle and one log
    // line.
    folder.addFile("garbled", {'n', 'o', 't', ' ', 'w', 'a', 'v'});
    EXPECT_EQ(audio.play("garbled", false, 1.0f), kNoSound);
    EXPECT_EQ(linesMentioning(log, "garbled"), 1);
}

TEST_F(SdlAudioBackendTest, WithoutASoundDeviceItLogsOnceAndStaysSilent) {
    setenv("SDL_AUDIODRIVER", "nonexistent", 1);
    LogCapture log;
    {
        SdlAudioBackend audio(folder.path());
        EXPECT_FALSE(audio.deviceOpen());
        const SoundHandle h = audio.play("tone", false, 1.0f);
        EXPECT_EQ(h, kNoSound);
        EXPECT_FALSE(audio.isPlaying(h));
        audio.stop(h);
        audio.stopAll();
        EXPECT_EQ(audio.play("tone", true, 1.0f), kNoSound);
    }
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("without sound"), std::string::npos) << log.lines()[0];
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST_F(SdlAudioBackendTest, LeavesAnAppStartedAudioSubsystemRunning) {
    // SDL counts the starts of a subsystem. The test holds one of its own, so the backend's
    // matching quit must leave the count at one, not zero.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    {
        SdlAudioBackend audio(folder.path());
        EXPECT_TRUE(audio.deviceOpen());
    }
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// A window opens its sound device once its first frame is shown: sounds asked for before then
// must neither be lost nor start after they were stopped.
TEST_F(SdlAudioBackendTest, OpenedLaterItStartsThePlaysAskedForMeanwhile) {
    LogCapture log;
    SdlAudioBackend audio(folder.path(), SdlAudioBackend::Opening::kLater);
    EXPECT_TRUE(audio.load("tone"));
    // Files can be looked up without a device, so a missing name is refused already.
    EXPECT_FALSE(audio.load("nosuchsound"));
    EXPECT_FALSE(audio.deviceOpen());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "nothing is opened before start()";

    const SoundHandle loop = audio.play("long", true, 0.5f);
    const SoundHandle once = audio.play("tone", false, 1.0f);
    const SoundHandle stopped = audio.play("long", false, 1.0f);
    // Even a name with no file gets a handle while plays wait; with the device open the same call
    // returns kNoSound.
    const SoundHandle missing = audio.play("nosuchsound", false, 1.0f);
    for (SoundHandle h : {loop, once, stopped, missing}) {
        ASSERT_NE(h, kNoSound);
        EXPECT_TRUE(audio.isPlaying(h)) << "a waiting play counts as playing";
    }
    EXPECT_EQ(std::set<SoundHandle>({loop, once, stopped, missing}).size(), 4u);
    audio.stop(stopped);
    EXPECT_FALSE(audio.isPlaying(stopped));

    audio.start();
    // The frame loop only polls: the waiting plays must start from that alone.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The channel count stays zero until a poll takes the opened device over, which makes it the
    // sign to wait for. The 20 s only bound a failure.
    while (audio.channelCount() == 0 && std::chrono::steady_clock::now() < until) {
        audio.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GT(audio.channelCount(), 0) << "polling never took over the opened device";
    ASSERT_TRUE(audio.deviceOpen()) << SDL_GetError();
    EXPECT_TRUE(audio.isPlaying(loop));
    EXPECT_FALSE(audio.isPlaying(stopped)) << "stopped before the device opened";
    // Dropped when the waiting plays were started. Its earlier failed load and this play share one
    // log line.
    EXPECT_FALSE(audio.isPlaying(missing));
    EXPECT_EQ(linesMentioning(log, "nosuchsound"), 1);
    EXPECT_TRUE(endsWithin(audio, once, std::chrono::seconds(10)));
    EXPECT_TRUE(audio.isPlaying(loop));
    audio.stop(loop);
    EXPECT_FALSE(audio.isPlaying(loop));
    // Opened once: a second start changes nothing.
    audio.start();
    const SoundHandle after = audio.play("tone", false, 1.0f);
    EXPECT_TRUE(audio.isPlaying(after));
    // Handles keep counting up across the opening, so one given out while waiting is not reused
    // for a later play.
    EXPECT_GT(after, missing);
}

TEST_F(SdlAudioBackendTest, WithoutTheMixerLibraryOrADeviceItSaysSoOnceAndDropsWaitingPlays) {
    struct Case {
        const char* what;
        std::vector<std::string> library;
        const char* driver;
        const char* logged;
        bool driverStarts;  // SDL's audio part starts, though no device comes of it
    };
    // Each row fails at another step: no library to load, a library that loads but has no
    // Mix_OpenAudio, and a driver SDL does not know.
    const Case cases[] = {
        {"no mixer library", {"libtvm-no-such-mixer.so"}, "dummy", "sound mixer cannot be loaded", true},
        {"a library without the mixer's calls", {"libSDL2-2.0.so.0"}, "dummy", "lacks Mix_OpenAudio", true},
        {"no sound device", {}, "nonexistent", "no sound device", false},
    };
    for (const Case& c : cases)
        for (auto opening : {SdlAudioBackend::Opening::kNow, SdlAudioBackend::Opening::kLater}) {
            SCOPED_TRACE(std::string(c.what) + (opening == SdlAudioBackend::Opening::kNow ? ", now" : ", later"));
            setenv("SDL_AUDIODRIVER", c.driver, 1);
            LogCapture log;
            {
                SdlAudioBackend audio(folder.path(), opening, c.library);
                // With kNow the opening has already failed and this is kNoSound; with kLater it is
                // a waiting handle that the failure must drop. Neither may count as playing
                // afterwards.
                const SoundHandle waiting = audio.play("tone", true, 1.0f);
                audio.start();
                audio.waitUntilOpened();
                EXPECT_FALSE(audio.deviceOpen());
                EXPECT_FALSE(audio.isPlaying(waiting));
                EXPECT_EQ(audio.play("tone", false, 1.0f), kNoSound);
                EXPECT_FALSE(audio.load("tone"));
                // Stopping SDL's audio part takes as long as several frames: the frame that takes
                // the outcome over must not do it; it waits for the end.
                EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO) != 0, c.driverStarts);
            }
            // Two plays, a load and a start() still add up to one line.
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_NE(log.lines()[0].find(c.logged), std::string::npos) << log.lines()[0];
            EXPECT_NE(log.lines()[0].find("without sound"), std::string::npos) << log.lines()[0];
            EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
        }
}

TEST_F(SdlAudioBackendTest, DestroyedWhileOpeningItWaitsAndClosesCleanly) {
    {
        SdlAudioBackend audio(folder.path(), SdlAudioBackend::Opening::kLater);
        audio.load("tone");
        audio.play("long", true, 1.0f);
        // The destructor may run while the device is still being opened. It has to see that
        // through before closing, or audio would be left running after the block.
        audio.start();
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}
