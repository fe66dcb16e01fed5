/*
 * Each button action plays the click first, then works on the "isRated" setting and, where it
 * applies, hands the store link to the device. Both ways of rating write that one setting, so
 * rating from the front page also keeps the prompt's button from opening the page later. The click
 * is looked up once in start().
 */
#include "social/RateGameScript.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Configuration.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/settings/SettingsStore.h"
#include "social/AdServices.h"
#include "social/ClickSound.h"

namespace tvm {

void RateGameScript::start() {
    Sound_click = ClickSound::of(*this);
}

void RateGameScript::click() {
    if (Sound_click) Sound_click->play();
}

void RateGameScript::openStorePage() {
    if (Device* d = engine().service<Device>()) d->openUrl(AdServices::configuration(engine()).text("links.storeApp"));
}

void RateGameScript::buttonRateNow() {
    click();
    SettingsStore& store = engine().settings();
    if (store.read("isRated") == 0) {
        // Written before the page is opened, so the mark stands even when there is no device to
        // open it.
        store.write("isRated", 1);
        openStorePage();
    }
    gameObject().setActive(false);
}

void RateGameScript::buttonLater() {
    click();
    gameObject().setActive(false);
}

void RateGameScript::rateGameInFrontPage() {
    click();
    engine().settings().write("isRated", 1);
    openStorePage();
}

void RateGameScript::declareOperations(Operations& ops) {
    ops.add("buttonRateNow", [this] { buttonRateNow(); });
    ops.add("buttonLater", [this] { buttonLater(); });
    ops.add("rateGameInFrontPage", [this] { rateGameInFrontPage(); });
}

}  // namespace tvm
