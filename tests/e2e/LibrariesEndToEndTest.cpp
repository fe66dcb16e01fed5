// Which libraries the program loads, as the dynamic loader tells it (LD_DEBUG=files): a game that
// stays offline never loads the online duel's module, the room protocol's library or TLS; the
// online duel opens them when it is first built, and plays.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/GameRun.h"

using namespace tvm;

namespace {

// What only the online duel needs.
const std::vector<std::string> kOnlineOnly = {"tovin-online.so", "libprotobuf", "libssl", "libcrypto"};

// The libraries the game's process loaded, one "file=" line of the loader's each, from the run
// whose loader output went to files starting with `prefix` (other processes of the run, such as
// a virtual display's, are told apart by what needed their libraries).
std::string loadedByGame(const std::string& dir, const std::string& prefix) {
    std::string loaded;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().filename().string().rfind(prefix, 0) != 0) continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        if (text.str().find("needed by " TVM_GAME_BINARY) == std::string::npos) continue;
        for (std::string line; std::getline(text, line);)
            if (line.find("file=") != std::string::npos) loaded += line + "\n";
    }
    return loaded;
}

}  // namespace

TEST(Libraries, OnlyTheOnlineDuelLoadsTheNetworkingLibraries) {
#if !defined(TVM_ONLINE_MODULE)
    GTEST_SKIP() << "this build links the online duel into the program";
#endif
    struct Case {
        const char* what;
        std::string args;
        std::string script;
        const char* scene;
        bool online;
    };
    const Case cases[] = {
        {"the front page, then a duel", "--frames 200",
         "at 30 press buttonTovinVsMurakMenu\nat 60 press TvM_singlePlayer\nat 190 dump s.json\n", "TovinVsMurak",
         false},
        {"archery", "--scene Archery --frames 40", "at 30 dump s.json\n", "Archery", false},
        {"the online duel", "--scene TvM_Roomnet --frames 40", "at 30 dump s.json\n", "TvM_Roomnet", true},
    };
    int k = 0;
    for (const Case& c : cases) {
        GameRun g;
        const std::string prefix = "loader" + std::to_string(k++);
        g.setPrefix("LD_DEBUG=files LD_DEBUG_OUTPUT='" + g.file(prefix) + "'");
        std::string script = c.script;
        for (std::size_t at; (at = script.find("s.json")) != std::string::npos;)
            script.replace(at, 6, g.file("snapshot.json"));
        ASSERT_EQ(g.headless(script, c.args), 0) << c.what << "\n" << g.output();
        EXPECT_EQ(g.snapshot("snapshot.json")["scene"], c.scene) << c.what;
        const std::string loaded = loadedByGame(g.dir(), prefix);
        ASSERT_NE(loaded.find("libSDL2"), std::string::npos) << c.what << ": the loader's output was not read";
        for (const std::string& library : kOnlineOnly)
            EXPECT_EQ(loaded.find(library) != std::string::npos, c.online)
                << c.what << ": " << library << (c.online ? " not loaded" : " loaded") << "\n"
                << loaded;
    }
}
