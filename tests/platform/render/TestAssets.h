#pragma once
// A private asset folder for one test: tiny PNGs made on the spot and, when asked, the DejaVu fonts.
// Removed with everything in it when the object goes.

#include <functional>
#include <string>

#include "platform/core/Color.h"

namespace tvm {

class TestAssets {
public:
    TestAssets();
    ~TestAssets();
    TestAssets(const TestAssets&) = delete;
    TestAssets& operator=(const TestAssets&) = delete;

    /// The folder, to give to a backend.
    const std::string& dir() const { return dir_; }
    /// Writes images/<name>.png, widthPx x heightPx, each pixel coloured by pixel(x, y) (y down from the top).
    void writeImage(const std::string& name, int widthPx, int heightPx, const std::function<Color(int, int)>& pixel,
                    const std::string& folder = "images");
    /// Writes a single-colour image, into images/ or another art folder.
    void writeImage(const std::string& name, int widthPx, int heightPx, Color color,
                    const std::string& folder = "images");
    /// Copies the system's DejaVu Sans (regular and bold) into fonts/.
    void copyFonts();

private:
    std::string dir_;
};

}  // namespace tvm
