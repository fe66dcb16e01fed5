/*
 * Runs full-screen cards on the provider's own clock: step adds the frame time to now_, and loads,
 * rewards and closing times are compared with it. A load request waits in pending_ until its time
 * has come and the advertisement is told. Showing goes through open, which picks a card and fills
 * shown_; closeShown empties it again, so one card at most is up. While it is up, afterInput
 * blocks the input and drawLayer paints it. Advertisement handlers can call back into this class,
 * so state is updated before they run.
 */
#include "platform/ads/HouseAdProvider.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/VirtualScreen.h"

namespace tvm {
namespace {

constexpr AdReward kHouseReward{"coins", 20};

// The card is laid out on the virtual screen, so it grows and shrinks with every scene.
float scaleFor(int w, int h) { return VirtualScreen::forWindow(w, h).scale; }

bool inside(const PixelRect& r, Vec2 p) {
    return std::abs(p.x - r.center.x) <= r.size.x / 2 && std::abs(p.y - r.center.y) <= r.size.y / 2;
}

}  // namespace

// The card appended here stays last in cards_, and availableCards relies on that position to find
// it.
HouseAdProvider::HouseAdProvider(HouseAdTimings timings, std::vector<HouseAdCard> cards, SceneCheck sceneExists,
                                 HouseAdLook look)
    : timings_(timings), cards_(std::move(cards)), sceneExists_(std::move(sceneExists)), look_(std::move(look)) {
    // The last resort, when no card's mode exists: the game's name alone.
    cards_.push_back({"", "Tovin Vs Murak", "", {}});
}

// Returns indices into cards_, never an empty list. The loop stops before the last-resort card,
// which is added only when nothing else qualifies; without a sceneExists_ check every other card
// qualifies.
std::vector<std::size_t> HouseAdProvider::availableCards() const {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i + 1 < cards_.size(); ++i) {
        const auto& scenes = cards_[i].scenes;
        if (scenes.empty() || !sceneExists_ ||
            std::any_of(scenes.begin(), scenes.end(), [&](const std::string& s) { return sceneExists_(s); }))
            out.push_back(i);
    }
    if (out.empty()) out.push_back(cards_.size() - 1);
    return out;
}

std::string HouseAdProvider::shownTitle() const { return showing() ? cards_[shown_.card].title : std::string(); }

HouseAdProvider::~HouseAdProvider() = default;

namespace {

// Writes the low byte first whatever the machine's byte order: 258 becomes 2, 1 and six zero
// bytes.
void putNumber(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(char(std::uint8_t(v >> (8 * i))));
}

// Reads what putNumber wrote and moves the position on by eight; the caller must have checked that
// the bytes are there.
std::uint64_t takeNumber(const std::string& in, std::size_t& at) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= std::uint64_t(std::uint8_t(in[at++])) << (8 * i);
    return v;
}

// Two single bytes, then three doubles and three integers of eight bytes each: 50 in all.
constexpr std::size_t kCarriedBytes = 2 + 6 * 8;

}  // namespace

// The order of the fields is the format: restoreCarriedState reads them back by position, so both
// must change together with kCarriedBytes.
std::string HouseAdProvider::carriedState() const {
    std::string out;
    out.push_back(char(videoStarted_ ? 1 : 0));
    out.push_back(char(shown_.kind));
    for (double d : {now_, videoReadyAt_, shown_.since}) putNumber(out, std::bit_cast<std::uint64_t>(d));
    putNumber(out, nextCard_);
    putNumber(out, shown_.card);
    putNumber(out, shown_.rewarded ? 1 : 0);
    return out;
}

// Everything is checked before the first member is written, so a refused state leaves the provider
// as it was.
bool HouseAdProvider::restoreCarriedState(const std::string& state) {
    if (state.size() != kCarriedBytes || std::uint8_t(state[0]) > 1 || std::uint8_t(state[1]) > 3) return false;
    std::size_t at = 2;
    double numbers[3];
    for (double& d : numbers) {
        d = std::bit_cast<double>(takeNumber(state, at));
        // A NaN clock would fail every later time comparison, and a card or video could then wait
        // forever.
        if (!std::isfinite(d)) return false;
    }
    // The three declarators are evaluated from left to right, which matches the order of writing.
    // The card is checked as an index into cards_; next needs no limit because open reduces it by
    // a modulo.
    const std::uint64_t next = takeNumber(state, at), card = takeNumber(state, at), rewarded = takeNumber(state, at);
    if (card >= cards_.size() || rewarded > 1) return false;
    videoStarted_ = state[0] == 1;
    now_ = numbers[0];
    videoReadyAt_ = numbers[1];
    nextCard_ = std::size_t(next);
    // Pointers cannot be carried over, so a restored card has no advertisement and its reward and
    // close go unreported.
    shown_ = Shown{Shown::Kind(std::uint8_t(state[1])), nullptr, numbers[2], rewarded == 1, std::size_t(card)};
    return true;
}

// There is nothing to start, so onComplete runs before this returns.
void HouseAdProvider::initialize(std::function<void()> onComplete) {
    if (onComplete) onComplete();
}

void HouseAdProvider::initializeVideo(const std::string&, bool) {
    // A repeated call must not push back the time at which the video becomes ready.
    if (videoStarted_) return;
    videoStarted_ = true;
    videoReadyAt_ = now_ + timings_.loadDelaySec;
}

bool HouseAdProvider::isVideoReady() const { return videoStarted_ && !showing() && now_ >= videoReadyAt_; }

void HouseAdProvider::showVideo() {
    if (isVideoReady()) open(Shown::Kind::Video, nullptr);
}

void HouseAdProvider::loadRequested(Advertisement& ad) {
    // A repeated load replaces the waiting entry: the delay starts again and the advertisement
    // hears of one load, not two.
    std::erase_if(pending_, [&](const Pending& p) { return p.ad == &ad; });
    pending_.push_back({&ad, now_ + timings_.loadDelaySec});
}

void HouseAdProvider::showRequested(Advertisement& ad) {
    if (showing()) {
        // Only a rewarded advertisement is told of the refusal; an interstitial is dropped
        // silently.
        if (ad.kind() == Advertisement::Kind::Rewarded) ad.deliverFailedToShow("Another advertisement is on screen");
        return;
    }
    open(ad.kind() == Advertisement::Kind::Rewarded ? Shown::Kind::Rewarded : Shown::Kind::Interstitial, &ad);
}

void HouseAdProvider::adDestroyed(Advertisement& ad) {
    // pending_ holds plain pointers, so without this step would deliver a load to a destroyed
    // object.
    std::erase_if(pending_, [&](const Pending& p) { return p.ad == &ad; });
    if (shown_.ad == &ad) shown_.ad = nullptr;  // the card stays up; nobody hears its close
}

void HouseAdProvider::open(Shown::Kind kind, Advertisement* ad) {
    std::vector<std::size_t> available = availableCards();
    // Not the mode being played: a card promotes something else, when there is something else.
    std::vector<std::size_t> others;
    for (std::size_t i : available) {
        const auto& scenes = cards_[i].scenes;
        if (std::find(scenes.begin(), scenes.end(), playing_) == scenes.end()) others.push_back(i);
    }
    if (!others.empty()) available = std::move(others);
    // The counter keeps rising and the modulo turns it into a rotation: with three cards
    // available, 4 picks the second of them and the next show picks the third.
    shown_ = Shown{kind, ad, now_, false, available[nextCard_++ % available.size()]};
    Log::info("House advertisement shown: " + cards_[shown_.card].title);
    if (ad) ad->deliverOpening();
}

bool HouseAdProvider::closable() const {
    switch (shown_.kind) {
        case Shown::Kind::None:
            return false;
        case Shown::Kind::Rewarded:
            // Depends on the flag that step sets, not on the time, so a rewarded card cannot close
            // before its reward is handled.
            return shown_.rewarded;
        default:
            return now_ - shown_.since >= timings_.closableAfterSec;
    }
}

void HouseAdProvider::closeShown() {
    Advertisement* ad = shown_.ad;
    const bool video = shown_.kind == Shown::Kind::Video;
    // Cleared before the handler runs, so a handler that shows another advertisement finds the
    // screen free and its card is not wiped afterwards.
    shown_ = Shown{};
    // The next video has to load first: closed at 10 with a delay of 2, it is ready from 12.
    if (video) videoReadyAt_ = now_ + timings_.loadDelaySec;
    if (ad) ad->deliverClosed();
}

void HouseAdProvider::afterInput(Engine& engine) {
    if (!showing()) return;
    Input& in = engine.input();
    if (in.pointerReleased() && closable() &&
        inside(closeRect(engine.screenWidth(), engine.screenHeight()), in.position()))
        closeShown();
    // Also reached after the tap that closed the card, so that same tap does not fall through to
    // the game.
    in.block();
}

void HouseAdProvider::step(Engine& engine, double dtSec) {
    now_ += dtSec;
    playing_ = engine.scene().name();
    for (std::size_t i = 0; i < pending_.size();) {
        // The small tolerance keeps rounding in the summed frame times from delaying a load by a
        // frame.
        if (now_ + 1e-9 < pending_[i].readyAt) {
            ++i;
            continue;
        }
        Advertisement* ad = pending_[i].ad;
        // Removed before delivery, because the handler may destroy the advertisement or ask to
        // load it again, which changes pending_. For the same reason the scan restarts from the
        // front.
        pending_.erase(pending_.begin() + std::ptrdiff_t(i));
        ad->deliverLoaded();  // may create or destroy advertisements
        i = 0;
    }
    if (shown_.kind == Shown::Kind::Rewarded && !shown_.rewarded && now_ - shown_.since + 1e-9 >= timings_.rewardSec) {
        // Set even when the advertisement is gone, since closable waits for it; being set first,
        // it also keeps the reward from being paid twice.
        shown_.rewarded = true;
        if (shown_.ad) shown_.ad->deliverReward(kHouseReward);
    }
    // Nobody can tap a card in a headless run: it closes itself once it could be closed.
    if (showing() && closable() && !engine.rendering()) closeShown();
}

PixelRect HouseAdProvider::cardRect(int w, int h) const {
    const float s = scaleFor(w, h);
    return {{float(w) / 2, float(h) / 2}, {760 * s, 480 * s}};
}

PixelRect HouseAdProvider::closeRect(int w, int h) const {
    const PixelRect card = cardRect(w, h);
    const float s = scaleFor(w, h);
    // The centre lies 36 units in from the top and right edges, which leaves 8 units between the
    // 56-unit button and the edge.
    return {{card.center.x + card.size.x / 2 - 36 * s, card.center.y + card.size.y / 2 - 36 * s}, {56 * s, 56 * s}};
}

void HouseAdProvider::drawLayer(Engine& engine, RenderBackend& out) {
    if (!showing()) return;
    const int w = engine.screenWidth(), h = engine.screenHeight();
    const float s = scaleFor(w, h);
    const HouseAdCard& card = cards_[shown_.card];
    out.drawRect({{float(w) / 2, float(h) / 2}, {float(w), float(h)}}, 0, {0, 0, 0, 0.82f});
    const PixelRect box = cardRect(w, h);
    // A point of the 760 x 480 card, measured from its top-left corner.
    auto at = [&](float x, float y) {
        // Screen y grows upwards while card y counts down, hence the subtraction: at(380, 240) is
        // the centre of the box.
        return Vec2{box.center.x - box.size.x / 2 + x * s, box.center.y + box.size.y / 2 - y * s};
    };
    const bool framed = !look_.frame.empty();
    const Color ink = framed ? Color::rgb255(74, 44, 22) : Color{1, 1, 1, 1};
    if (framed) {
        out.drawImage(look_.frame, box, 0, {1, 1, 1, 1});
    } else {
        out.drawRect(box, 0, Color::rgb255(250, 236, 200));
        // Being 12 units smaller, it leaves a 6-unit border of the lighter colour on each side.
        out.drawRect({box.center, {box.size.x - 12 * s, box.size.y - 12 * s}}, 0, Color::rgb255(58, 32, 64));
    }
    // The picture in its mount, under the corner row that holds the tag and the close button.
    if (!card.image.empty()) out.drawImage(card.image, {at(380, 200), {640 * s, 260 * s}}, 0, {1, 1, 1, 1});
    out.drawText("Advertisement", {at(130, 40), {180 * s, 24 * s}}, 16 * s, {ink.r, ink.g, ink.b, 0.75f},
                 TextAlign::Left, false);
    if (!look_.ribbon.empty()) out.drawImage(look_.ribbon, {at(380, 370), {460 * s, 64 * s}}, 0, {1, 1, 1, 1});
    // Both lines shrink to fit their width rather than wrap.
    auto fitted = [&](const std::string& text, float size, float width, bool bold) {
        const float natural = out.measureText(text, size, bold).x;
        // Takes the width to be proportional to the size: text of size 32 measuring 760 in a width
        // of 380 is drawn at 16.
        return natural > width && natural > 0 ? size * width / natural : size;
    };
    out.drawText(card.title, {at(380, 366), {390 * s, 44 * s}}, fitted(card.title, 32 * s, 380 * s, true),
                 framed ? Color::rgb255(255, 246, 224) : Color::rgb255(255, 214, 102), TextAlign::Center, true);
    out.drawText(card.text, {at(380, 426), {680 * s, 34 * s}}, fitted(card.text, 19 * s, 670 * s, false), ink,
                 TextAlign::Center, false);
    const PixelRect closeBox = closeRect(w, h);
    if (closable()) {
        if (!look_.close.empty()) {
            out.drawImage(look_.close, closeBox, 0, {1, 1, 1, 1});
        } else {
            out.drawRect(closeBox, 0, Color::rgb255(200, 60, 50));
            out.drawText("X", closeBox, 30 * s, {1, 1, 1, 1}, TextAlign::Center, true);
        }
    } else {
        const double limit = shown_.kind == Shown::Kind::Rewarded ? timings_.rewardSec : timings_.closableAfterSec;
        // Rounded up, so 3.8 seconds left reads 4; the minimum of 1 avoids showing 0 while the
        // card still cannot be closed.
        const int left = std::max(1, int(std::ceil(limit - (now_ - shown_.since))));
        const std::string text =
            shown_.kind == Shown::Kind::Rewarded ? "Reward in " + std::to_string(left) : std::to_string(left);
        // Right-aligned to the close button's place, clear of the card's gold border.
        out.drawText(text, {{closeBox.center.x - 12 * s - 100 * s, closeBox.center.y}, {200 * s, 40 * s}}, 22 * s, ink,
                     TextAlign::Right, true);
    }
}

}  // namespace tvm
