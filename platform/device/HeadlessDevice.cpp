/*
 * Answers device requests from memory: links and shares are appended to lists before they are
 * checked, so refused ones appear there too and only the return value or the log tells them apart.
 * App queries are answered from a set that setAppInstalled fills.
 */
#include "platform/device/HeadlessDevice.h"

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/device/WritableFolder.h"

namespace tvm {

HeadlessDevice::HeadlessDevice(std::string dataDir, std::string cacheDir)
    : dataDir_(WritableFolder::trimmed(std::move(dataDir))), cacheDir_(WritableFolder::trimmed(std::move(cacheDir))) {
    for (const std::string* dir : {&dataDir_, &cacheDir_}) {
        std::string reason;
        // A failed folder keeps its path, so construction goes on and later writes there may fail.
        if (!WritableFolder::prepare(*dir, reason)) Log::warning("Device: folder '" + *dir + "' is not usable: " + reason);
    }
}

bool HeadlessDevice::openUrl(const std::string& url) {
    urls_.push_back(url);
    if (!isLink(url)) {
        Log::warning("Device: not opening '" + url + "': it is not a link");
        return false;
    }
    Log::info("Device: open link " + url);
    return true;
}

bool HeadlessDevice::share(const ShareRequest& request) {
    shares_.push_back(request);
    std::error_code ec;
    // The error code keeps a missing path from throwing; opening the file then catches one that
    // exists but denies reading.
    if (!std::filesystem::is_regular_file(request.imagePath, ec) || !std::ifstream(request.imagePath, std::ios::binary)) {
        Log::warning("Device: share failed: cannot read the picture '" + request.imagePath + "'");
        return false;
    }
    // An unreadable clip does not fail the share, as only the picture is checked.
    Log::info("Device: share '" + request.imagePath + "' subject \"" + request.subject + "\" text \"" + request.text +
              "\"" + (request.clipPath.empty() ? "" : " clip '" + request.clipPath + "'"));
    return true;
}

bool HeadlessDevice::isAppInstalled(const std::string& packageName) { return installed_.count(packageName) > 0; }

// Repeating a call changes nothing, since the names form a set.
void HeadlessDevice::setAppInstalled(const std::string& packageName, bool installed) {
    if (installed)
        installed_.insert(packageName);
    else
        installed_.erase(packageName);
}

}  // namespace tvm
