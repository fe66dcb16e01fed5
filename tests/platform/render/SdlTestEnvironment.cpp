#include "tests/platform/render/SdlTestEnvironment.h"

#include <SDL.h>

#include <cstdlib>

namespace tvm {

void SdlTestEnvironment::SetUp() {
    // No display is needed: the tests draw offscreen and push their own events.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
}

void SdlTestEnvironment::TearDown() { SDL_Quit(); }

namespace {
[[maybe_unused]] ::testing::Environment* const kSdl = ::testing::AddGlobalTestEnvironment(new SdlTestEnvironment);
}  // namespace

}  // namespace tvm
