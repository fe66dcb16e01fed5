// A whole archery game with every weapon bought at level 5, through the built program: the player
// shoots at the devils for the first minute, then aims an arrow at the first weapon icon as it
// rises and releases its weapon, shoots the last arrows away while the weapon works, and the game
// over waits for the weapon to end, with what it killed in the score.
//
// The aim is worked out here the way a player judges it: a first run of the same game (same seed,
// same input up to then) shows where the icon rose; the arrow's flight is then traced with the
// game's own aiming and flight rules to find a release point and a moment whose arrow meets the
// rising icon.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "archery/WeaponCatalogue.h"
#include "platform/settings/SqliteSettingsStore.h"
#include "tests/e2e/ArcheryAim.h"
#include "tests/e2e/GameRun.h"

using namespace tvm;

namespace {

const std::string kDtArg = "--dt 0.0166666667";
constexpr int kSeed = 13;
constexpr int kScreenW = 1067, kScreenH = 600;
// The first minute: twenty shots at the devils, each landed long before the next.
constexpr int kFirstShot = 30;
constexpr int kShotFrames = 150;
constexpr int kShots = 20;
// The first icon goes up after 60 s of play (frame 3600 and a few for the sums of frame times);
// the first run looks at it a little later.
constexpr int kIconLook = 3620;

std::string at(int frame, const std::string& event) { return "at " + std::to_string(frame) + " " + event + "\n"; }
std::string shot(int frame, int x, int y) {
    const std::string xy = std::to_string(x) + " " + std::to_string(y);
    return at(frame, "down " + xy) + at(frame + 1, "up " + xy);
}

// The first minute of the game, the same in both runs.
std::string firstMinute() {
    std::string s;
    const int points[][2] = {{30, 285}, {60, 250}, {45, 265}, {80, 220}, {30, 270}, {100, 180}};
    for (int i = 0; i < kShots; ++i) s += shot(kFirstShot + i * kShotFrames, points[i % 6][0], points[i % 6][1]);
    return s;
}

nlohmann::json fields(const nlohmann::json& snap, const std::string& path, const std::string& component) {
    const nlohmann::json o = GameRun::object(snap, path);
    if (o.is_null() || !o.contains("components") || !o["components"].contains(component)) return nullptr;
    return o["components"][component];
}

std::string label(const nlohmann::json& snap, const std::string& path) {
    const nlohmann::json o = GameRun::object(snap, path);
    return o.is_null() || !o.contains("text") ? "<no " + path + ">" : o["text"].get<std::string>();
}

// The copy of an object whose name starts with prefix, or null json.
nlohmann::json copyNamed(const nlohmann::json& snap, const std::string& prefix) {
    for (const auto& o : snap["objects"]) {
        const std::string name = o["name"];
        if (name.rfind(prefix, 0) == 0 && name.find(" (copy)") != std::string::npos) return o;
    }
    return nullptr;
}

TEST(WeaponEndToEnd, AShotIconReleasesItsWeaponAndTheGameOverWaitsForItsKills) {
    const nlohmann::json kSky = {0.7490196f, 0.83137256f, 0.9607843f, 1.0f};
    GameRun g;
    {
        // What the weapon store leaves after every weapon was bought up to level 5.
        auto store = SqliteSettingsStore::open(g.file("data"));
        store->transaction([&] {
            store->write("isSoundOn", 1);
            store->write("Current_scene", 0);
            store->write("isAlreadyOpen", 3);
            for (const WeaponCatalogue::Weapon& row : WeaponCatalogue::kWeapons)
                store->write(WeaponCatalogue::levelKey(row.number), 5);
        });
    }
    const std::string args = "--scene Archery " + kDtArg + " --seed " + std::to_string(kSeed);
    // Both runs start from the same store.
    const std::filesystem::path data = g.file("data"), fresh = g.file("data-fresh");
    std::filesystem::copy(data, fresh, std::filesystem::copy_options::recursive);

    // First run: where the first icon rises.
    ASSERT_EQ(g.headless(firstMinute() + at(kIconLook, "dump " + g.file("icon.json")),
                         "--frames " + std::to_string(kIconLook) + " " + args),
              0)
        << g.output();
    const nlohmann::json look = g.snapshot("icon.json");
    ASSERT_FALSE(look.is_null());
    const nlohmann::json icon = copyNamed(look, "weapon");
    ASSERT_FALSE(icon.is_null()) << "an icon is up after the first minute";
    const std::string iconName = icon["name"];
    // Icon "weapon<i>" releases weapon i + 1, whatever the count of digits.
    const int weapon = std::stoi(iconName.substr(std::string("weapon").size())) + 1;
    ASSERT_NE(weapon, 3) << "this case needs a weapon that holds the game over back, not the quiver";
    const int arrowsLeft = fields(look, "Archery", "Archery")["no_of_arrow"];
    ASSERT_GT(arrowsLeft, 0);
    const std::optional<ArcheryAim::Aim> aim =
        ArcheryAim::aimAt(icon["position"][0], fields(look, icon["path"], "Weapon_fly")["posY"], kIconLook);
    ASSERT_TRUE(aim) << "no release meets the icon";
    std::filesystem::remove_all(data);
    std::filesystem::copy(fresh, data, std::filesystem::copy_options::recursive);

    // Second run: the aimed shot, then the last arrows away in steep lobs onto Tovin's bank.
    std::string s = firstMinute() + shot(aim->releaseFrame - 1, aim->px, aim->py);
    s += at(aim->meetFrame + 3, "dump " + g.file("released.json"));
    s += at(aim->meetFrame + 60, "screenshot " + g.file("weapon.png"));
    const int lobFrames = int(ArcheryAim::arrowPath(205, 15).size()) + 20;
    const int firstLob = aim->landFrame + 20;
    // Bonus arrows may come with kills; lobs after the last arrow do nothing.
    const int lobs = arrowsLeft - 1 + 8;
    for (int i = 0; i < lobs; ++i) s += shot(firstLob + i * lobFrames, 205, 15);
    const int afterLobs = firstLob + lobs * lobFrames;
    s += at(afterLobs, "wait QuitPauseGameover QuitPauseGameover.isGameoverTriggered true within 10");
    s += at(afterLobs + 1, "dump " + g.file("landed.json"));
    s += at(afterLobs + 1, "wait GameoverMenu visible within 60");
    s += at(afterLobs + 2, "dump " + g.file("over.json"));
    s += at(afterLobs + 2, "screenshot " + g.file("over.png"));
    ASSERT_EQ(g.headless(s, "--frames " + std::to_string(afterLobs + 2) + " " + args), 0) << g.output();

    // The arrow struck the icon: it is gone, its weapon runs at level 5, the arrow flew on.
    const nlohmann::json released = g.snapshot("released.json");
    ASSERT_FALSE(released.is_null());
    EXPECT_TRUE(copyNamed(released, "weapon").is_null()) << iconName << " is gone";
    // The weapon runs as a copy of its template, which is named as its behaviour, W<number>_<name>.
    const nlohmann::json w = copyNamed(released, "W" + std::to_string(weapon) + "_");
    ASSERT_FALSE(w.is_null()) << "weapon " << weapon << " was released";
    const std::string copyName = w["name"];
    const std::string weaponName = copyName.substr(0, copyName.find(" (copy)"));
    EXPECT_EQ(w["visible"], true);
    EXPECT_EQ(w["components"][weaponName]["activeLevel"], 5);
    EXPECT_EQ(fields(released, "QuitPauseGameover", "QuitPauseGameover")["canGameOver"], false);
    EXPECT_EQ(fields(released, "Archery", "Archery")["tovinshoot"], true) << "the arrow flies on";

    // The last arrow has landed while the weapon works: no game over yet.
    const nlohmann::json landed = g.snapshot("landed.json");
    ASSERT_FALSE(landed.is_null());
    EXPECT_EQ(fields(landed, "Archery", "Archery")["no_of_arrow"], 0);
    EXPECT_FALSE(GameRun::object(landed, weaponName + " (copy)").is_null()) << "the weapon still works";
    EXPECT_EQ(GameRun::object(landed, "ArcheryCanvas/GameoverMenu")["visible"], false);
    EXPECT_EQ(fields(landed, "QuitPauseGameover", "QuitPauseGameover")["whereIam"], "inArcheryGame");
    const int landedScore = std::stoi(label(landed, "ArcheryCanvas/ArcheryHud/ScoreBar/TovinScore"));
    // Lightning and fire keep the sky black, the rain grey, between their white flashes; the
    // others leave it as it is.
    const nlohmann::json stormSky = fields(landed, "Main Camera", "Camera")["backgroundColor"];
    const nlohmann::json white = {1.0f, 1.0f, 1.0f, 1.0f};
    const nlohmann::json own = weapon == 7 || weapon == 10 ? nlohmann::json({0.0f, 0.0f, 0.0f, 1.0f})
                               : weapon == 8 ? nlohmann::json({0.5254902f, 0.52156866f, 0.45490196f, 1.0f})
                                             : kSky;
    EXPECT_TRUE(stormSky == own || (own != kSky && stormSky == white)) << stormSky;

    // The weapon has ended: the game over shows, and the weapon's kills after the last landing
    // are in the score and the best score.
    const nlohmann::json over = g.snapshot("over.json");
    ASSERT_FALSE(over.is_null());
    EXPECT_TRUE(GameRun::object(over, weaponName + " (copy)").is_null());
    EXPECT_EQ(fields(over, "QuitPauseGameover", "QuitPauseGameover")["whereIam"], "inGameOverPanel");
    const std::string score = label(over, "ArcheryCanvas/ArcheryHud/ScoreBar/TovinScore");
    EXPECT_GT(std::stoi(score), landedScore) << "the weapon killed after the last arrow landed";
    EXPECT_EQ(label(over, "ArcheryCanvas/GameoverMenu/Text_score"), score);
    EXPECT_EQ(label(over, "ArcheryCanvas/GameoverMenu/Text_highScore"), score);
    EXPECT_EQ(over["settings"]["Arch_highScore"], std::stoi(score));
    EXPECT_EQ(fields(over, "Main Camera", "Camera")["backgroundColor"], kSky) << "the sky as it was";
    EXPECT_EQ(g.pngSize("weapon.png"), (std::pair<int, int>{kScreenW, kScreenH}));
}

}  // namespace
