/*
 * Resolves a named operation on a target object and runs it through whichever component offers it.
 * The stored pointer is not owned, so invoke() first searches the scene for it and follows it only
 * once found there. Each failed step ends in a false result, and remap() redirects the pointer
 * after a copy.
 */
#include "platform/ui/OperationBinding.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace tvm {

bool OperationBinding::invoke(const GameObject& user) const {
    if (!bound()) return false;
    if (!target) {
        Log::warning("\"" + user.path() + "\" is bound to operation \"" + operation + "\" but has no target");
        return false;
    }
    // The target may have been removed since the binding was made; only use it while the
    // scene still holds it.
    bool present = false;
    // Only addresses are compared here, so a target that has since been destroyed is not
    // dereferenced during the search.
    for (auto& o : user.scene().objects())
        if (o.get() == target) {
            present = !o->removalPending();
            break;
        }
    if (!present) {
        Log::warning("\"" + user.path() + "\": the target of operation \"" + operation + "\" is no longer in the scene");
        return false;
    }
    Component* c = target->findOperation(operation);
    if (!c) {
        Log::warning("\"" + user.path() + "\": \"" + target->path() + "\" has no operation \"" + operation + "\"");
        return false;
    }
    Log::debug("\"" + user.path() + "\" invokes " + describe());
    return c->invoke(operation);
}

std::string OperationBinding::describe() const {
    if (!bound()) return "";
    return (target ? target->name() : std::string()) + "." + operation;
}

void OperationBinding::remap(const CopyMap& copies) {
    // A target that was not copied has no entry and stays shared with the original.
    auto it = copies.find(target);
    if (it != copies.end()) target = it->second;
}

}  // namespace tvm
