/*
 * Runs a share as a routine spread over several frames: it captures a finished frame into the
 * device's cache folder, waits for a clip if the clip maker accepts the job, then hands both paths
 * and the text to the device. isSharing is set when the routine starts and cleared at each of its
 * exits. Opening the social page is separate and is done within the button's own call.
 */
#include "social/SocialSharing.h"

#include <nlohmann/json.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/core/Configuration.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/render/RenderSystem.h"
#include "platform/replay/ClipMaker.h"
#include "platform/settings/SettingsStore.h"
#include "social/AdServices.h"
#include "social/ClickSound.h"

namespace tvm {

void SocialSharing::start() {
    Sound_click = ClickSound::of(*this);
}

void SocialSharing::click() {
    if (Sound_click) Sound_click->play();
}

void SocialSharing::button_cover_share() {
    click();
    startRoutine(TakeSSAndShare());
}

Routine SocialSharing::TakeSSAndShare() {
    isSharing = true;
    // The picture must hold the whole frame as the player sees it, menus included.
    co_await WaitEndOfFrame{};
    Device* device = engine().service<Device>();
    RenderSystem* render = engine().system<RenderSystem>();
    if (!device || !render) {
        Log::warning("Sharing is not available here (no device or no renderer)");
        // Each early exit has to clear the flag itself, because nothing after co_return runs.
        isSharing = false;
        co_return;
    }
    const std::string path = device->cacheDir() + "/" + kShareFileName;
    // The picture is taken before the clip is made: the wait for the clip lets more frames pass,
    // and the screen could change meanwhile.
    if (!render->captureTo(engine(), path)) {
        Log::warning("The screenshot to share could not be written to " + path);
        isSharing = false;
        co_return;
    }
    // After a duel or an archery game its best shot goes beside the picture, as a moving clip.
    std::string clip;
    if (ClipMaker* maker = engine().service<ClipMaker>()) {
        const std::string clipPath = device->cacheDir() + "/" + kShareClipName;
        // If the maker refuses or fails, clip stays empty and the picture is shared without one.
        if (maker->start(clipPath)) {
            while (maker->busy()) co_await NextFrame{};
            if (maker->succeeded()) clip = clipPath;
        }
    }
    const std::string link = AdServices::configuration(engine()).text("links.storeWeb");
    device->share({path, kShareSubject, std::string(kShareText) + " " + link, clip});
    isSharing = false;
}

bool SocialSharing::checkPackageAppIsPresent(const std::string& packageName) {
    Device* device = engine().service<Device>();
    // Without a device the answer is false, and the device is not asked.
    return device && device->isAppInstalled(packageName);
}

void SocialSharing::button_cover_facebook() {
    click();
    Device* device = engine().service<Device>();
    if (!device) return;
    const Configuration& c = AdServices::configuration(engine());
    device->openUrl(checkPackageAppIsPresent(kSocialAppPackage) ? c.text("links.socialApp") : c.text("links.socialWeb"));
}

void SocialSharing::describe(nlohmann::json& fields) const { fields["isSharing"] = isSharing; }

void SocialSharing::declareOperations(Operations& ops) {
    ops.add("button_cover_share", [this] { button_cover_share(); });
    ops.add("button_cover_facebook", [this] { button_cover_facebook(); });
}

}  // namespace tvm
