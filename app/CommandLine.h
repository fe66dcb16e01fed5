#pragma once
// The program's options, for the window and for scripted headless runs.

#include <optional>
#include <string>

namespace tvm {

struct CommandLine {
    bool headless = false;
    std::string scene;              // empty: the game's first scene
    std::optional<long> frames;     // stop after this many frames
    std::optional<double> dtSec;    // fixed frame time (1/60 s by default when headless)
    bool realtime = false;          // headless frames paced to the wall clock
    std::optional<unsigned> seed;
    std::string dataDir;            // empty: the user's folders
    int width = 1067;
    int height = 600;
    std::string scriptPath;
    std::string logPath;
    std::string recordPath;         // also write each recorded game here
    std::string replayPath;         // play this recorded game instead
    std::string clipPath;           // with replayPath: write the clip of its best moment here
    bool exitNow = false;           // --help was shown
    int exitCode = 0;

    /// Parses argv; on --help or an error, exitNow is set (exitCode 0 or 2) and the message printed.
    static CommandLine parse(int argc, char** argv);
};

}  // namespace tvm
