#pragma once
// The desktop's own advertising: full-screen cards that promote the game's other modes. They
// load after a delay (so "not loaded yet" is a real state), interstitials and videos can be
// closed after a few seconds, and a rewarded card counts down and pays only when watched to the
// end. In a headless run a shown card closes itself when its time is up. A card names the scenes
// it promotes and is shown only while one of them exists, so a build never advertises a mode it
// does not have, nor (when another card can be shown) the mode being played. The card is drawn from the game's own art when it has it: a framed card, the
// picture in its mount, the title on a ribbon and a round close button inside the corner.

#include <functional>
#include <string>
#include <vector>

#include "platform/ads/AdProvider.h"
#include "platform/core/EngineSystem.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderLayer.h"

namespace tvm {

/// One promotion: a picture (an image name), a headline, a line of text, and the scenes it
/// promotes (shown only while one of them exists; none: always).
struct HouseAdCard {
    std::string image;
    std::string title;
    std::string text;
    std::vector<std::string> scenes;
};

/// The card's own pictures (image names); an empty name falls back to plain shapes.
struct HouseAdLook {
    std::string frame;
    std::string ribbon;
    std::string close;
};

struct HouseAdTimings {
    double loadDelaySec = 2;
    double closableAfterSec = 3;
    double rewardSec = 5;
};

class HouseAdProvider : public AdProvider, public EngineSystem, public RenderLayer {
public:
    /// Whether a scene of that name exists; asked each time a card is chosen.
    using SceneCheck = std::function<bool(const std::string&)>;

    HouseAdProvider(HouseAdTimings timings, std::vector<HouseAdCard> cards, SceneCheck sceneExists = {},
                    HouseAdLook look = {});
    ~HouseAdProvider() override;

    void initialize(std::function<void()> onComplete) override;
    void initializeVideo(const std::string& gameId, bool testMode) override;
    bool isVideoReady() const override;
    void showVideo() override;

    /// Takes the taps while a card is up (its close button; nothing reaches the game).
    void afterInput(Engine& engine) override;
    /// Completes loads and runs the shown card's clock.
    void step(Engine& engine, double dtSec) override;
    /// Draws the shown card over everything.
    void drawLayer(Engine& engine, RenderBackend& backend) override;
    /// The cards' pictures, loaded with every scene since a card may be shown in any.
    void listImages(Engine&, std::vector<std::string>& out) override {
        for (const HouseAdCard& card : cards_)
            if (!card.image.empty()) out.push_back(card.image);
    }

    /// Whether a card is on screen.
    bool showing() const { return shown_.kind != Shown::Kind::None; }
    /// Whether the shown card can be closed now.
    bool closable() const;
    /// The title of the card on screen (empty when none).
    std::string shownTitle() const;
    /// The cards that may be shown now: those whose scenes exist.
    std::vector<std::size_t> availableCards() const;

    /// Its clock, the video's loading, the next card, and a card left on screen (its
    /// advertisement gone with its scene).
    std::string carriedState() const override;
    bool restoreCarriedState(const std::string& state) override;

protected:
    void loadRequested(Advertisement& ad) override;
    void showRequested(Advertisement& ad) override;
    void adDestroyed(Advertisement& ad) override;

private:
    struct Pending {
        Advertisement* ad;
        double readyAt;
    };
    struct Shown {
        enum class Kind { None, Interstitial, Rewarded, Video } kind = Kind::None;
        Advertisement* ad = nullptr;
        double since = 0;
        bool rewarded = false;
        std::size_t card = 0;
    };
    void open(Shown::Kind kind, Advertisement* ad);
    void closeShown();
    PixelRect cardRect(int w, int h) const;
    PixelRect closeRect(int w, int h) const;

    HouseAdTimings timings_;
    std::vector<HouseAdCard> cards_;
    SceneCheck sceneExists_;
    HouseAdLook look_;
    std::vector<Pending> pending_;
    Shown shown_;
    double now_ = 0;
    bool videoStarted_ = false;
    double videoReadyAt_ = 0;
    std::size_t nextCard_ = 0;
    std::string playing_;  // the current scene's name, as of the last step
};

}  // namespace tvm
