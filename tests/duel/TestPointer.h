#pragma once
// A pointer for tests: the action set in `next` is fed into the input of the next frame only.

#include <functional>
#include <utility>

#include "platform/input/Input.h"

namespace tvm {

class TestPointer : public InputSource {
public:
    std::function<void(Input&)> next;
    void poll(Input& input, long) override {
        if (next) std::exchange(next, {})(input);
    }
};

}  // namespace tvm
