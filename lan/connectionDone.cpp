/*
 * Carries the duel's messages between the phones and runs the name exchange that lets the game
 * start. Outgoing arguments pass through send, which picks the call by role. Incoming ones reach
 * handlers that decode them, check their values and store them in scene components, where other
 * behaviours pick them up in their own updates. The object must have run start before send can
 * transmit, because the role comes from netDiscovery.
 */
#include "lan/connectionDone.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "lan/hostnet_powerArrow.h"
#include "lan/hostnet_sendVariable.h"
#include "lan/myHostnetScript.h"
#include "lan/netDiscovery.h"
#include "platform/core/Scene.h"
#include "platform/lan/NetMessage.h"
#include "platform/lan/NetReader.h"
#include "platform/lan/NetWriter.h"

namespace tvm {
namespace {

// A handler's receiving phone: the command's handler acts on the first player's phone only, the
// client call's on the second player's; a message for the other role is ignored.
template <class Apply>
void registerPair(HostnetMessage id, Apply apply) {
    // One Apply serves both directions of a message, so the two handlers cannot drift apart in
    // decoding or checking. It returns false for arguments it refuses.
    const HostnetMessageNames& names = hostnetMessage(id);
    for (const bool command : {true, false}) {
        NetworkPlayer::registerHandler(
            command ? names.commandHash : names.clientCallHash,
            command ? NetMessage::kCommand : NetMessage::kClientCall, command ? names.command : names.clientCall,
            [apply, command](NetworkPlayer& p, NetReader& r) {
                // The network layer passes the base type; a player of another class is refused.
                auto* player = dynamic_cast<connectionDone*>(&p);
                if (!player) return false;
                const netDiscovery* role = p.scene().findComponent<netDiscovery>();
                // The flag is passed on instead of returning early, so a message for the other
                // role is still decoded and checked, and merely not stored.
                const bool meant = role && (command ? role->isFirstPlayer() : role->isSecondPlayer());
                return apply(p.scene(), r, meant);
            });
    }
}

// The values a peer may send, beyond being well formed.
bool validWind(int w) { return w >= -8 && w <= 7; }
// Zero is refused, as is anything beyond 2 in either direction.
bool validPause(int v) { return v == 1 || v == 2 || v == -1 || v == -2; }
bool validButton(const std::string& b) {
    // Taken from the power arrows' own list, so a button added there is accepted here without a
    // change.
    const auto& names = hostnet_powerArrow::buttonNames();
    return std::find(names.begin(), names.end(), b) != names.end();
}

}  // namespace

connectionDone::connectionDone() { registerHandlers(); }

void connectionDone::registerHandlers() {
    // A function-local static runs this block for the first connectionDone and skips it for later
    // ones. The handlers hold no scene or object, so they also serve players created afterwards.
    static const bool registered = [] {
        registerPair(HostnetMessage::SendName, [](Scene& s, NetReader& r, bool meant) {
            auto name = HostnetArguments::readText(r);
            if (!name) return false;
            // A missing component drops the name but still returns true, since the message itself
            // was well formed.
            if (auto* h = s.findComponent<myHostnetScript>(); h && meant) h->oppositePlayerName = *name;
            return true;
        });
        registerPair(HostnetMessage::SendMouseVars, [](Scene& s, NetReader& r, bool meant) {
            auto v = HostnetArguments::readMouse(r);
            // Of the mouse statuses, a peer may send just these two; 0 and 4 are set locally by
            // the controller and the arrow.
            if (!v || (v->status != 2 && v->status != 3)) return false;
            if (auto* l = s.findComponent<hostnet_sendVariable>(); l && meant) {
                l->mouseX = v->x;
                l->mouseY = v->y;
                l->mouseStatus = v->status;
            }
            return true;
        });
        registerPair(HostnetMessage::SendCollisionPoint, [](Scene& s, NetReader& r, bool meant) {
            auto v = HostnetArguments::readCollision(r);
            if (!v) return false;
            if (auto* l = s.findComponent<hostnet_sendVariable>(); l && meant) {
                // The point, tag and totals arrive together, but isCollide is not touched:
                // HostnetArrow::update sets it when the replayed arrow gets there.
                l->SV_collX = v->x;
                l->SV_collY = v->y;
                l->objectName = v->tag;
                l->tovinPoint = v->tovinPoint;
                l->murakPoint = v->murakPoint;
                l->tovinScore = v->tovinScore;
                l->murakScore = v->murakScore;
            }
            return true;
        });
        registerPair(HostnetMessage::RestartSend, [](Scene& s, NetReader& r, bool meant) {
            auto v = HostnetArguments::readInt(r);
            // 2 is the value sendRestartMessage writes.
            if (!v || *v != 2) return false;
            if (auto* l = s.findComponent<hostnet_sendVariable>(); l && meant) l->restartPressed = *v;
            return true;
        });
        registerPair(HostnetMessage::PauseSend, [](Scene& s, NetReader& r, bool meant) {
            auto v = HostnetArguments::readInt(r);
            if (!v || !validPause(*v)) return false;
            if (auto* l = s.findComponent<hostnet_sendVariable>(); l && meant) l->pausePressed = *v;
            return true;
        });
        registerPair(HostnetMessage::WindSend, [](Scene& s, NetReader& r, bool meant) {
            auto v = HostnetArguments::readWind(r);
            if (!v || !validWind(v->wind)) return false;
            if (auto* l = s.findComponent<hostnet_sendVariable>(); l && meant) {
                // A message of wind 5 with redraw true stores 5 and raises sendWind, the same flag
                // the controller raises when this phone is to choose a wind.
                l->wind = v->wind;
                l->sendWind = v->redraw;
            }
            return true;
        });
        registerPair(HostnetMessage::SendButtonPressed, [](Scene& s, NetReader& r, bool meant) {
            auto b = HostnetArguments::readText(r);
            if (!b || !validButton(*b)) return false;
            if (auto* p = s.findComponent<hostnet_powerArrow>(); p && meant) p->whichButtonPressed = *b;
            return true;
        });
        return true;
    }();
    (void)registered;
}

void connectionDone::start() {
    // Looked up once; later uses test the pointers, as a scene may lack a component.
    myDiscoveryCode = scene().findComponent<netDiscovery>();
    MyHostnetScript = scene().findComponent<myHostnetScript>();
    variableScript = scene().findComponent<hostnet_sendVariable>();
}

void connectionDone::send(HostnetMessage message, const NetWriter& arguments) {
    if (!myDiscoveryCode) return;
    const HostnetMessageNames& n = hostnetMessage(message);
    if (myDiscoveryCode->isFirstPlayer())
        sendClientCall(n.clientCall, n.clientCallHash, arguments.bytes());
    else if (myDiscoveryCode->isSecondPlayer())
        sendCommand(n.command, n.commandHash, arguments.bytes());
}

void connectionDone::update() {
    if (MyHostnetScript && myDiscoveryCode) {
        const std::string own = MyHostnetScript->ownName();
        // The second phone announces itself every frame until it hears the first phone's name.
        if (myDiscoveryCode->isSecondPlayer() && !MyHostnetScript->gameCanStart && !mySwitch) {
            // Repeating is harmless: the receiving handler just stores the same name again.
            NetWriter w;
            HostnetArguments::writeText(w, own);
            send(HostnetMessage::SendName, w);
        }
        // The SendName handler fills this string, so an empty name counts as not heard.
        const bool heard = !MyHostnetScript->oppositePlayerName.empty();
        // The first phone replies once. For example, the second sends its name for several frames,
        // the first stores it, answers and sets both flags, and the second then finds the answer
        // and sets its own.
        if (heard && myDiscoveryCode->isFirstPlayer() && !mySwitch) {
            NetWriter w;
            HostnetArguments::writeText(w, own);
            send(HostnetMessage::SendName, w);
            mySwitch = true;
            MyHostnetScript->gameCanStart = true;
        }
        // Needs no reply, because the first phone already had this name when it answered.
        if (heard && myDiscoveryCode->isSecondPlayer() && !mySwitch) {
            mySwitch = true;
            MyHostnetScript->gameCanStart = true;
        }
    }
    // Kept outside the null check above, so the object can be removed even when the exchange has
    // no components to work with.
    if (destroyMe) scene().destroy(gameObject());
}

void connectionDone::describe(nlohmann::json& out) const {
    out["netId"] = netId;
    out["mySwitch"] = mySwitch;
    out["destroyMe"] = destroyMe;
}

}  // namespace tvm
