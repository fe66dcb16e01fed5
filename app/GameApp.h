#pragma once
// The program: wires the platform services into the engine, then runs frames in a window or
// headless, driven by a script when one is given.

#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/ScriptTimeline.h"
#include "platform/core/Configuration.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/replay/ReplayFile.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiSystem.h"

struct SDL_Window;

namespace tvm {

class AdProvider;
class AudioBackend;
class Device;
class ClipMaker;
class ReplayPlayer;
class ReplayRecorder;
class RenderBackend;
class ScriptInputSource;
class SdlInputSource;
class SettingsStore;
class SoundSwitch;

class GameApp {
public:
    explicit GameApp(CommandLine options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    /// Runs the game to its end; returns the process exit code.
    int run();
    /// The folder the game's images, sounds and fonts are read from.
    static std::string assetFolder();
    /// The room server program the game starts when none answers on this machine: beside the game,
    /// in the build tree's server folder, or the one this build made.
    static std::string roomServerProgram();

private:
    int runHeadless();
    int runWindow();
    void prepareCommon();
    void prepareAds();
    bool startFirstScene();
    /// Snapshots, screenshots and tap checks after a frame; throws ScriptError on a fault.
    void afterFrame(long frame);
    long frameLimit() const;
    /// Whether the run goes on to its frame F: not quitting, and a wait holds or the script's
    /// frame for F is within the limit.
    bool runsFrame(long frame) const;
    /// Throws ScriptError when the game ended while a wait still held the script.
    void endOfRun() const;
    /// Reads the replay asked for; false (and the reason on the console) when it cannot be played here.
    bool loadReplay();
    /// Where the engine's input comes from, given the run's own source: a replay's, or the source
    /// seen through the recorder.
    InputSource* inputFrom(InputSource* source);
    /// Builds the first scene: the replay's game, or the scene asked for.
    bool startFirst();
    /// With a clip asked for: the frames around the replay's best moment go into it.
    void prepareClip();
    void clipFrame(long gameFrame, double dtSec);
    /// Writes the clip; throws ScriptError when it cannot.
    void writeClip();

    CommandLine options_;
    std::string assets_;
    Engine engine_;
    PhysicsWorld physics_;
    UiSystem ui_;
    RenderSystem render_;
    std::optional<ScriptTimeline> script_;
    std::unique_ptr<ScriptInputSource> scriptInput_;
    // The wait that holds the script: its frame, its place among that frame's events, and the
    // run's time when it began.
    struct PendingWait {
        long scriptFrame = 0;
        std::size_t index = 0;
        double startSec = 0;
    };
    std::optional<PendingWait> wait_;
    std::unique_ptr<SdlInputSource> sdlInput_;
    std::unique_ptr<RenderBackend> backend_;
    std::unique_ptr<AudioBackend> audio_;
    std::unique_ptr<Device> device_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<SoundSwitch> soundSwitch_;  // follows settings_
    Configuration configuration_;
    std::unique_ptr<AdProvider> ads_;
    std::unique_ptr<ReplayRecorder> recorder_;
    std::unique_ptr<ClipMaker> clips_;
    std::optional<ReplayFile> replay_;
    std::unique_ptr<ReplayPlayer> player_;
    struct Clip;
    std::unique_ptr<Clip> clip_;
    SDL_Window* window_ = nullptr;
    bool sdlStarted_ = false;
};

}  // namespace tvm
