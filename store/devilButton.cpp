/*
 * Shows the devils as cards drawn from two stored numbers, "Free_devil" and "myCoin", and sells
 * the one devil that follows the highest unlocked one. awake() fills buttons_array and has to come
 * before start(), because every copy is hung on one of those buttons. setAllDevils() is a full
 * redraw that discards the earlier copies, and it runs at the start and after each purchase. The
 * key, the flashing and the sale all ask nextToBuy(), so they agree on which devil is next. A
 * press is turned into an index through the button's object name.
 */
#include "store/devilButton.h"

#include <nlohmann/json.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiSystem.h"
#include "social/ClickSound.h"
#include "store/StorePurchase.h"

namespace tvm {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Copies shown by the previous drawing go at once from view, and from the scene at the end of the frame.
void takeAway(Scene& scene, GameObject*& copy) {
    if (!copy) return;
    copy->setActive(false);
    scene.destroy(*copy);
    // Clears the caller's own array entry, so the next redraw does not destroy the same object
    // twice.
    copy = nullptr;
}

}  // namespace

std::string devilButton::buttonName(int index) { return "DevilButton (" + std::to_string(index) + ")"; }

std::string devilButton::numberOf(int index) { return std::to_string(index + 1); }

std::optional<int> devilButton::devilOfButton(std::string_view name) {
    constexpr std::string_view prefix = "DevilButton (";
    if (!name.starts_with(prefix) || !name.ends_with(")")) return std::nullopt;
    int index = 0;
    // The prefix is 13 characters long, so the length tells how many digits follow: "DevilButton
    // (7)" has 15 characters, "DevilButton (34)" has 16.
    if (name.size() == 15 && isDigit(name[13]))
        index = name[13] - '0';
    else if (name.size() == 16 && isDigit(name[13]) && isDigit(name[14]))
        index = (name[13] - '0') * 10 + (name[14] - '0');
    else
        return std::nullopt;
    // Two digits can reach 99, and the result is used as an index into arrays of kDevils entries.
    if (index >= kDevils) return std::nullopt;
    return index;
}

// 19 gives 20, the first sold devil, and 33 gives 34, the last; 34 gives nothing. A result is
// therefore at least kFirstSold, which the price lookup relies on when it subtracts that.
std::optional<int> devilButton::nextToBuy(int freeDevil) {
    // Only the sold devils can be next; a value below 19 or above 34 is a damaged store.
    if (freeDevil < kFirstSold - 1 || freeDevil >= kDevils - 1) return std::nullopt;
    return freeDevil + 1;
}

void devilButton::awake() {
    for (int i = 0; i < kDevils; ++i) buttons_array[std::size_t(i)] = required(buttonName(i));
}

void devilButton::start() {
    setAllDevils();
    for (int i = 0; i < kDevils; ++i) {
        // Points do not depend on the store, so these labels are made once here and setAllDevils()
        // leaves them alone.
        GameObject* label = copyOnto(devilPointText, i, pointsPlace);
        if (label)
            if (Label* l = label->getComponent<Label>())
                l->setText(std::to_string(DevilTable::devilPoint[std::size_t(i)]));
        devilPointText_array[std::size_t(i)] = label;
    }
    Sound_click = ClickSound::of(*this);
}

// The copy becomes a child of the button, so place counts from the button. Gives null when the
// template or the button is missing, which callers must check.
GameObject* devilButton::copyOnto(GameObject* original, int index, Vec2 place) {
    GameObject* button = buttons_array[std::size_t(index)];
    if (!original || !button) return nullptr;
    GameObject& copy = scene().instantiate(*original, button);
    copy.transform().setLocalPosition({place.x, place.y, 0});
    copy.transform().setLocalScale({1, 1, 1});
    copy.setActive(true);
    return &copy;
}

void devilButton::setButtonColor(int index, Color color) {
    if (GameObject* b = buttons_array[std::size_t(index)])
        if (Image* image = b->getComponent<Image>()) image->color = color;
}

void devilButton::setAllDevils() {
    const SettingsStore& store = engine().settings();
    const int freeDevil = store.read("Free_devil");
    if (myCoin) myCoin->setText(std::to_string(store.read("myCoin")));

    Scene& s = scene();
    for (auto* copies : {&lockSign_array, &sunSign_array, &sunCoinText_array, &toUnlockText_array})
        for (GameObject*& copy : *copies) takeAway(s, copy);

    for (int d = kFirstSold; d < kDevils; ++d) {
        const std::size_t k = std::size_t(d - kFirstSold);
        // With freeDevil 22, devils 20 to 22 stay bare, 23 gets lock, sun and price, and 24 to 34
        // get the text as well.
        if (d > freeDevil) {
            lockSign_array[k] = copyOnto(lockSign, d, lockPlace);
            sunSign_array[k] = copyOnto(sunSign, d, sunPlace);
            sunCoinText_array[k] = copyOnto(sunCoinText, d, pricePlace);
            if (sunCoinText_array[k])
                if (Label* l = sunCoinText_array[k]->getComponent<Label>())
                    l->setText(std::to_string(DevilTable::coinTOunlock[k]));
        }
        // Compared in 64 bits, because adding 1 to a stored 2147483647 would overflow an int.
        if (std::int64_t(d) > std::int64_t(freeDevil) + 1) {
            // The text says which devil comes first: the one before, by the number on its card.
            toUnlockText_array[k] = copyOnto(toUnlockText, d, toUnlockPlace);
            if (toUnlockText_array[k])
                if (Label* l = toUnlockText_array[k]->getComponent<Label>())
                    l->setText(l->text() + " " + numberOf(d - 1));
        }
    }

    if (keySign) {
        if (const auto next = nextToBuy(freeDevil); next && buttons_array[std::size_t(*next)]) {
            keySign->transform().setParent(&buttons_array[std::size_t(*next)]->transform(), false);
            keySign->transform().setLocalPosition({keyPlace.x, keyPlace.y, 0});
            keySign->transform().setLocalScale({1, 1, 1});
            keySign->setActive(true);
        } else if (freeDevil >= kDevils - 1) {
            // Everything is bought: the key has nowhere left to go.
            takeAway(s, keySign);
        } else {
            // Hidden, not destroyed, so a later redraw that finds a next devil can show the key
            // again.
            keySign->setActive(false);
        }
    }

    // A flash leaves its random colour behind; without this a devil just bought would keep it.
    for (int i = 0; i < kDevils; ++i) setButtonColor(i, kButtonColor);
}

void devilButton::update() {
    blinkTime += engine().deltaTime();
    if (blinkTime < kBlinkSec) return;
    // Starts again from zero instead of subtracting, so a long frame causes one flash and no burst
    // to catch up.
    blinkTime = 0;
    const auto next = nextToBuy(engine().settings().read("Free_devil"));
    if (!next) return;
    Random& random = engine().random();
    const float r = random.range(0.f, 1.f);
    const float g = random.range(0.f, 1.f);
    const float b = random.range(0.f, 1.f);
    setButtonColor(*next, Color{r, g, b, kButtonColor.a});
}

void devilButton::devilBtnPressed() {
    SettingsStore& store = engine().settings();
    if (Sound_click) Sound_click->play();
    const UiSystem* ui = engine().system<UiSystem>();
    const Button* pressed = ui ? ui->currentSelected() : nullptr;
    if (!pressed) return;
    const auto devil = devilOfButton(pressed->gameObject().name());
    if (!devil) return;
    clickedDevil = *devil;
    // Kept in clickedDevil even when the sale is refused below.
    const int chosen = clickedDevil;
    // Only the next devil is for sale; the price table covers exactly the sold ones.
    if (nextToBuy(store.read("Free_devil")) != chosen) return;
    // The order is tested again inside the transaction, as another window may have bought this
    // devil since the test above. Buying devil 20 moves "Free_devil" from 19 to 20 for
    // coinTOunlock[0].
    const bool bought = StorePurchase::buy(
        store, DevilTable::coinTOunlock[std::size_t(chosen - kFirstSold)],
        [&] { return nextToBuy(store.read("Free_devil")) == chosen; },
        [&] { store.replace("Free_devil", chosen - 1, chosen); });
    if (bought) setAllDevils();
}

void devilButton::declareOperations(Operations& ops) {
    ops.add("setAllDevils", [this] { setAllDevils(); });
    ops.add("devilBtnPressed", [this] { devilBtnPressed(); });
}

// Reports the component's own values; the unlocked devil and the coins live in the settings store.
void devilButton::describe(nlohmann::json& fields) const {
    fields["clickedDevil"] = clickedDevil;
    fields["blinkTime"] = blinkTime;
}

}  // namespace tvm
