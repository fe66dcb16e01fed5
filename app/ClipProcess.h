#pragma once
// Makes the clip of the last recorded game with a copy of this program, run headless in the
// background on the replay (--replay FILE --clip OUT), so that the game's frames go on meanwhile.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>

#include "platform/replay/ClipMaker.h"

namespace tvm {

class ClipProcess : public ClipMaker {
public:
    /// The replay to make clips of is asked for at each start (the last game saved, or empty);
    /// scratchDir holds the copy's own data folder.
    ClipProcess(std::function<std::string()> lastReplay, std::string scratchDir);
    ~ClipProcess() override;
    ClipProcess(const ClipProcess&) = delete;
    ClipProcess& operator=(const ClipProcess&) = delete;

    bool start(const std::string& outPath) override;
    bool busy() override;
    bool succeeded() const override { return succeeded_; }

    /// How long a clip may take before it is given up.
    static constexpr std::chrono::seconds kLimit{30};

private:
    void stop();

    std::function<std::string()> lastReplay_;
    std::string scratchDir_;
    pid_t child_ = -1;
    std::chrono::steady_clock::time_point started_;
    bool succeeded_ = false;
};

}  // namespace tvm
