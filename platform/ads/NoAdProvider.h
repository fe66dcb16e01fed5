#pragma once
// No advertising service: nothing ever loads and no video is ever ready.

#include "platform/ads/AdProvider.h"

namespace tvm {

class NoAdProvider : public AdProvider {
public:
    void initialize(std::function<void()> onComplete) override {
        if (onComplete) onComplete();
    }
    void initializeVideo(const std::string&, bool) override {}
    bool isVideoReady() const override { return false; }
    void showVideo() override {}

protected:
    void loadRequested(Advertisement&) override {}
    void showRequested(Advertisement&) override {}
    void adDestroyed(Advertisement&) override {}
};

}  // namespace tvm
