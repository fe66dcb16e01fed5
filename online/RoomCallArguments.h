#pragma once
// The room service's form of the duel's messages (duel/DuelMessages.h has them all): a call to the
// same object on the other phone by the row's method name, its arguments one value each, in
// sending order, of the type the row gives.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include "duel/DuelMessages.h"
#include "platform/rooms/RoomClient.h"

namespace tvm {

struct RoomCallArguments {
    /// The arguments of a call, in sending order.
    template <class A>
    static std::vector<rooms::CallArg> of(const A& args) {
        return std::apply([](const auto&... v) { return std::vector<rooms::CallArg>{rooms::CallArg(v)...}; },
                          messageFields(args));
    }
    /// The arguments, or null unless there are exactly as many as the row has, each of its type.
    template <class A>
    static std::optional<A> read(const std::vector<rooms::CallArg>& args) {
        A out{};
        auto fields = messageFields(out);
        if (args.size() != std::tuple_size_v<decltype(fields)>) return std::nullopt;
        bool typed = true;
        std::size_t i = 0;
        std::apply([&](auto&... v) { ((typed = typed && value(args[i++], v)), ...); }, fields);
        if (!typed) return std::nullopt;
        return out;
    }
    /// A received call's arguments when it is the row's method; null for another method, or for
    /// arguments that are not the row's.
    template <class A>
    static std::optional<A> take(const DuelMessage<A>& message, const std::string& method,
                                 const std::vector<rooms::CallArg>& args) {
        if (!message.onRooms() || method != message.roomMethod) return std::nullopt;
        return read<A>(args);
    }
    /// Sends the row's call to the object viewId on the other phone; false when not in a room, or
    /// for a row the room service does not carry.
    template <class A>
    static bool call(rooms::RoomClient& client, std::uint32_t viewId, const DuelMessage<A>& message,
                     const std::type_identity_t<A>& args) {
        return message.onRooms() && client.call(viewId, message.roomMethod, of(args));
    }

private:
    template <class T>
    static bool value(const rooms::CallArg& a, T& v) {
        const T* p = std::get_if<T>(&a);
        if (p) v = *p;
        return p != nullptr;
    }
};

}  // namespace tvm
