#pragma once
// Making sure a folder exists and really takes files, before the game counts on it.

#include <string>

namespace tvm {

class WritableFolder {
public:
    /// Creates the folder (and its parents) when missing and writes and removes a probe file in
    /// it; false with the reason when either fails (the probe is removed then too).
    static bool prepare(const std::string& path, std::string& reason);
    /// The path without trailing slashes (a lone "/" stays).
    static std::string trimmed(std::string path);
    /// Makes a new folder of this user's only (mode 0700, an unpredictable name starting with
    /// prefix) under the system's temporary folder; empty, with the reason, when it cannot.
    static std::string makePrivate(const std::string& prefix, std::string& reason);
};

}  // namespace tvm
