#pragma once
// The one switch every sound obeys: an integer key of the settings store, sound on while it holds
// exactly 1. The app provides it as an engine service; every AudioSource asks it at each play, so
// a change from any screen, or from another process sharing the store, counts from the next play,
// and no component needs to ask on its own. With no switch provided, sound is on.

#include <string>
#include <utility>

#include "platform/settings/SettingsStore.h"

namespace tvm {

class SoundSwitch {
public:
    /// Follows key in store (not owned; it must outlive the switch).
    SoundSwitch(const SettingsStore& store, std::string key) : store_(store), key_(std::move(key)) {}

    /// Whether sounds may be heard now.
    bool on() const { return store_.read(key_) == 1; }
    /// The settings key it follows.
    const std::string& key() const { return key_; }

private:
    const SettingsStore& store_;
    std::string key_;
};

}  // namespace tvm
