// The SDL renderer offscreen: what lands in the captured picture, and how missing files are survived.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderLayer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlRenderBackend.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/platform/render/TestAssets.h"

using namespace tvm;

namespace {

struct Rgb {
    int r, g, b;
    friend bool operator==(Rgb, Rgb) = default;
};

std::ostream& operator<<(std::ostream& os, Rgb c) { return os << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

// A PNG read back, addressed like the screen: pixels from the bottom left.
class Picture {
public:
    explicit Picture(const std::string& path) : surface_(IMG_Load(path.c_str())) {
        if (surface_) {
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(surface_);
            surface_ = rgba;
        }
    }
    ~Picture() { SDL_FreeSurface(surface_); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool loaded() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    Rgb at(int x, int yUp) const {
        const int y = surface_->h - 1 - yUp;
        const auto* row = static_cast<const Uint32*>(surface_->pixels) + y * (surface_->pitch / 4);
        Uint8 r, g, b, a;
        SDL_GetRGBA(row[x], surface_->format, &r, &g, &b, &a);
        return {r, g, b};
    }

private:
    SDL_Surface* surface_;
};

bool near(Rgb a, Rgb b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Interface-like drawing over the world: a green square and a tall rect made by turning a wide one.
class ShapesLayer : public RenderLayer {
public:
    void drawLayer(Engine&, RenderBackend& out) override {
        out.drawRect({{60, 50}, {40, 40}}, 0, Color{0, 1, 0, 1});
        out.drawRect({{270, 60}, {80, 10}}, 90, Color{1, 1, 1, 1});
    }
};

class SdlRenderBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setConsole(false);
        backend = SdlRenderBackend::offscreen(kW, kH, assets.dir());
        ASSERT_NE(backend, nullptr);
        engine.setScreenSize(kW, kH);
        system.setBackend(backend.get());
    }
    void TearDown() override { Log::setConsole(true); }

    std::string out(const std::string& name) const { return assets.dir() + "/" + name; }

    // 320 x 200 is narrower than 16:9, so the playfield is fitted to the width: a camera of this
    // half height gives 20 px a unit, with the origin at pixel (160, 100).
    static constexpr int kW = 320;
    static constexpr int kH = 200;
    static constexpr float kHalfHeight = kW * 600.f / (1067.f * 40);
    TestAssets assets;
    std::unique_ptr<SdlRenderBackend> backend;
    Engine engine;
    RenderSystem system;
};

TEST_F(SdlRenderBackendTest, CaptureHasTheScreenSizeAndTheExpectedPixels) {
    assets.writeImage("red", 20, 20, Color{1, 0, 0, 1});
    // Left half red, right half yellow: shows whether flipping happened.
    assets.writeImage("halves", 40, 20, [](int x, int) { return x < 20 ? Color{1, 0, 0, 1} : Color{1, 1, 0, 1}; });

    GameObject& cam = engine.scene().createObject("Main Camera");
    auto& camera = cam.addComponent<Camera>();
    camera.backgroundColor = Color{0, 0, 1, 1};
    camera.orthographicSize = kHalfHeight;
    GameObject& square = engine.scene().createObject("square");
    square.transform().setPosition({2, 1, 0});  // pixel (200, 120), 20 px wide at 200 px a unit
    square.addComponent<SpriteRenderer>("red").setSize(Vec2{1, 1});
    GameObject& ghost = engine.scene().createObject("ghost");
    ghost.transform().setPosition({-6, 3, 0});  // pixel (40, 160)
    ghost.addComponent<SpriteRenderer>("red").setColor(Color{1, 1, 1, 0.5f});
    ghost.transform().setLocalScale({10, 10, 1});  // natural 0.1 unit x 10 = 20 px
    GameObject& mirrored = engine.scene().createObject("mirrored");
    mirrored.transform().setPosition({-2, -3, 0});  // pixel (120, 40), 40 x 20 px
    mirrored.addComponent<SpriteRenderer>("halves").setFlipX(true);
    mirrored.transform().setLocalScale({10, 10, 1});  // natural 0.2 x 0.1 units
    GameObject& turned = engine.scene().createObject("turned");
    turned.transform().setPosition({6, 3, 0});  // pixel (280, 160); a quarter turn counter-clockwise
    turned.transform().setRotation(90);
    turned.addComponent<SpriteRenderer>("halves");
    turned.transform().setLocalScale({10, 10, 1});
    ShapesLayer shapes;
    system.addLayer(&shapes);

    engine.setRendering(false);  // headless: only the capture draws
    engine.runFrame(1.0 / 60);
    ASSERT_TRUE(system.captureTo(engine, out("shot.png")));

    Picture pic(out("shot.png"));
    ASSERT_TRUE(pic.loaded()) << IMG_GetError();
    EXPECT_EQ(pic.width(), kW);
    EXPECT_EQ(pic.height(), kH);
    const struct {
        const char* what;
        int x, y;
        Rgb expected;
    } spots[] = {
        {"background", 5, 195, {0, 0, 255}},
        {"sprite centre", 200, 120, {255, 0, 0}},
        {"sprite near its corner", 192, 112, {255, 0, 0}},
        {"just outside the sprite", 213, 120, {0, 0, 255}},
        {"half-transparent sprite over blue", 40, 160, {128, 0, 127}},
        {"flipped image, left side", 108, 40, {255, 255, 0}},
        {"flipped image, right side", 132, 40, {255, 0, 0}},
        {"turned image: its left half went down", 280, 150, {255, 0, 0}},
        {"turned image: its right half went up", 280, 170, {255, 255, 0}},
        {"layer rect", 60, 50, {0, 255, 0}},
        {"layer rect corner", 43, 33, {0, 255, 0}},
        {"turned rect, up its length", 270, 95, {255, 255, 255}},
        {"turned rect, beside it", 295, 60, {0, 0, 255}},
    };
    for (const auto& s : spots) EXPECT_TRUE(near(pic.at(s.x, s.y), s.expected)) << s.what << ": " << pic.at(s.x, s.y);
}

TEST_F(SdlRenderBackendTest, FollowsTheScreenSizeAndRefusesToWriteBeforeAFrame) {
    LogCapture log;
    EXPECT_FALSE(backend->savePng(out("early.png")));
    EXPECT_TRUE(log.contains("early.png"));

    engine.setScreenSize(123, 45);
    ASSERT_TRUE(system.captureTo(engine, out("resized.png")));
    Picture pic(out("resized.png"));
    ASSERT_TRUE(pic.loaded());
    EXPECT_EQ(pic.width(), 123);
    EXPECT_EQ(pic.height(), 45);
    EXPECT_EQ(pic.at(60, 20), (Rgb{0, 0, 0}));  // no camera: black

    EXPECT_FALSE(backend->savePng(assets.dir() + "/no/such/folder/x.png"));
}

TEST_F(SdlRenderBackendTest, MissingImageIsLoggedOnceAndDrawnAsAPlaceholder) {
    LogCapture log;
    EXPECT_EQ(backend->imageSize("nope"), std::nullopt);
    for (int frame = 0; frame < 3; ++frame) {
        backend->begin(kW, kH, Color{0, 0, 1, 1});
        backend->drawImage("nope", {{160, 100}, {80, 80}}, 0, Color{});
        backend->end();
    }
    int mentions = 0;
    for (const auto& line : log.lines())
        if (line.find("nope.png") != std::string::npos) ++mentions;
    EXPECT_EQ(mentions, 1);
    ASSERT_TRUE(backend->savePng(out("placeholder.png")));
    Picture pic(out("placeholder.png"));
    ASSERT_TRUE(pic.loaded());
    bool magenta = false, black = false;
    for (int x = 125; x < 195; x += 2) {
        magenta = magenta || near(pic.at(x, 100), {255, 0, 255});
        black = black || near(pic.at(x, 100), {0, 0, 0});
    }
    EXPECT_TRUE(magenta && black) << "a missing image shows as a magenta and black checker";
}

TEST_F(SdlRenderBackendTest, MissingFontsAreLoggedAndTheTextSkipped) {
    LogCapture log;
    backend->begin(kW, kH, Color{0, 0, 0, 1});
    backend->drawText("hello", {{160, 100}, {300, 100}}, 40, Color{}, TextAlign::Center, false);
    backend->drawText("hello", {{160, 100}, {300, 100}}, 40, Color{}, TextAlign::Center, true);
    const Vec2 size = backend->measureText("hello", 40, false);
    backend->end();
    EXPECT_TRUE(log.contains("DejaVuSans.ttf"));
    EXPECT_TRUE(log.contains("DejaVuSans-Bold.ttf"));
    EXPECT_GT(size.x, 0) << "layout still gets a usable size";
    ASSERT_TRUE(backend->savePng(out("notext.png")));
    Picture pic(out("notext.png"));
    for (int x = 0; x < kW; x += 4) ASSERT_EQ(pic.at(x, 100), (Rgb{0, 0, 0}));
}

// The bounds of the bright pixels inside a region: {minX, maxX, minY, maxY}, or nothing.
std::optional<std::array<int, 4>> ink(const Picture& pic, int x0, int x1, int y0, int y1) {
    std::optional<std::array<int, 4>> box;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (pic.at(x, y).r > 128) {
                if (!box) box = std::array<int, 4>{x, x, y, y};
                auto& b = *box;
                b = {std::min(b[0], x), std::max(b[1], x), std::min(b[2], y), std::max(b[3], y)};
            }
    return box;
}

TEST_F(SdlRenderBackendTest, TextIsDrawnAlignedAndWrappedInItsBox) {
    assets.copyFonts();
    const Vec2 word = backend->measureText("WWW", 20, false);
    const Vec2 two = backend->measureText("WWW\nWWW", 20, false);
    EXPECT_GT(word.x, 20);
    EXPECT_NEAR(word.y, 20 * 1.16, 3);
    EXPECT_GT(two.y, word.y * 1.8);
    EXPECT_GT(backend->measureText("WWW", 20, true).x, word.x);

    backend->begin(kW, kH, Color{0, 0, 0, 1});
    backend->drawText("WWW", {{80, 150}, {160, 40}}, 20, Color{}, TextAlign::Left, false);
    backend->drawText("WWW", {{240, 150}, {160, 40}}, 20, Color{}, TextAlign::Right, false);
    // Two words in a box one and a half words wide: two lines, centred on (160, 60).
    backend->drawText("WWW WWW", {{160, 60}, {word.x * 1.5f, 80}}, 20, Color{}, TextAlign::Center, false);
    backend->end();
    ASSERT_TRUE(backend->savePng(out("text.png")));
    Picture pic(out("text.png"));

    const auto left = ink(pic, 0, 160, 120, 180);
    ASSERT_TRUE(left);
    EXPECT_LE((*left)[0], 3) << "left-aligned text starts at the box's left edge";
    EXPECT_NEAR((*left)[1], word.x, 4);
    EXPECT_NEAR(((*left)[2] + (*left)[3]) / 2.0, 150, 4) << "centred vertically";

    const auto right = ink(pic, 160, kW, 120, 180);
    ASSERT_TRUE(right);
    EXPECT_GE((*right)[1], kW - 4) << "right-aligned text ends at the box's right edge";
    EXPECT_NEAR((*right)[0], kW - word.x, 4);

    const auto wrapped = ink(pic, 0, kW, 0, 110);
    ASSERT_TRUE(wrapped);
    EXPECT_LE((*wrapped)[1] - (*wrapped)[0], word.x * 1.5f) << "no line is wider than the box";
    EXPECT_GT((*wrapped)[3] - (*wrapped)[2], word.y * 1.4f) << "the second word went to a second line";
    EXPECT_NEAR(((*wrapped)[2] + (*wrapped)[3]) / 2.0, 60, 5);
    EXPECT_NEAR(((*wrapped)[0] + (*wrapped)[1]) / 2.0, 160, 4);
}

// Text broken into lines by its caller (a label) and measured to fit keeps exactly those lines,
// even with a line as wide as the box.
TEST_F(SdlRenderBackendTest, TextMeasuredToFitItsBoxKeepsItsLines) {
    assets.copyFonts();
    const std::string lines = "WW WW\nWW";
    const Vec2 size = backend->measureText(lines, 20, false);  // as wide as its first line
    backend->begin(kW, kH, Color{0, 0, 0, 1});
    backend->drawText(lines, {{160, 100}, {size.x, 150}}, 20, Color{}, TextAlign::Center, false);
    backend->end();
    ASSERT_TRUE(backend->savePng(out("lines.png")));
    Picture pic(out("lines.png"));
    const auto drawn = ink(pic, 0, kW, 0, kH);
    ASSERT_TRUE(drawn);
    EXPECT_LT((*drawn)[3] - (*drawn)[2], size.y + 2) << "two lines, not three";
    EXPECT_GT((*drawn)[1] - (*drawn)[0], size.x * 0.8f) << "the first line is whole";
}

TEST_F(SdlRenderBackendTest, TextCacheIsBounded) {
    assets.copyFonts();
    backend->begin(kW, kH, Color{0, 0, 0, 1});
    const std::size_t n = SdlRenderBackend::kTextCacheLimit + 40;
    for (std::size_t i = 0; i < n; ++i)
        backend->drawText(std::to_string(i), {{160, 100}, {300, 40}}, 12, Color{}, TextAlign::Center, false);
    EXPECT_EQ(backend->cachedTextCount(), SdlRenderBackend::kTextCacheLimit);
    // Fading only changes the opacity: the picture is reused.
    backend->drawText("fade", {{160, 100}, {300, 40}}, 12, Color{1, 1, 1, 1}, TextAlign::Center, false);
    backend->drawText("fade", {{160, 100}, {300, 40}}, 12, Color{1, 1, 1, 0.3f}, TextAlign::Center, false);
    backend->end();
    EXPECT_EQ(backend->cachedTextCount(), SdlRenderBackend::kTextCacheLimit);
}

TEST_F(SdlRenderBackendTest, ImagesAreMeasuredInTheirOwnPixels) {
    assets.writeImage("tall", 30, 70, Color{1, 1, 1, 1});
    EXPECT_EQ(backend->imageSize("tall"), (Vec2{30, 70}));
    LogCapture log;
    EXPECT_EQ(backend->imageSize("../tall"), std::nullopt);
    EXPECT_TRUE(log.contains("../tall"));
}

// Screen pixels per texture pixel, from the texture in use (here the half-size copy of a 40 x 20
// picture): the largest drawn is kept, a part counts in its own texels, and a one-texel strip
// stretched out counts only along its length.
TEST_F(SdlRenderBackendTest, RecordsTheLargestMagnificationEachImageIsDrawnAt) {
    assets.writeImage("pic", 40, 20, Color{1, 0, 0, 1});
    assets.writeImage("pic", 20, 10, Color{1, 0, 0, 1}, "images@1x");
    assets.writeImage("strip", 8, 8, Color{0, 1, 0, 1}, "images@1x");
    assets.writeImage("strip", 16, 16, Color{0, 1, 0, 1});
    backend->begin(kW, kH, Color{0, 0, 0, 1});
    EXPECT_EQ(backend->drawnMagnification("unloaded"), std::nullopt);
    backend->drawImage("pic", {{100, 100}, {40, 20}}, 30, Color{1, 1, 1, 1});
    backend->drawImage("pic", {{100, 100}, {10, 5}}, 0, Color{1, 1, 1, 1}, true);  // smaller: the largest stays
    backend->drawImagePart("pic", {{0, 0}, {0.5f, 1}}, {{60, 60}, {10, 30}}, Color{1, 1, 1, 1}, false);
    backend->drawImagePart("strip", {{0, 0.95f}, {1, 1}}, {{160, 190}, {8, 20}}, Color{1, 1, 1, 1}, false);
    backend->end();
    EXPECT_EQ(backend->drawnMagnification("pic"), (Vec2{2, 3}));
    EXPECT_EQ(backend->drawnMagnification("strip"), (Vec2{1, 0}));
    const auto drawn = backend->drawnImages();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].name, "pic");
    EXPECT_EQ(drawn[0].texturePx, (Vec2{20, 10}));
    EXPECT_EQ(drawn[0].naturalPx, (Vec2{40, 20}));

    backend->prepareImages({"strip"});  // a new scene: what is kept starts again only when reloaded
    EXPECT_EQ(backend->drawnMagnification("pic"), std::nullopt);
    EXPECT_EQ(backend->drawnMagnification("strip"), (Vec2{1, 0}));
}

}  // namespace

namespace {

TEST(SdlRenderBackendWindow, OnlyAKeptFrameCanBeWrittenAfterItIsPresented) {
    Log::setConsole(false);
    TestAssets assets;
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 64, 48, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        auto backend = SdlRenderBackend::forWindow(window, assets.dir());
        ASSERT_NE(backend, nullptr);
        Engine engine;
        engine.setScreenSize(64, 48);
        engine.scene().createObject("cam").addComponent<Camera>().backgroundColor = Color{1, 0, 0, 1};
        RenderSystem system(backend.get());

        system.render(engine);
        LogCapture log;
        EXPECT_FALSE(backend->savePng(assets.dir() + "/late.png")) << "a presented frame is gone";
        EXPECT_TRUE(log.contains("late.png"));

        ASSERT_TRUE(system.captureTo(engine, assets.dir() + "/kept.png"));
        Picture pic(assets.dir() + "/kept.png");
        ASSERT_TRUE(pic.loaded());
        EXPECT_EQ(pic.width(), 64);
        EXPECT_EQ(pic.height(), 48);
        EXPECT_EQ(pic.at(32, 24), (Rgb{255, 0, 0}));
    }
    SDL_DestroyWindow(window);
    EXPECT_EQ(SdlRenderBackend::forWindow(nullptr, assets.dir()), nullptr);
    Log::setConsole(true);
}

}  // namespace

namespace {

// A backdrop sprite in a window wider and taller than the picture: the picture's top row goes on
// above it, its bottom row below it, and a mirrored copy beside it; the same when the picture is
// drawn from its smaller copy (a small screen), whose rows are counted in its own pixels.
TEST_F(SdlRenderBackendTest, BackdropGoesOnAroundThePicture) {
    // 40 x 20: the top row green, the bottom row red, the rest left half white and right half black;
    // its half-size copy alike.
    auto scenery = [](int h) {
        return [h](int x, int y) {
            if (y == 0) return Color{0, 1, 0, 1};
            if (y == h - 1) return Color{1, 0, 0, 1};
            return x < h ? Color{1, 1, 1, 1} : Color{0, 0, 0, 1};
        };
    };
    for (const bool smallerCopy : {false, true}) {
        SCOPED_TRACE(smallerCopy ? "drawn from the half-size copy" : "drawn at full size");
        const std::string name = smallerCopy ? "scenery_small" : "scenery";
        assets.writeImage(name, 40, 20, scenery(20));
        if (smallerCopy) assets.writeImage(name, 20, 10, scenery(10), "images@1x");
        Engine run;
        run.setScreenSize(kW, kH);
        GameObject& cam = run.scene().createObject("Main Camera");
        cam.addComponent<Camera>().orthographicSize = kHalfHeight;
        GameObject& bg = run.scene().createObject("bg");
        auto& art = bg.addComponent<SpriteRenderer>(name);
        art.setSize(Vec2{8, 4});  // 160 x 80 px, centred at (160, 100): from x 80 to 240, y 60 to 140
        art.setFillsView(true);
        run.setRendering(false);
        run.runFrame(1.0 / 60);
        ASSERT_TRUE(system.captureTo(run, out("backdrop.png")));
        Picture pic(out("backdrop.png"));
        ASSERT_TRUE(pic.loaded());
        const struct {
            const char* what;
            int x, y;
            Rgb expected;
        } spots[] = {
            {"the picture's white half", 120, 100, {255, 255, 255}},
            {"the picture's black half", 200, 100, {0, 0, 0}},
            {"the top row stretched up", 120, 180, {0, 255, 0}},
            {"the bottom row stretched down", 200, 20, {255, 0, 0}},
            {"the mirrored copy on the right starts black", 250, 100, {0, 0, 0}},
            {"the mirrored copy on the left ends white", 70, 100, {255, 255, 255}},
        };
        for (const auto& s : spots)
            EXPECT_TRUE(near(pic.at(s.x, s.y), s.expected, 8)) << s.what << ": " << pic.at(s.x, s.y);
    }
}

}  // namespace
