// Drives the local-network duel's handling of what the other phone sends through whole sessions:
// a stream of messages cut into pieces at points the input chooses, with the duel moving on
// between them (turns passing, frames taking what waits). Each message goes the way the game's
// connection handler takes it: split from the stream, kind and object checked, its row found by
// hash, its arguments read, and the intake's checks for this phone's role and turn; what is taken
// is applied to the duel's values. Whatever the sequence, those values stay ones a phone playing
// by the rules could have: points and scores in range, the wind in range, pause and restart codes
// of the other phone only, power presses of the other archer only.
//
// Input: the first byte picks this phone's role (bit 0: 0 the first player, 1 the second); then
// each step is one byte, whose low two bits say what happens:
//   0, 1  the next (byte >> 2) bytes arrive on the connection
//   2     the shot lands: the turn passes to the other archer
//   3     a frame of this phone: the one-frame mailboxes are taken, a release becomes a shot

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "duel/NetDuelChecks.h"
#include "lan/HostnetIntake.h"
#include "lan/HostnetMessages.h"
#include "platform/lan/NetMessage.h"
#include "platform/lan/NetReader.h"

namespace {

using tvm::HostnetIntake;
using tvm::HostnetMessage;
using tvm::NetDuelChecks;

constexpr std::uint32_t kPlayerId = 1;

struct Duel {
    HostnetIntake::View view;
    std::string otherName;
    float mouseX = 0, mouseY = 0;
    int mouseStatus = 0;
    std::string objectName = "Empty";
    int tovinPoint = 0, murakPoint = 0, tovinScore = 0, murakScore = 0;
    int restartPressed = 0, pausePressed = 0, wind = 0;
    bool sendWind = false;
    std::string whichButtonPressed = "Nil";

    void check() const {
        const bool ok = NetDuelChecks::points(tovinPoint) && NetDuelChecks::points(murakPoint) &&
                        NetDuelChecks::score(tovinScore) && NetDuelChecks::score(murakScore) &&
                        NetDuelChecks::wind(wind) && NetDuelChecks::landingTag(objectName) &&
                        (mouseStatus == 0 || NetDuelChecks::aimStatus(mouseStatus) || mouseStatus == 4) &&
                        (restartPressed == 0 || restartPressed == 2) &&
                        (pausePressed == 0 || NetDuelChecks::othersPauseCode(pausePressed, view.firstPlayer)) &&
                        (whichButtonPressed == "Nil" ||
                         NetDuelChecks::powerButton(whichButtonPressed,
                                                    view.firstPlayer ? tvm::DuelSide::Murak : tvm::DuelSide::Tovin));
        if (!ok) std::abort();
        // This phone's own archer is moved by nobody but this phone.
        if (mouseStatus != 0 && !HostnetIntake::othersTurn(view)) std::abort();
    }
};

// The connection handler's way with one message; false when it is dropped.
bool handle(Duel& d, const tvm::NetMessage& m) {
    const bool command = m.type == tvm::NetMessage::kCommand;
    if (m.type == tvm::NetMessage::kPlayerObject) return false;
    if (command != d.view.firstPlayer) return false;  // a command on a client, a client call on a host
    const auto call = tvm::NetCall::parse(m.body);
    if (!call || call->objectId != kPlayerId) return false;
    const tvm::HostnetMessageNames* row = nullptr;
    for (const auto& r : tvm::kHostnetMessages)
        if ((command ? r.commandHash : r.clientCallHash) == call->hash) row = &r;
    if (!row || !HostnetIntake::role(d.view, command).empty()) return false;
    tvm::NetReader r(call->arguments);
    using A = tvm::HostnetArguments;
    switch (row->id) {
        case HostnetMessage::SendName: {
            auto v = A::readText(r);
            if (!v) return false;
            if (d.otherName.empty()) d.otherName = *v;
            return true;
        }
        case HostnetMessage::SendMouseVars: {
            auto v = A::readMouse(r);
            if (!v || !HostnetIntake::aim(d.view, *v).empty()) return false;
            d.mouseX = v->x;
            d.mouseY = v->y;
            d.mouseStatus = v->status;
            return true;
        }
        case HostnetMessage::SendCollisionPoint: {
            auto v = A::readCollision(r);
            if (!v || !HostnetIntake::landing(d.view, *v).empty()) return false;
            d.objectName = v->tag;
            if (d.view.secondPlayer) {
                d.tovinPoint = v->tovinPoint;
                d.tovinScore = v->tovinScore;
            } else {
                d.murakPoint = v->murakPoint;
                d.murakScore = v->murakScore;
            }
            return true;
        }
        case HostnetMessage::RestartSend: {
            auto v = A::readInt(r);
            if (!v || !HostnetIntake::restart(*v).empty()) return false;
            d.restartPressed = *v;
            return true;
        }
        case HostnetMessage::PauseSend: {
            auto v = A::readInt(r);
            if (!v || !HostnetIntake::pause(d.view, *v).empty()) return false;
            d.pausePressed = *v;
            return true;
        }
        case HostnetMessage::WindSend: {
            auto v = A::readWind(r);
            if (!v || !HostnetIntake::wind(*v).empty()) return false;
            d.wind = v->wind;
            d.sendWind = v->redraw;
            return true;
        }
        case HostnetMessage::SendButtonPressed: {
            auto v = A::readText(r);
            if (!v || !HostnetIntake::button(d.view, *v).empty()) return false;
            d.whichButtonPressed = *v;
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    Duel d;
    d.view.firstPlayer = (data[0] & 1) == 0;
    d.view.secondPlayer = !d.view.firstPlayer;
    tvm::NetStreamDecoder stream;
    std::size_t at = 1;
    while (at < size) {
        const std::uint8_t step = data[at++];
        switch (step & 3) {
            case 0:
            case 1: {
                const std::size_t n = std::min<std::size_t>(step >> 2, size - at);
                stream.feed(std::span<const std::uint8_t>(data + at, n));
                at += n;
                tvm::NetMessage m;
                tvm::NetStreamDecoder::Result r;
                while ((r = stream.next(m)) == tvm::NetStreamDecoder::Result::Message) {
                    handle(d, m);
                    d.check();
                }
                if (r == tvm::NetStreamDecoder::Result::Malformed) return 0;  // the connection closes
                if (stream.buffered() > tvm::NetMessage::kHeaderBytes + tvm::NetMessage::kMaxBodyBytes) std::abort();
                break;
            }
            case 2:
                d.view.tovinTurn = !d.view.tovinTurn;
                d.view.murakTurn = !d.view.murakTurn;
                d.mouseStatus = 0;
                d.objectName = "Empty";
                break;
            default:
                d.restartPressed = d.pausePressed = 0;
                d.whichButtonPressed = "Nil";
                d.sendWind = false;
                if (d.mouseStatus == 3) d.mouseStatus = 4;
                break;
        }
        d.check();
    }
    return 0;
}
