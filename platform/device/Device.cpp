/*
 * Judges a link by its form alone: a scheme that starts with a letter, a colon and something after
 * it, without checking the scheme against a list.
 */
#include "platform/device/Device.h"

namespace tvm {
namespace {

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool Device::isLink(const std::string& url) {
    const auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0 || !isAsciiLetter(url[0])) return false;
    for (std::size_t i = 1; i < colon; ++i) {
        const char c = url[i];
        if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != '+' && c != '-' && c != '.') return false;
    }
    if (colon + 1 == url.size()) return false;
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and
    // wrongly count as control characters.
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

}  // namespace tvm
