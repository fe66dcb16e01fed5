#pragma once
// The device of headless runs and tests: nothing leaves the program. Links and shares are kept
// in order (and logged) so a test or a scripted run can check what the game asked for.

#include <set>
#include <string>
#include <vector>

#include "platform/device/Device.h"

namespace tvm {

class HeadlessDevice : public Device {
public:
    /// Uses these folders, creating them when missing (a folder that takes no files is logged).
    HeadlessDevice(std::string dataDir, std::string cacheDir);

    /// Records the link; false (recorded and logged all the same) when it is not a link.
    bool openUrl(const std::string& url) override;
    /// Records the request; false (recorded and logged all the same) when the picture cannot be read.
    bool share(const ShareRequest& request) override;
    /// False unless a test said the app is installed.
    bool isAppInstalled(const std::string& packageName) override;
    /// The cache folder given or chosen at construction.
    const std::string& cacheDir() const override { return cacheDir_; }
    /// The data folder given or chosen at construction.
    const std::string& dataDir() const override { return dataDir_; }

    /// Every link asked for, in order.
    const std::vector<std::string>& openedUrls() const { return urls_; }
    /// Every share asked for, in order.
    const std::vector<ShareRequest>& shares() const { return shares_; }
    /// Pretends an app is (or is not) installed, for tests of the app-or-browser choice.
    void setAppInstalled(const std::string& packageName, bool installed);

private:
    std::string dataDir_;
    std::string cacheDir_;
    std::vector<std::string> urls_;
    std::vector<ShareRequest> shares_;
    std::set<std::string> installed_;
};

}  // namespace tvm
