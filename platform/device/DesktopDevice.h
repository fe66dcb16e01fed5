#pragma once
// The device of the desktop build. A desktop has no share sheet, so sharing keeps the picture in
// a "shared" folder of the data folder and puts the subject and text on the clipboard, and the
// player is told where both are. Links open in the desktop's own handler; no phone apps exist.

#include <functional>
#include <string>
#include <vector>

#include "platform/device/Device.h"

namespace tvm {

class DesktopDevice : public Device {
public:
    /// Shows one line to the player (the interface's notice board).
    using Notice = std::function<void(const std::string&)>;

    /// Data folder: dataDirOverride when given (the command line's --data-dir; the cache is its
    /// "cache" subfolder), else SDL's per-user folder for the game. A data folder that exists but
    /// takes no files is kept (the settings are read and not saved, as headless); a folder that
    /// cannot be had at all, and a cache that takes no files, are logged and replaced by folders
    /// private to the user (mode 0700, unpredictable names), removed when the device goes.
    explicit DesktopDevice(Notice notice, std::string dataDirOverride = {});
    ~DesktopDevice() override;
    DesktopDevice(DesktopDevice&&) = default;
    DesktopDevice(const DesktopDevice&) = delete;
    DesktopDevice& operator=(const DesktopDevice&) = delete;

    /// Opens the link with SDL_OpenURL; false (logged) when it is no link or SDL cannot.
    bool openUrl(const std::string& url) override;
    /// Copies the picture to <data>/shared/share-<date>-<time>.<ext> (never replacing an earlier
    /// one, and keeping only the latest 20 of them), puts "subject\n\ntext" on the clipboard and
    /// posts a notice saying where both went;
    /// false, with a notice and a log line saying why, when the picture cannot be kept.
    bool share(const ShareRequest& request) override;
    /// Always false: a desktop has no phone apps.
    bool isAppInstalled(const std::string& packageName) override;
    /// The cache folder given or chosen at construction.
    const std::string& cacheDir() const override { return cacheDir_; }
    /// The data folder given or chosen at construction.
    const std::string& dataDir() const override { return dataDir_; }

    /// The folder shared pictures are kept in.
    std::string sharedDir() const { return dataDir_ + "/shared"; }

private:
    void notify(const std::string& message) const;

    Notice notice_;
    std::string dataDir_;
    std::string cacheDir_;
    std::vector<std::string> madeFolders_;  // private fallbacks made here
};

}  // namespace tvm
