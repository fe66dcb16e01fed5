#pragma once
// Shares a screenshot with a challenge text through the system's share sheet (with the clip of
// the last game's best shot beside it, when a game was played), and opens the game's social page
// (in its app when installed, in the browser otherwise).

#include <string>

#include "platform/core/Component.h"

namespace tvm {

class AudioSource;

class SocialSharing : public Component {
    TVM_COMPONENT(SocialSharing)
public:
    static constexpr const char* kShareFileName = "shared img.png";
    static constexpr const char* kShareClipName = "shared clip.webp";
    static constexpr const char* kSocialAppPackage = "com.facebook.katana";
    static constexpr const char* kShareSubject = "Awesome Game Tovin Vs Murak";
    static constexpr const char* kShareText = "Can you beat my score! Get it on Google Play Store";

    void start() override;
    void button_cover_share();
    void button_cover_facebook();
    /// Whether an app with exactly this package name is installed.
    bool checkPackageAppIsPresent(const std::string& packageName);
    void declareOperations(Operations& ops) override;
    void describe(nlohmann::json& fields) const override;

    /// Whether a share is on its way (the screenshot taken, the clip being made).
    bool isSharing = false;

private:
    Routine TakeSSAndShare();
    void click();
    AudioSource* Sound_click = nullptr;
};

}  // namespace tvm
