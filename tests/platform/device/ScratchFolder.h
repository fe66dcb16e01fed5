#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when the object goes.

#include <string>

namespace tvm {

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    /// The folder's path.
    const std::string& path() const { return path_; }
    /// path() joined with name.
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    /// Writes a file of that name with these contents; returns its path.
    std::string write(const std::string& name, const std::string& contents) const;
    /// The whole contents of a file (empty when it cannot be read).
    static std::string read(const std::string& path);

private:
    std::string path_;
};

}  // namespace tvm
