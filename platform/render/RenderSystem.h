#pragma once
// Draws a frame: the camera's background, every shown sprite and world text by sorting order
// (equal orders in creation order), then the layers over the world (the interface) in the order added.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Vec2.h"
#include "platform/core/Vec3.h"

namespace tvm {

class Component;
class Engine;
class RenderBackend;
class RenderLayer;
class Scene;
class SpriteRenderer;
class TextRenderer;

class RenderSystem : public EngineSystem {
public:
    /// Draws with the backend (not owned; null: frames are skipped).
    explicit RenderSystem(RenderBackend* backend = nullptr) : backend_(backend) {}

    /// The backend drawn with, or null.
    RenderBackend* backend() const { return backend_; }
    /// Replaces the backend (not owned).
    void setBackend(RenderBackend* backend) { backend_ = backend; }

    /// Adds a layer drawn over the world, after those added before it (not owned).
    void addLayer(RenderLayer* layer);
    /// Removes a layer; nothing happens when it was not added.
    void removeLayer(RenderLayer* layer);

    /// Frame step 6: draws the current scene and presents it.
    void render(Engine& engine) override;
    /// Gets every image the new scene may draw ready in the backend (its sprites, interface and
    /// layers, shown or hidden), releasing the old scene's, so that play never waits for loading.
    void sceneLoaded(Engine& engine, Scene& scene) override;
    /// Every image a scene may draw: those of shown objects first, then hidden ones and the layers'.
    std::vector<std::string> imagesFor(Engine& engine, Scene& scene) const;
    /// Draws the current scene now, also when frames are not being drawn (headless), and writes
    /// it to a PNG of the screen size; false (and a log line) when it cannot.
    bool captureTo(Engine& engine, const std::string& path);
    /// Draws the current scene now, as captureTo, and copies it as RGBA pixels (rows top first).
    bool capturePixels(Engine& engine, std::vector<std::uint8_t>& rgba, int& widthPx, int& heightPx);

    /// A world point in screen pixels (origin bottom left), through the scene's camera.
    static Vec2 worldToScreen(Engine& engine, Vec3 world);
    /// A screen point in pixels (origin bottom left) in world units, on the camera's plane.
    static Vec3 screenToWorld(Engine& engine, Vec2 pixels);
    /// Screen pixels per world unit through the scene's camera.
    static float pixelsPerUnit(Engine& engine);

private:
    // A sprite or world text in drawing order, with what was last measured of a text.
    struct Drawable {
        const SpriteRenderer* sprite = nullptr;
        const TextRenderer* text = nullptr;
        const Component* component = nullptr;
        int order = 0;
        long serial = 0;
        std::string measuredText;
        float measuredLinePx = -1;
        bool measuredBold = false;
        Vec2 measured;
    };
    void drawFrame(Engine& engine, bool keep);
    void refreshDrawables(Scene& scene);

    RenderBackend* backend_;
    std::vector<RenderLayer*> layers_;
    std::vector<Drawable> drawables_;  // every sprite and world text by sorting order, then creation
    long drawablesScene_ = 0;          // the scene (serial) and components version they were taken from
    long drawablesVersion_ = -1;
};

}  // namespace tvm
