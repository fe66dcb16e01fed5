#pragma once
// A named operation on a target object, as a button or text field invokes it when used.

#include <string>

#include "platform/core/Component.h"

namespace tvm {

class GameObject;

struct OperationBinding {
    /// The object whose component offers the operation (not owned; null: unbound).
    GameObject* target = nullptr;
    /// The operation's documented name.
    std::string operation;

    /// Whether an operation has been named.
    bool bound() const { return !operation.empty(); }
    /// Invokes the operation on the target; false, with a warning naming `user`, when the
    /// target is missing, no longer in the scene, or offers no such operation.
    bool invoke(const GameObject& user) const;
    /// "target.operation" as logs and snapshots show it ("" when unbound).
    std::string describe() const;
    /// Points the target at its copy when the target was copied along with the user.
    void remap(const CopyMap& copies);
};

}  // namespace tvm
