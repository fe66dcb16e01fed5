#pragma once
// The fourteen messages of the local-network duel: seven commands (second player to first) and
// seven client calls (first player to second), a pair of the same meaning per row, each with its
// hash, and the arguments each carries in sending order.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace tvm {

class NetReader;
class NetWriter;

enum class HostnetMessage {
    SendName,
    SendMouseVars,
    SendCollisionPoint,
    RestartSend,
    PauseSend,
    WindSend,
    SendButtonPressed
};

struct HostnetMessageNames {
    HostnetMessage id;
    const char* command;
    std::uint32_t commandHash;
    const char* clientCall;
    std::uint32_t clientCallHash;
};

inline constexpr std::array<HostnetMessageNames, 7> kHostnetMessages{{
    {HostnetMessage::SendName, "CmdSendName", 0x6332D313, "RpcSendName", 0x6022C0E9},
    {HostnetMessage::SendMouseVars, "CmdSendMouseVars", 0xD9DEB0E9, "RpcSendMouseVars", 0x7407F8D3},
    {HostnetMessage::SendCollisionPoint, "CmdSendCollisionPoint", 0x928F1C06, "RpcSendCollisionPoint", 0xA168365C},
    {HostnetMessage::RestartSend, "CmdRestartSend", 0xB079FD57, "RpcRestartSend", 0x454837C1},
    {HostnetMessage::PauseSend, "CmdPauseSend", 0x33F781BE, "RpcPauseSend", 0xD5054EA8},
    {HostnetMessage::WindSend, "CmdWindSend", 0xD652C890, "RpcWindSend", 0xD342B666},
    {HostnetMessage::SendButtonPressed, "CmdSendButtonPressed", 0xC9B6C108, "RpcSendButtonPressed", 0x1CC603F2},
}};

/// The names and hashes of one row.
const HostnetMessageNames& hostnetMessage(HostnetMessage id);

/// The pointer of the aiming archer, in virtual units, and the aim status (2 or 3).
struct MouseVars {
    float x = 0;
    float y = 0;
    std::int32_t status = 0;
};

/// Where a shot landed (world units), on what, and both sides' points and scores after it.
struct CollisionPoint {
    float x = 0;
    float y = 0;
    std::string tag;
    std::int32_t tovinPoint = 0;
    std::int32_t murakPoint = 0;
    std::int32_t tovinScore = 0;
    std::int32_t murakScore = 0;
};

/// A new turn's wind and whether to draw it.
struct WindVars {
    std::int32_t wind = 0;
    bool redraw = true;
};

/// Writers and readers of each row's arguments. A reader returns null unless the arguments are
/// exactly one well-formed set (with finite numbers where reals are carried).
struct HostnetArguments {
    static bool writeText(NetWriter& w, const std::string& text);
    static std::optional<std::string> readText(NetReader& r);
    static void writeMouse(NetWriter& w, const MouseVars& v);
    static std::optional<MouseVars> readMouse(NetReader& r);
    static bool writeCollision(NetWriter& w, const CollisionPoint& v);
    static std::optional<CollisionPoint> readCollision(NetReader& r);
    static void writeInt(NetWriter& w, std::int32_t v);
    static std::optional<std::int32_t> readInt(NetReader& r);
    static void writeWind(NetWriter& w, const WindVars& v);
    static std::optional<WindVars> readWind(NetReader& r);
};

}  // namespace tvm
