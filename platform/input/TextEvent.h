#pragma once
// One piece of keyboard input for the focused text field: typed text (UTF-8, as the platform's
// text input delivers it), a backspace, or the enter key.

#include <string>
#include <utility>

namespace tvm {

struct TextEvent {
    enum class Kind { Text, Backspace, Enter };
    Kind kind = Kind::Text;
    /// The typed text, for Kind::Text.
    std::string text;

    /// Typed text.
    static TextEvent typed(std::string utf8) { return {Kind::Text, std::move(utf8)}; }
    /// The backspace key.
    static TextEvent backspace() { return {Kind::Backspace, {}}; }
    /// The enter (return) key.
    static TextEvent enter() { return {Kind::Enter, {}}; }
};

}  // namespace tvm
