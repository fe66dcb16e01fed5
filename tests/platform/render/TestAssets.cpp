/*
 * Builds a throwaway asset folder on disk for tests that need real files. The constructor makes a
 * uniquely named folder, the write and copy methods fill subfolders of it, and the destructor
 * deletes the whole tree, so the object must outlive whatever still reads from it.
 */
#include "tests/platform/render/TestAssets.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace tvm {
namespace {

constexpr const char* kSystemFonts = "/usr/share/fonts/truetype/dejavu/";

// Rounds to nearest, so 0.5 gives 127.5 and then 128. The input must lie in 0 to 1, as larger
// values wrap in the cast.
Uint8 byte(float v) { return Uint8(std::lround(v * 255.f)); }

}  // namespace

TestAssets::TestAssets() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tvm-render-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated buffer.
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("cannot make a temporary folder");
    dir_ = buf.data();
    std::filesystem::create_directories(dir_ + "/images");
}

TestAssets::~TestAssets() {
    // The error_code overload reports failure without throwing a filesystem error out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

void TestAssets::writeImage(const std::string& name, int widthPx, int heightPx,
                            const std::function<Color(int, int)>& pixel, const std::string& folder) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, widthPx, heightPx, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr) << SDL_GetError();
    for (int y = 0; y < heightPx; ++y)
        for (int x = 0; x < widthPx; ++x) {
            const Color c = pixel(x, y);
            // pitch is the row length in bytes, possibly padded; dividing by 4 counts it in
            // pixels.
            auto* row = static_cast<Uint32*>(s->pixels) + y * (s->pitch / 4);
            row[x] = SDL_MapRGBA(s->format, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
        }
    std::filesystem::create_directories(dir_ + "/" + folder);
    const std::string path = dir_ + "/" + folder + "/" + name + ".png";
    EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

void TestAssets::writeImage(const std::string& name, int widthPx, int heightPx, Color color,
                            const std::string& folder) {
    writeImage(name, widthPx, heightPx, [color](int, int) { return color; }, folder);
}

void TestAssets::copyFonts() {
    std::filesystem::create_directories(dir_ + "/fonts");
    for (const char* f : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
        std::filesystem::copy_file(std::string(kSystemFonts) + f, dir_ + "/fonts/" + f,
                                   std::filesystem::copy_options::overwrite_existing);
}

}  // namespace tvm
