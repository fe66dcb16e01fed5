/*
 * Plays a recorded event list back through separate cursors that move forward: next_ for input,
 * text and screen size, nextDt_ for frame times, nextClock_ for clock readings and one per channel
 * for received pieces. The constructor sorts out the received and clock events by index, start()
 * rewinds the cursors and builds the scene, and from then on frames must be asked for in order.
 * poll() takes the engine's frame number, while frameTime() takes the game's.
 */
#include "platform/replay/ReplayPlayer.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/settings/SettingsStore.h"

namespace tvm {

ReplayPlayer::ReplayPlayer(const ReplayFile& file, Engine& engine)
    : file_(file), engine_(engine), dt_(file.startDtSec), width_(file.width), height_(file.height) {
    using Kind = ReplayFile::Event::Kind;
    for (std::size_t i = 0; i < file_.events.size(); ++i) {
        const ReplayFile::Event& e = file_.events[i];
        if (e.kind == Kind::Received) pieces_[e.channel].push_back(i);
        if (e.kind == Kind::Clock) clock_.push_back(i);
    }
}

ReplayPlayer::~ReplayPlayer() {
    // Another source may have been installed since, and that one must stay.
    if (WallClock::source() == this) WallClock::setSource(nullptr);
}

bool ReplayPlayer::start(SettingsStore& store) {
    // Checked before anything is changed, so a false here leaves the store and the engine as they
    // were.
    if (!engine_.scenes().contains(file_.scene)) return false;
    store.transaction([&] {
        for (const auto& [key, value] : file_.settings) store.write(key, value);
    });
    for (const auto& [name, state] : file_.carried) {
        auto it = restorers_.find(name);
        if (it != restorers_.end() && !it->second(state))
            Log::warning("The replay's state of " + name + " cannot be given back; the replay may differ from its game");
    }
    // This and the calls below come before loadSceneNow(), because building the scene may already
    // draw random numbers or read the clock.
    engine_.random().restore(file_.seed, file_.draws);
    engine_.setClock(file_.startTimeSec, file_.startFrame, file_.startDtSec);
    engine_.setScreenSize(file_.width, file_.height);
    next_ = nextDt_ = nextClock_ = 0;
    nextPiece_.clear();
    return engine_.loadSceneNow(file_.scene);
}

double ReplayPlayer::frameTime(long n) {
    using Kind = ReplayFile::Event::Kind;
    // Frame times are recorded when they change, so dt_ holds between events: with events at
    // frames 1 and 5, frames 1 to 4 get the first time and frame 5 the second.
    for (; nextDt_ < file_.events.size() && file_.events[nextDt_].frame <= n; ++nextDt_)
        if (file_.events[nextDt_].kind == Kind::FrameTime) dt_ = file_.events[nextDt_].dtSec;
    return dt_;
}

long ReplayPlayer::gameFrame() const { return engine_.frameCount() - file_.startFrame; }

// As the recorder counts: what happens while the scene is built belongs to the first frame.
long ReplayPlayer::tapeFrame() const { return std::max(1L, gameFrame()); }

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
        } else if (e.kind == Kind::Text && e.field.empty()) {
            // An empty field name marks a key for the focused field, as the recorder's typed()
            // refuses empty names.
            if (keying_) keying_(TextEvent{e.key, e.text});
        } else if (e.kind == Kind::Text && !(typing_ && typing_(e.field, e.text))) {
            Log::warning("The replay types into the field " + e.field + ", which is not shown");
        }
    }
    // The recorded size holds whatever the window does meanwhile: the game saw only that one.
    engine_.setScreenSize(width_, height_);
}

std::optional<std::string> ReplayPlayer::play(Channel channel, char tag) {
    auto found = pieces_.find(std::uint8_t(channel));
    if (found == pieces_.end()) return std::nullopt;
    const std::vector<std::size_t>& pieces = found->second;
    // A reference, so that ++next below moves the stored cursor; a channel's first use starts it
    // at 0.
    std::size_t& next = nextPiece_[std::uint8_t(channel)];
    const long at = tapeFrame();
    // Pieces of frames gone by were not asked for as they were in the game.
    bool missed = false;
    for (; next < pieces.size() && file_.events[pieces[next]].frame < at; ++next) missed = true;
    if (missed) strayed(channel, "pieces of earlier frames were left");
    if (next >= pieces.size()) return std::nullopt;
    const ReplayFile::Event& e = file_.events[pieces[next]];
    // A piece of a later frame or with another tag is not used up: the cursor stays, and a later
    // call can still take it.
    if (e.frame != at || e.bytes.empty() || e.bytes[0] != tag) return std::nullopt;
    ++next;
    return e.bytes;
}

void ReplayPlayer::strayed(Channel channel, std::string_view what) {
    if (strayed_) return;
    strayed_ = true;
    Log::warning("The replay has left its game's way in frame " + std::to_string(gameFrame()) + " (network layer " +
                 std::to_string(int(channel)) + ": " + std::string(what) + "); from here on it may differ");
}

WallClock::time_point ReplayPlayer::now() {
    const long at = tapeFrame();
    // Moves to the latest reading up to this frame, so a frame without one repeats the reading
    // before it.
    for (; nextClock_ < clock_.size() && file_.events[clock_[nextClock_]].frame <= at; ++nextClock_)
        clockMs_ = file_.events[clock_[nextClock_]].clockMs;
    return WallClock::time_point(std::chrono::milliseconds(clockMs_));
}

}  // namespace tvm
