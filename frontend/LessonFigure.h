#pragma once
// The frames of one archer figure in a lesson: ten drawn-bow frames and fourteen body frames,
// with the bow placement of that archer's side.

#include <array>
#include <string>

#include "duel/BowTables.h"

namespace tvm {

class GameObject;
class Scene;

class LessonFigure {
public:
    std::array<GameObject*, BowTables::kDrawFrames> bows{};
    std::array<GameObject*, BowTables::kBodyFrames> body{};
    const BowTables::Row* bowX = nullptr;
    const BowTables::Row* bowY = nullptr;
    const BowTables::Row* bowRotation = nullptr;

    /// Looks up "<prefix>rope1".."<prefix>rope10" and "<prefix>00".."<prefix>65" and hides them all.
    void lookUp(Scene& scene, const std::string& prefix);
    /// Hides every frame (a pass cut short by closing the lesson leaves some shown).
    void hideAll() const;
    /// Shows or hides a drawn-bow frame by list index (0..9).
    void showBow(int index, bool on) const;
    /// Shows or hides a body frame by list index (0..13).
    void showBody(int index, bool on) const;
    /// Places a drawn-bow frame where the side's tables put the bow for a body frame.
    void placeBow(int index, int bodyFrame) const;
};

}  // namespace tvm
