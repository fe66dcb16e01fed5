// What a store cell tells the player: one state a cell (owned, for sale now with its price, or
// locked with what has to be bought first), and the next devil's flash, which must leave its card
// readable in whatever colour it draws.

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "store/devilButton.h"
#include "store/themeButton.h"
#include "store/weaponButton.h"
#include "tests/platform/render/TextContrast.h"
#include "tests/store/StoreFixture.h"

using namespace tvm;

namespace {

// The drawn parts of the signs, read off their art (tools/artgen/store.py): the padlock's body and
// shackle within its 40 x 48 picture, and the key's round badge (radius 22 of 48) that covers a
// lock lying wholly inside it.
constexpr float kLockLeft = 2.5f / 40, kLockRight = 37.5f / 40, kLockTop = 1.f / 48, kLockBottom = 46.5f / 48;
constexpr float kBadgeRadius = 22.f / 48;

struct Cell {
    std::string button;  // the cell's object
    std::string lock;    // its lock sign's name among the cell's children
    std::string key;     // its key sign's name
};

std::vector<Cell> cells() {
    std::vector<Cell> out;
    for (int w = 1; w <= weaponButton::kWeapons; ++w)
        for (int l = 1; l <= weaponButton::kLevels; ++l)
            out.push_back({weaponButton::buttonName(w, l), "LockSign", "UnlockSign"});
    for (int d = devilButton::kFirstSold; d < devilButton::kDevils; ++d)
        out.push_back({devilButton::buttonName(d), "DevilLockSign (copy)", "DevilKeySign"});
    for (int t = 0; t < themeButton::kThemes; ++t)
        out.push_back({themeButton::buttonName(t), "ThemeLockSign (copy)", "ThemeKeySign (copy)"});
    return out;
}

struct StoreCells : StoreFixture {
    // The shown child of that name (not a copy on its way out), or null.
    GameObject* shownChild(const std::string& button, const std::string& child) {
        for (Transform* c : object(button).transform().children()) {
            GameObject& o = c->gameObject();
            if (o.name() == child && o.activeInHierarchy() && !o.removalPending()) return &o;
        }
        return nullptr;
    }

    // Whether every drawn corner of the lock lies under the key's badge.
    bool covered(const GameObject& lock, const GameObject& key) {
        const auto l = ui->screenRectOf(lock), k = ui->screenRectOf(key);
        if (!l || !k) return false;
        const float r = kBadgeRadius * std::min(k->size.x, k->size.y);
        const float left = l->center.x - l->size.x / 2, bottom = l->center.y - l->size.y / 2;
        for (float fx : {kLockLeft, kLockRight})
            for (float fy : {1 - kLockTop, 1 - kLockBottom}) {
                const float x = left + fx * l->size.x, y = bottom + fy * l->size.y;
                if (std::hypot(x - k->center.x, y - k->center.y) > r) return false;
            }
        return true;
    }
};

const std::vector<std::pair<std::string, std::int32_t>> kFirstLaunch{};
const std::vector<std::pair<std::string, std::int32_t>> kHalfway{
    {"Free_weapon4", 2}, {"Free_weapon9", 4}, {"Free_devil", 26}, {"Theme3", 1}, {"Theme5", 1}};

TEST_F(StoreCells, NoCellShowsItsLockBesideItsKey) {
    engine.setScreenSize(1067, 600);
    for (const auto* state : {&kFirstLaunch, &kHalfway})
        for (const char* storeButton : {"Weapon_store_button", "Devil_store_button", "Theme_store_button"}) {
            SCOPED_TRACE(std::string(state == &kFirstLaunch ? "first launch, " : "halfway, ") + storeButton);
            open();
            for (const auto& [key, value] : *state) settings().write(key, value);
            openStore(storeButton);
            frames(1);
            int forSale = 0;
            for (const Cell& cell : cells()) {
                GameObject* lock = shownChild(cell.button, cell.lock);
                GameObject* key = shownChild(cell.button, cell.key);
                if (!key || !ui->screenRectOf(*key)) continue;  // another store's cell, or not for sale
                ++forSale;
                if (lock) {
                    EXPECT_TRUE(covered(*lock, *key)) << cell.button << ": a lock and a key";
                }
            }
            EXPECT_GT(forSale, 0);
        }
}

TEST_F(StoreCells, ALockedDevilNamesTheOneToBuyFirst) {
    for (const std::int32_t freeDevil : {19, 26, 32}) {
        SCOPED_TRACE("Free_devil " + std::to_string(freeDevil));
        open();
        settings().write("Free_devil", freeDevil);
        openStore("Devil_store_button");
        frames(1);
        for (int d = freeDevil + 2; d < devilButton::kDevils; ++d) {
            const std::string before = text(devilButton::buttonName(d - 1) + "/DevilNumber");
            ASSERT_FALSE(before.empty()) << "card " << d - 1 << " shows no number";
            const std::string says = text(devilButton::buttonName(d) + "/DevilToUnlockText (copy)");
            EXPECT_NE(says.find(before), std::string::npos) << "card " << d << " says \"" << says << "\"";
        }
    }
}

class DevilFlash : public StoreCells, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(DevilFlash, TheNextDevilsCardReadsInEveryFlashColour) {
    const auto [w, h] = GetParam();
    TextContrast contrast(engine, *ui, w, h);
    ASSERT_TRUE(contrast.ready());
    open();
    openStore("Devil_store_button");
    frames(1);
    const std::string next = devilButton::buttonName(devilButton::kFirstSold);
    Image* card = object(next).getComponent<Image>();
    ASSERT_NE(card, nullptr);
    const std::vector<std::pair<std::string, Label*>> texts{
        {"points", object(next + "/DevilPointText (copy)").getComponent<Label>()},
        {"price", object(next + "/DevilSunCoinText (copy)").getComponent<Label>()}};
    // The flash draws each channel anywhere from 0 to 1: its darkest, its strongest and its palest.
    const struct {
        const char* what;
        float r, g, b;
    } colours[] = {{"black", 0, 0, 0},     {"deep red", 0.7f, 0, 0.05f}, {"navy", 0.02f, 0.05f, 0.4f},
                   {"green", 0, 0.8f, 0}, {"white", 1, 1, 1}};
    std::vector<std::string> faint;
    for (const auto& c : colours) {
        card->color = Color{c.r, c.g, c.b, devilButton::kButtonColor.a};
        for (std::string& line : contrast.faint(texts, c.what)) faint.push_back(line);
    }
    EXPECT_EQ(faint, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Windows, DevilFlash,
                         ::testing::Values(std::pair{1067, 600}, std::pair{800, 600}, std::pair{2400, 1080}),
                         [](const auto& p) {
                             return std::to_string(p.param.first) + "x" + std::to_string(p.param.second);
                         });

}  // namespace
