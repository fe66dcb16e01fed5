#pragma once
// The local network's form of the duel's messages (duel/DuelMessages.h has them all): each row it
// carries is a command (second player to first) and a client call (first player to second) of the
// same meaning, each under its hash, with the row's arguments in sending order: reals as singles,
// integers packed, texts counted, flags as one byte.

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>

#include "duel/DuelMessages.h"
#include "platform/lan/NetReader.h"
#include "platform/lan/NetWriter.h"

namespace tvm {

/// The rows the local network carries, in the order of their table.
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

namespace hostnet_detail {
constexpr HostnetMessageNames row(HostnetMessage id, const LanMessageNames& n) {
    return {id, n.command, n.commandHash, n.clientCall, n.clientCallHash};
}
}  // namespace hostnet_detail

inline constexpr std::array<HostnetMessageNames, 7> kHostnetMessages{{
    hostnet_detail::row(HostnetMessage::SendName, DuelMessages::SendName.lan),
    hostnet_detail::row(HostnetMessage::SendMouseVars, DuelMessages::SendMouseVars.lan),
    hostnet_detail::row(HostnetMessage::SendCollisionPoint, DuelMessages::SendCollisionPoint.lan),
    hostnet_detail::row(HostnetMessage::RestartSend, DuelMessages::RestartSend.lan),
    hostnet_detail::row(HostnetMessage::PauseSend, DuelMessages::PauseSend.lan),
    hostnet_detail::row(HostnetMessage::WindSend, DuelMessages::WindSend.lan),
    hostnet_detail::row(HostnetMessage::SendButtonPressed, DuelMessages::SendButtonPressed.lan),
}};

/// The names and hashes of one row.
const HostnetMessageNames& hostnetMessage(HostnetMessage id);

/// Any row's arguments on the local network.
struct LanArguments {
    /// Writes the arguments in order; false when a text is too long to carry (nothing after it
    /// is written).
    template <class A>
    static bool write(NetWriter& w, const A& args) {
        return std::apply([&w](const auto&... v) { return (put(w, v) && ...); }, messageFields(args));
    }
    /// The arguments, or null unless the bytes are exactly one well-formed set (with finite
    /// numbers where reals are carried).
    template <class A>
    static std::optional<A> read(NetReader& r) {
        A args{};
        bool finite = true;
        std::apply([&r, &finite](auto&... v) { ((finite = take(r, v) && finite), ...); }, messageFields(args));
        if (!r.finished() || !finite) return std::nullopt;
        return args;
    }

private:
    static bool put(NetWriter& w, float v) { return w.single(v), true; }
    static bool put(NetWriter& w, std::int32_t v) { return w.packedInt32(v), true; }
    static bool put(NetWriter& w, bool v) { return w.flag(v), true; }
    static bool put(NetWriter& w, const std::string& v) { return w.text(v); }
    // Reads one value; false only for a real that is no finite number.
    static bool take(NetReader& r, float& v) { return v = r.single(), std::isfinite(v); }
    static bool take(NetReader& r, std::int32_t& v) { return v = r.packedInt32(), true; }
    static bool take(NetReader& r, bool& v) { return v = r.flag(), true; }
    static bool take(NetReader& r, std::string& v) { return v = r.text(), true; }
};

/// The rows' writers and readers by name, as LanArguments writes and reads them.
struct HostnetArguments {
    static bool writeText(NetWriter& w, const std::string& text) { return LanArguments::write(w, text); }
    static std::optional<std::string> readText(NetReader& r) { return LanArguments::read<std::string>(r); }
    static void writeMouse(NetWriter& w, const MouseVars& v) { LanArguments::write(w, v); }
    static std::optional<MouseVars> readMouse(NetReader& r) { return LanArguments::read<MouseVars>(r); }
    static bool writeCollision(NetWriter& w, const CollisionPoint& v) { return LanArguments::write(w, v); }
    static std::optional<CollisionPoint> readCollision(NetReader& r) { return LanArguments::read<CollisionPoint>(r); }
    static void writeInt(NetWriter& w, std::int32_t v) { LanArguments::write(w, v); }
    static std::optional<std::int32_t> readInt(NetReader& r) { return LanArguments::read<std::int32_t>(r); }
    static void writeWind(NetWriter& w, const WindVars& v) { LanArguments::write(w, v); }
    static std::optional<WindVars> readWind(NetReader& r) { return LanArguments::read<WindVars>(r); }
};

}  // namespace tvm
