#include "platform/device/WritableFolder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace tvm {

bool WritableFolder::prepare(const std::string& path, std::string& reason) {
    namespace fs = std::filesystem;
    if (path.empty()) {
        reason = "no folder given";
        return false;
    }
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) {
        reason = "cannot create it: " + ec.message();
        return false;
    }
    if (!fs::is_directory(path, ec)) {
        reason = "it is not a folder";
        return false;
    }
    const fs::path probe = fs::path(path) / ".write-test";
    bool written;
    {
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        written = out && (out << 'x') && out.flush();
        if (!written) reason = std::string("cannot write in it: ") + std::strerror(errno);
    }
    // Whether or not the byte went in (a full disk takes the name but not the byte), no probe stays.
    fs::remove(probe, ec);
    return written;
}

std::string WritableFolder::trimmed(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string WritableFolder::makePrivate(const std::string& prefix, std::string& reason) {
    std::error_code ec;
    std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
    if (ec) tmp = "/tmp";
    const std::string pattern = (tmp / (prefix + "-XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkdtemp makes the folder with mode 0700 under a name no one can guess beforehand.
    if (!mkdtemp(buffer.data())) {
        reason = "cannot make a private folder in " + tmp.string() + ": " + std::strerror(errno);
        return {};
    }
    return buffer.data();
}

}  // namespace tvm
