// Games recorded through the built program and played again from their files: a duel against the
// computer with the wind on, reached through the front page, and an archery game in which the
// player earns a bonus and releases two weapons. The replay's last snapshot is the recorded
// game's, object for object. Files that are damaged, foreign or from another version are refused
// with exit code 2, and the clip of a replay is an animated WebP of the size asked for.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/replay/ReplayFile.h"
#include "platform/settings/SqliteSettingsStore.h"
#include "tests/e2e/ArcheryAim.h"
#include "tests/e2e/GameRun.h"
#include "tests/e2e/ReplayCheck.h"

using namespace tvm;

namespace {

std::string at(long frame, const std::string& event) { return "at " + std::to_string(frame) + " " + event + "\n"; }
std::string shot(int frame, int x, int y) {
    const std::string xy = std::to_string(x) + " " + std::to_string(y);
    return at(frame, "down " + xy) + at(frame + 1, "up " + xy);
}

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A component's fields on the first object of this name that has it, or null json.
nlohmann::json fields(const nlohmann::json& snap, const std::string& name, const std::string& component) {
    for (const auto& o : snap["objects"])
        if (o["name"] == name && o.contains("components") && o["components"].contains(component))
            return o["components"][component];
    return nullptr;
}

// The copy of an object whose name starts with prefix, or null json.
nlohmann::json copyNamed(const nlohmann::json& snap, const std::string& prefix) {
    for (const auto& o : snap["objects"]) {
        const std::string name = o["name"];
        if (name.rfind(prefix, 0) == 0 && name.find(" (copy)") != std::string::npos) return o;
    }
    return nullptr;
}

TEST(ReplayEndToEnd, ADuelAgainstTheComputerWithWindPlaysAgainExactly) {
    GameRun g;
    {
        auto store = SqliteSettingsStore::open(g.file("data"));
        store->transaction([&] {
            store->write("isSoundOn", 1);
            store->write("isWindOn", 1);
            store->write("isForBeginner", 0);
            store->write("isDoublePlayer", 0);
            store->write("isAlreadyOpen", 3);
            store->write("myCoin", 77);
        });
    }
    // Through the duel menu; Tovin drags and shoots, a power arrow first, until the duel is over.
    std::string s = at(2, "press buttonTovinVsMurakMenu") + at(3, "press TvM_singlePlayer");
    long f = 4;
    const char* powers[] = {"tovinarrow3_pressed", "tovinarrow2_pressed", nullptr, nullptr, nullptr};
    for (const char* power : powers) {
        s += at(f, "wait TovinVsMurak TovinVsMurak.tovinTurn true within 60");
        if (power) s += at(f + 1, std::string("press ") + power);
        s += at(f + 2, "down 108 100") + at(f + 3, "move 100 96") + at(f + 6, "move 96 93") + at(f + 8, "up 96 93");
        s += at(f + 9, "wait TovinVsMurak TovinVsMurak.murakTurn true within 60");
        f += 10;
    }
    s += at(f, "wait QuitAndPause QuitAndPause.whereIam inGameOverPanel within 120");
    s += at(f + 30, "dump " + g.file("recorded.json"));
    const std::string file = g.file("duel.tvmreplay");
    ASSERT_EQ(g.headless(s, "--seed 9 --record '" + file + "'"), 0) << g.output();
    const nlohmann::json recorded = g.snapshot("recorded.json");
    ASSERT_FALSE(recorded.is_null());
    ASSERT_EQ(fields(recorded, "QuitAndPause", "QuitAndPause")["whereIam"], "inGameOverPanel") << "a whole duel";

    // A small file: the build, the game's start and the settings that change play, then the input.
    const ReplayFile header = ReplayCheck::load(file);
    EXPECT_EQ(header.scene, "TovinVsMurak");
    EXPECT_LT(bytesOf(file).size(), 4096u);
    EXPECT_NE(std::find(header.settings.begin(), header.settings.end(), std::pair<std::string, std::int32_t>{"isWindOn", 1}),
              header.settings.end());
    EXPECT_EQ(header.startFrame, 3) << "the game began when the duel's scene was built, after frame 3";
    // The same game was kept in the data folder's replays.
    const auto kept = std::filesystem::directory_iterator(g.file("data/replays"));
    ASSERT_NE(kept, std::filesystem::directory_iterator());
    EXPECT_EQ(bytesOf(kept->path().string()), bytesOf(file));

    ReplayCheck::expectSameGame(recorded, ReplayCheck::replayed(g, file, "replayed.json"));
}

TEST(ReplayEndToEnd, AnArcheryGameWithTwoWeaponsAndABonusPlaysAgainExactly) {
    GameRun g;
    {
        auto store = SqliteSettingsStore::open(g.file("data"));
        store->transaction([&] {
            store->write("isSoundOn", 1);
            store->write("isAlreadyOpen", 3);
            store->write("Free_devil", 34);
            store->write("Free_weapon1", 5);
            store->write("Free_weapon9", 5);
            store->write("myCoin", 100);
        });
    }
    const std::string args = "--scene Archery --dt 0.0166666667 --seed 13";
    const std::filesystem::path data = g.file("data"), fresh = g.file("data-fresh");
    std::filesystem::copy(data, fresh, std::filesystem::copy_options::recursive);
    auto freshData = [&] {
        std::filesystem::remove_all(data);
        std::filesystem::copy(fresh, data, std::filesystem::copy_options::recursive);
    };
    // The first minute: arrows through the devils at a height where they pay a bonus.
    std::string s;
    for (int i = 0; i < 20; ++i) s += shot(400 + i * 150, 40, 150);
    // Each icon that rises is looked at in a run up to then, and shot at in the next.
    std::vector<std::string> weapons;
    int lastMeet = 0;
    for (const int look : {3620, 7220}) {
        freshData();
        ASSERT_EQ(g.headless(s + at(look, "dump " + g.file("look.json")), "--frames " + std::to_string(look) + " " + args),
                  0)
            << g.output();
        const nlohmann::json snap = g.snapshot("look.json");
        const nlohmann::json icon = copyNamed(snap, "weapon");
        ASSERT_FALSE(icon.is_null()) << "an icon is up at frame " << look;
        const std::optional<ArcheryAim::Aim> aim =
            ArcheryAim::aimAt(icon["position"][0], fields(snap, icon["name"], "Weapon_fly")["posY"], look);
        ASSERT_TRUE(aim) << "no release meets the icon seen at frame " << look;
        s += shot(aim->releaseFrame - 1, aim->px, aim->py);
        s += at(aim->meetFrame + 3, "dump " + g.file("released" + std::to_string(look) + ".json"));
        weapons.push_back(icon["name"]);
        lastMeet = aim->meetFrame;
    }
    const int end = lastMeet + 120;
    s += at(end, "dump " + g.file("recorded.json"));
    freshData();
    const std::string file = g.file("archery.tvmreplay");
    ASSERT_EQ(g.headless(s, "--frames " + std::to_string(end) + " " + args + " --record '" + file + "'"), 0)
        << g.output();

    // Both icons were shot and their weapons released; the bonus was paid.
    std::set<std::string> released;
    for (const int look : {3620, 7220}) {
        const nlohmann::json snap = g.snapshot("released" + std::to_string(look) + ".json");
        ASSERT_FALSE(snap.is_null());
        for (const char* w : {"W1_chakra (copy)", "W9_axe (copy)"})
            if (const nlohmann::json o = GameRun::object(snap, w); !o.is_null() && o["visible"] == true) released.insert(w);
    }
    EXPECT_EQ(released.size(), 2u) << "both weapons were released (icons " << weapons[0] << ", " << weapons[1] << ")";
    const nlohmann::json recorded = g.snapshot("recorded.json");
    ASSERT_FALSE(recorded.is_null());
    EXPECT_GT(recorded["settings"]["myCoin"].get<int>(), 100) << "a bonus paid coins";

    const nlohmann::json replay = ReplayCheck::replayed(g, file, "replayed.json");
    ReplayCheck::expectSameGame(recorded, replay);
    // The replay started from the recorded settings alone, and never touched the data folder's.
    EXPECT_EQ(replay["settings"], recorded["settings"]);
}

// A short recorded game for the cases below.
std::string recordShortDuel(GameRun& g) {
    const std::string file = g.file("short.tvmreplay");
    std::string s;
    for (int i = 0; i < 3; ++i) s += shot(5 + i * 400, 108, 100);
    s += at(1300, "dump " + g.file("short.json"));
    EXPECT_EQ(g.headless(s, "--scene TovinVsMurak --seed 4 --record '" + file + "'"), 0) << g.output();
    return file;
}

TEST(ReplayEndToEnd, DamagedForeignAndOtherVersionFilesAreRefused) {
    GameRun g;
    const std::string good = bytesOf(recordShortDuel(g));
    ASSERT_GT(good.size(), 40u);
    ReplayFile other = ReplayCheck::load(g.file("short.tvmreplay"));
    other.gameVersion = "0.0";
    std::string flipped = good;
    flipped[good.size() / 2] = char(flipped[good.size() / 2] ^ 0x10);
    std::string otherFormat = good;
    otherFormat[8] = 7;
    const struct {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"empty", "", "not a replay of this game"},
        {"a picture", "\x89PNG\r\n\x1a\n0000000000000000", "not a replay of this game"},
        {"cut short", good.substr(0, good.size() - 9), "damaged"},
        {"one bit changed", flipped, "damaged"},
        {"another format", otherFormat, "replay format 7"},
        {"another version", other.encode(), "recorded by Tovin Vs Murak 0.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = g.file("bad.tvmreplay");
        writeBytes(path, c.bytes);
        EXPECT_EQ(g.headless(at(1, "dump " + g.file("bad.json")), "--replay '" + path + "'"), 2) << g.output();
        EXPECT_NE(g.output().find("Cannot play the replay " + path + ": "), std::string::npos) << g.output();
        EXPECT_NE(g.output().find(c.says), std::string::npos) << g.output();
        EXPECT_FALSE(std::filesystem::exists(g.file("bad.json"))) << "nothing of it was played";
    }
    // A replay's input is its own: a script may only look at it.
    writeBytes(g.file("good.tvmreplay"), good);
    EXPECT_EQ(g.headless(at(2, "down 10 10"), "--replay '" + g.file("good.tvmreplay") + "'"), 2) << g.output();
    EXPECT_EQ(g.run("--headless --replay '" + g.file("good.tvmreplay") + "' --seed 3"), 2) << g.output();
    EXPECT_EQ(g.run("--headless --clip '" + g.file("x.webp") + "'"), 2) << g.output();
    // Asked to record a run with no game in it, the program says that nothing was written.
    EXPECT_EQ(g.headless(at(3, "dump " + g.file("menu.json")), "--record '" + g.file("none.tvmreplay") + "'"), 0);
    EXPECT_NE(g.output().find("No duel or archery game was played: nothing was written to"), std::string::npos)
        << g.output();
    EXPECT_FALSE(std::filesystem::exists(g.file("none.tvmreplay")));
}

// The chunks of a RIFF file: their four-letter names in order (a WebP's frames are its ANMF chunks).
std::vector<std::string> riffChunks(const std::string& bytes) {
    std::vector<std::string> names;
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WEBP") != 0) return names;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = std::uint32_t(std::uint8_t(bytes[at + 4])) | std::uint32_t(std::uint8_t(bytes[at + 5])) << 8 |
                                   std::uint32_t(std::uint8_t(bytes[at + 6])) << 16 |
                                   std::uint32_t(std::uint8_t(bytes[at + 7])) << 24;
        names.push_back(bytes.substr(at, 4));
        at += 8 + size + (size & 1);
    }
    return names;
}

TEST(ReplayEndToEnd, TheClipOfAReplayIsAnAnimatedWebpOfItsLastShot) {
    GameRun g;
    const std::string file = recordShortDuel(g);
    const std::string clip = g.file("shot.webp");
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(g.run("--replay '" + file + "' --clip '" + clip + "' --data-dir '" + g.file("data") + "'"), 0)
        << g.output();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("clip rendered in %.2f s\n", seconds);
    const std::string bytes = bytesOf(clip);
    EXPECT_LE(bytes.size(), 2u * 1024 * 1024);
    const std::vector<std::string> chunks = riffChunks(bytes);
    ASSERT_GE(chunks.size(), 3u) << "a WebP file";
    EXPECT_EQ(chunks[0], "VP8X");
    EXPECT_EQ(chunks[1], "ANIM");
    EXPECT_GE(std::count(chunks.begin(), chunks.end(), "ANMF"), 20);
    // The canvas is 640 x 360 (VP8X: 24-bit width and height less one, from byte 24 of the file).
    auto u24 = [&](std::size_t i) {
        return int(std::uint8_t(bytes[i])) | int(std::uint8_t(bytes[i + 1])) << 8 | int(std::uint8_t(bytes[i + 2])) << 16;
    };
    EXPECT_EQ(u24(24) + 1, 640);
    EXPECT_EQ(u24(27) + 1, 360);
}

TEST(ReplayEndToEnd, SharingAfterAGameSavesTheClipOfItsBestShotBesideThePicture) {
    GameRun g;
    // A few arrows of an archery game, then Escape twice leaves it for the front page, where the
    // player shares. The clip is made by a copy of the program meanwhile, so this run keeps to
    // the wall clock.
    std::string s;
    for (int i = 0; i < 3; ++i) s += shot(30 + i * 120, 40, 150);
    s += at(400, "back") + at(402, "back");
    s += at(403, "wait FrontPageController homePage.whereIam HomePage within 10");
    s += at(405, "press button_cover_share");
    s += at(406, "wait SocialManager SocialSharing.isSharing true within 5");
    s += at(407, "wait SocialManager SocialSharing.isSharing false within 60");
    const std::string log = g.file("game.log");
    ASSERT_EQ(g.headless(s, "--scene Archery --seed 13 --realtime --log '" + log + "'"), 0) << g.output();
    const std::string clip = g.file("data/cache/shared clip.webp");
    EXPECT_NE(bytesOf(log).find("shared img.png' subject \"Awesome Game Tovin Vs Murak\""), std::string::npos);
    EXPECT_NE(bytesOf(log).find(" clip '" + clip + "'"), std::string::npos) << bytesOf(log);
    const std::vector<std::string> chunks = riffChunks(bytesOf(clip));
    EXPECT_GE(std::count(chunks.begin(), chunks.end(), "ANMF"), 20);
}

TEST(ReplayEndToEnd, ACrashKeepsTheReplayOfItsGameAndTheLogNamesIt) {
    GameRun g;
    // A duel paced to the wall clock, so that it is still on when the crash comes.
    std::string s;
    for (int i = 0; i < 4; ++i) s += shot(10 + i * 480, 108, 100);
    s += at(6000, "dump " + g.file("never.json"));
    const std::string script = g.script("crash.txt", s), log = g.file("game.log"), err = g.file("stderr.txt");
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const int out = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, STDERR_FILENO);
        ::execl(TVM_GAME_BINARY, TVM_GAME_BINARY, "--headless", "--realtime", "--scene", "TovinVsMurak", "--seed", "4",
                "--data-dir", g.file("data").c_str(), "--script", script.c_str(), "--log", log.c_str(), nullptr);
        ::_exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ::kill(pid, SIGSEGV);  // as a bad memory access would stop it
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // The crash goes on as it would have: the program dies of it, or a sanitizer reports it and exits.
    if (WIFSIGNALED(status))
        EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    else
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << "status " << status << ": " << bytesOf(err);

    std::vector<std::string> faults;
    for (const auto& e : std::filesystem::directory_iterator(g.file("data/replays")))
        if (e.path().filename().string().rfind("fault-", 0) == 0) faults.push_back(e.path().string());
    ASSERT_EQ(faults.size(), 1u);
    const std::string said = "The replay of this game is kept in " + faults[0];
    EXPECT_NE(bytesOf(err).find(said), std::string::npos) << bytesOf(err);
    EXPECT_NE(bytesOf(log).find("[error] " + said), std::string::npos) << bytesOf(log);
    const ReplayFile kept = ReplayCheck::load(faults[0]);
    EXPECT_EQ(kept.scene, "TovinVsMurak");
    EXPECT_GT(kept.frames, 30) << "the frames played up to the crash";
    // It plays again to where the game was.
    EXPECT_EQ(g.headless(at(kept.frames, "dump " + g.file("kept.json")), "--replay '" + faults[0] + "'"), 0)
        << g.output();
}

}  // namespace
