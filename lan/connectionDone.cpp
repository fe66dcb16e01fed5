#include "lan/connectionDone.h"

#include <nlohmann/json.hpp>

#include "lan/HostnetIntake.h"
#include "lan/hostnet_powerArrow.h"
#include "lan/hostnet_sendVariable.h"
#include "lan/myHostnetScript.h"
#include "lan/netDiscovery.h"
#include "platform/core/Scene.h"
#include "platform/lan/NetMessage.h"
#include "platform/lan/NetReader.h"
#include "platform/lan/NetWriter.h"
#include "platform/lan/NetworkManager.h"

namespace tvm {
namespace {

// The other phone keeps the line alive once two names after the exchange have each come at least
// half a keepalive interval after the name before. An earlier phone's late copies of its exchange
// come a frame apart, and a stall (of either phone) in the exchange makes one such gap at most.
constexpr int kSpacedNamesToKeepAlive = 2;

HostnetIntake::View viewOf(const connectionDone& p) {
    HostnetIntake::View v;
    if (const auto* role = p.requiredComponent<netDiscovery>("netDiscovery")) {
        v.firstPlayer = role->isFirstPlayer();
        v.secondPlayer = role->isSecondPlayer();
    }
    if (const auto* l = p.requiredComponent<hostnet_sendVariable>("hostnet_sendVariable")) {
        v.tovinTurn = l->tovinTurn;
        v.murakTurn = l->murakTurn;
    }
    return v;
}

// Each row's command and client call share one handler: it reads the arguments, drops the message
// unless this phone has the role it is meant for and the intake takes it, and only then applies it.
template <class A, class Check, class Apply>
void registerPair(NetworkManager& manager, const DuelMessage<A>& message, Check check, Apply apply) {
    const LanMessageNames& names = message.lan;
    for (const bool command : {true, false}) {
        manager.registerHandler(command ? names.commandHash : names.clientCallHash,
                                command ? NetMessage::kCommand : NetMessage::kClientCall,
                                command ? names.command : names.clientCall,
                                [check, apply, command](NetworkPlayer& p, NetReader& r) -> std::string {
                                    auto* player = dynamic_cast<connectionDone*>(&p);
                                    auto value = LanArguments::read<A>(r);
                                    if (!player || !value) return NetworkPlayer::kMalformed;
                                    const HostnetIntake::View view = viewOf(*player);
                                    if (std::string why = HostnetIntake::role(view, command); !why.empty()) return why;
                                    if (std::string why = check(view, *value); !why.empty()) return why;
                                    apply(*player, view, *value);
                                    return NetworkPlayer::kTaken;
                                });
    }
}

// The duel's variables and power arrows, which the handlers write what they take to.
hostnet_sendVariable* variables(const connectionDone& p) {
    return p.requiredComponent<hostnet_sendVariable>("hostnet_sendVariable");
}

hostnet_powerArrow* powerArrows(const connectionDone& p) {
    return p.requiredComponent<hostnet_powerArrow>("hostnet_powerArrow");
}

}  // namespace

void connectionDone::registerHandlers(NetworkManager& m) {
    const auto anyName = [](const HostnetIntake::View&, const std::string&) { return std::string(); };
    registerPair(m, DuelMessages::SendName, anyName,
                 [](connectionDone& p, const HostnetIntake::View&, const std::string& name) { p.heardName(name); });
    registerPair(m, DuelMessages::SendMouseVars, HostnetIntake::aim,
                 [](connectionDone& p, const HostnetIntake::View&, const MouseVars& v) {
                     if (auto* l = variables(p)) {
                         l->mouseX = v.x;
                         l->mouseY = v.y;
                         l->mouseStatus = v.status;
                     }
                 });
    registerPair(m, DuelMessages::SendCollisionPoint, HostnetIntake::landing,
                 [](connectionDone& p, const HostnetIntake::View& view, const CollisionPoint& v) {
                     auto* l = variables(p);
                     if (!l) return;
                     l->SV_collX = v.x;
                     l->SV_collY = v.y;
                     l->objectName = v.tag;
                     // The shot was the other archer's: only its own points and score change.
                     if (view.secondPlayer) {
                         l->tovinPoint = v.tovinPoint;
                         l->tovinScore = v.tovinScore;
                     } else {
                         l->murakPoint = v.murakPoint;
                         l->murakScore = v.murakScore;
                     }
                 });
    registerPair(
        m, DuelMessages::RestartSend, [](const HostnetIntake::View&, int v) { return HostnetIntake::restart(v); },
        [](connectionDone& p, const HostnetIntake::View&, int v) {
            if (auto* l = variables(p)) l->restartPressed = v;
        });
    registerPair(m, DuelMessages::PauseSend, HostnetIntake::pause,
                 [](connectionDone& p, const HostnetIntake::View&, int v) {
                     if (auto* l = variables(p)) l->pausePressed = v;
                 });
    registerPair(
        m, DuelMessages::WindSend, [](const HostnetIntake::View&, const WindVars& v) { return HostnetIntake::wind(v); },
        [](connectionDone& p, const HostnetIntake::View&, const WindVars& v) {
            if (auto* l = variables(p)) {
                l->wind = v.wind;
                l->sendWind = v.redraw;
            }
        });
    registerPair(m, DuelMessages::SendButtonPressed, HostnetIntake::button,
                 [](connectionDone& p, const HostnetIntake::View&, const std::string& b) {
                     if (auto* power = powerArrows(p)) power->whichButtonPressed = b;
                 });
}

void connectionDone::heardName(const std::string& name) {
    const auto now = Clock::now();
    const auto since = now - lastNameHeard_;
    lastNameHeard_ = now;
    if (!mySwitch) {
        if (MyHostnetScript) MyHostnetScript->oppositePlayerName = name;
        return;
    }
    // After the exchange the other phone's name only tells that it is still there.
    if (!manager || since < std::chrono::duration<double>(manager->settings.keepaliveIntervalSec / 2)) return;
    if (++spacedNames_ >= kSpacedNamesToKeepAlive) manager->heardKeepalive();
}

void connectionDone::start() {
    myDiscoveryCode = requiredComponent<netDiscovery>("netDiscovery");
    MyHostnetScript = requiredComponent<myHostnetScript>("myHostnetScript");
    variableScript = requiredComponent<hostnet_sendVariable>("hostnet_sendVariable");
}

void connectionDone::sendBytes(const LanMessageNames& n, const NetWriter& arguments) {
    if (!myDiscoveryCode) return;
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
            send(DuelMessages::SendName, own);
        }
        const bool heard = !MyHostnetScript->oppositePlayerName.empty();
        if (heard && myDiscoveryCode->isFirstPlayer() && !mySwitch) {
            send(DuelMessages::SendName, own);
            exchanged();
        }
        if (heard && myDiscoveryCode->isSecondPlayer() && !mySwitch) exchanged();
        keepAlive(own);
    }
    if (destroyMe) scene().destroy(gameObject());
}

void connectionDone::exchanged() {
    mySwitch = true;
    MyHostnetScript->gameCanStart = true;
    lastKeepalive_ = Clock::now();
    if (manager) manager->markJoined();
}

void connectionDone::keepAlive(const std::string& own) {
    // The own name again, every few seconds once the duel has begun: a phone of this game that
    // already knows the name takes it as it took the first, and changes nothing.
    if (!mySwitch || !manager) return;
    const auto now = Clock::now();
    if (now - lastKeepalive_ < std::chrono::duration<double>(manager->settings.keepaliveIntervalSec)) return;
    lastKeepalive_ = now;
    send(DuelMessages::SendName, own);
}

void connectionDone::describe(nlohmann::json& out) const {
    out["netId"] = netId;
    out["mySwitch"] = mySwitch;
    out["destroyMe"] = destroyMe;
}

}  // namespace tvm
