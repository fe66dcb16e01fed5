#pragma once
// Makes the clip of the last game played, in the background, for whoever shares it: the game
// asks for it and looks again each frame until it is done.

#include <string>

namespace tvm {

class ClipMaker {
public:
    virtual ~ClipMaker() = default;
    /// Starts making the clip of the last game recorded into outPath (an animated WebP); false
    /// when no game was recorded, or it cannot start.
    virtual bool start(const std::string& outPath) = 0;
    /// Whether the clip is still being made (a clip that takes too long is given up).
    virtual bool busy() = 0;
    /// Whether the last clip started was written whole.
    virtual bool succeeded() const = 0;
};

}  // namespace tvm
