#pragma once
// The click every button of the game's menus makes: one scene object of that name, which each
// scene's builder makes and the menus' components play.

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace tvm {

struct ClickSound {
    /// The scene object the click plays from.
    static constexpr const char* kName = "ClickSound";

    /// The scene's click, which the component asking cannot do without: a scene that has none
    /// is named in the log, and the menus stay silent.
    static AudioSource* of(const Component& asking) {
        GameObject* o = asking.required(kName);
        return o ? o->getComponent<AudioSource>() : nullptr;
    }
};

}  // namespace tvm
