#include "platform/replay/ReplayPlayer.h"

#include "platform/core/Engine.h"
#include "platform/settings/SettingsStore.h"

namespace tvm {

ReplayPlayer::ReplayPlayer(const ReplayFile& file, Engine& engine)
    : file_(file), engine_(engine), dt_(file.startDtSec), width_(file.width), height_(file.height) {}

bool ReplayPlayer::start(SettingsStore& store) {
    if (!engine_.scenes().contains(file_.scene)) return false;
    store.transaction([&] {
        for (const auto& [key, value] : file_.settings) store.write(key, value);
    });
    engine_.random().restore(file_.seed, file_.draws);
    engine_.setClock(file_.startTimeSec, file_.startFrame, file_.startDtSec);
    engine_.setScreenSize(file_.width, file_.height);
    next_ = nextDt_ = 0;
    return engine_.loadSceneNow(file_.scene);
}

double ReplayPlayer::frameTime(long n) {
    using Kind = ReplayFile::Event::Kind;
    for (; nextDt_ < file_.events.size() && file_.events[nextDt_].frame <= n; ++nextDt_)
        if (file_.events[nextDt_].kind == Kind::FrameTime) dt_ = file_.events[nextDt_].dtSec;
    return dt_;
}

long ReplayPlayer::gameFrame() const { return engine_.frameCount() - file_.startFrame; }

void ReplayPlayer::poll(Input& input, long frame) {
    using Kind = ReplayFile::Event::Kind;
    const long at = frame - file_.startFrame;
    for (; next_ < file_.events.size() && file_.events[next_].frame < at; ++next_) {
    }
    for (; next_ < file_.events.size() && file_.events[next_].frame == at; ++next_) {
        const ReplayFile::Event& e = file_.events[next_];
        if (e.kind == Kind::ScreenSize) {
            width_ = e.width;
            height_ = e.height;
        } else if (e.kind == Kind::Input) {
            input.setState(e.input);
        }
    }
    // The recorded size holds whatever the window does meanwhile: the game saw only that one.
    engine_.setScreenSize(width_, height_);
}

}  // namespace tvm
