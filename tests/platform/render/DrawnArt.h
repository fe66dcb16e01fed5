#pragma once
// Draws a test engine's frames offscreen with the built art, in the art size its window selects,
// and tells which images were drawn larger than their textures: a texture stretched over more
// screen pixels than it has shows blurred. Scenes' tests run their states with it at the window
// sizes each smaller art size serves. Only a picture already at the full size's zoom (2), which no
// art is sharper than, or one of a single flat colour, may be stretched further.
//
// With TVM_ART_MEASURE=FILE in the environment, a 1067 x 600 run also appends to FILE, per image
// drawn, the zoom of its art that draws it at one texture pixel per screen pixel (the full size is
// zoom 2): tools/art_scales.py makes the art build's table of zooms from that.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/RenderLayer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlRenderBackend.h"
#include "platform/render/SpriteRenderer.h"

namespace tvm {

class DrawnArt {
public:
    /// How far an image may be stretched beyond its texture before it counts as blurred.
    static constexpr float kLimit = 1.05f;
    /// Pictures of a single colour, stretched over whatever they cover on purpose.
    static inline const std::set<std::string> kFlatColours = {"white_square", "dim"};
    /// The window sizes the two smaller art sizes are made for.
    static constexpr std::pair<int, int> kWindows[] = {{1067, 600}, {1600, 900}};

    /// Draws every `every`-th frame of the engine from now on (a software renderer is slow), with
    /// these layers over the world (not owned).
    DrawnArt(Engine& engine, int widthPx, int heightPx, std::vector<RenderLayer*> layers, int every = 1)
        : engine_(engine),
          backend_(SdlRenderBackend::offscreen(widthPx, heightPx)),
          measure_(widthPx == 1067 && heightPx == 600),
          sampled_(render_, every) {
        if (!backend_) return;
        render_.setBackend(backend_.get());
        for (RenderLayer* l : layers) render_.addLayer(l);
        engine_.setScreenSize(widthPx, heightPx);
        engine_.addSystem(&sampled_);
        engine_.setRendering(true);
    }
    ~DrawnArt() {
        engine_.setRendering(false);
        engine_.removeSystem(&sampled_);
    }
    DrawnArt(const DrawnArt&) = delete;
    DrawnArt& operator=(const DrawnArt&) = delete;

    /// Whether the offscreen renderer could be made.
    bool ready() const { return backend_ != nullptr; }
    /// The art folder the window selected.
    std::string folder() const { return backend_ ? backend_->artFolder() : std::string(); }

    /// Takes in what the images loaded now were drawn at; call before the scene changes, since
    /// a scene's images are released with it.
    void note() {
        if (!backend_) return;
        for (const auto& d : backend_->drawnImages()) {
            Worst& w = worst_[d.name];
            w.magnification = std::max({w.magnification, d.magnification.x, d.magnification.y});
            // Screen pixels per natural pixel, and the natural size is the art at zoom 2.
            const float zoom = 2 * std::max(d.magnification.x * d.texturePx.x / d.naturalPx.x,
                                            d.magnification.y * d.texturePx.y / d.naturalPx.y);
            w.zoom = std::max(w.zoom, zoom);
            w.texture = d.texturePx;
            // As large as the full size (the natural size), give or take a pixel of rounding.
            w.atFullZoom = d.texturePx.x >= d.naturalPx.x - 1 && d.texturePx.y >= d.naturalPx.y - 1;
        }
    }

    /// Shows every hidden picture of the world where the scene put it (with the hidden objects
    /// above it), for pose frames and effects a run may not reach; what they start then runs on.
    /// Leaves them shown: load the scene again to play on.
    void showEveryPicture() {
        std::vector<GameObject*> hidden;
        for (const auto& o : engine_.scene().objects())
            if (o->getComponent<SpriteRenderer>() && !o->activeInHierarchy() && !o->removalPending())
                hidden.push_back(o.get());
        for (GameObject* o : hidden)
            for (Transform* t = &o->transform(); t; t = t->parent()) t->gameObject().setActive(true);
    }

    /// The images drawn beyond kLimit times their textures so far, one line each; pictures of one
    /// flat colour and pictures already at the full size are not counted.
    std::vector<std::string> blurred() {
        note();
        std::vector<std::string> out;
        for (const auto& [name, w] : worst_)
            if (w.magnification > kLimit && !w.atFullZoom && !kFlatColours.contains(name)) {
                char line[160];
                std::snprintf(line, sizeof line,
                              "%s drawn at %.2f x its %gx%g texture (its art at zoom %.2f covers it)", name.c_str(),
                              double(w.magnification), double(w.texture.x), double(w.texture.y), double(w.zoom));
                out.push_back(line);
            }
        return out;
    }

    /// Number of images drawn so far.
    std::size_t imagesDrawn() {
        note();
        return worst_.size();
    }

    /// Appends the zooms measured to the file named by TVM_ART_MEASURE (a 1067 x 600 run only).
    void writeMeasurement() {
        note();
        const char* path = std::getenv("TVM_ART_MEASURE");
        if (!path || !*path || !measure_) return;
        std::FILE* f = std::fopen(path, "a");
        ASSERT_NE(f, nullptr) << "cannot append to " << path;
        for (const auto& [name, w] : worst_) std::fprintf(f, "%s %.4f\n", name.c_str(), double(w.zoom));
        std::fclose(f);
    }

private:
    struct Worst {
        float magnification = 0;
        float zoom = 0;
        Vec2 texture;
        bool atFullZoom = false;
    };
    // Passes on every `every`-th frame to the renderer, and every scene load.
    class Sampled : public EngineSystem {
    public:
        Sampled(RenderSystem& render, int every) : render_(render), every_(std::max(1, every)) {}
        void render(Engine& engine) override {
            if (engine.frameCount() % every_ == 0) render_.render(engine);
        }
        void sceneLoaded(Engine& engine, Scene& scene) override { render_.sceneLoaded(engine, scene); }

    private:
        RenderSystem& render_;
        int every_;
    };

    Engine& engine_;
    std::unique_ptr<SdlRenderBackend> backend_;
    RenderSystem render_;
    bool measure_;
    Sampled sampled_;
    std::map<std::string, Worst> worst_;
};

}  // namespace tvm
