#pragma once
// An input source for tests: events queued before a frame are fed in that frame's input step.

#include <functional>
#include <vector>

#include "platform/input/Input.h"

namespace tvm {

class FeedInput : public InputSource {
public:
    std::vector<std::function<void(Input&)>> pending;
    void poll(Input& input, long) override {
        for (auto& event : pending) event(input);
        pending.clear();
    }
};

}  // namespace tvm
