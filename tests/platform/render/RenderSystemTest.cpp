// What the render system asks a backend to draw: order, visibility, geometry, layers, captures.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderLayer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"

using namespace tvm;

namespace {

// A 1067 x 600 screen, a camera at the origin (60 px a unit) and a counting backend.
class RenderSystemTest : public ::testing::Test {
protected:
    // The camera keeps its default half height, so 600 px over 10 units gives the 60 px a unit
    // that the expected numbers below rest on.
    RenderSystemTest() : system(&backend) {
        engine.setScreenSize(1067, 600);
        engine.addSystem(&system);
        camera = &engine.scene().createObject("Main Camera").addComponent<Camera>();
        // A colour unlike the black used when a scene has no camera, so a check of the clear
        // colour can tell the two apart.
        camera->backgroundColor = Color{0.1f, 0.2f, 0.3f, 1};
    }

    // The one name serves as object name and image name, so a recorded call can be traced back to
    // its object. The 200 x 200 natural size makes the sprite one unit wide, 60 px on this screen.
    SpriteRenderer& sprite(const std::string& name, int order = 0, GameObject* parent = nullptr) {
        GameObject& o = engine.scene().createObject(name, parent);
        auto& s = o.addComponent<SpriteRenderer>(name);
        s.setSortingOrder(order);
        backend.setImageSize(name, Vec2{200, 200});
        return s;
    }

    // Names come back in the order drawn, for the latest frame only: the backend's calls do not
    // pile up from one frame to the next. A text call's name is its text.
    std::vector<std::string> drawnNames() const {
        std::vector<std::string> out;
        for (auto& c : backend.calls()) out.push_back(c.name);
        return out;
    }

    // Declared before the system, which holds its address, so it is built first and destroyed
    // last. The folder holds no images, so sizes come from setImageSize.
    NullRenderBackend backend{"/nonexistent"};
    Engine engine;
    RenderSystem system;
    Camera* camera = nullptr;
};

TEST_F(RenderSystemTest, DrawsBySortingOrderThenCreationOrder) {
    GameObject& early = engine.scene().createObject("early");
    sprite("a", 2);
    sprite("b", 0);
    GameObject& label = engine.scene().createObject("label");
    label.addComponent<TextRenderer>("t").setSortingOrder(1);
    sprite("c", 2);
    sprite("d", -1);
    // Added after "c" although its object is older: creation order is the component's.
    early.addComponent<SpriteRenderer>("e").setSortingOrder(2);
    // By order: d at -1, b at 0, the text t at 1, then a, c and e, which tie at 2 and fall back to
    // creation order. Text and sprites share the one sequence.
    engine.runFrame(1.0 / 60);
    EXPECT_EQ(drawnNames(), (std::vector<std::string>{"d", "b", "t", "a", "c", "e"}));

    // Orders are read every frame.
    engine.scene().find("d")->getComponent<SpriteRenderer>()->setSortingOrder(5);
    // Only d moves, from first to last, since 5 is now the highest order; the three tied at 2 keep
    // their places.
    engine.runFrame(1.0 / 60);
    EXPECT_EQ(drawnNames(), (std::vector<std::string>{"b", "t", "a", "c", "e", "d"}));
}

// Each sprite but the first is kept out for a different reason: its own object inactive, its
// parent inactive, the component disabled, zero alpha, or an empty image name.
TEST_F(RenderSystemTest, HiddenOrEmptySpritesAreNotDrawn) {
    sprite("shown");
    sprite("inactive").gameObject().setActive(false);
    GameObject& parent = engine.scene().createObject("hiddenParent");
    sprite("underHiddenParent", 0, &parent);
    parent.setActive(false);
    sprite("disabled").setEnabled(false);
    sprite("transparent").setColor(Color{1, 1, 1, 0});
    sprite("noImage").setImage("");
    engine.runFrame(1.0 / 60);
    EXPECT_EQ(drawnNames(), (std::vector<std::string>{"shown"}));

    // Reactivating the parent is enough, because the child's own active flag was never cleared.
    parent.setActive(true);
    engine.runFrame(1.0 / 60);
    EXPECT_EQ(drawnNames(), (std::vector<std::string>{"shown", "underHiddenParent"}));
}

// The list has two groups, active objects first and inactive ones after, each in creation order
// here. The loaded-when-shown mark removes a sprite only while it is hidden, whether by itself or
// through its parent: laterShown carries the mark and stays.
TEST_F(RenderSystemTest, AScenesImagesAreTheShownThenTheHiddenLeavingOutThoseLoadedOnlyWhenShown) {
    sprite("shown");
    sprite("hidden").gameObject().setActive(false);
    SpriteRenderer& laterShown = sprite("laterShown");
    laterShown.setLoadedWhenShown(true);
    SpriteRenderer& laterHidden = sprite("laterHidden");
    laterHidden.setLoadedWhenShown(true);
    laterHidden.gameObject().setActive(false);
    GameObject& parent = engine.scene().createObject("hiddenParent");
    sprite("laterUnderHiddenParent", 0, &parent).setLoadedWhenShown(true);
    sprite("underHiddenParent", 0, &parent);
    parent.setActive(false);
    EXPECT_EQ(system.imagesFor(engine, engine.scene()),
              (std::vector<std::string>{"shown", "laterShown", "hidden", "underHiddenParent"}));

    // Once shown, the marked sprites join the first group at their creation position, so
    // laterHidden comes before laterUnderHiddenParent. Only "hidden" is still inactive, and it
    // drops to the end although it was created second.
    laterHidden.gameObject().setActive(true);
    parent.setActive(true);
    EXPECT_EQ(system.imagesFor(engine, engine.scene()),
              (std::vector<std::string>{"shown", "laterShown", "laterHidden", "laterUnderHiddenParent",
                                        "underHiddenParent", "hidden"}));
}

TEST_F(RenderSystemTest, SpriteGeometryFollowsTheWorldTransform) {
    struct Case {
        const char* what;
        std::optional<Vec2> naturalPx;
        std::optional<Vec2> size;
        Vec3 position;
        float degrees;
        Vec3 scale;
        bool flipX;
        PixelRect expected;
        float expectedDegrees;
        bool expectedFlip;
    };
    // First case worked through: x is 533.5 + 1 x 60 = 593.5 and y is 300 + 2 x 60 = 420; 400 x
    // 200 px over 200 is 2 x 1 units, hence 120 x 60 px. Drawn sizes stay positive under negative
    // scale: the sign becomes a flip, and for y a flip plus 180 degrees, which gives the same
    // picture as an upside-down mirror.
    const Case cases[] = {
        {"natural size is pixels / 200", Vec2{400, 200}, {}, {1, 2, 0}, 30, {1, 1, 1}, false,
         {{593.5f, 420}, {120, 60}}, 30, false},
        {"explicit size wins", Vec2{400, 200}, Vec2{0.5f, 3}, {0, 0, 0}, 0, {1, 1, 1}, false,
         {{533.5f, 300}, {30, 180}}, 0, false},
        {"scale multiplies", Vec2{200, 200}, {}, {0, 0, 0}, 0, {2, 0.5f, 1}, true, {{533.5f, 300}, {120, 30}}, 0,
         true},
        {"negative x scale mirrors", Vec2{200, 200}, {}, {0, 0, 0}, 10, {-1, 1, 1}, false,
         {{533.5f, 300}, {60, 60}}, 10, true},
        {"negative y scale is a mirror turned half a circle", Vec2{200, 200}, {}, {0, 0, 0}, 0, {1, -1, 1}, false,
         {{533.5f, 300}, {60, 60}}, 180, true},
        {"a missing image takes one unit", std::nullopt, {}, {0, 0, 0}, 0, {1, 1, 1}, false,
         {{533.5f, 300}, {60, 60}}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e;
        e.setScreenSize(1067, 600);
        NullRenderBackend b("/nonexistent");
        RenderSystem rs(&b);
        // An empty optional leaves the image without a known size, which is the missing image
        // case.
        b.setImageSize("pic", c.naturalPx);
        GameObject& o = e.scene().createObject("o");
        o.transform().setPosition(c.position);
        o.transform().setRotation(c.degrees);
        o.transform().setLocalScale(c.scale);
        auto& s = o.addComponent<SpriteRenderer>("pic");
        s.setSize(c.size);
        s.setFlipX(c.flipX);
        // Rendered directly, without registering the system with the engine. This scene has no
        // camera, so the default view applies, also 60 px a unit here.
        rs.render(e);
        ASSERT_EQ(b.calls().size(), 1u);
        const auto& call = b.calls()[0];
        EXPECT_NEAR(call.rect.center.x, c.expected.center.x, 1e-3);
        EXPECT_NEAR(call.rect.center.y, c.expected.center.y, 1e-3);
        EXPECT_NEAR(call.rect.size.x, c.expected.size.x, 1e-3);
        EXPECT_NEAR(call.rect.size.y, c.expected.size.y, 1e-3);
        EXPECT_NEAR(call.degrees, c.expectedDegrees, 1e-4);
        EXPECT_EQ(call.flipX, c.expectedFlip);
    }
}

TEST_F(RenderSystemTest, ChildrenAreDrawnWithTheParentsRotationAndScale) {
    GameObject& parent = engine.scene().createObject("parent");
    parent.transform().setPosition({1, 0, 0});
    parent.transform().setRotation(90);
    parent.transform().setLocalScale({2, 2, 1});
    SpriteRenderer& child = sprite("child", 0, &parent);
    child.gameObject().transform().setLocalPosition({1, 0, 0});  // two units along the turned x: up
    child.gameObject().transform().setLocalRotation(15);
    engine.runFrame(1.0 / 60);
    ASSERT_EQ(backend.calls().size(), 1u);
    const auto& call = backend.calls()[0];
    // The local offset of 1 is doubled by the parent's scale and turned 90 degrees to point up, so
    // the child sits at (1, 2): 60 px right of the centre and 120 px above it. Its one unit width
    // doubles to 120 px, and the rotations add up, 90 + 15 = 105.
    EXPECT_NEAR(call.rect.center.x, 533.5f + 60, 1e-3);
    EXPECT_NEAR(call.rect.center.y, 300 + 120, 1e-3);
    EXPECT_NEAR(call.rect.size.x, 120, 1e-3);
    EXPECT_NEAR(call.degrees, 105, 1e-4);
}

TEST_F(RenderSystemTest, WorldTextIsCentredAtItsObjectAndSizedInWorldUnits) {
    GameObject& o = engine.scene().createObject("score");
    o.transform().setPosition({-1, 1, 0});
    auto& t = o.addComponent<TextRenderer>("+10", 0.5f);
    t.setColor(Color{1, 0.8f, 0, 1});
    t.setBold(true);
    engine.runFrame(1.0 / 60);
    ASSERT_EQ(backend.calls().size(), 1u);
    const auto& call = backend.calls()[0];
    EXPECT_EQ(call.kind, NullRenderBackend::CallKind::Text);
    EXPECT_EQ(call.name, "+10");
    // The text height of 0.5 units at 60 px a unit.
    EXPECT_NEAR(call.lineHeightPx, 30, 1e-3);
    EXPECT_NEAR(call.rect.center.x, 473.5f, 1e-3);
    EXPECT_NEAR(call.rect.center.y, 360, 1e-3);
    // The box holds the whole text, so it is never wrapped.
    EXPECT_GE(call.rect.size.x, backend.measureText("+10", 30, true).x);
    EXPECT_EQ(backend.lastText(), "+10");
}

// Draws a marker rect and notes what was drawn before it.
class MarkerLayer : public RenderLayer {
public:
    // Layers given the same list append to it in turn, so it records their order as well as what
    // each one found drawn.
    MarkerLayer(NullRenderBackend& b, std::vector<std::size_t>& seen) : backend_(b), seen_(seen) {}
    void drawLayer(Engine&, RenderBackend& out) override {
        seen_.push_back(backend_.calls().size());
        // The clip is still set when the layer returns; the frame test relies on this to see that
        // it is cleared afterwards.
        out.setClip(PixelRect{{10, 10}, {5, 5}});
        out.drawRect({{1, 1}, {2, 2}}, 0, Color{});
    }

private:
    NullRenderBackend& backend_;
    std::vector<std::size_t>& seen_;
};

TEST_F(RenderSystemTest, FrameClearsToTheCameraThenDrawsLayersInOrderOverTheWorld) {
    sprite("world");
    std::vector<std::size_t> seen;
    MarkerLayer first(backend, seen), second(backend, seen);
    system.addLayer(&first);
    system.addLayer(&second);
    system.addLayer(&first);  // added once only
    engine.runFrame(1.0 / 60);
    EXPECT_EQ(backend.framesBegun(), 1);
    EXPECT_EQ(backend.framesEnded(), 1);
    EXPECT_EQ(backend.width(), 1067);
    EXPECT_EQ(backend.height(), 600);
    EXPECT_EQ(backend.clearColor(), camera->backgroundColor);
    // The first layer finds the world sprite, the second finds that and the first layer's rect. A
    // layer registered twice would have added a third entry.
    EXPECT_EQ(seen, (std::vector<std::size_t>{1, 2}));
    EXPECT_FALSE(backend.clip().has_value()) << "a layer's clip must not leak into the next frame";

    // With one layer left, the next frame adds a single entry, taking the list from two to three.
    system.removeLayer(&first);
    camera->gameObject().setActive(false);
    engine.runFrame(1.0 / 60);
    EXPECT_EQ(seen.size(), 3u);
    // A hidden camera is still the scene's camera; with none at all the screen is black.
    EXPECT_EQ(backend.clearColor(), camera->backgroundColor);
}

TEST(RenderSystemNoCamera, ClearsToBlack) {
    Engine engine;
    NullRenderBackend backend("/nonexistent");
    RenderSystem system(&backend);
    system.render(engine);
    EXPECT_EQ(backend.clearColor(), (Color{0, 0, 0, 1}));
}

TEST_F(RenderSystemTest, NothingIsDrawnWhileNotRenderingButACaptureStillDraws) {
    sprite("world");
    engine.setRendering(false);
    engine.runFrame(1.0 / 60);
    EXPECT_EQ(backend.framesBegun(), 0);

    // Must exist before the capture, so that the message naming the path is caught.
    LogCapture log;
    // The result tells whether the file was written, not whether a frame was drawn: the capture
    // draws its frame even with rendering off, then fails at writing.
    EXPECT_FALSE(system.captureTo(engine, "/tmp/never.png"));  // the null backend cannot write
    EXPECT_EQ(backend.framesBegun(), 1);
    EXPECT_EQ(backend.lastImage(), "world");
    EXPECT_TRUE(log.contains("/tmp/never.png"));

    RenderSystem bare;
    EXPECT_FALSE(bare.captureTo(engine, "/tmp/never.png"));
    bare.render(engine);  // no backend: nothing to do, and no crash
}

TEST(NullRenderBackend, ReadsImageSizesFromPngHeaders) {
    // Written by hand so that this test needs no image library: signature, IHDR length and type, 300 x 7.
    const std::string dir = ::testing::TempDir() + "/null-backend-assets";
    std::filesystem::create_directories(dir + "/images");
    const unsigned char header[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                    0, 0, 0x01, 0x2c, 0, 0, 0, 7, 8, 6, 0, 0, 0};
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // backend reads them. Binary mode keeps the newline bytes as they are, and the explicit length
    // is needed because the data contains zeros.
    std::ofstream(dir + "/images/wide.png", std::ios::binary).write(reinterpret_cast<const char*>(header), sizeof header);
    // As long as the header above, so it has to be turned away for its content rather than for
    // being too short.
    std::ofstream(dir + "/images/junk.png") << "not a picture at all, honestly";
    NullRenderBackend backend(dir);
    EXPECT_EQ(backend.imageSize("wide"), (Vec2{300, 7}));
    EXPECT_EQ(backend.imageSize("junk"), std::nullopt);
    EXPECT_EQ(backend.imageSize("absent"), std::nullopt);
    // Joined to the folder, this path would lead to the existing wide.png, so the empty result
    // shows that the name itself is refused.
    EXPECT_EQ(backend.imageSize("../images/wide"), std::nullopt);
}

}  // namespace
