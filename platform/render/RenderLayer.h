#pragma once

#include <string>
#include <vector>

namespace tvm {

class Engine;
class RenderBackend;

/// Something drawn with the world each frame, such as the interface canvases: mostly over it,
/// optionally partly behind it.
class RenderLayer {
public:
    virtual ~RenderLayer() = default;
    /// Draws what lies behind the world (backdrops), before any sprite.
    virtual void drawUnderWorld(Engine&, RenderBackend&) {}
    /// Adds the names of the images the layer may draw, to be loaded with each scene.
    virtual void listImages(Engine&, std::vector<std::string>&) {}
    /// Draws this layer; the world has been drawn already.
    virtual void drawLayer(Engine& engine, RenderBackend& backend) = 0;
};

}  // namespace tvm
