#pragma once
// Runs the built game program as a player's machine would, in a private folder, and reads back
// what it wrote.

#include <nlohmann/json.hpp>
#include <string>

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
    /// Writes a script file and returns its path.
    std::string script(const std::string& name, const std::string& text) const;
    /// Runs the program with these arguments (shell-quoted by the caller); returns its exit code.
    int run(const std::string& args);
    /// A headless run of the script with the data folder in dir(); returns the exit code.
    int headless(const std::string& scriptText, const std::string& extraArgs = "");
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

private:
    std::string dir_;
    std::string output_;
    int scripts_ = 0;
};

}  // namespace tvm
