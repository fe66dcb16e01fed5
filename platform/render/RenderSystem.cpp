/*
 * Turns the current scene into one frame on a backend, and tells the backend which images a new
 * scene needs. render(), captureTo() and capturePixels() all end in drawFrame(), which runs the
 * layers' backdrops, then the sprites and texts in sorted order, then the layers themselves,
 * between the backend's begin() and end(). The sorted list is kept from frame to frame by
 * refreshDrawables() and rebuilt when the scene or its components change, so it holds raw
 * component pointers that are good only while that version stands. Layers and the backend are
 * borrowed pointers that must outlive their use here.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Backdrop.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderLayer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"

namespace tvm {
namespace {

// The view of a scene without a camera: centred on the origin, ten units tall.
constexpr float kDefaultOrthographicSize = 5;

struct View {
    Vec2 center;
    float orthographicSize = kDefaultOrthographicSize;
};

// Looks the camera up afresh on each call, so a camera that moves or is replaced takes effect at
// once. The size is half the view's height: the default of 5 shows ten units.
View viewOf(Engine& engine) {
    if (const Camera* camera = engine.scene().findComponent<Camera>())
        return {camera->transform().position().xy(), camera->orthographicSize};
    return {};
}

bool shown(const Component& c) { return c.enabled() && c.gameObject().activeInHierarchy(); }

// Strict order by sorting order, then creation serial. Order 0 with serial 20 comes before order 1
// with serial 7, which comes before order 1 with serial 9. The serial settles ties because
// std::sort does not keep equal elements in place.
bool drawnBefore(int orderA, long serialA, int orderB, long serialB) {
    return orderA != orderB ? orderA < orderB : serialA < serialB;
}

}  // namespace

void RenderSystem::addLayer(RenderLayer* layer) {
    // Null and repeated layers are ignored, so a layer is drawn once a frame however often it is
    // added.
    if (layer && std::find(layers_.begin(), layers_.end(), layer) == layers_.end()) layers_.push_back(layer);
}

void RenderSystem::removeLayer(RenderLayer* layer) { std::erase(layers_, layer); }

Vec2 RenderSystem::worldToScreen(Engine& engine, Vec3 world) {
    View v = viewOf(engine);
    return Camera::worldToScreen(v.center, v.orthographicSize, world, engine.screenWidth(), engine.screenHeight());
}

Vec3 RenderSystem::screenToWorld(Engine& engine, Vec2 pixels) {
    View v = viewOf(engine);
    return Camera::screenToWorld(v.center, v.orthographicSize, pixels, engine.screenWidth(), engine.screenHeight());
}

float RenderSystem::pixelsPerUnit(Engine& engine) {
    return Camera::pixelsPerUnit(viewOf(engine).orthographicSize, engine.screenWidth(), engine.screenHeight());
}

void RenderSystem::render(Engine& engine) {
    if (backend_) drawFrame(engine, false);
}

void RenderSystem::sceneLoaded(Engine& engine, Scene& scene) {
    // Runs that draw nothing (headless) load only what a capture draws, when it draws it.
    if (!backend_ || !engine.rendering()) return;
    backend_->prepareImages(imagesFor(engine, scene));
}

std::vector<std::string> RenderSystem::imagesFor(Engine& engine, Scene& scene) const {
    // What is shown now goes first: the first frame waits only for what it draws.
    std::vector<std::string> shown, hidden;
    // The split goes by the object's activity alone: a disabled component on an active object
    // still lists its images among the first.
    for (Component* c : scene.components())
        c->gameObject().activeInHierarchy() ? c->listImages(shown) : c->listImagesWhileHidden(hidden);
    for (RenderLayer* layer : layers_) layer->listImages(engine, hidden);
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    // The first mention of a name fixes its place: shown {a, b, a} and hidden {b, c} give a, b, c.
    // The set takes a copy of the name before the string is moved out.
    for (auto* list : {&shown, &hidden})
        for (std::string& n : *list)
            if (seen.insert(n).second) names.push_back(std::move(n));
    return names;
}

void RenderSystem::refreshDrawables(Scene& scene) {
    // The list is rebuilt only when the scene or its components version differs. This relies on
    // the version changing whenever a component is added or removed, since the pointers kept here
    // would otherwise dangle.
    if (scene.serial() != drawablesScene_ || scene.componentsVersion() != drawablesVersion_) {
        drawablesScene_ = scene.serial();
        drawablesVersion_ = scene.componentsVersion();
        std::vector<Drawable> old = std::move(drawables_);
        drawables_.clear();
        for (const SpriteRenderer* sprite : scene.componentsOf<SpriteRenderer>()) {
            Drawable d;
            d.sprite = sprite;
            d.component = sprite;
            drawables_.push_back(std::move(d));
        }
        for (const TextRenderer* text : scene.componentsOf<TextRenderer>()) {
            Drawable d;
            d.text = text;
            d.component = text;
            // Keep what was measured of texts that stay.
            for (Drawable& was : old)
                if (was.text == text) {
                    d = std::move(was);
                    break;
                }
            drawables_.push_back(std::move(d));
        }
        for (Drawable& d : drawables_) d.serial = d.component->creationSerial();
    }
    // Sorting orders may be changed at any time; the list is sorted again only when one has.
    bool sorted = true;
    // Orders are read again each frame and neighbours compared, which costs one pass when nothing
    // moved. After a rebuild the texts stand behind all sprites, so this check also brings the two
    // kinds into one order.
    for (std::size_t i = 0; i < drawables_.size(); ++i) {
        Drawable& d = drawables_[i];
        d.order = d.sprite ? d.sprite->sortingOrder() : d.text->sortingOrder();
        if (i > 0 && !drawnBefore(drawables_[i - 1].order, drawables_[i - 1].serial, d.order, d.serial)) sorted = false;
    }
    if (!sorted)
        std::sort(drawables_.begin(), drawables_.end(), [](const Drawable& a, const Drawable& b) {
            return drawnBefore(a.order, a.serial, b.order, b.serial);
        });
}

bool RenderSystem::captureTo(Engine& engine, const std::string& path) {
    if (!backend_) {
        Log::warning("Cannot write " + path + ": there is no renderer");
        return false;
    }
    // Drawn with keep set, because a window's frame can be saved only if it was copied before
    // being presented.
    drawFrame(engine, true);
    const bool ok = backend_->savePng(path);
    if (ok) Log::info("Screenshot written to " + path);
    return ok;
}

bool RenderSystem::capturePixels(Engine& engine, std::vector<std::uint8_t>& rgba, int& widthPx, int& heightPx) {
    if (!backend_) return false;
    drawFrame(engine, true);
    return backend_->readPixels(rgba, widthPx, heightPx);
}

// Needs a backend: the callers check for null first. With keep set, the backend is told before
// end(), where a window's frame is copied.
void RenderSystem::drawFrame(Engine& engine, bool keep) {
    RenderBackend& out = *backend_;
    const int w = engine.screenWidth(), h = engine.screenHeight();
    const Camera* camera = engine.scene().findComponent<Camera>();
    View view = viewOf(engine);
    const float ppu = Camera::pixelsPerUnit(view.orthographicSize, w, h);

    if (keep) out.keepNextFrame();
    out.begin(w, h, camera ? camera->backgroundColor : Color{0, 0, 0, 1});

    // Walks a copy, so a layer may add or remove layers from within its call without breaking the
    // loop. One removed meanwhile is still called in this pass and must still exist.
    for (RenderLayer* layer : std::vector<RenderLayer*>(layers_)) layer->drawUnderWorld(engine, out);
    // A clip left set by a backdrop would cut off the sprites and texts that follow.
    out.setClip(std::nullopt);

    // Refreshed after the backdrops have run, so components they add or remove are accounted for
    // before the pointers are used.
    refreshDrawables(engine.scene());
    for (Drawable& d : drawables_) {
        const Component* c = d.component;
        if (!shown(*c)) continue;
        const Transform& t = c->transform();
        const Vec2 origin = Camera::worldToScreen(view.center, view.orthographicSize, t.position(), w, h);
        const Vec3 scale = t.lossyScale();
        if (const SpriteRenderer* sprite = d.sprite) {
            const Vec2 at = origin;
            if (sprite->image().empty() || sprite->color().a <= 0) continue;
            // The natural size is asked for only when the sprite sets no size of its own, as the
            // question can make the backend load the image.
            const Vec2 size = sprite->worldSize(sprite->size() ? std::nullopt : out.imageSize(sprite->image()));
            float sx = size.x * scale.x * ppu, sy = size.y * scale.y * ppu;
            bool flip = sprite->flipX();
            float degrees = t.rotation();
            // A negative scale mirrors: across x it is a flip, across y a flip turned half a circle.
            if (sx < 0) {
                sx = -sx;
                flip = !flip;
            }
            if (sy < 0) {
                sy = -sy;
                flip = !flip;
                degrees += 180;
            }
            if (sx == 0 || sy == 0) continue;
            if (sprite->fillsView())
                Backdrop::draw(out, sprite->image(), {at, {sx, sy}}, sprite->color(), {float(w), float(h)}, flip);
            else
                out.drawImage(sprite->image(), {at, {sx, sy}}, degrees, sprite->color(), flip);
        } else {
            const TextRenderer* text = d.text;
            const Vec2 at = origin + text->offset() * ppu;
            // The height follows the object's vertical scale without its sign: 0.5 units at scale
            // -1 and 72 pixels per unit give a line of 36 pixels.
            const float lineHeightPx = text->height() * std::abs(scale.y) * ppu;
            if (text->text().empty() || text->color().a <= 0 || lineHeightPx < 1) continue;
            // Measuring is repeated only when the text, its weight or its pixel height changes.
            // The initial height of -1 matches no line that gets this far, so a new entry is
            // measured once.
            if (d.measuredLinePx != lineHeightPx || d.measuredBold != text->bold() || d.measuredText != text->text()) {
                d.measured = out.measureText(text->text(), lineHeightPx, text->bold());
                d.measuredText = text->text();
                d.measuredLinePx = lineHeightPx;
                d.measuredBold = text->bold();
            }
            const Vec2 size = d.measured;
            // The box is the text's own size (plus a pixel for rounding) so that it never wraps.
            const Vec2 box{size.x + 1, size.y};
            // The outline fades with the text.
            const Color ring = text->outlineColor();
            // The outline goes first so the text covers its inner part. Its width is a share of
            // the line height: 0.05 of a 36 pixel line is 1.8 pixels.
            out.drawTextRing(text->text(), {at, box}, lineHeightPx, {ring.r, ring.g, ring.b, ring.a * text->color().a},
                             text->outlineWidth() * lineHeightPx, TextAlign::Center, text->bold());
            out.drawText(text->text(), {at, box}, lineHeightPx, text->color(), TextAlign::Center, text->bold());
        }
    }

    for (RenderLayer* layer : std::vector<RenderLayer*>(layers_)) layer->drawLayer(engine, out);
    out.setClip(std::nullopt);
    out.end();
}

}  // namespace tvm
