/*
 * Passes a player's commands and client calls to the manager under their hash and netId if this
 * side has the right role; the name serves only the error log.
 */
#include "platform/lan/NetworkPlayer.h"

#include "platform/core/Log.h"
#include "platform/lan/NetMessage.h"
#include "platform/lan/NetworkManager.h"

namespace tvm {

void NetworkPlayer::sendCommand(const std::string& name, std::uint32_t hash, std::span<const std::uint8_t> args) {
    if (!manager || !manager->isClientConnected()) {
        // A null manager also ends here, whatever the role.
        Log::error("Command function " + name + " called on server.");
        return;
    }
    manager->sendCall(NetMessage::kCommand, hash, netId, args);
}

void NetworkPlayer::sendClientCall(const std::string& name, std::uint32_t hash, std::span<const std::uint8_t> args) {
    if (!manager || !manager->isServerActive()) {
        Log::error("RPC Function " + name + " called on client.");
        return;
    }
    manager->sendCall(NetMessage::kClientCall, hash, netId, args);
}

void NetworkPlayer::onDestroy() {
    if (manager) manager->playerRemoved(*this);
    // From here on, both sends log and return without reaching the manager.
    manager = nullptr;
}

}  // namespace tvm
