/*
 * Gives each instance its own temporary folder, runs the game through a shell command line that
 * writes there, and reads the results back. Foreground runs go through run, background ones
 * through start and then finish; both use the line built by command and send their output to the
 * same output.txt, which readOutput loads once the run is over. The snapshot and PNG readers open
 * files in the folder by name, and the static lookups search a parsed snapshot.
 */
#include "tests/e2e/GameRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tvm {

GameRun::GameRun() {
    static int counter = 0;
    // The process id keeps test programs running side by side apart, the counter the instances
    // within one program. A folder left by an earlier process with the same id is emptied first.
    dir_ = (std::filesystem::temp_directory_path() /
            ("tvm-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
               .string();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    dataDir_ = file("data");
}

GameRun::~GameRun() {
    // The background run has to be gone before the folder is removed, or it could still write
    // there.
    process_.kill();
    // TVM_E2E_KEEP keeps the folder (scripts, snapshots, screenshots, output) to look at.
    if (std::getenv("TVM_E2E_KEEP")) return;
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

std::string GameRun::script(const std::string& name, const std::string& text) const {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // program opens it.
    std::ofstream(file(name)) << text;
    return file(name);
}

std::string GameRun::command(const std::string& args) const {
    // TVM_RUN_PREFIX wraps the program (a virtual display for window runs); SDL_DISKAUDIOFILE
    // sends a file-writing sound device's output into this run's folder.
    const char* prefix = std::getenv("TVM_RUN_PREFIX");
    // The assignment must come first for the shell to take it as an environment variable. The
    // prefixes stay unquoted so that they split into words: "ip netns exec a" gives
    // SDL_DISKAUDIOFILE='...' ip netns exec a '<program>' and then the arguments.
    return "SDL_DISKAUDIOFILE='" + file("audio.raw") + "' " + (prefix_.empty() ? "" : prefix_ + " ") +
           (prefix ? std::string(prefix) + " " : "") + "'" +
           TVM_GAME_BINARY + "' " + args + " > '" + file("output.txt") + "' 2>&1";
}

void GameRun::readOutput() {
    std::ifstream in(file("output.txt"));
    std::stringstream ss;
    ss << in.rdbuf();
    output_ = ss.str();
}

int GameRun::run(const std::string& args) {
    const int status = std::system(command(args).c_str());
    readOutput();
    // Any end other than a normal exit of the shell gives a plain 128, without the signal number
    // that finish adds.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

std::string GameRun::headlessArgs(const std::string& scriptText, const std::string& extraArgs) {
    // Numbered names (script0.txt, script1.txt) keep the script of each run in the folder.
    const std::string path = script("script" + std::to_string(scripts_++) + ".txt", scriptText);
    return "--headless --data-dir '" + dataDir_ + "' --script '" + path + "' " + extraArgs;
}

int GameRun::headless(const std::string& scriptText, const std::string& extraArgs) {
    return run(headlessArgs(scriptText, extraArgs));
}

bool GameRun::start(const std::string& scriptText, const std::string& extraArgs) {
    // Until finish reads the new output, output() is empty rather than showing the previous run's.
    output_.clear();
    // The shell applies the variables and the redirection, then becomes the program.
    return process_.start(command(headlessArgs(scriptText, extraArgs)));
}

int GameRun::finish(double limitSeconds) {
    const int code = process_.finish(limitSeconds);
    readOutput();
    // This must follow readOutput, which replaces the whole text.
    if (code < 0) output_ += "\n(stopped by the test: still running after " + std::to_string(limitSeconds) + " s)\n";
    return code;
}

nlohmann::json GameRun::snapshot(const std::string& name) const {
    std::ifstream in(file(name));
    if (!in) return nullptr;
    // With exceptions off, malformed JSON gives a discarded value. It is not null, but it is not
    // an object either, so the lookups below return null for it.
    return nlohmann::json::parse(in, nullptr, false);
}

std::pair<int, int> GameRun::pngSize(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    // The 24 bytes cover the 8-byte signature, the first chunk's length and type, then width and
    // height.
    unsigned char h[24] = {};
    if (!in.read(reinterpret_cast<char*>(h), 24)) return {0, 0};
    if (h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return {0, 0};
    // PNG stores numbers with the high byte first: 0, 0, 4, 43 is 4 * 256 + 43 = 1067.
    auto be = [&](int at) { return int(h[at]) << 24 | int(h[at + 1]) << 16 | int(h[at + 2]) << 8 | int(h[at + 3]); };
    return {be(16), be(20)};
}

int GameRun::pngColorType(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    unsigned char h[26] = {};
    if (!in.read(reinterpret_cast<char*>(h), 26) || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return -1;
    // The colour type follows the bit depth, which is byte 24.
    return h[25];
}

nlohmann::json GameRun::object(const nlohmann::json& snap, const std::string& path) {
    if (!snap.is_object()) return nullptr;
    for (const auto& o : snap["objects"])
        if (o["path"] == path) return o;
    return nullptr;
}

nlohmann::json GameRun::named(const nlohmann::json& snap, const std::string& name) {
    if (!snap.is_object()) return nullptr;
    for (const auto& o : snap["objects"])
        if (o["name"] == name) return o;
    return nullptr;
}

nlohmann::json GameRun::field(const nlohmann::json& snap, const std::string& name, const std::string& component,
                              const std::string& field) {
    if (!snap.is_object()) return nullptr;
    // An object with the right name but without the component is passed over and the search goes
    // on. A component without the field gives null json.
    for (const auto& o : snap["objects"])
        if (o["name"] == name && o.contains("components") && o["components"].contains(component))
            return o["components"][component].value(field, nlohmann::json());
    return nullptr;
}

}  // namespace tvm
