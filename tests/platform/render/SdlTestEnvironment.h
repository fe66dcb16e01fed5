#pragma once
// Starts SDL's video and events once for the test program, on the dummy driver unless one is set.

#include <gtest/gtest.h>

namespace tvm {

class SdlTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace tvm
