#pragma once
// A small filesystem of its own (a tmpfs), mounted for one test, to fill up as a full disk would be.

#include <cstddef>
#include <string>

namespace tvm {

/// Mounts a tmpfs of a few hundred KB on a fresh folder; unmounted, with everything on it, when the
/// object goes. Mounting needs root: without it, or when the system refuses, available() is false
/// and skipReason() says why.
class SmallDisk {
public:
    explicit SmallDisk(std::size_t kilobytes = 384);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    /// Whether the filesystem is mounted.
    bool available() const { return mounted_; }
    /// Why it is not.
    const std::string& skipReason() const { return reason_; }
    /// The folder it is mounted on.
    const std::string& path() const { return path_; }
    /// path() joined with name.
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    /// Fills every free byte with a file of its own; returns whether the disk is then full.
    bool fill();
    /// Removes the filling file.
    void makeRoom();
    /// Mounts it again read-only: nothing on it can be changed, not even by root.
    bool makeReadOnly();

private:
    std::string path_;
    std::string reason_;
    bool mounted_ = false;
};

}  // namespace tvm
