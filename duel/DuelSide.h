#pragma once
// The two archers of a duel: Tovin on the left, Murak on the right.

namespace tvm {

enum class DuelSide { Tovin, Murak };

}  // namespace tvm
