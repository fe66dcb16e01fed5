#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when the object goes.

#include <string>

namespace tvm {

/// A private temporary folder for one test.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    /// The folder's path.
    const std::string& path() const { return path_; }
    /// path() joined with name.
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}  // namespace tvm
