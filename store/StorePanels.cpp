#include "store/StorePanels.h"

#include <algorithm>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiBuilder.h"
#include "store/devilButton.h"
#include "store/themeButton.h"
#include "store/weaponButton.h"

namespace tvm {
namespace {

const Color kInk = Color::rgb255(59, 36, 16);
const Color kCream = Color::rgb255(255, 246, 224);
const Color kGold = Color::rgb255(255, 214, 102);
const Color kDeepGold = Color::rgb255(128, 76, 6);
const Color kHint = Color::rgb255(110, 70, 30);

// The board fills the 1067 x 600 canvas but for a thin margin; its header strip holds the back
// button, the title and the coins.
constexpr Vec2 kBoard{1060, 596};
constexpr float kHeaderY = 249;

// A store's board with its header: back button, title and coin balance. Returns the coin label.
Label& board(UiBuilder& ui, GameObject& panel, GameObject& frontPage, const std::string& prefix,
             const std::string& title, const std::string& backOperation) {
    ui.button(panel, prefix + "_Back", {-480, kHeaderY}, {60, 60}, "icon_back", frontPage, backOperation);
    ui.label(panel, prefix + "_Title", {0, kHeaderY}, {460, 50}, title, 34, kInk, true);
    // Room for a balance of ten digits.
    ui.image(panel, prefix + "_CoinIcon", {278, kHeaderY}, {38, 38}, "coin_small");
    return ui.label(panel, prefix + "_Coin", {404, kHeaderY}, {206, 42}, "0", 28, kDeepGold, true, TextAlign::Left);
}

// ------------------------------------------------------------------------------------- weapons

constexpr Vec2 kRow = StorePanels::kWeaponRow;
constexpr float kRowX = 252;
constexpr float kFirstRowY = 164;
constexpr float kRowStep = 96;
constexpr Vec2 kLevelCard{76, 84};
constexpr float kFirstLevelX = -113;
constexpr float kLevelStep = 80;

void levelCard(UiBuilder& ui, GameObject& row, GameObject& store, int weapon, int level, float x) {
    GameObject& b = ui.button(row, weaponButton::buttonName(weapon, level), {x, 0}, kLevelCard, "store_slot", store,
                              "weaponBtnPressed");
    ui.image(b, "ActiveSign", {0, 0}, kLevelCard, "sign_current");
    // One state a cell: owned (the check), buy now (the key's badge over the lock, and the price),
    // or locked (the lock, the price and the level that comes first).
    ui.label(b, "Level", {8, 25}, {48, 20}, "Lv " + std::to_string(level), 15, kInk, true);
    ui.image(b, "LockSign", {-25, 25}, {16, 20}, "sign_lock");
    ui.image(b, "UnlockSign", {-25, 25}, {26, 26}, "sign_key");
    ui.image(b, "SunSign", {-26, -1}, {18, 18}, "coin_small");
    // The store writes the price when it is created.
    ui.label(b, "SunCoinText", {11, -1}, {46, 24}, "", 16, kDeepGold, true);
    const std::string before = level > 1 ? "Lv " + std::to_string(level - 1) + " first" : "Not yet";
    ui.label(b, "ToUnlockText", {0, -26}, {68, 20}, before, 14, kHint);
}

void weaponStore(UiBuilder& ui, GameObject& canvas, GameObject& frontPage) {
    GameObject& panel = ui.panel(canvas, StorePanels::kWeaponStore, {0, 0}, kBoard, "store_board");
    weaponButton& store = panel.addComponent<weaponButton>();
    store.myCoin = &board(ui, panel, frontPage, "WeaponStore", "Weapon store", "back_from_weaponStore");
    // A row a weapon: its picture and name, then its five levels.
    for (int w = 1; w <= weaponButton::kWeapons; ++w) {
        const std::string n = std::to_string(w);
        const StorePanels::RowPlace place = StorePanels::weaponRow(w - 1, weaponButton::kWeapons);
        GameObject& row = ui.image(panel, "WeaponRow" + n, place.center, kRow, "store_row");
        row.transform().setLocalScale({place.scale, place.scale, 1});
        GameObject& icon = ui.image(row, "WeaponPicture" + n, {-203, 9}, {58, 58}, WeaponCatalogue::icon(w));
        icon.getComponent<Image>()->preserveAspect = true;
        const char* name = WeaponCatalogue::kWeapons[std::size_t(w - 1)].storeName;
        ui.label(row, "WeaponName" + n, {-203, -31}, {92, 22}, name, 14, kInk, true);
        for (int l = 1; l <= weaponButton::kLevels; ++l)
            levelCard(ui, row, panel, w, l, kFirstLevelX + kLevelStep * float(l - 1));
    }
}

// -------------------------------------------------------------------------------------- devils

constexpr Vec2 kDevilCard{136, 92};
constexpr float kDevilColumnStep = 144;
constexpr float kDevilFirstY = 164;
constexpr float kDevilRowStep = 97;

void devilStore(UiBuilder& ui, GameObject& canvas, GameObject& frontPage) {
    GameObject& panel = ui.panel(canvas, StorePanels::kDevilStore, {0, 0}, kBoard, "store_board");
    devilButton& store = panel.addComponent<devilButton>();
    store.myCoin = &board(ui, panel, frontPage, "DevilStore", "Devil store", "back_from_devilStore");

    // Seven devils a row, from the weakest to the strongest; each card shows the devil itself.
    for (int i = 0; i < devilButton::kDevils; ++i) {
        const int column = i % 7, line = i / 7;
        GameObject& b = ui.button(panel, devilButton::buttonName(i),
                                  {kDevilColumnStep * float(column - 3), kDevilFirstY - kDevilRowStep * float(line)},
                                  kDevilCard, "store_devil_slot", panel, "devilBtnPressed");
        // The card's face inside the rim the store colours; on it the whole picture, wings and
        // horns, in the left half, and the devil's number in its corner.
        ui.image(b, "Card", {0, 0}, {124, 80}, "store_devil_card");
        GameObject& figure = ui.image(b, "Figure", {-31, -1}, {70, 70}, "devil" + std::to_string(i + 1));
        figure.getComponent<Image>()->preserveAspect = true;
        ui.image(b, "NumberDisc", {-50, -25}, {24, 24}, "sign_number");
        ui.label(b, "DevilNumber", {-50, -25}, {20, 16}, devilButton::numberOf(i), 11, kCream, true);
    }

    // The templates the store copies onto the cards, hidden themselves.
    GameObject& points =
        ui.label(panel, "DevilPointText", {0, 0}, {44, 24}, "0", 19, kInk, true, TextAlign::Right).gameObject();
    ui.label(points, "DevilPointUnit", {38, -1}, {28, 18}, "pts", 13, kHint, false, TextAlign::Left);
    GameObject& lock = ui.image(panel, "DevilLockSign", {0, 0}, {16, 20}, "sign_lock");
    GameObject& coin = ui.image(panel, "DevilSunSign", {0, 0}, {20, 20}, "coin_small");
    GameObject& price =
        ui.label(panel, "DevilSunCoinText", {0, 0}, {40, 24}, "0", 18, kDeepGold, true, TextAlign::Left).gameObject();
    // Each copy names the devil to buy before this one: "After 22".
    GameObject& toUnlock = ui.label(panel, "DevilToUnlockText", {0, 0}, {52, 20}, "After", 13, kHint).gameObject();
    GameObject& key = ui.image(panel, "DevilKeySign", {0, 0}, {26, 26}, "sign_key");
    for (GameObject* t : {&points, &lock, &coin, &price, &toUnlock, &key}) t->setActive(false);
    store.devilPointText = &points;
    store.lockSign = &lock;
    store.sunSign = &coin;
    store.sunCoinText = &price;
    store.toUnlockText = &toUnlock;
    store.keySign = &key;
    // Where the copies sit on a card: the figure on its left half, the rest on its right half.
    store.pointsPlace = {14, 26};
    store.lockPlace = {1, -26};  // beside what comes first, clear of the figure
    store.sunPlace = {10, 0};
    store.pricePlace = {42, 0};
    store.toUnlockPlace = {35, -26};
    store.keyPlace = {1, -26};  // its badge over the lock: the next devil can be bought now
}

// -------------------------------------------------------------------------------------- themes

const char* const kThemeNames[themeButton::kThemes] = {
    "Temple sunset", "Moonlit night", "Misty forest", "Desert fort", "Snowy peaks", "Storm", "Festival of lamps"};
constexpr Vec2 kThemeCard{232, 150};
constexpr Vec2 kThumbnail{214, 93};

Vec2 themeSpot(int t) {
    // Four themes on the first line, three centred under them.
    if (t < 4) return {250 * (float(t) - 1.5f), 110};
    return {250 * float(t - 5), -88};
}

void themeStore(UiBuilder& ui, GameObject& canvas, GameObject& frontPage) {
    GameObject& panel = ui.panel(canvas, StorePanels::kThemeStore, {0, 0}, kBoard, "store_board");
    themeButton& store = panel.addComponent<themeButton>();
    store.myCoin = &board(ui, panel, frontPage, "ThemeStore", "Theme store", "back_from_themeStore");

    for (int t = 0; t < themeButton::kThemes; ++t) {
        GameObject& b = ui.button(panel, themeButton::buttonName(t), themeSpot(t), kThemeCard, "store_theme_frame",
                                  panel, "themeButtonPressed");
        ui.image(b, "Thumbnail", {0, 19.5f}, kThumbnail, "theme_thumb" + std::to_string(t));
        ui.label(b, "ThemeName", {0, -50}, {214, 30}, kThemeNames[t], 18, kCream, true);
    }
    ui.label(panel, "ThemeStore_Hint", {0, -232}, {900, 40},
             "A theme bought once is yours: choose it any time. It shows in archery and in the duel.", 19, kHint);

    GameObject& lock = ui.image(panel, "ThemeLockSign", {0, 0}, {24, 29}, "sign_lock");
    GameObject& tag = ui.image(panel, "ThemeSunSign", {0, 0}, {96, 32}, "sign_price");
    ui.image(tag, "ThemeSunCoin", {-30, 0}, {24, 24}, "coin_small");
    GameObject& key = ui.image(panel, "ThemeKeySign", {0, 0}, {42, 42}, "sign_key");
    // The price comes with the template.
    GameObject& price = ui.label(panel, "ThemeSunCoinText", {0, 0}, {56, 28}, std::to_string(themeButton::kThemePrice),
                                 20, kGold, true, TextAlign::Left)
                            .gameObject();
    GameObject& chosen = ui.image(panel, "ThemeActiveSign", {0, 0}, {46, 46}, "sign_chosen");
    for (GameObject* t : {&lock, &tag, &key, &price, &chosen}) t->setActive(false);
    store.lockSign = &lock;
    store.sunSign = &tag;
    store.keySign = &key;
    store.sunCoinText = &price;
    store.activeSign = &chosen;
    // Over the picture: a theme for sale shows the key's badge over its lock top left, and its price
    // bottom left; the chosen theme's mark goes top right.
    store.lockPlace = {{-86, 42}, 1};
    store.sunPlace = {{-60, -8}, 1};
    store.pricePlace = {{-40, -8}, 1};
    store.keyPlace = {{-86, 42}, 1};
    store.activePlace = {{90, 48}, 1};
}

}  // namespace

// Two columns filled top to bottom, five rows each at full size; more rows than ten share the
// same height, each drawn smaller.
StorePanels::RowPlace StorePanels::weaponRow(int index, int count) {
    const int lines = std::max(5, (count + 1) / 2);
    const int column = index / lines, line = index % lines;
    // Rows and the gaps between them shrink alike, so that they span what five full rows span.
    const float fullSpan = kRowStep * 5 - (kRowStep - kRow.y);
    const float scale = fullSpan / (kRowStep * float(lines) - (kRowStep - kRow.y));
    const float step = kRowStep * scale;
    const float middle = kFirstRowY - kRowStep * 2;  // of the five full-size rows
    return {{column == 0 ? -kRowX : kRowX, middle + step * (float(lines - 1) / 2 - float(line))}, scale};
}

void StorePanels::build(UiBuilder& ui, GameObject& canvas, GameObject& frontPage) {
    weaponStore(ui, canvas, frontPage);
    devilStore(ui, canvas, frontPage);
    themeStore(ui, canvas, frontPage);
}

}  // namespace tvm
