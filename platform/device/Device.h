#pragma once
// The phone (or desktop) the game runs on: opening links, sharing, asking about installed apps,
// and the folders it may write. The app provides one as an engine service (service<Device>()).

#include <string>

#include "platform/device/ShareRequest.h"

namespace tvm {

class Device {
public:
    virtual ~Device() = default;

    /// Hands a link to the system, which picks the app; false when it could not (logged).
    virtual bool openUrl(const std::string& url) = 0;
    /// Opens the share sheet with a picture, subject and text; false when it could not (logged).
    virtual bool share(const ShareRequest& request) = 0;
    /// Whether an app with exactly this package name is installed.
    virtual bool isAppInstalled(const std::string& packageName) = 0;
    /// A writable folder for files that may be lost (screenshots to share); no trailing slash.
    virtual const std::string& cacheDir() const = 0;
    /// A writable folder for files that are kept (settings); no trailing slash.
    virtual const std::string& dataDir() const = 0;

    /// Whether a link starts with a scheme ("https:", "market:", "fb:") and holds no control
    /// characters, so that nothing else can be mistaken for a link or an option by the system.
    static bool isLink(const std::string& url);
};

}  // namespace tvm
