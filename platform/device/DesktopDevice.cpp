/*
 * Picks writable data and cache folders at construction, falling back to the temporary folder,
 * then serves links and shares through SDL and the file system. A share runs in a fixed order:
 * check the picture, prepare the shared folder, copy under a fresh timed name, prune old copies,
 * then fill the clipboard. Failures are logged and, for shares, also told to the player through
 * the notice callback. File system errors mostly travel in error codes instead of exceptions.
 */
#include "platform/device/DesktopDevice.h"

#include <SDL.h>

#include <algorithm>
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

// Uses the folder when it takes files, else a fallback under the system's temporary folder.
std::string usableFolder(const std::string& wanted, const std::string& fallbackName, const char* what) {
    // Stays empty when wanted is empty, since prepare() is then not called; the warning below says
    // "none found" in that case.
    std::string reason;
    if (!wanted.empty() && WritableFolder::prepare(wanted, reason)) return wanted;
    std::error_code ec;
    fs::path tmp = fs::temp_directory_path(ec);
    if (ec) tmp = "/tmp";
    const std::string fallback = (tmp / fallbackName).string();
    Log::warning(std::string("Device: ") + what + " folder '" + wanted + "' is not writable (" +
                 (reason.empty() ? "none found" : reason) + "); using '" + fallback + "' instead");
    std::string fallbackReason;
    // A failing fallback is only logged and its path is still returned, so the device ends up with
    // a non-empty folder path and later writes report their own errors.
    if (!WritableFolder::prepare(fallback, fallbackReason))
        Log::error(std::string("Device: fallback ") + what + " folder '" + fallback + "' is not writable either (" + fallbackReason + ")");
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

// Keeps the latest shares only; files the game did not name are left alone.
void pruneShares(const std::string& folder) {
    // Pairs compare from left to right: timestamp, then number, then path, so sorting puts the
    // oldest share first.
    std::vector<std::pair<std::pair<std::string, int>, fs::path>> shares;
    std::error_code ec;
    // If the folder cannot be opened, the iterator starts at its end and nothing is pruned.
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (auto order = shareOrder(entry.path().filename().string()); order && entry.is_regular_file(ec))
            shares.emplace_back(*order, entry.path());
    if (shares.size() <= kKeptShares) return;
    std::sort(shares.begin(), shares.end());
    // With 23 shares and 20 kept, i runs over 0, 1 and 2, the three oldest.
    for (std::size_t i = 0; i + kKeptShares < shares.size(); ++i) {
        if (!fs::remove(shares[i].second, ec))
            Log::warning("Device: cannot remove the old share " + shares[i].second.string() + ": " + ec.message());
    }
}

}  // namespace

DesktopDevice::DesktopDevice(Notice notice, std::string dataDirOverride) : notice_(std::move(notice)) {
    const bool overridden = !dataDirOverride.empty();
    const std::string wanted = overridden ? WritableFolder::trimmed(std::move(dataDirOverride)) : userDataDir();
    dataDir_ = usableFolder(wanted, kApp, "data");
    // Built from dataDir_ after it is settled, so the cache follows the data folder to its
    // fallback. The cache may still move to a temporary folder on its own if this subfolder takes
    // no files.
    cacheDir_ = usableFolder(dataDir_ + "/cache", std::string(kApp) + "/cache", "cache");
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
    // Checked before the folder is prepared, so a missing picture does not leave a new empty
    // folder behind.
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

    // The name carries the time so a player's earlier shares are never replaced; copy_file with
    // no options refuses an existing target, so two shares in one second cannot collide either.
    const std::string stem = folder + "/share-" + timestamp();
    // Includes the leading dot, or is empty when the picture's name has no extension.
    const std::string ext = fs::path(request.imagePath).extension().string();
    std::string saved;
    std::error_code ec;
    for (int n = 1; n <= kMaxSameSecond && saved.empty(); ++n) {
        // The first try has no number and later ones count from 2: share-T.png, share-T-2.png,
        // share-T-3.png for a timestamp T.
        const std::string target = stem + (n == 1 ? "" : "-" + std::to_string(n)) + ext;
        ec.clear();
        // A name already taken moves on to the next number. If a file appears between this check
        // and the copy, copy_file reports file_exists and the loop goes on too; other copy errors
        // end it and stay in ec for the log.
        if (fs::exists(target, ec)) continue;
        if (fs::copy_file(request.imagePath, target, fs::copy_options::none, ec)) saved = target;
        else if (ec != std::errc::file_exists) break;
    }
    if (saved.empty()) {
        Log::warning("Device: share failed: cannot copy '" + request.imagePath + "' into '" + folder + "': " +
                     (ec ? ec.message() : "too many shares this second"));
        notify("Sharing failed: the picture could not be saved in " + folder + ".");
        return false;
    }

    // Runs after the copy so that the new picture counts among those kept. Problems in pruning do
    // not change the result of the share.
    pruneShares(folder);

    const std::string message = request.subject + "\n\n" + request.text;
    // A clipboard failure only changes the notice; the picture is already saved, so the share
    // still returns true.
    const bool onClipboard = SDL_SetClipboardText(message.c_str()) == 0;
    if (onClipboard) {
        Log::info("Device: shared picture saved to " + saved + "; message on the clipboard");
        notify("Picture saved in the game's shared pictures folder. The message is on the clipboard.\n" + saved);
    } else {
        Log::warning("Device: shared picture saved to " + saved + "; cannot put the message on the clipboard (" +
                     SDL_GetError() + ")");
        notify("Picture saved in the game's shared pictures folder. The message could not be put on the clipboard.\n" +
               saved);
    }
    return true;
}

bool DesktopDevice::isAppInstalled(const std::string&) { return false; }

}  // namespace tvm
