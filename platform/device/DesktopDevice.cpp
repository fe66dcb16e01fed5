#include "platform/device/DesktopDevice.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <vector>

#include "platform/core/Log.h"
#include "platform/device/WritableFolder.h"

namespace tvm {
namespace {

namespace fs = std::filesystem;

constexpr const char* kOrg = "TovinVsMurak";
constexpr const char* kApp = "TovinVsMurak";
// Bounds the search for a free name, so a folder full of taken names cannot keep share() looping.
constexpr int kMaxSameSecond = 1000;  // shares within one second get -2, -3, ... appended
constexpr std::size_t kKeptShares = 20;

std::string userDataDir() {
    // SDL allocates this string and the caller must release it with SDL_free, so it is copied into
    // dir first. The path ends in a separator, which trimming removes because callers append
    // "/cache" and "/shared".
    char* pref = SDL_GetPrefPath(kOrg, kApp);
    if (!pref) {
        Log::warning(std::string("Device: no per-user folder for the game (") + SDL_GetError() + ")");
        return {};
    }
    std::string dir = WritableFolder::trimmed(pref);
    SDL_free(pref);
    return dir;
}

// Uses the folder when it takes files. A data folder that exists but takes none (read-only, a full
// disk) is still the player's: it is kept, and its settings are read and not saved. Only a folder
// that cannot be had at all is replaced, by a new one private to this user; made is told of it.
std::string usableFolder(const std::string& wanted, const char* what, bool keepReadable, std::vector<std::string>& made) {
    std::string reason;
    if (!wanted.empty() && WritableFolder::prepare(wanted, reason)) return wanted;
    std::error_code ec;
    if (keepReadable && !wanted.empty() && fs::is_directory(wanted, ec)) {
        Log::warning(std::string("Device: ") + what + " folder '" + wanted + "' takes no files (" + reason +
                     "); using it all the same: what is in it is read, nothing is saved");
        return wanted;
    }
    std::string privateReason;
    const std::string fallback = WritableFolder::makePrivate(std::string("tovin-vs-murak-") + what, privateReason);
    if (fallback.empty()) {
        Log::error(std::string("Device: ") + what + " folder '" + wanted + "' is not writable (" +
                   (reason.empty() ? "none found" : reason) + "), and " + privateReason);
        return wanted;
    }
    made.push_back(fallback);
    Log::warning(std::string("Device: ") + what + " folder '" + wanted + "' is not writable (" +
                 (reason.empty() ? "none found" : reason) + "); using the private folder '" + fallback +
                 "' until the game closes");
    return fallback;
}

// Fields run from year down to second at fixed widths, so comparing two stamps as text also
// compares them by time. pruneShares() relies on this.
std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// Why a path cannot be read as a picture, or empty when it can.
std::string unreadableReason(const std::string& path) {
    // The error code overload keeps a bad path from throwing; the failure becomes a reason string
    // for the caller.
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (ec || !fs::exists(st)) return "no such file";
    if (!fs::is_regular_file(st)) return "it is not a file";
    if (!std::ifstream(path, std::ios::binary)) return "it cannot be opened for reading";
    return {};
}

// When a kept share was made: its name's date and time, then its number within that second;
// nothing for a file the game did not name.
std::optional<std::pair<std::string, int>> shareOrder(const std::string& fileName) {
    // Must stay in step with the names share() builds. Group 1 is the timestamp and group 2 the
    // optional number, whose four digits are enough for kMaxSameSecond.
    static const std::regex pattern(R"(share-(\d{8}-\d{6})(?:-(\d{1,4}))?\.[A-Za-z0-9]+)");
    std::smatch m;
    if (!std::regex_match(fileName, m, pattern)) return std::nullopt;
    // A name without a number is the first of its second and counts as 1, so it sorts before "-2".
    // Comparing integers also puts 10 after 9, which text order would not.
    return std::make_pair(m[1].str(), m[2].matched ? std::stoi(m[2].str()) : 1);
}

// Keeps the latest shares only (a picture and its clip are one share); files the game did not
// name are left alone, and so is anything reached through a link: the folder itself when it is
// one, and names that are links.
void pruneShares(const std::string& folder) {
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(folder, ec))) {
        Log::info("Device: '" + folder + "' is a link to another folder; the game removes no old shares there");
        return;
    }
    std::vector<std::pair<std::pair<std::string, int>, fs::path>> shares;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (auto order = shareOrder(entry.path().filename().string());
            order && fs::is_regular_file(entry.symlink_status(ec)))
            shares.emplace_back(*order, entry.path());
    std::sort(shares.begin(), shares.end());
    std::size_t kept = 0;
    for (std::size_t i = shares.size(); i-- > 0;) {
        if (i + 1 == shares.size() || shares[i].first != shares[i + 1].first) ++kept;
        if (kept <= kKeptShares) continue;
        if (!fs::remove(shares[i].second, ec))
            Log::warning("Device: cannot remove the old share " + shares[i].second.string() + ": " + ec.message());
    }
}

// Writes all of data to fd; false on the first error.
bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Copies source into a hidden file of folder; the file's path, or empty with why. Not synced: a
// share is no saved state, and a sync can hold the frame for most of a second; a disk that is full
// says so on the write itself.
std::string completeCopy(const std::string& source, const std::string& folder, std::string& why) {
    std::string pattern = folder + "/.share-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        why = std::strerror(errno);
        return {};
    }
    std::ifstream in(source, std::ios::binary);
    char buffer[64 * 1024];
    bool ok = static_cast<bool>(in);
    while (ok && in) {
        in.read(buffer, sizeof buffer);
        ok = writeAll(fd, buffer, static_cast<std::size_t>(in.gcount()));
    }
    ok = ok && in.eof();
    if (!ok) why = errno ? std::strerror(errno) : "the picture could not be read";
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlink(name.data());
        return {};
    }
    return name.data();
}

// Gives the complete copy the first free name of stem[-n]ext, never replacing a file; the name,
// or empty with why. The copy's hidden name is gone either way.
std::string nameCopy(const std::string& copy, const std::string& stem, const std::string& ext, std::string& why) {
    std::string saved;
    for (int n = 1; n <= kMaxSameSecond && saved.empty(); ++n) {
        const std::string target = stem + (n == 1 ? "" : "-" + std::to_string(n)) + ext;
        // link() refuses an existing name, so two shares in one second cannot replace each other.
        if (::link(copy.c_str(), target.c_str()) == 0) {
            saved = target;
        } else if (errno != EEXIST) {
            why = std::strerror(errno);
            break;
        }
    }
    if (saved.empty() && why.empty()) why = "too many shares this second";
    ::unlink(copy.c_str());
    return saved;
}

}  // namespace

DesktopDevice::DesktopDevice(Notice notice, std::string dataDirOverride) : notice_(std::move(notice)) {
    const bool overridden = !dataDirOverride.empty();
    const std::string wanted = overridden ? WritableFolder::trimmed(std::move(dataDirOverride)) : userDataDir();
    dataDir_ = usableFolder(wanted, "data", true, madeFolders_);
    cacheDir_ = usableFolder(dataDir_ + "/cache", "cache", false, madeFolders_);
}

DesktopDevice::~DesktopDevice() {
    // The private folders are this run's only: nothing in them can be found again after it.
    std::error_code ec;
    for (const std::string& folder : madeFolders_) fs::remove_all(folder, ec);
}

void DesktopDevice::notify(const std::string& message) const {
    // The callback may be empty, and calling an empty std::function would throw.
    if (notice_) notice_(message);
}

bool DesktopDevice::openUrl(const std::string& url) {
    // Text without a scheme, such as a plain path, is stopped here and does not reach the system's
    // handler.
    if (!isLink(url)) {
        Log::warning("Device: not opening '" + url + "': it is not a link");
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::warning("Device: cannot open link " + url + " (" + SDL_GetError() + ")");
        return false;
    }
    Log::info("Device: opened link " + url);
    return true;
}

bool DesktopDevice::share(const ShareRequest& request) {
    const std::string unreadable = unreadableReason(request.imagePath);
    if (!unreadable.empty()) {
        Log::warning("Device: share failed: cannot read the picture '" + request.imagePath + "': " + unreadable);
        notify("Sharing failed: the picture could not be read.");
        return false;
    }
    std::string reason;
    const std::string folder = sharedDir();
    if (!WritableFolder::prepare(folder, reason)) {
        Log::warning("Device: share failed: folder '" + folder + "' is not writable: " + reason);
        notify("Sharing failed: the picture could not be saved in " + folder + ".");
        return false;
    }

    // The picture is copied whole under a hidden name first and named only when complete, so a
    // full disk leaves no half picture; the name carries the time so earlier shares are never replaced.
    std::string why;
    const std::string copy = completeCopy(request.imagePath, folder, why);
    const std::string saved =
        copy.empty() ? std::string()
                     : nameCopy(copy, folder + "/share-" + timestamp(), fs::path(request.imagePath).extension().string(), why);
    if (saved.empty()) {
        Log::warning("Device: share failed: cannot copy '" + request.imagePath + "' into '" + folder + "': " + why);
        notify("Sharing failed: the picture could not be saved in " + folder + ".");
        return false;
    }

    // The clip goes beside the picture, under the same name, copied whole first as the picture
    // is; the picture is shared without it when it cannot be.
    std::string clip;
    if (!request.clipPath.empty()) {
        std::string clipWhy = unreadableReason(request.clipPath);
        const std::string clipCopy = clipWhy.empty() ? completeCopy(request.clipPath, folder, clipWhy) : std::string();
        fs::path target(saved);
        target.replace_extension(fs::path(request.clipPath).extension());
        if (!clipCopy.empty()) {
            if (::link(clipCopy.c_str(), target.c_str()) == 0)
                clip = target.string();
            else
                clipWhy = std::strerror(errno);
            ::unlink(clipCopy.c_str());
        }
        if (clip.empty())
            Log::warning("Device: the clip '" + request.clipPath + "' could not be saved beside the picture: " + clipWhy);
    }
    const std::string shown = clip.empty() ? saved : saved + "\n" + clip;

    pruneShares(folder);

    const std::string message = request.subject + "\n\n" + request.text;
    const bool onClipboard = SDL_SetClipboardText(message.c_str()) == 0;
    const std::string what = clip.empty() ? "Picture saved" : "Picture and clip saved";
    if (onClipboard) {
        Log::info("Device: shared picture saved to " + shown + "; message on the clipboard");
        notify(what + " in the game's shared pictures folder. The message is on the clipboard.\n" + shown);
    } else {
        Log::warning("Device: shared picture saved to " + shown + "; cannot put the message on the clipboard (" +
                     SDL_GetError() + ")");
        notify(what + " in the game's shared pictures folder. The message could not be put on the clipboard.\n" +
               shown);
    }
    return true;
}

bool DesktopDevice::isAppInstalled(const std::string&) { return false; }

}  // namespace tvm
