#include "app/GameApp.h"

#include <SDL.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <csignal>
#include <random>
#include <sstream>
#include <thread>

#include "app/ClipProcess.h"
#include "app/FrameTimes.h"
#include "app/SceneCatalog.h"
#include "app/ScriptInputSource.h"
#include "app/ScriptWait.h"
#include "app/Snapshot.h"
#include "platform/ads/HouseAdProvider.h"
#include "platform/ads/NoAdProvider.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/audio/SoundSwitch.h"
#include "platform/core/Log.h"
#include "platform/core/NetworkTape.h"
#include "platform/core/WallClock.h"
#include "platform/device/DesktopDevice.h"
#include "platform/device/HeadlessDevice.h"
#include "platform/device/WritableFolder.h"
#include "platform/input/SdlInputSource.h"
#include "platform/render/ImageLoading.h"
#include "platform/render/SdlRenderBackend.h"
#include "platform/replay/AnimatedWebp.h"
#include "platform/replay/ReplayPlayer.h"
#include "platform/replay/ReplayRecorder.h"
#include "platform/settings/BackgroundSettingsStore.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/ui/InputField.h"
#include "social/HouseAdCards.h"

namespace tvm {
namespace {

constexpr double kMaxFrameSec = 0.1;
constexpr int kOwnMappingBytes = 256 * 1024;
constexpr double kHeadlessFrameSec = 1.0 / 60;
constexpr auto kRealtimeSlack = std::chrono::milliseconds(250);
constexpr const char* kFirstScene = "FrontPage";
constexpr double kUnsavedNoticeSec = 8.0;
constexpr double kMostAdSec = 120;
constexpr const char* kGameVersion = TVM_GAME_VERSION;
constexpr const char* kBuildId = TVM_BUILD_ID;
// A clip: the shot from its release, about three seconds, at 15 pictures a second or more, at most
// 640 x 360 and 2 MB.
// The names the state of services that outlive a scene is kept under in a replay.
constexpr const char* kCarriedConfiguration = "configuration";
constexpr const char* kCarriedAds = "ads";
constexpr int kClipWidth = 640;
constexpr int kClipHeight = 360;
constexpr double kClipSec = 3.0;
constexpr double kClipFrameSec = 1.0 / 15;
constexpr long kClipMinFrames = 24;
constexpr std::size_t kClipMaxBytes = 2 * 1024 * 1024;

// The values supplied with the build; the shipped file is an asset, read as assets are (through
// SDL, so that it also comes out of an Android package), the override a plain file (none: empty
// path). What the override set goes into overrides, as a JSON object, when asked.
Configuration loadConfiguration(const std::string& shippedPath, const std::string& overridePath,
                                std::string* overrides = nullptr) {
    Configuration c;
    std::string text;
    if (SDL_RWops* rw = SDL_RWFromFile(shippedPath.c_str(), "rb")) {
        char buffer[4096];
        // Read no further than what merge() would take.
        for (std::size_t n; text.size() <= Configuration::kMaxFileBytes && (n = SDL_RWread(rw, buffer, 1, sizeof buffer)) > 0;)
            text.append(buffer, n);
        SDL_RWclose(rw);
        c.merge(text, shippedPath);
    } else {
        Log::error("The game's settings file " + shippedPath + " cannot be read (" + SDL_GetError() +
                   "); services and links stay unset");
    }
    nlohmann::json set = nlohmann::json::object();
    if (!overridePath.empty() && std::filesystem::exists(overridePath)) {
        Configuration over = Configuration::load(overridePath, "");
        for (auto& [k, v] : over.values()) {
            c.set(k, v);
            set[k] = v;
        }
    }
    if (overrides) *overrides = set.dump();
    return c;
}

// Seconds as a person writes them: "1", "0.5", "2.25".
std::string seconds(double s) {
    std::ostringstream out;
    out << s;
    return out.str();
}

// The user's folder for the game's data, as the desktop device uses it; without one, a folder
// private to the user, for this run only.
std::string userDataDir() {
    std::string dir;
    if (char* pref = SDL_GetPrefPath("TovinVsMurak", "TovinVsMurak")) {
        dir = pref;
        SDL_free(pref);
    }
    dir = WritableFolder::trimmed(dir);
    if (!dir.empty()) return dir;
    std::string reason;
    dir = WritableFolder::makePrivate("tovin-vs-murak-data", reason);
    Log::warning(dir.empty() ? "No per-user folder for the game's data, and " + reason
                             : "No per-user folder for the game's data; using the private folder " + dir);
    return dir;
}

// The recorder a crash keeps the game of, and what handled each crash signal before (see keepGameOnCrash).
ReplayRecorder* crashRecorder = nullptr;
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
struct sigaction crashPrevious[std::size(kCrashSignals)];

void onCrash(int signal) {
    if (crashRecorder) crashRecorder->keepAfterCrash();
    // Then the signal goes on as it would have without us (a sanitizer's report, or the end of
    // the program).
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i)
        if (kCrashSignals[i] == signal) sigaction(signal, &crashPrevious[i], nullptr);
    std::raise(signal);
}

// A crash (a bad memory access, an abort, a bad instruction or arithmetic) keeps the replay of
// the game it happened in, as an exception does.
void keepGameOnCrash(ReplayRecorder* recorder) {
    static bool installed = false;
    crashRecorder = recorder;
    if (installed) return;
    installed = true;
    struct sigaction action {};
    action.sa_handler = onCrash;
    action.sa_flags = SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) sigaction(kCrashSignals[i], &action, &crashPrevious[i]);
}

}  // namespace

// The frames of the clip being made: from `first` to `last` of the game's frames, one picture
// every `intervalSec` of the game's time.
struct GameApp::Clip {
    AnimatedWebp webp{kClipWidth, kClipHeight};
    long first = 1;
    long last = 0;
    double intervalSec = kClipFrameSec;
    double sinceFirstSec = 0;
    double nextSec = 0;
    double lastPictureSec = 0;
    std::vector<std::uint8_t> pixels;
    int w = 0;
    int h = 0;
    bool pending = false;  // a picture waits for its duration (the time to the next one)
};

GameApp::GameApp(CommandLine options) : options_(std::move(options)), assets_(assetFolder()), ui_(engine_) {}

GameApp::~GameApp() {
    // The game being recorded is saved before its scene goes.
    if (recorder_) recorder_->finish();
    if (crashRecorder == recorder_.get()) crashRecorder = nullptr;
    // The scene's components hold advertisements and sounds of the services below: scene first.
    engine_.unloadScene();
    engine_.provide<AudioBackend>(nullptr);
    engine_.provide<SoundSwitch>(nullptr);
    engine_.setInputSource(nullptr);
    render_.setBackend(nullptr);
    backend_.reset();
    audio_.reset();
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_Quit();
}

std::string GameApp::assetFolder() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (const char* env = std::getenv("TVM_ASSETS"); env && fs::is_directory(env, ec)) return env;
    if (char* base = SDL_GetBasePath()) {
        const fs::path exe(base);
        SDL_free(base);
        for (const fs::path& candidate : {exe / "assets", exe / ".." / "assets"})
            if (fs::is_directory(candidate / "images", ec)) return fs::weakly_canonical(candidate, ec).string();
    }
    return TVM_BUILD_ASSET_DIR;
}

std::string GameApp::roomServerProgram() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (char* base = SDL_GetBasePath()) {
        const fs::path exe(base);
        SDL_free(base);
        for (const fs::path& candidate : {exe / "tovin-room-server", exe / ".." / "server" / "tovin-room-server"})
            if (fs::is_regular_file(candidate, ec)) return fs::weakly_canonical(candidate, ec).string();
    }
    return TVM_BUILD_ROOM_SERVER;
}

long GameApp::frameLimit() const {
    if (player_) return std::min(options_.frames.value_or(player_->frames()), player_->frames());
    if (options_.frames) return *options_.frames;
    if (options_.headless) return script_ ? std::max(1L, script_->lastFrame()) : 1;
    return -1;  // the window runs until the player quits
}

void GameApp::prepareCommon() {
    // A run can be repeated with the seed it logs.
    const unsigned seed = options_.seed.value_or(std::random_device{}());
    engine_.random().seed(seed);
    Log::info("Random seed " + std::to_string(seed));
    engine_.setScreenSize(options_.width, options_.height);
    // Notices in the game's colours: dark wood with a gold rim, cream text.
    ui_.notices().setStyle({Color::rgb255(74, 44, 22, 240), Color::rgb255(255, 214, 102), Color::rgb255(255, 246, 224),
                            Color::rgb255(240, 210, 160)});
    // A replay plays with the values its game had, whatever this machine's data folder overrides.
    std::string overrides;
    configuration_ = loadConfiguration(assets_ + "/config/game-settings.json",
                                       replay_ ? "" : device_->dataDir() + "/game-settings.json", &overrides);
    if (replay_)
        for (const auto& [name, state] : replay_->carried)
            if (name == kCarriedConfiguration) configuration_.merge(state, "the replay");
    if (configuration_.text("rooms.serverProgram").empty())
        configuration_.set("rooms.serverProgram", roomServerProgram());
    engine_.provide<Configuration>(&configuration_);
    prepareAds();  // a full-screen advertisement takes the taps before the interface does
    engine_.addSystem(&ui_);
    engine_.addSystem(&physics_);
    engine_.addSystem(&render_);
    render_.addLayer(&ui_);
    if (auto* house = dynamic_cast<HouseAdProvider*>(ads_.get())) render_.addLayer(house);
    engine_.provide<AudioBackend>(audio_.get());
    engine_.provide<Device>(device_.get());
    if (replay_) {
        // A replay plays with its game's own settings and leaves the player's untouched.
        settings_ = std::make_unique<MemorySettingsStore>();
        player_ = std::make_unique<ReplayPlayer>(*replay_, engine_);
        engine_.provide<NetworkTape>(player_.get());
        WallClock::setSource(player_.get());
        player_->carry(kCarriedAds, [this](const std::string& state) { return ads_->restoreCarriedState(state); });
        player_->setTyping(
            [this](const std::string& field, const std::string& text) {
                InputField* f = UiSystem::findField(engine_.scene(), field);
                if (f) f->setText(text);
                return f != nullptr;
            },
            [this](const TextEvent& key) { ui_.onTextEvent(key); });
    } else {
        auto settings = BackgroundSettingsStore::open(device_->dataDir());
        // Told once, at the start: whatever the player wins or buys from here on is not kept.
        if (settings->readOnly() || settings->inMemory())
            ui_.notices().post("Your progress will not be saved this time.\nThe game's data folder " +
                                   device_->dataDir() +
                                   (settings->readOnly() ? " can only be read (read-only, or the disk is full)."
                                                         : " cannot be used."),
                               kUnsavedNoticeSec);
        settings_ = std::move(settings);
        recorder_ = std::make_unique<ReplayRecorder>(engine_, SceneCatalog::recordedGames(),
                                                     ReplayRecorder::Build{kGameVersion, kBuildId},
                                                     device_->dataDir() + "/replays", options_.recordPath);
        engine_.addSystem(recorder_.get());
        engine_.provide<ReplayRecorder>(recorder_.get());
        engine_.provide<NetworkTape>(recorder_.get());
        WallClock::setSource(recorder_.get());
        recorder_->carry(kCarriedConfiguration, [overrides] { return overrides; });
        recorder_->carry(kCarriedAds, [this] { return ads_->carriedState(); });
        recorder_->setCrashLog(options_.logPath);
        keepGameOnCrash(recorder_.get());
        clips_ = std::make_unique<ClipProcess>([this] { return recorder_->lastSaved(); },
                                               device_->cacheDir() + "/clip-maker");
        engine_.provide<ClipMaker>(clips_.get());
    }
    engine_.setSettings(settings_.get());
    // Every sound of the game obeys the player's sound switch, whichever scene plays it.
    soundSwitch_ = std::make_unique<SoundSwitch>(*settings_, "isSoundOn");
    engine_.provide<SoundSwitch>(soundSwitch_.get());
    SceneCatalog::registerAll(engine_.scenes());
    if (!options_.scriptPath.empty()) {
        script_ = ScriptTimeline::load(options_.scriptPath);
        if (options_.frames && script_->lastFrame() > *options_.frames)
            throw ScriptError("The script has events up to frame " + std::to_string(script_->lastFrame()) +
                              ", after the last frame of the run (--frames " + std::to_string(*options_.frames) + ")");
        if (replay_ && script_->lastFrame() > replay_->frames)
            throw ScriptError("The script has events up to frame " + std::to_string(script_->lastFrame()) +
                              ", after the replay's last frame (" + std::to_string(replay_->frames) + ")");
        if (replay_)
            for (const ScriptEvent& e : script_->events())
                if (e.kind != ScriptEvent::Kind::Dump && e.kind != ScriptEvent::Kind::Screenshot)
                    throw ScriptError("script line " + std::to_string(e.line) +
                                      ": a replay's input comes from its file; its script may only dump and "
                                      "take screenshots");
        scriptInput_ = std::make_unique<ScriptInputSource>(*script_, engine_, ui_);
    }
}

bool GameApp::loadReplay() {
    std::string why;
    replay_ = ReplayFile::load(options_.replayPath, why);
    if (replay_ && (replay_->gameVersion != kGameVersion || replay_->build != kBuildId)) {
        why = "it was recorded by Tovin Vs Murak " + replay_->gameVersion + " (build " + replay_->build +
              "), and this is " + kGameVersion + " (build " + kBuildId +
              "); a replay plays only in the version that recorded it";
        replay_.reset();
    }
    if (!replay_) {
        const std::string text = "Cannot play the replay " + options_.replayPath + ": " + why;
        std::fprintf(stderr, "%s\n", text.c_str());
        Log::error(text);
        return false;
    }
    options_.width = replay_->width;
    options_.height = replay_->height;
    return true;
}

InputSource* GameApp::inputFrom(InputSource* source) {
    if (player_) return player_.get();
    if (!recorder_) return source;
    recorder_->setSource(source);
    return recorder_.get();
}

bool GameApp::startFirst() {
    if (!player_) return startFirstScene();
    Log::info("Playing the replay " + options_.replayPath + " of \"" + replay_->scene + "\", " +
              std::to_string(replay_->frames) + " frames");
    if (player_->start(*settings_)) return true;
    std::fprintf(stderr, "Cannot play the replay %s: this version has no scene named \"%s\"\n",
                 options_.replayPath.c_str(), replay_->scene.c_str());
    return false;
}

void GameApp::prepareClip() {
    if (options_.clipPath.empty() || !replay_) return;
    clip_ = std::make_unique<Clip>();
    // The game's time at the end of each frame, from its frame times.
    ReplayPlayer times(*replay_, engine_);
    std::vector<double> endSec(std::size_t(replay_->frames) + 1, 0.0);
    for (long n = 1; n <= replay_->frames; ++n) endSec[std::size_t(n)] = endSec[std::size_t(n - 1)] + times.frameTime(n);
    const double totalSec = endSec.back();
    long first = 1;
    if (const auto best = replay_->bestMoment()) {
        first = best->frame;
    } else {
        // No shot was marked: the last seconds of the game.
        while (first < replay_->frames && totalSec - endSec[std::size_t(first)] > kClipSec) ++first;
    }
    long last = first;
    while (last < replay_->frames && endSec[std::size_t(last)] - endSec[std::size_t(first - 1)] < kClipSec) ++last;
    clip_->first = first;
    clip_->last = last;
    const double spanSec = endSec[std::size_t(last)] - endSec[std::size_t(first - 1)];
    clip_->intervalSec = std::min(kClipFrameSec, spanSec / double(kClipMinFrames));
    Log::info("Clip of frames " + std::to_string(first) + " to " + std::to_string(last) + " of the replay");
}

void GameApp::clipFrame(long gameFrame, double dtSec) {
    if (!clip_ || gameFrame < clip_->first || gameFrame > clip_->last) return;
    Clip& c = *clip_;
    c.sinceFirstSec += dtSec;
    if (c.sinceFirstSec + 1e-9 < c.nextSec && gameFrame != c.first) return;
    auto add = [&c](double untilSec) {
        if (!c.pending) return;
        c.webp.addFrame(c.pixels.data(), c.w, c.h, int(std::lround((untilSec - c.lastPictureSec) * 1000)));
        c.pending = false;
    };
    add(c.sinceFirstSec);
    if (!render_.capturePixels(engine_, c.pixels, c.w, c.h)) throw ScriptError("Cannot draw the frames of the clip");
    c.pending = true;
    c.lastPictureSec = c.sinceFirstSec;
    c.nextSec += c.intervalSec;
    while (c.nextSec <= c.sinceFirstSec) c.nextSec += c.intervalSec;
    if (gameFrame == c.last) add(c.sinceFirstSec + c.intervalSec);
}

void GameApp::writeClip() {
    if (!clip_) return;
    if (clip_->pending) clip_->webp.addFrame(clip_->pixels.data(), clip_->w, clip_->h, int(kClipFrameSec * 1000));
    if (!clip_->webp.write(options_.clipPath, kClipMaxBytes))
        throw ScriptError("Cannot write the clip " + options_.clipPath);
    Log::info("Clip of " + std::to_string(clip_->webp.frames()) + " frames written to " + options_.clipPath);
}

void GameApp::prepareAds() {
    const std::string provider = configuration_.text("ads.provider", "house");
    if (provider == "house") {
        HouseAdTimings t;
        // A video that cannot be closed for hours would take the game with it.
        t.loadDelaySec = configuration_.numberWithin("ads.house.loadDelaySec", t.loadDelaySec, 0, kMostAdSec);
        t.closableAfterSec = configuration_.numberWithin("ads.house.closableAfterSec", t.closableAfterSec, 0, kMostAdSec);
        t.rewardSec = configuration_.numberWithin("ads.house.rewardSec", t.rewardSec, 0, kMostAdSec);
        // The house advertisements promote the game's modes, each only once its scene exists.
        auto house = std::make_unique<HouseAdProvider>(
            t, HouseAdCards::all(), [this](const std::string& scene) { return engine_.scenes().contains(scene); },
            HouseAdCards::look());
        engine_.addSystem(house.get());
        ads_ = std::move(house);
    } else {
        if (provider != "none")
            Log::warning("Unknown advertising provider \"" + provider + "\" in the settings; advertising is off");
        ads_ = std::make_unique<NoAdProvider>();
    }
    engine_.provide<AdProvider>(ads_.get());
}

bool GameApp::startFirstScene() {
    const std::string first = options_.scene.empty() ? kFirstScene : options_.scene;
    if (engine_.loadSceneNow(first)) return true;
    std::string known;
    for (const auto& n : engine_.scenes().names()) known += (known.empty() ? "" : ", ") + n;
    std::fprintf(stderr, "There is no scene named \"%s\". Scenes: %s\n", first.c_str(), known.c_str());
    return false;
}

void GameApp::afterFrame(long frame) {
    if (!script_) return;
    scriptInput_->checkTaps();
    // A wait holds the rest of its frame's events, and every later frame, until it is over.
    const long scriptFrame = wait_ ? wait_->scriptFrame : scriptInput_->scriptFrameOf(frame);
    const std::vector<const ScriptEvent*> events = script_->eventsAt(scriptFrame);
    for (std::size_t i = wait_ ? wait_->index : 0; i < events.size(); ++i) {
        const ScriptEvent* e = events[i];
        if (e->kind == ScriptEvent::Kind::Dump) {
            if (!Snapshot::write(engine_, e->name)) throw ScriptError("Cannot write the snapshot " + e->name);
        } else if (e->kind == ScriptEvent::Kind::Screenshot) {
            if (!render_.captureTo(engine_, e->name)) throw ScriptError("Cannot write the screenshot " + e->name);
        } else if (e->kind == ScriptEvent::Kind::Loop) {
            // The next frame is the script's frame loopTo again; what follows the loop in this
            // frame is never reached.
            scriptInput_->resume(frame, e->loopTo - 1);
            return;
        } else if (e->kind == ScriptEvent::Kind::Wait) {
            if (!wait_) {
                wait_ = PendingWait{scriptFrame, i, engine_.time()};
                scriptInput_->hold();
            }
            std::string seen;
            if (ScriptWait::holds(engine_, *e, seen)) {
                wait_.reset();
                scriptInput_->resume(frame, scriptFrame);
                continue;
            }
            const double waitedSec = engine_.time() - wait_->startSec;
            if (waitedSec >= e->withinSec - 1e-9)
                throw ScriptError("script line " + std::to_string(e->line) + ": wait " + e->name + " " + e->key +
                                      (e->text.empty() ? "" : " " + e->text) + ": did not hold within " +
                                      seconds(e->withinSec) + " s (" + std::to_string(frame - scriptFrame) +
                                      " frames); found " + seen,
                                  ScriptError::kWaitTimedOut);
            return;
        }
    }
}

void GameApp::endOfRun() const {
    if (!wait_) return;
    const ScriptEvent* e = script_->eventsAt(wait_->scriptFrame)[wait_->index];
    throw ScriptError("script line " + std::to_string(e->line) + ": wait " + e->name + " " + e->key +
                          (e->text.empty() ? "" : " " + e->text) + ": the game ended before it held",
                      ScriptError::kWaitTimedOut);
}

bool GameApp::runsFrame(long frame) const {
    if (engine_.quitRequested()) return false;
    const long limit = frameLimit();
    if (limit < 0 || wait_) return true;
    return (scriptInput_ ? scriptInput_->scriptFrameOf(frame) : frame) <= limit;
}

int GameApp::run() {
    if (!options_.logPath.empty() && !Log::setFile(options_.logPath)) {
        std::fprintf(stderr, "Cannot write the log file %s\n", options_.logPath.c_str());
        return 2;
    }
    if (options_.headless) Log::setConsole(false);  // a headless run speaks through its exit code and stderr
    if (!options_.replayPath.empty() && !loadReplay()) return 2;
    try {
        const int code = options_.headless ? runHeadless() : runWindow();
        if (recorder_) recorder_->finish();
        if (recorder_ && !options_.recordPath.empty() && recorder_->gamesSaved() == 0)
            std::fprintf(stderr, "No duel or archery game was played: nothing was written to %s\n",
                         options_.recordPath.c_str());
        return code;
    } catch (const ScriptError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        Log::error(e.what());
        return e.exitCode;
    } catch (const std::exception& e) {
        const std::string text = std::string("The game stopped on an unexpected fault: ") + e.what();
        std::fprintf(stderr, "%s\n", text.c_str());
        Log::error(text);
        // The game that met it can be played again, exactly, by whoever looks into it.
        if (const std::string kept = recorder_ ? recorder_->keepForFault() : ""; !kept.empty()) {
            std::fprintf(stderr, "The replay of this game is kept in %s\n", kept.c_str());
            Log::error("The replay of this game is kept in " + kept);
        }
        return 1;
    }
}

int GameApp::runHeadless() {
    Log::setConsole(false);
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 0);
    const std::string dataDir = options_.dataDir.empty() ? userDataDir() : options_.dataDir;
    device_ = std::make_unique<HeadlessDevice>(dataDir, dataDir + "/cache");
    audio_ = std::make_unique<NullAudioBackend>(engine_, assets_);
    // Headless frames are not drawn; the offscreen renderer serves screenshots and captures.
    backend_ = SdlRenderBackend::offscreen(options_.width, options_.height, assets_);
    render_.setBackend(backend_.get());
    engine_.setRendering(false);
    prepareCommon();
    engine_.setInputSource(inputFrom(scriptInput_.get()));
    if (!startFirst()) return 2;
    prepareClip();
    const double fixedDt = options_.dtSec.value_or(kHeadlessFrameSec);
    using Clock = std::chrono::steady_clock;
    auto due = Clock::now();
    for (long f = 1; runsFrame(f); ++f) {
        const double dt = player_ ? player_->frameTime(f) : fixedDt;
        const auto frameTime = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(dt));
        engine_.runFrame(dt);
        clipFrame(f, dt);
        afterFrame(f);
        if (options_.realtime) {
            // Each frame takes dt of the wall clock; a run that fell far behind (a stalled
            // machine) starts again from now rather than rushing to catch up.
            due += frameTime;
            const auto now = Clock::now();
            if (now - due > kRealtimeSlack) due = now;
            std::this_thread::sleep_until(due);
        }
    }
    endOfRun();
    writeClip();
    return 0;
}

int GameApp::runWindow() {
#if defined(__GLIBC__)
    // Pictures are large: given their own mappings, released ones go back to the system at once
    // instead of staying in the heap between scenes (the allocator would otherwise raise this
    // threshold as large blocks are freed).
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
#endif
    auto noDisplay = [](const std::string& why) {
        std::fprintf(stderr,
                     "Cannot open the game's window: %s\n"
                     "Run it under a virtual display (xvfb-run tovin-vs-murak), or without a window:\n"
                     "  tovin-vs-murak --headless [--scene NAME] [--frames N] [--dt S] [--seed N]\n"
                     "                 [--data-dir DIR] [--size WxH] [--script FILE] [--log FILE]\n",
                     why.c_str());
        return 1;
    };
#if defined(__linux__) && !defined(__ANDROID__)
    // Without these SDL may settle for a video driver that shows nothing, and the game would run unseen.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        return noDisplay("there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
#endif
    // Sound is started once the first frame is on screen (below), so it is not part of this.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return noDisplay(SDL_GetError());
    sdlStarted_ = true;
    if (const char* driver = SDL_GetCurrentVideoDriver();
        driver && (std::string_view(driver) == "dummy" || std::string_view(driver) == "offscreen"))
        return noDisplay(std::string("the video driver \"") + driver + "\" shows no window");
    window_ = SDL_CreateWindow("Tovin Vs Murak", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                               options_.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        std::fprintf(stderr, "Cannot create the game's window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetWindowMinimumSize(window_, 320, 180);
    auto sound = std::make_unique<SdlAudioBackend>(assets_, SdlAudioBackend::Opening::kLater);
    SdlAudioBackend* windowSound = sound.get();
    audio_ = std::move(sound);
    device_ = std::make_unique<DesktopDevice>([this](const std::string& text) { ui_.notices().post(text, 6.0); },
                                              options_.dataDir);
    prepareCommon();
    sdlInput_ = std::make_unique<SdlInputSource>(engine_, window_);
    sdlInput_->setTextHandler([this](const TextEvent& e) {
        if (recorder_ && ui_.focusedField()) recorder_->keyed(e);
        ui_.onTextEvent(e);
    });
    // A script drives the window too (for demonstrations); otherwise the player does.
    if (scriptInput_) {
        // A scripted resize resizes the window, as a player dragging its corner would.
        scriptInput_->setResizeHandler([this](int w, int h) {
            SDL_SetWindowSize(window_, w, h);
            int winW = w, winH = h;
            SDL_GetWindowSize(window_, &winW, &winH);
            sdlInput_->updateScreenSize(winW, winH);
        });
        engine_.setInputSource(inputFrom(scriptInput_.get()));
    } else {
        engine_.setInputSource(inputFrom(sdlInput_.get()));
    }
    // The first scene is built before the renderer is made, so that its images decode while the
    // renderer starts, which takes a while.
    if (!startFirst()) return 2;
    int pixelsW = options_.width, pixelsH = options_.height;
    SDL_GetWindowSizeInPixels(window_, &pixelsW, &pixelsH);
    auto firstImages = std::make_unique<ImageLoading>(assets_, ImageLoading::folderFor(pixelsW, pixelsH),
                                                      render_.imagesFor(engine_, engine_.scene()));
    firstImages->start(ImageLoading::startUpThreads());
    auto backend = SdlRenderBackend::forWindow(window_, assets_);
    if (!backend) {
        std::fprintf(stderr, "Cannot draw in the game's window: %s\n", SDL_GetError());
        return 1;
    }
    backend->adoptLoading(std::move(firstImages));
    SdlRenderBackend* windowBackend = backend.get();
    backend_ = std::move(backend);
    render_.setBackend(backend_.get());

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    bool keptAwake = false;
    FrameTimes times;
    for (long f = 1; runsFrame(f); ++f) {
        if (scriptInput_ || player_) {
            // Window events still arrive (closing the window, resizing) while the script or the replay drives.
            Input ignored;
            sdlInput_->poll(ignored, f);
        }
        auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        if (player_) {
            // A replay shows its frames at the pace they were played.
            dt = player_->frameTime(f);
            std::this_thread::sleep_until(last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(dt)));
            now = Clock::now();
        } else {
            // Whole microseconds: a frame time a replay file holds in a few bytes.
            dt = options_.dtSec.value_or(std::round(std::min(dt, kMaxFrameSec) * 1e6) / 1e6);
        }
        last = now;
        sdlInput_->setTextInput(ui_.wantsTextInput());
        const std::string scene = engine_.scene().name();
        engine_.runFrame(dt);
        // Sounds that waited for the device start in the frame it opens.
        windowSound->poll();
        const SdlRenderBackend::FrameCost& cost = windowBackend->lastFrameCost();
        times.add(scene, std::chrono::duration<double, std::milli>(Clock::now() - now).count(),
                  windowBackend->imagesLoadedOnDraw(), {cost.loadingMs, cost.drawingMs, cost.presentingMs});
        if (f == 1) {
            FrameTimes::logFirstPresented();
            // The sound device opens on its own thread from here; sounds asked for until it is
            // open start when it is.
            windowSound->start();
        }
        if (engine_.keepScreenAwake() != keptAwake) {
            keptAwake = engine_.keepScreenAwake();
            keptAwake ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
        }
        afterFrame(f);
    }
    times.finish();
    endOfRun();
    return 0;
}

}  // namespace tvm
