#pragma once

namespace tvm {

class Engine;
class RenderBackend;

/// Something drawn over the world each frame, such as the interface canvases.
class RenderLayer {
public:
    virtual ~RenderLayer() = default;
    /// Draws this layer; the world has been drawn already.
    virtual void drawLayer(Engine& engine, RenderBackend& backend) = 0;
};

}  // namespace tvm
