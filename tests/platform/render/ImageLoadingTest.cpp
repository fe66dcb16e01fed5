// Images of a scene loaded when it loads: which art size a window draws, the natural size kept
// whatever size is drawn, the images of the scene left released, and images still loading in
// the background complete when first drawn.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/ImageLoading.h"
#include "platform/render/SdlRenderBackend.h"
#include "tests/platform/render/TestAssets.h"

using namespace tvm;

namespace {

// The colour at a pixel of the last frame (origin bottom left).
SDL_Color pixelAt(SdlRenderBackend& backend, int x, int yUp, int heightPx) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
    const SDL_Rect r{x, heightPx - 1 - yUp, 1, 1};
    SDL_RenderReadPixels(backend.renderer(), &r, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch);
    SDL_Color c;
    SDL_GetRGBA(*static_cast<Uint32*>(s->pixels), s->format, &c.r, &c.g, &c.b, &c.a);
    SDL_FreeSurface(s);
    return c;
}

}  // namespace

TEST(ImageLoading, TheSmallestArtThatCoversTheWindowIsChosen) {
    struct Case {
        int w, h;
        const char* folder;
    } const cases[] = {
        {1067, 600, "images@1x"},   {800, 600, "images@1x"},     {1120, 630, "images@1x"},
        {1600, 900, "images@1.5x"}, {1280, 1000, "images@1.5x"}, {2400, 1080, "images"},
        {1920, 1080, "images"},     {0, 0, "images@1x"},
    };
    for (const Case& c : cases) EXPECT_EQ(ImageLoading::folderFor(c.w, c.h), c.folder) << c.w << "x" << c.h;
}

class ScenesImages : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setConsole(false);
        // "pic" is blue at full size (8 x 4) and red in the small art (4 x 2).
        assets.writeImage("pic", 8, 4, Color{0, 0, 1, 1});
        assets.writeImage("pic", 4, 2, Color{1, 0, 0, 1}, "images@1x");
        for (int i = 0; i < 24; ++i) assets.writeImage("extra" + std::to_string(i), 64, 64, Color{0, 1, 0, 1});
        backend = SdlRenderBackend::offscreen(kW, kH, assets.dir());
        ASSERT_NE(backend, nullptr);
    }
    void TearDown() override { Log::setConsole(true); }
    void drawAt(const std::string& image, Vec2 at) {
        backend->begin(kW, kH, Color{0, 0, 0, 1});
        backend->drawImage(image, {at, {20, 20}}, 0, Color{});
        backend->end();
    }
    static constexpr int kW = 1067;
    static constexpr int kH = 600;
    TestAssets assets;
    std::unique_ptr<SdlRenderBackend> backend;
};

TEST_F(ScenesImages, ASmallWindowDrawsTheSmallArtAtTheFullSizesNaturalSize) {
    ASSERT_EQ(backend->imageSize("pic"), (Vec2{8, 4})) << "layouts must not depend on the art size drawn";
    drawAt("pic", {100, 100});
    EXPECT_EQ(backend->artFolder(), "images@1x");
    const SDL_Color c = pixelAt(*backend, 100, 100, kH);
    EXPECT_GT(c.r, 200);
    EXPECT_LT(c.b, 50);
    // Art missing from the small size comes from the full size.
    ASSERT_EQ(backend->imageSize("extra3"), (Vec2{64, 64}));
}

TEST_F(ScenesImages, ANewSceneReleasesTheImagesItDoesNotNameAndFinishesLoadingOnDraw) {
    drawAt("pic", {100, 100});
    drawAt("extra0", {100, 100});
    ASSERT_EQ(backend->cachedImageCount(), 2u);

    std::vector<std::string> next;
    for (int i = 1; i < 24; ++i) next.push_back("extra" + std::to_string(i));
    next.push_back("pic");
    backend->prepareImages(next);
    // Drawn at once, whether or not the background loading has reached it.
    drawAt("extra23", {300, 300});
    const SDL_Color c = pixelAt(*backend, 300, 300, kH);
    EXPECT_GT(c.g, 200) << "drawn as a placeholder or not at all";
    EXPECT_LT(c.r, 50);
    // The rest arrive within a few frames; extra0, not named, has gone.
    for (int f = 0; f < 200 && backend->loadingImages(); ++f) drawAt("pic", {100, 100});
    EXPECT_FALSE(backend->loadingImages());
    EXPECT_EQ(backend->cachedImageCount(), next.size());
    backend->prepareImages({});
    EXPECT_EQ(backend->cachedImageCount(), 0u);
}
