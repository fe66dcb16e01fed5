/*
 * Turns a running game into a stream of events: sceneBuilding() opens current_ and writer_
 * together, poll(), typed(), keyed(), record() and now() add events to the writer, and finish() or
 * keepForFault() writes the file and drops both. Frames are counted from the game's start frame,
 * and the start, the frame count and the moments stay in current_. What a crash needs, its path
 * and message, is prepared when the game begins, so that keepAfterCrash() only has to write bytes
 * that already exist.
 */
#include "platform/replay/ReplayRecorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <regex>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/settings/SettingsStore.h"

namespace tvm {
namespace {

namespace fs = std::filesystem;

constexpr const char* kExtension = ".tvmreplay";
// The highest number that fits the three digits of a file name; a fourth digit would break the
// sorting by name.
constexpr int kMaxSameSecond = 999;

// UTC date and time as yyyymmdd-hhmmss: names sort in the order the games were saved.
std::string timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

// A scene's name as part of a file name: letters, digits, '-' and '_' only.
std::string fileSafe(const std::string& name) {
    std::string out;
    // The cast is needed because isalnum() is undefined for negative char values. As an example,
    // "Cup 2/b" becomes "Cup_2_b".
    for (char c : name) out += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ? c : '_';
    return out;
}

}  // namespace

ReplayRecorder::ReplayRecorder(Engine& engine, Games games, Build build, std::string folder, std::string recordPath)
    : engine_(engine),
      games_(std::move(games)),
      build_(std::move(build)),
      folder_(std::move(folder)),
      recordPath_(std::move(recordPath)) {}

ReplayRecorder::~ReplayRecorder() {
    // A game still running when the recorder goes away is saved like one whose scene was left.
    finish();
    if (WallClock::source() == this) WallClock::setSource(nullptr);
}

void ReplayRecorder::poll(Input& input, long frame) {
    if (!current_) {
        if (source_) source_->poll(input, frame);
        return;
    }
    // Taken before the source runs, so that the comparison below shows whether this poll changed
    // the state; an unchanged state writes no event.
    const Input::State before = input.state();
    if (source_) source_->poll(input, frame);
    ReplayFile& game = *current_;
    const long at = frame - game.startFrame;
    // The frame last polled is the game's length so far; finish() saves nothing while it is 0.
    game.frames = at;
    const double dt = engine_.deltaTime();
    // lastDt_ starts each game at -1, so the first polled frame writes its time, and later ones
    // write it when it differs.
    if (dt != lastDt_) {
        ReplayFile::Event e;
        e.frame = at;
        e.kind = ReplayFile::Event::Kind::FrameTime;
        e.dtSec = dt;
        writer_->add(e);
        lastDt_ = dt;
    }
    // The starting size is already in the file's header, so an event is needed only once the size
    // departs from it.
    if (engine_.screenWidth() != lastW_ || engine_.screenHeight() != lastH_) {
        ReplayFile::Event e;
        e.frame = at;
        e.kind = ReplayFile::Event::Kind::ScreenSize;
        e.width = lastW_ = engine_.screenWidth();
        e.height = lastH_ = engine_.screenHeight();
        writer_->add(e);
    }
    const Input::State after = input.state();
    if (!(after == before)) {
        ReplayFile::Event e;
        e.frame = at;
        e.input = after;
        writer_->add(e);
    }
}

void ReplayRecorder::sceneBuilding(Engine& engine, const std::string& name) {
    // Comes first because the members below are about to be overwritten, and it also saves the old
    // game when the new scene is not a recorded one.
    finish();
    auto it = games_.find(name);
    if (it == games_.end()) return;
    ReplayFile game;
    game.gameVersion = build_.version;
    game.build = build_.id;
    game.scene = name;
    // Seed and draws belong together: the player hands both to restore() to reach the same place
    // in the sequence.
    game.seed = engine.random().lastSeed();
    game.draws = engine.random().draws();
    game.startTimeSec = engine.time();
    game.startFrame = engine.frameCount();
    game.startDtSec = engine.deltaTime();
    game.width = lastW_ = engine.screenWidth();
    game.height = lastH_ = engine.screenHeight();
    const SettingsStore& store = engine.settings();
    // A key the store does not have is left out, so a replay does not write a value for it either.
    for (const std::string& key : it->second)
        if (store.exists(key)) game.settings.emplace_back(key, store.read(key));
    // unique() drops only neighbours, so equal keys must be brought together first: the keys b, a,
    // b become a, b.
    std::sort(game.settings.begin(), game.settings.end());
    game.settings.erase(std::unique(game.settings.begin(), game.settings.end(),
                                    [](const auto& a, const auto& b) { return a.first == b.first; }),
                        game.settings.end());
    for (const auto& [key, save] : carriers_) game.carried.emplace_back(key, save());
    std::sort(game.carried.begin(), game.carried.end());
    // No game frame is -1, since gameFrame() gives at least 1, so the first call of now() takes a
    // fresh reading.
    lastDt_ = -1;
    clockFrame_ = -1;
    // The writer puts the start into its bytes here, before game is moved from on the next line.
    writer_.emplace(game);
    current_ = std::move(game);
    std::error_code ec;
    // Cleared so that a game without a usable folder does not inherit the previous game's path;
    // keepAfterCrash() does nothing when it is empty. freshPath() reads current_->scene, so it has
    // to run after current_ is set.
    crashPath_.clear();
    if (!folder_.empty() && (fs::create_directories(folder_, ec), fs::is_directory(folder_, ec)))
        crashPath_ = freshPath("fault-");
    crashMessage_ = "The replay of this game is kept in " + crashPath_ + "\n";
}

std::string ReplayRecorder::freshPath(const std::string& prefix) const {
    // Numbered after every game saved in the same second, so that names keep the order of the
    // games even when an older one of that second has been rotated away.
    const std::string stamp = prefix + timestamp() + "-";
    int last = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder_, ec)) {
        const std::string name = entry.path().filename().string();
        // The name must start with the whole stamp, prefix included, so fault files and ordinary
        // ones are numbered apart. With 001 and 004 present, last is 4 and the new file gets 005,
        // not the free 002.
        if (name.size() > stamp.size() + 3 && name.compare(0, stamp.size(), stamp) == 0)
            last = std::max(last, std::atoi(name.substr(stamp.size(), 3).c_str()));
    }
    // An empty path tells the callers that no name is left in this second.
    if (last >= kMaxSameSecond) return {};
    char number[16];
    std::snprintf(number, sizeof number, "%03d", last + 1);
    return folder_ + "/" + stamp + number + "-" + fileSafe(current_->scene) + kExtension;
}

void ReplayRecorder::rotate() const {
    // Only names the recorder gives are counted and removed; a kept fault and anything else stay.
    static const std::regex pattern(R"(\d{8}-\d{6}-\d{3}-[A-Za-z0-9_-]*\.tvmreplay)");
    std::vector<fs::path> saved;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder_, ec))
        if (std::regex_match(entry.path().filename().string(), pattern)) saved.push_back(entry.path());
    if (saved.size() <= kKeptReplays) return;
    // Names begin with time and number, so the oldest come first. With 23 files and 20 kept, the
    // loop removes indexes 0, 1 and 2.
    std::sort(saved.begin(), saved.end());
    for (std::size_t i = 0; i + kKeptReplays < saved.size(); ++i)
        if (!fs::remove(saved[i], ec)) Log::warning("Cannot remove the old replay " + saved[i].string());
}

void ReplayRecorder::finish() {
    if (!current_) return;
    // A game whose scene was left before its first poll has nothing to replay and is dropped.
    if (current_->frames > 0) {
        // Built once, so both files get the same bytes.
        const std::string bytes = currentBytes();
        bool saved = false;
        if (!recordPath_.empty() && ReplayFile::saveBytes(recordPath_, bytes)) {
            Log::info("Replay written to " + recordPath_);
            saved = true;
        }
        std::error_code ec;
        if (!folder_.empty() && (fs::create_directories(folder_, ec), fs::is_directory(folder_, ec))) {
            const std::string path = freshPath("");
            if (!path.empty() && ReplayFile::saveBytes(path, bytes)) {
                lastSaved_ = path;
                saved = true;
                // Runs after the new file is written, so that it counts among those kept and a
                // failed save costs no older game.
                rotate();
            }
        } else if (!folder_.empty() && !folderWarned_) {
            Log::warning("The replays folder " + folder_ + " cannot be made; games are not kept there");
            folderWarned_ = true;
        }
        // One game counts once, even when it went to both places.
        gamesSaved_ += saved ? 1 : 0;
    }
    current_.reset();
    writer_.reset();
}

std::string ReplayRecorder::keepForFault() {
    if (!current_) return {};
    std::string path;
    std::error_code ec;
    // Differs from finish() in that a game without a polled frame is kept too, and neither
    // rotate() nor the count of saved games is involved.
    if (!folder_.empty() && (fs::create_directories(folder_, ec), fs::is_directory(folder_, ec)))
        path = freshPath("fault-");
    const std::string bytes = currentBytes();
    if (!path.empty() && !ReplayFile::saveBytes(path, bytes)) path.clear();
    // The record file is written whenever it is set, but its path is returned only if the fault
    // file could not be kept.
    if (!recordPath_.empty() && ReplayFile::saveBytes(recordPath_, bytes) && path.empty()) path = recordPath_;
    // With the game dropped, a later finish() does not save it a second time.
    current_.reset();
    writer_.reset();
    return path;
}

void ReplayRecorder::keepAfterCrash() const noexcept {
    // Runs in a signal handler, where allocating memory or taking locks could hang, so it uses
    // plain system calls on strings made beforehand.
    if (!writer_ || crashPath_.empty()) return;
    const int fd = ::open(crashPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const bool kept = writer_->writeAfterCrash(fd, current_->frames);
    ::close(fd);
    // The message claims that a replay is kept, so it is left out unless all of the file was
    // written.
    if (!kept) return;
    // What is said cannot fail the crash further: a short write is let be.
    (void)!::write(STDERR_FILENO, crashMessage_.data(), crashMessage_.size());
    if (crashLog_.empty()) return;
    // Without O_CREAT a missing log file is not made, and O_APPEND puts the lines after what is
    // already there.
    if (const int log = ::open(crashLog_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC); log >= 0) {
        static constexpr char kLevel[] = "[error] ";
        (void)!::write(log, kLevel, sizeof kLevel - 1);
        (void)!::write(log, crashMessage_.data(), crashMessage_.size());
        ::close(log);
    }
}

// Needs a game being recorded, which the callers check. With start frame 120, engine frames 120
// and 121 both give 1, and 125 gives 5.
long ReplayRecorder::gameFrame() const {
    // What happens while the scene is built counts as its first frame's.
    return std::max(1L, engine_.frameCount() - current_->startFrame);
}

void ReplayRecorder::typed(const std::string& field, const std::string& text) {
    // An empty field name would be read back as a key, so it is not recorded.
    if (!current_ || field.empty()) return;
    ReplayFile::Event e;
    e.frame = gameFrame();
    e.kind = ReplayFile::Event::Kind::Text;
    e.field = field;
    e.text = text;
    writer_->add(e);
}

void ReplayRecorder::keyed(const TextEvent& key) {
    if (!current_) return;
    ReplayFile::Event e;
    e.frame = gameFrame();
    e.kind = ReplayFile::Event::Kind::Text;
    e.key = key.kind;
    if (key.kind == TextEvent::Kind::Text) e.text = key.text;
    writer_->add(e);
}

void ReplayRecorder::carry(std::string name, std::function<std::string()> save) {
    // Takes effect from the next game on, as save() is called in sceneBuilding().
    carriers_.emplace_back(std::move(name), std::move(save));
}

void ReplayRecorder::record(Channel channel, std::string_view piece) {
    if (!current_) return;
    ReplayFile::Event e;
    e.frame = gameFrame();
    e.kind = ReplayFile::Event::Kind::Received;
    e.channel = std::uint8_t(channel);
    e.bytes = piece;
    writer_->add(e);
}

WallClock::time_point ReplayRecorder::now() {
    using namespace std::chrono;
    if (!current_) return steady_clock::now();
    const long at = gameFrame();
    // The first call in a frame takes the reading and writes it; later calls in that frame get the
    // same value, as they will in the replay. It is cut to whole milliseconds before the game sees
    // it, because the file holds no finer time.
    if (at != clockFrame_) {
        clockFrame_ = at;
        clockMs_ = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
        ReplayFile::Event e;
        e.frame = at;
        e.kind = ReplayFile::Event::Kind::Clock;
        e.clockMs = clockMs_;
        writer_->add(e);
    }
    return WallClock::time_point(milliseconds(clockMs_));
}

void ReplayRecorder::markShot() {
    if (!current_) return;
    // Not gameFrame(), which would lift 0 to 1: a shot marked while the scene is being built is
    // left out.
    const long at = engine_.frameCount() - current_->startFrame;
    if (at >= 1) current_->moments.push_back({at, 0});
}

void ReplayRecorder::scoreShot(int score) {
    // Goes to the latest moment, and a second score for the same shot replaces the first.
    if (current_ && !current_->moments.empty()) current_->moments.back().score = score;
}

}  // namespace tvm
