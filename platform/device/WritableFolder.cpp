/*
 * Proves a folder usable by really writing a byte to it, and tidies trailing slashes so that
 * callers can append "/name".
 */
#include "platform/device/WritableFolder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace tvm {

bool WritableFolder::prepare(const std::string& path, std::string& reason) {
    namespace fs = std::filesystem;
    if (path.empty()) {
        reason = "no folder given";
        return false;
    }
    std::error_code ec;
    // An existing folder is no error here: the call returns false but leaves ec clear, so only ec
    // is tested.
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
    {
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        // The flush pushes the buffered byte out, so a write error shows now and not unnoticed
        // when the stream closes.
        if (!out || !(out << 'x') || !out.flush()) {
            reason = std::string("cannot write in it: ") + std::strerror(errno);
            return false;
        }
    }
    fs::remove(probe, ec);
    return true;
}

std::string WritableFolder::trimmed(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace tvm
