#include "online/SendVariable.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "duel/AimRules.h"
#include "duel/HitRules.h"
#include "duel/NetDuelChecks.h"
#include "duel/NetDuelPause.h"
#include "duel/NetDuelRig.h"
#include "online/myRoomnetScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"

namespace tvm {
namespace {

// Arguments of a call, checked against the procedure's types before anything is taken from them.
template <class... T>
bool argsAre(const std::vector<rooms::CallArg>& args) {
    if (args.size() != sizeof...(T)) return false;
    std::size_t i = 0;
    return (std::holds_alternative<T>(args[i++]) && ...);
}

template <class T>
const T& arg(const std::vector<rooms::CallArg>& args, std::size_t i) {
    return std::get<T>(args[i]);
}

bool finite(const std::vector<rooms::CallArg>& args, std::size_t i) {
    return NetDuelChecks::place(std::get<float>(args[i]));
}

// A received chat line as plain text on one line: control characters become spaces and the line
// is cut to its limit, without splitting a character.
std::string plainChatLine(const std::string& text) {
    std::string out;
    int characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool starts = (c & 0xC0) != 0x80;
        if (starts && ++characters > SendVariable::kChatLimit) break;
        out.push_back(c < 0x20 || c == 0x7F ? ' ' : char(c));
    }
    return out;
}

}  // namespace

void SendVariable::start() {
    NetDuelVariables::start();
    MyRoomnetScript = scene().findComponent<myRoomnetScript>();
    tovinTurn = true;
    murakTurn = false;
    recon_tovinTurn = true;
    recon_murakTurn = false;
    tovinTournamentScore = murakTournamentScore = 0;
    tovinScore = murakScore = tovinPoint = murakPoint = 0;
    tournamentTurn = "TovinTurn";
    const bool master = connection && connection->playsTovin();
    if (MyRoomnetScript) {
        if (player1_name) player1_name->setText(master ? "You" : MyRoomnetScript->nicknameAt(0));
        if (player2_name) player2_name->setText(master ? MyRoomnetScript->nicknameAt(1) : "You");
    }
    restartPressed = pausePressed = 0;
    for (GameObject* o : {otherPlayerPauseQuitMenu, pausedPanel})
        if (o) o->setActive(false);
    sendWind = master;
    sendReconnectData = false;
}

void SendVariable::update() {
    if (chatReceived) {
        chatReceived = false;
        if (chatBox) chatBox->setActive(true);
        if (hisChat) hisChat->setText((connection ? connection->otherPlayerName() : std::string()) + ": " + chat);
    }
    NetDuelVariables::update();
    reconnectStep();
}

void SendVariable::call(const std::string& method, const std::vector<rooms::CallArg>& args) {
    if (MyRoomnetScript) MyRoomnetScript->roomClient().call(viewId, method, args);
}

void SendVariable::sendWindMessage(int newWind) { call("windSend", {std::int32_t(newWind), true}); }

void SendVariable::sendRestartMessage() { call("restartSend", {std::int32_t(2)}); }

void SendVariable::sendPauseMessage(int code) { call("pauseSend", {std::int32_t(code)}); }

void SendVariable::sendAimMessage(float x, float y, int status) { call("sendMouseVars", {x, y, std::int32_t(status)}); }

void SendVariable::sendCollisionPoint(double x, double y, const std::string& tag, int state) {
    call("sendCollisionPoint",
         {float(x), float(y), tag, std::int32_t(tovinPoint), std::int32_t(murakPoint), std::int32_t(tovinScore),
          std::int32_t(murakScore), std::int32_t(state), tovinTurn, murakTurn});
}

void SendVariable::sendLandingMessage() {
    sendCollisionPoint(SV_collX, SV_collY, objectName, MyRoomnetScript ? MyRoomnetScript->disConnected : 0);
    Temp_objectName = objectName;
    Temp_SV_collX = SV_collX;
    Temp_SV_collY = SV_collY;
    Temp_mouseX = mouseX;
    Temp_mouseY = mouseY;
}

void SendVariable::reconnectStep() {
    if (!sendReconnectData) return;
    sendReconnectDataNow();
    sendReconnectData = false;
    if (MyRoomnetScript) MyRoomnetScript->disConnected = 4;
    // A drag of the other player's that its phone lost with the connection is never released:
    // the archer stands again until the other player aims anew.
    const DuelSide shooter = tovinTurn ? DuelSide::Tovin : DuelSide::Murak;
    auto* rig = scene().findComponent<NetDuelRig>();
    if (connection && !connection->ownsSide(shooter) && mouseStatus == 2 && rig && !rig->tovinshoot &&
        !rig->murakshoot) {
        mouseStatus = 0;
        rig->abandonShots();
    }
}

void SendVariable::sendReconnectDataNow() {
    sendAimMessage(float(Temp_mouseX), float(Temp_mouseY), 3);
    // State 3 tells the other phone that the data has arrived, whichever phone sends it.
    sendCollisionPoint(Temp_SV_collX, Temp_SV_collY, Temp_objectName, 3);
}

void SendVariable::sendShotCount(bool iLeft) { call("sendShotCount", {std::int32_t(shotsLanded), iLeft}); }

bool SendVariable::holdingForRejoin() const {
    return otherShotsLanded >= 0 && MyRoomnetScript && MyRoomnetScript->disConnected != 0;
}

void SendVariable::forgetRejoin() {
    otherShotsLanded = -1;
    otherLeftToo = false;
    otherResumed = false;
    held_ = {};
}

void SendVariable::settleByShotCounts(bool otherStayed) {
    const bool takeTheirs = otherShotsLanded > shotsLanded || (otherShotsLanded == shotsLanded && otherStayed);
    Log::info("Reconnected: " + std::to_string(shotsLanded) + " shots landed here, " +
              std::to_string(otherShotsLanded) + " on the other phone; " +
              (takeTheirs ? "this phone takes the other's duel" : "this phone keeps its own duel"));
    if (takeTheirs && held_.landing) {
        if (held_.aim) {
            mouseX = held_.mouseX;
            mouseY = held_.mouseY;
            mouseStatus = 3;
        }
        SV_collX = held_.collX;
        SV_collY = held_.collY;
        objectName = held_.objectName;
        tovinPoint = held_.tovinPoint;
        murakPoint = held_.murakPoint;
        tovinScore = held_.tovinScore;
        murakScore = held_.murakScore;
        recon_tovinTurn = held_.tovinTurn;
        recon_murakTurn = held_.murakTurn;
        settleAfterRejoin();
    }
    held_ = {};
}

bool SendVariable::receive(const std::string& method, const std::vector<rooms::CallArg>& args) {
    if (method == "sendShotCount" && argsAre<std::int32_t, bool>(args)) {
        if (arg<std::int32_t>(args, 0) < 0) return false;
        otherShotsLanded = arg<std::int32_t>(args, 0);
        otherLeftToo = arg<bool>(args, 1);
        return true;
    }
    if (method == "sendMouseVars" && argsAre<float, float, std::int32_t>(args)) {
        if (!finite(args, 0) || !finite(args, 1) || !NetDuelChecks::aimStatus(arg<std::int32_t>(args, 2))) return false;
        if (holdingForRejoin()) {
            // The resent aim of the other's last shot; an aim in progress there means nothing here yet.
            if (arg<std::int32_t>(args, 2) == 3) {
                held_.aim = true;
                held_.mouseX = arg<float>(args, 0);
                held_.mouseY = arg<float>(args, 1);
            }
            return true;
        }
        mouseX = arg<float>(args, 0);
        mouseY = arg<float>(args, 1);
        mouseStatus = arg<std::int32_t>(args, 2);
        return true;
    }
    if (method == "sendCollisionPoint" && argsAre<float, float, std::string, std::int32_t, std::int32_t, std::int32_t,
                                                  std::int32_t, std::int32_t, bool, bool>(args)) {
        const int state = arg<std::int32_t>(args, 7);
        if (state < 0 || state > 4 || !finite(args, 0) || !finite(args, 1) ||
            !NetDuelChecks::landingTag(arg<std::string>(args, 2)))
            return false;
        for (std::size_t points = 3; points <= 4; ++points)
            if (!NetDuelChecks::points(arg<std::int32_t>(args, points))) return false;
        for (std::size_t score = 5; score <= 6; ++score)
            if (!NetDuelChecks::score(arg<std::int32_t>(args, score))) return false;
        if (holdingForRejoin()) {
            held_.landing = true;
            held_.collX = arg<float>(args, 0);
            held_.collY = arg<float>(args, 1);
            held_.objectName = arg<std::string>(args, 2);
            held_.tovinPoint = arg<std::int32_t>(args, 3);
            held_.murakPoint = arg<std::int32_t>(args, 4);
            held_.tovinScore = arg<std::int32_t>(args, 5);
            held_.murakScore = arg<std::int32_t>(args, 6);
            held_.tovinTurn = arg<bool>(args, 8);
            held_.murakTurn = arg<bool>(args, 9);
            return true;
        }
        SV_collX = arg<float>(args, 0);
        SV_collY = arg<float>(args, 1);
        objectName = arg<std::string>(args, 2);
        tovinPoint = arg<std::int32_t>(args, 3);
        murakPoint = arg<std::int32_t>(args, 4);
        tovinScore = arg<std::int32_t>(args, 5);
        murakScore = arg<std::int32_t>(args, 6);
        if (MyRoomnetScript) MyRoomnetScript->disConnected = state;
        recon_tovinTurn = arg<bool>(args, 8);
        recon_murakTurn = arg<bool>(args, 9);
        return true;
    }
    if (method == "restartSend" && argsAre<std::int32_t>(args)) {
        // Only the other phone's restart: a 1 would send a restart back.
        if (!NetDuelChecks::restart(arg<std::int32_t>(args, 0))) return false;
        restartPressed = 2;
        return true;
    }
    if (method == "pauseSend" && argsAre<std::int32_t>(args)) {
        const int code = arg<std::int32_t>(args, 0);
        if (!NetDuelChecks::pauseCode(code)) return false;
        const bool othersResume = connection && code == (connection->playsTovin() ? -2 : -1);
        if (othersResume && MyRoomnetScript && MyRoomnetScript->disConnected != 0) otherResumed = true;
        pausePressed = code;
        return true;
    }
    if (method == "windSend" && argsAre<std::int32_t, bool>(args)) {
        const int w = arg<std::int32_t>(args, 0);
        if (!NetDuelChecks::wind(w)) return false;
        wind = w;
        sendWind = arg<bool>(args, 1);
        return true;
    }
    if (method == "chatSend" && argsAre<std::string, bool>(args)) {
        chat = plainChatLine(arg<std::string>(args, 0));
        chatReceived = arg<bool>(args, 1);
        return true;
    }
    return false;
}

std::string SendVariable::ownNickname() const {
    if (!MyRoomnetScript) return {};
    return MyRoomnetScript->nicknameAt(MyRoomnetScript->playsTovin() ? 0 : 1);
}

void SendVariable::openChatButton() {
    if (chatBox) chatBox->setActive(true);
}

void SendVariable::closeChatButton() {
    if (chatBox) chatBox->setActive(false);
}

void SendVariable::sendTextButton() {
    const std::string text = chatInput ? plainChatLine(chatInput->text()) : std::string();
    if (text.empty()) return;
    call("chatSend", {text, true});
    if (myChat) myChat->setText(ownNickname() + ": " + text);
    chatInput->setText("");
}

void SendVariable::showPointsAndScores() {
    for (auto [name, points] : {std::pair{"lifebar_murak", tovinPoint}, std::pair{"lifebar_tovin", murakPoint}})
        if (GameObject* bar = scene().find(name)) {
            const Vec3 s = bar->transform().localScale();
            bar->transform().setLocalScale({float(HitRules::lifeBarScale(points)), s.y, s.z});
        }
    for (auto [name, score] : {std::pair{"TovinScore", tovinScore}, std::pair{"MurakScore", murakScore}})
        if (GameObject* o = scene().find(name))
            if (auto* l = o->getComponent<Label>()) l->setText(std::to_string(score));
}

void SendVariable::settleAfterRejoin() {
    const DuelSide shooter = tovinTurn ? DuelSide::Tovin : DuelSide::Murak;
    const bool replay = tovinTurn != recon_tovinTurn && mouseStatus == 3 && AimRules::inZone(shooter, mouseX, mouseY);
    if (replay) {
        // The other phone has gone past a shot this phone missed: keep this turn, and the resent
        // shot flies here and hands the turn over as it did there.
        tovinTurn = !recon_tovinTurn;
        murakTurn = !recon_murakTurn;
    } else {
        // Both phones were on the same turn, so the other phone never saw this turn's shot (its
        // report was lost with the connection): it is dropped, and this phone goes on from the
        // other's turn, points and scores.
        tovinTurn = recon_tovinTurn;
        murakTurn = recon_murakTurn;
        mouseStatus = 0;
        isCollide = sendCollisionRPC = false;
        objectName = "Empty";
        SV_collX = SV_collY = 0;
        if (auto* rig = scene().findComponent<NetDuelRig>()) rig->abandonShots();
        Log::info("Reconnected: the shot in progress is dropped and the duel goes on from the other phone's turn");
    }
    showPointsAndScores();
}

void SendVariable::declareOperations(Operations& ops) {
    ops.add("openChatButton", [this] { openChatButton(); });
    ops.add("closeChatButton", [this] { closeChatButton(); });
    ops.add("sendTextButton", [this] { sendTextButton(); });
}

void SendVariable::describe(nlohmann::json& out) const {
    NetDuelVariables::describe(out);
    out["recon_tovinTurn"] = recon_tovinTurn;
    out["recon_murakTurn"] = recon_murakTurn;
    out["Temp_objectName"] = Temp_objectName;
    out["Temp_SV_collX"] = Temp_SV_collX;
    out["Temp_SV_collY"] = Temp_SV_collY;
    out["Temp_mouseX"] = Temp_mouseX;
    out["Temp_mouseY"] = Temp_mouseY;
    out["sendReconnectData"] = sendReconnectData;
    out["otherShotsLanded"] = otherShotsLanded;
    out["chat"] = chat;
    out["chatReceived"] = chatReceived;
}

}  // namespace tvm
