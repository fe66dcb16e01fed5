#pragma once
// Runs the built game program as a player's machine would, in a private folder, and reads back
// what it wrote.

#include <nlohmann/json.hpp>
#include <string>

#include "tests/e2e/GameProcess.h"

namespace tvm {

class GameRun {
public:
    GameRun();
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    /// The private folder (data folder and output files live here).
    const std::string& dir() const { return dir_; }
    /// A path inside dir().
    std::string file(const std::string& name) const { return dir_ + "/" + name; }
    /// The data folder of headless runs: file("data") unless useDataDir() said otherwise.
    const std::string& dataDir() const { return dataDir_; }
    /// Headless runs use this data folder from now on (several games sharing one folder).
    void useDataDir(const std::string& folder) { dataDir_ = folder; }
    /// Runs the program under this command from now on (e.g. "ip netns exec NAME", to run it on
    /// a host of a test network); empty: directly.
    void setPrefix(std::string prefix) { prefix_ = std::move(prefix); }
    /// Writes a script file and returns its path.
    std::string script(const std::string& name, const std::string& text) const;
    /// Runs the program with these arguments (shell-quoted by the caller); returns its exit code.
    int run(const std::string& args);
    /// A headless run of the script with the data folder in dir(); returns the exit code.
    int headless(const std::string& scriptText, const std::string& extraArgs = "");
    /// Starts a headless run of the script in the background (as headless() does); false if the
    /// program could not be started.
    bool start(const std::string& scriptText, const std::string& extraArgs = "");
    /// Waits for the background run to end, killing it after limitSeconds; returns its exit code,
    /// or -1 if it was killed here. output() then holds what it printed.
    int finish(double limitSeconds);
    /// Sends a signal to the background run's processes.
    void signal(int sig) { process_.signal(sig); }
    /// What the last run printed on stderr and stdout.
    const std::string& output() const { return output_; }
    /// Reads a snapshot written by the last run.
    nlohmann::json snapshot(const std::string& name) const;
    /// The size of a PNG file written by the last run, or {0, 0}.
    std::pair<int, int> pngSize(const std::string& name) const;
    /// The colour type of a PNG file written by the last run (2: RGB, 6: RGB with alpha), or -1.
    int pngColorType(const std::string& name) const;

    /// An object of a snapshot by path, or null json.
    static nlohmann::json object(const nlohmann::json& snap, const std::string& path);
    /// The first object of a snapshot with this name, or null json.
    static nlohmann::json named(const nlohmann::json& snap, const std::string& name);
    /// A component's field on the first object of this name that has the component, or null json.
    static nlohmann::json field(const nlohmann::json& snap, const std::string& name, const std::string& component,
                                const std::string& field);

private:
    std::string command(const std::string& args) const;
    std::string headlessArgs(const std::string& scriptText, const std::string& extraArgs);
    void readOutput();

    GameProcess process_;
    std::string dir_;
    std::string dataDir_;
    std::string output_;
    std::string prefix_;
    int scripts_ = 0;
};

}  // namespace tvm
