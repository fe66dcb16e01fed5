/*
 * Gives a test a tmpfs small enough to fill up, on a folder made by mkdtemp. The constructor makes
 * the folder, checks for root and mounts, stopping at the first step that fails with the cause in
 * reason_. fill() and makeRoom() work on one filler file, so a test can switch between full and
 * free.
 */
#include "tests/platform/settings/SmallDisk.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace tvm {
namespace {

constexpr const char* kFiller = ".filler";

}  // namespace

SmallDisk::SmallDisk(std::size_t kilobytes) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tvm-small-disk-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) {
        reason_ = std::string("cannot create a folder to mount on: ") + std::strerror(errno);
        return;
    }
    path_ = buffer.data();
    if (::geteuid() != 0) {
        reason_ = "a full disk needs a small filesystem of its own, and mounting one needs root";
        return;
    }
    const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0700";
    if (::mount("tvm-small-disk", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        reason_ = std::string("the system refused to mount a small tmpfs: ") + std::strerror(errno);
        return;
    }
    mounted_ = true;
}

SmallDisk::~SmallDisk() {
    // MNT_DETACH takes the mount away even while a file on it is open, so that rmdir meets the
    // plain folder.
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    if (!path_.empty()) ::rmdir(path_.c_str());
}

bool SmallDisk::fill() {
    const int fd = ::open(file(kFiller).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    static const std::vector<char> block(4096, 'x');
    std::size_t size = block.size();
    while (size > 0) {
        if (::write(fd, block.data(), size) >= 0) continue;
        if (errno != ENOSPC) break;
        // 4096 halves down to 1 and then to 0, so size == 0 means that even one byte was refused.
        size /= 2;  // the last blocks go in smaller pieces, down to the last byte
    }
    ::close(fd);
    return size == 0;
}

void SmallDisk::makeRoom() { ::unlink(file(kFiller).c_str()); }

bool SmallDisk::makeReadOnly() {
    return mounted_ && ::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
}

}  // namespace tvm
