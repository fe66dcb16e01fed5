/*
 * Launches devils on a timer. awake() collects the templates by index, start() reads how many are
 * unlocked and hides the templates, and update() places a copy of one and activates it.
 */
#include "archery/Devils_generate.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "archery/ArcheryNames.h"
#include "archery/DevilTable.h"
#include "archery/QuitPauseGameover.h"
#include "platform/core/Engine.h"
#include "platform/settings/SettingsStore.h"

namespace tvm {

void Devils_generate::awake() {
    devils.clear();
    // A missing template keeps its null entry, so position i still means devil i.
    for (int i = 0; i < DevilTable::kDevils; ++i) devils.push_back(required(ArcheryNames::devil(i + 1)));
}

void Devils_generate::start() {
    // A damaged store must not send up a devil that does not exist.
    freeDevil = std::clamp(engine().settings().read("Free_devil"), 0, DevilTable::kDevils - 1);
    for (GameObject* d : devils)
        if (d) d->setActive(false);
    quit_pause_script = requiredComponent<QuitPauseGameover>("QuitPauseGameover");
}

void Devils_generate::update() {
    if (quit_pause_script && quit_pause_script->isPaused) return;
    devilInterval += engine().deltaTime();
    if (devilInterval < kInterval) return;
    // Time beyond the interval is dropped, so one long frame launches one devil, not several.
    devilInterval = 0;
    Random& random = engine().random();
    // The upper end is exclusive: freeDevil 34 gives range(0, 35), whose highest index is 34, the
    // last template.
    GameObject* original = devils[std::size_t(random.range(0, freeDevil + 1))];
    const float x = random.range(kMinX, kMaxX);
    if (!original) return;
    GameObject& copy = scene().instantiate(*original);
    copy.transform().setPosition({x, kStartY, 0});
    copy.setActive(true);
}

void Devils_generate::describe(nlohmann::json& out) const {
    out["devilInterval"] = devilInterval;
    out["freeDevil"] = freeDevil;
}

}  // namespace tvm
