#pragma once
// The messages of the two networked duels, each written once: what it carries, in sending order,
// its names and hashes on the local network (a command from the second player, a client call from
// the first, of the same meaning) and its method on the room service. A message that one network
// does not carry has no names there. Each network encodes the arguments its own way, from the
// same fields: lan/HostnetMessages.h for the local network, online/RoomCallArguments.h for the room
// service. A row's names and hashes are what older phones send and expect: never change them.

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>

namespace tvm {

/// A message's names and hashes on the local network; command null: not carried there.
struct LanMessageNames {
    const char* command = nullptr;
    std::uint32_t commandHash = 0;
    const char* clientCall = nullptr;
    std::uint32_t clientCallHash = 0;
};

/// One message of the catalogue, carrying arguments of type A: a single value (an integer, a real,
/// a text or a flag), or a struct whose fields() gives its values in sending order.
template <class A>
struct DuelMessage {
    using Args = A;
    /// The catalogue's own name of the row (for logs and tests).
    const char* name = nullptr;
    /// The room service's method; null: not carried there.
    const char* roomMethod = nullptr;
    LanMessageNames lan;

    bool onLan() const { return lan.command != nullptr; }
    bool onRooms() const { return roomMethod != nullptr; }
};

/// The pointer of the aiming archer, in virtual units, and the aim status (2 or 3).
struct MouseVars {
    float x = 0;
    float y = 0;
    std::int32_t status = 0;

    auto fields() { return std::tie(x, y, status); }
    auto fields() const { return std::tie(x, y, status); }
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

    auto fields() { return std::tie(x, y, tag, tovinPoint, murakPoint, tovinScore, murakScore); }
    auto fields() const { return std::tie(x, y, tag, tovinPoint, murakPoint, tovinScore, murakScore); }
};

/// The online duel's landing: the shot as above, the sender's connection state (3: the reconnect
/// data has arrived) and its turn flags after the shot.
struct RoomCollisionPoint {
    CollisionPoint shot;
    std::int32_t state = 0;
    bool tovinTurn = true;
    bool murakTurn = false;

    auto fields() {
        return std::tie(shot.x, shot.y, shot.tag, shot.tovinPoint, shot.murakPoint, shot.tovinScore, shot.murakScore,
                        state, tovinTurn, murakTurn);
    }
    auto fields() const {
        return std::tie(shot.x, shot.y, shot.tag, shot.tovinPoint, shot.murakPoint, shot.tovinScore, shot.murakScore,
                        state, tovinTurn, murakTurn);
    }
};

/// A new turn's wind and whether to draw it.
struct WindVars {
    std::int32_t wind = 0;
    bool redraw = true;

    auto fields() { return std::tie(wind, redraw); }
    auto fields() const { return std::tie(wind, redraw); }
};

/// After a rejoin: the shots the sender has landed, and whether it too had lost the room.
struct ShotCount {
    std::int32_t shotsLanded = 0;
    bool iLeft = false;

    auto fields() { return std::tie(shotsLanded, iLeft); }
    auto fields() const { return std::tie(shotsLanded, iLeft); }
};

/// A chat line, and whether it waits to be shown.
struct ChatLine {
    std::string text;
    bool shown = true;

    auto fields() { return std::tie(text, shown); }
    auto fields() const { return std::tie(text, shown); }
};

/// The values of a message's arguments in sending order, as a tuple of references.
template <class A>
auto messageFields(A& args) {
    using Plain = std::remove_const_t<A>;
    if constexpr (std::is_same_v<Plain, std::int32_t> || std::is_same_v<Plain, float> ||
                  std::is_same_v<Plain, std::string> || std::is_same_v<Plain, bool>)
        return std::tie(args);
    else
        return args.fields();
}

struct DuelMessages {
    /// A player's name: the name exchange, then the line kept alive.
    static constexpr DuelMessage<std::string> SendName{
        "SendName", nullptr, {"CmdSendName", 0x6332D313, "RpcSendName", 0x6022C0E9}};
    static constexpr DuelMessage<MouseVars> SendMouseVars{
        "SendMouseVars", "sendMouseVars", {"CmdSendMouseVars", 0xD9DEB0E9, "RpcSendMouseVars", 0x7407F8D3}};
    static constexpr DuelMessage<CollisionPoint> SendCollisionPoint{
        "SendCollisionPoint", nullptr, {"CmdSendCollisionPoint", 0x928F1C06, "RpcSendCollisionPoint", 0xA168365C}};
    static constexpr DuelMessage<RoomCollisionPoint> RoomCollision{"RoomCollision", "sendCollisionPoint", {}};
    /// 2: the other player asked for a restart.
    static constexpr DuelMessage<std::int32_t> RestartSend{
        "RestartSend", "restartSend", {"CmdRestartSend", 0xB079FD57, "RpcRestartSend", 0x454837C1}};
    /// A pause code (a player paused, or resumed).
    static constexpr DuelMessage<std::int32_t> PauseSend{
        "PauseSend", "pauseSend", {"CmdPauseSend", 0x33F781BE, "RpcPauseSend", 0xD5054EA8}};
    static constexpr DuelMessage<WindVars> WindSend{
        "WindSend", "windSend", {"CmdWindSend", 0xD652C890, "RpcWindSend", 0xD342B666}};
    /// The power arrow button the other player pressed, by its object name.
    static constexpr DuelMessage<std::string> SendButtonPressed{
        "SendButtonPressed",
        "sendButtonPressed",
        {"CmdSendButtonPressed", 0xC9B6C108, "RpcSendButtonPressed", 0x1CC603F2}};
    static constexpr DuelMessage<ShotCount> SendShotCount{"SendShotCount", "sendShotCount", {}};
    static constexpr DuelMessage<ChatLine> ChatSend{"ChatSend", "chatSend", {}};

    /// Calls f with every row, in the order above.
    template <class F>
    static constexpr void forEach(F&& f) {
        f(SendName);
        f(SendMouseVars);
        f(SendCollisionPoint);
        f(RoomCollision);
        f(RestartSend);
        f(PauseSend);
        f(WindSend);
        f(SendButtonPressed);
        f(SendShotCount);
        f(ChatSend);
    }
};

}  // namespace tvm
