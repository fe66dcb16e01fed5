// The archery game's art is never stretched beyond its texture in the art size the window selects:
// every theme's landscape, every devil, every weapon at its lowest and highest level (the pieces
// of some are sized by the level) with its icon, the shots
// and hits with their splashes, and the pause, quit and game-over panels.

#include <string>
#include <vector>

#include "archery/DevilTable.h"
#include "archery/WeaponCatalogue.h"
#include "archery/Weapon_fly.h"
#include "archery/Weapon_generate.h"
#include "tests/archery/ArcheryFixture.h"
#include "tests/duel/LocalMenusArt.h"
#include "tests/platform/render/DrawnArt.h"

using namespace tvm;

namespace {

class ArcheryArt : public ArcheryFixture, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    Vec2 at(double x, double y) {
        const auto [w, h] = GetParam();
        const float s = std::min(float(w) / 1067, float(h) / 600);
        return {float(w - 1067 * s) / 2 + float(x) * s, float(h - 600 * s) / 2 + float(y) * s};
    }
    void shootAt(double x, double y) {
        down(at(x, y).x, at(x, y).y);
        up(at(x, y).x, at(x, y).y);
    }
};

TEST_P(ArcheryArt, NoImageIsDrawnLargerThanItsTexture) {
    const auto [w, h] = GetParam();
    DrawnArt art(engine, w, h, {&ui}, 3);
    ASSERT_TRUE(art.ready());
    for (const WeaponCatalogue::Weapon& weapon : WeaponCatalogue::kWeapons)
        store.write(WeaponCatalogue::levelKey(weapon.number), 3);
    store.write("Free_devil", DevilTable::kDevils);
    for (int theme = 0; theme < 7; ++theme) {
        store.write("Current_scene", theme);
        art.note();
        load(std::uint32_t(theme + 1));
        frames(30);
    }
    // Every devil standing in the field, shot at, and flying its course.
    launcher().setEnabled(false);
    for (int n = 1; n <= DevilTable::kDevils; ++n) devilAt(n, 1.0f + float(n % 6), -3.0f + float(n % 5));
    for (int i = 0; i < 6; ++i) {
        shootAt(30 + 12 * i, 285 - 20 * i);
        frames(50);
    }
    // Each weapon released as its icon releases it, with its icon rising, and played out.
    auto& icons = *engine.scene().findComponent<Weapon_generate>();
    icons.setEnabled(false);
    for (int level : {1, 5})
        for (const WeaponCatalogue::Weapon& row : WeaponCatalogue::kWeapons) {
            const int n = row.number;
            SCOPED_TRACE("weapon " + std::to_string(n) + " at level " + std::to_string(level));
            store.write(WeaponCatalogue::levelKey(n), level);
            GameObject* icon = find("weapon" + std::to_string(n - 1));
            ASSERT_NE(icon, nullptr);
            GameObject& rising = engine.scene().instantiate(*icon);
            rising.setActive(true);
            const auto& templates = icon->getComponent<Weapon_fly>()->weapons;
            ASSERT_GE(templates.size(), std::size_t(n));
            GameObject& weapon = engine.scene().instantiate(*templates[std::size_t(n - 1)]);
            weapon.setActive(true);
            for (int d = 1; d <= 6; ++d) devilAt(d * 5, 1.0f + float(d), -2.0f + float(d % 3));
            frames(240);
            shootAt(45, 265);
            frames(60);
        }
    LocalMenusArt::draw(art, {
        .restart = [this] { load(); },
        .frames = [this](int n) { frames(n); },
        .menu = [this]() -> PauseMenu& { return pause(); },
        .endGame = [this] { pause().gameover(); },
    });
    EXPECT_GT(art.imagesDrawn(), 60u);
    EXPECT_EQ(art.blurred(), std::vector<std::string>{}) << "in " << art.folder();
    art.writeMeasurement();
}

INSTANTIATE_TEST_SUITE_P(Windows, ArcheryArt, ::testing::ValuesIn(DrawnArt::kWindows), [](const auto& p) {
    return std::to_string(p.param.first) + "x" + std::to_string(p.param.second);
});

}  // namespace
