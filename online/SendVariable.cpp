/*
 * Keeps two phones' duels in step by sending local events as calls and storing the other phone's
 * calls in the shared duel fields. Outgoing messages pass through call(), incoming ones through
 * receive(), which checks the values before it stores them. What arrives is stored first and shown
 * later: update() puts a chat line on screen, then runs the shared steps and any reconnect data
 * that is due. After a lost connection the shot count has to come first, because it makes
 * receive() hold the aim and landing that follow until settleByShotCounts() picks one phone's
 * duel.
 */
#include "online/SendVariable.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "duel/AimRules.h"
#include "duel/DuelStage.h"
#include "duel/HitRules.h"
#include "duel/NetDuelChecks.h"
#include "duel/NetDuelPause.h"
#include "duel/NetDuelRig.h"
#include "online/RoomCallArguments.h"
#include "online/myRoomnetScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"

namespace tvm {
namespace {

// A received chat line as plain text on one line: control characters become spaces and the line
// is cut to its limit, without splitting a character.
std::string plainChatLine(const std::string& text) {
    std::string out;
    int characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Without the unsigned cast, a platform with signed chars would see bytes from 0x80 up as
        // negative, below 0x20, and turn them into spaces.
        const auto c = static_cast<unsigned char>(text[i]);
        // In UTF-8 a byte of the form 10xxxxxx continues a character, so only the other bytes are
        // counted. "é" is C3 A9: C3 counts, A9 does not. The loop stops at the first byte of
        // character 61, so the 60th keeps all its bytes.
        const bool starts = (c & 0xC0) != 0x80;
        if (starts && ++characters > SendVariable::kChatLimit) break;
        out.push_back(c < 0x20 || c == 0x7F ? ' ' : char(c));
    }
    return out;
}

}  // namespace

void SendVariable::start() {
    NetDuelVariables::start();
    MyRoomnetScript = requiredComponent<myRoomnetScript>("myRoomnetScript");
    tovinTurn = true;
    murakTurn = false;
    recon_tovinTurn = true;
    recon_murakTurn = false;
    tovinTournamentScore = murakTournamentScore = 0;
    tovinScore = murakScore = tovinPoint = murakPoint = 0;
    tournamentTurn = "TovinTurn";
    const bool master = connection && connection->playsTovin();
    if (MyRoomnetScript) {
        // Nickname 0 belongs to the player of Tovin and nickname 1 to the player of Murak, the
        // same order that ownNickname() relies on.
        if (player1_name) player1_name->setText(master ? "You" : MyRoomnetScript->nicknameAt(0));
        if (player2_name) player2_name->setText(master ? MyRoomnetScript->nicknameAt(1) : "You");
    }
    restartPressed = pausePressed = 0;
    for (GameObject* o : {otherPlayerPauseQuitMenu, pausedPanel})
        if (o) o->setActive(false);
    // Only the phone that plays Tovin starts with this raised; on the other phone a received
    // WindSend can raise it.
    sendWind = master;
    sendReconnectData = false;
}

void SendVariable::update() {
    // The flag is cleared as the line is shown, so each line opens the box once. Two lines
    // received between updates show only the later one, since receive() overwrites chat.
    if (chatReceived) {
        chatReceived = false;
        if (chatBox) chatBox->setActive(true);
        if (hisChat) hisChat->setText((connection ? connection->otherPlayerName() : std::string()) + ": " + chat);
    }
    NetDuelVariables::update();
    reconnectStep();
}

// type_identity_t keeps args out of template deduction: A comes from the message row alone, which
// lets the callers below pass plain braced lists.
template <class A>
void SendVariable::call(const DuelMessage<A>& message, const std::type_identity_t<A>& args) {
    if (MyRoomnetScript) RoomCallArguments::call(MyRoomnetScript->roomClient(), viewId, message, args);
}

void SendVariable::sendWindMessage(int newWind) { call(DuelMessages::WindSend, {newWind, true}); }

void SendVariable::sendRestartMessage() { call(DuelMessages::RestartSend, 2); }

void SendVariable::sendPauseMessage(int code) { call(DuelMessages::PauseSend, code); }

void SendVariable::sendAimMessage(float x, float y, int status) { call(DuelMessages::SendMouseVars, {x, y, status}); }

// Sends the shot together with this phone's current points, scores and turn flags, so one call is
// enough for the receiver to take over the whole duel. Outside a rejoin the receiver stores state
// as its own disConnected.
void SendVariable::sendCollisionPoint(double x, double y, const std::string& tag, int state) {
    call(DuelMessages::RoomCollision,
         {{float(x), float(y), tag, tovinPoint, murakPoint, tovinScore, murakScore}, state, tovinTurn, murakTurn});
}

void SendVariable::sendLandingMessage() {
    sendCollisionPoint(SV_collX, SV_collY, objectName, MyRoomnetScript ? MyRoomnetScript->disConnected : 0);
    // Keep a copy of the shot for sendReconnectDataNow(), because receive() and
    // settleAfterRejoin() overwrite the live fields.
    Temp_objectName = objectName;
    Temp_SV_collX = SV_collX;
    Temp_SV_collY = SV_collY;
    Temp_mouseX = mouseX;
    Temp_mouseY = mouseY;
}

void SendVariable::reconnectStep() {
    // The request is served once: the flag is cleared after the send, and setting it again sends
    // the data again.
    if (!sendReconnectData) return;
    sendReconnectDataNow();
    sendReconnectData = false;
    if (MyRoomnetScript) MyRoomnetScript->disConnected = 4;
    // A drag of the other player's that its phone lost with the connection is never released:
    // the archer stands again until the other player aims anew.
    const DuelSide shooter = tovinTurn ? DuelSide::Tovin : DuelSide::Murak;
    auto* rig = requiredComponent<NetDuelRig>("NetDuelRig");
    // Only a drag by the side this phone does not own is dropped, and only while neither shoot
    // flag of the rig is set. Status 3 is left alone, since settleAfterRejoin() can replay that
    // aim.
    if (connection && !connection->ownsSide(shooter) && mouseStatus == 2 && rig && !rig->tovinshoot &&
        !rig->murakshoot) {
        mouseStatus = 0;
        rig->abandonShots();
    }
}

void SendVariable::sendReconnectDataNow() {
    // The aim goes before the landing because reconnectDataWaiting() looks at the landing alone;
    // once that is held, the aim should already be there.
    sendAimMessage(float(Temp_mouseX), float(Temp_mouseY), 3);
    // State 3 tells the other phone that the data has arrived, whichever phone sends it.
    sendCollisionPoint(Temp_SV_collX, Temp_SV_collY, Temp_objectName, 3);
}

void SendVariable::sendShotCount(bool iLeft) { call(DuelMessages::SendShotCount, {shotsLanded, iLeft}); }

bool SendVariable::holdingForRejoin() const {
    // The count is the switch: while it is -1, the other phone's aim and landing are applied as
    // they arrive, even during a rejoin.
    return otherShotsLanded >= 0 && MyRoomnetScript && MyRoomnetScript->disConnected != 0;
}

void SendVariable::forgetRejoin() {
    // Back at -1, aims and landings are applied directly again instead of being held.
    otherShotsLanded = -1;
    otherLeftToo = false;
    otherResumed = false;
    held_ = {};
}

void SendVariable::settleByShotCounts(bool otherStayed) {
    // With 4 shots here and 5 there, this phone takes the other's duel; with 5 and 4 it keeps its
    // own. At 5 and 5 it yields only if the other phone stayed.
    const bool takeTheirs = otherShotsLanded > shotsLanded || (otherShotsLanded == shotsLanded && otherStayed);
    Log::info("Reconnected: " + std::to_string(shotsLanded) + " shots landed here, " +
              std::to_string(otherShotsLanded) + " on the other phone; " +
              (takeTheirs ? "this phone takes the other's duel" : "this phone keeps its own duel"));
    // Without a held landing there is nothing to take over, and the duel fields stay as they are.
    if (takeTheirs && held_.landing) {
        // Status 3 is what settleAfterRejoin() requires for a replay. If no aim was held, it
        // judges by the aim already in these fields.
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
        // The other's turn goes into the recon flags, not the turn flags, because
        // settleAfterRejoin() compares the two to tell a missed shot from a dropped one.
        recon_tovinTurn = held_.tovinTurn;
        recon_murakTurn = held_.murakTurn;
        settleAfterRejoin();
    }
    // Cleared whichever duel was kept, so that reconnectDataWaiting() turns false and the same
    // data is not settled twice.
    held_ = {};
}

// Tries one message row after another. take() gives null for another method and also for arguments
// of the wrong number or type, so a malformed call falls through to the final false. Within a row
// the range checks come before the first store, so a refused call leaves no field half changed.
bool SendVariable::receive(const std::string& method, const std::vector<rooms::CallArg>& args) {
    if (auto count = RoomCallArguments::take(DuelMessages::SendShotCount, method, args)) {
        // A negative count is refused because -1 stands for "nothing heard yet" and would switch
        // the holding off.
        if (count->shotsLanded < 0) return false;
        otherShotsLanded = count->shotsLanded;
        otherLeftToo = count->iLeft;
        return true;
    }
    if (auto aim = RoomCallArguments::take(DuelMessages::SendMouseVars, method, args)) {
        if (!NetDuelChecks::place(aim->x) || !NetDuelChecks::place(aim->y) || !NetDuelChecks::aimStatus(aim->status))
            return false;
        if (holdingForRejoin()) {
            // The resent aim of the other's last shot; an aim in progress there means nothing here yet.
            if (aim->status == 3) {
                held_.aim = true;
                held_.mouseX = aim->x;
                held_.mouseY = aim->y;
            }
            return true;
        }
        mouseX = aim->x;
        mouseY = aim->y;
        mouseStatus = aim->status;
        return true;
    }
    if (auto landing = RoomCallArguments::take(DuelMessages::RoomCollision, method, args)) {
        const CollisionPoint& shot = landing->shot;
        if (landing->state < 0 || landing->state > 4 || !NetDuelChecks::place(shot.x) ||
            !NetDuelChecks::place(shot.y) || !NetDuelChecks::landingTag(shot.tag))
            return false;
        for (int points : {shot.tovinPoint, shot.murakPoint})
            if (!NetDuelChecks::points(points)) return false;
        for (int score : {shot.tovinScore, shot.murakScore})
            if (!NetDuelChecks::score(score)) return false;
        // The landing's state is not kept here: disConnected stays nonzero, so holdingForRejoin()
        // remains true until the rejoin is settled.
        if (holdingForRejoin()) {
            held_.landing = true;
            held_.collX = shot.x;
            held_.collY = shot.y;
            held_.objectName = shot.tag;
            held_.tovinPoint = shot.tovinPoint;
            held_.murakPoint = shot.murakPoint;
            held_.tovinScore = shot.tovinScore;
            held_.murakScore = shot.murakScore;
            held_.tovinTurn = landing->tovinTurn;
            held_.murakTurn = landing->murakTurn;
            return true;
        }
        SV_collX = shot.x;
        SV_collY = shot.y;
        objectName = shot.tag;
        tovinPoint = shot.tovinPoint;
        murakPoint = shot.murakPoint;
        tovinScore = shot.tovinScore;
        murakScore = shot.murakScore;
        if (MyRoomnetScript) MyRoomnetScript->disConnected = landing->state;
        // This phone's own turn flags are left untouched; the received ones are kept beside them
        // for comparison.
        recon_tovinTurn = landing->tovinTurn;
        recon_murakTurn = landing->murakTurn;
        return true;
    }
    if (auto restart = RoomCallArguments::take(DuelMessages::RestartSend, method, args)) {
        // Only the other phone's restart: a 1 would send a restart back.
        if (!NetDuelChecks::restart(*restart)) return false;
        restartPressed = 2;
        return true;
    }
    if (auto code = RoomCallArguments::take(DuelMessages::PauseSend, method, args)) {
        if (!NetDuelChecks::pauseCode(*code)) return false;
        // Each side has its own resume code: the phone that plays Tovin sees the other's as -2,
        // the phone that plays Murak as -1. It is noted separately only while a rejoin is under
        // way.
        const bool othersResume = connection && *code == (connection->playsTovin() ? -2 : -1);
        if (othersResume && MyRoomnetScript && MyRoomnetScript->disConnected != 0) otherResumed = true;
        pausePressed = *code;
        return true;
    }
    if (auto w = RoomCallArguments::take(DuelMessages::WindSend, method, args)) {
        if (!NetDuelChecks::wind(w->wind)) return false;
        wind = w->wind;
        sendWind = w->redraw;
        return true;
    }
    if (auto line = RoomCallArguments::take(DuelMessages::ChatSend, method, args)) {
        // Cleaned on arrival as well, so the limit and the single line hold whatever the other
        // phone sent.
        chat = plainChatLine(line->text);
        chatReceived = line->shown;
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
    // A missing input field gives an empty text, so the return below also protects the
    // chatInput->setText() at the end.
    const std::string text = chatInput ? plainChatLine(chatInput->text()) : std::string();
    if (text.empty()) return;
    call(DuelMessages::ChatSend, {text, true});
    if (myChat) myChat->setText(ownNickname() + ": " + text);
    chatInput->setText("");
}

void SendVariable::showPointsAndScores() {
    // The pairs are crossed on purpose: Murak's life bar follows tovinPoint and Tovin's follows
    // murakPoint. Only the x scale changes.
    for (auto [name, points] : {std::pair{DuelStage::Names::kMurakLifeBar, tovinPoint},
                                std::pair{DuelStage::Names::kTovinLifeBar, murakPoint}})
        if (GameObject* bar = required(name)) {
            const Vec3 s = bar->transform().localScale();
            bar->transform().setLocalScale({float(HitRules::lifeBarScale(points)), s.y, s.z});
        }
    for (auto [name, score] :
         {std::pair{DuelStage::Names::kTovinScore, tovinScore}, std::pair{DuelStage::Names::kMurakScore, murakScore}})
        if (GameObject* o = required(name))
            if (auto* l = o->getComponent<Label>()) l->setText(std::to_string(score));
}

void SendVariable::settleAfterRejoin() {
    const DuelSide shooter = tovinTurn ? DuelSide::Tovin : DuelSide::Murak;
    // A replay needs differing turns, a released aim (3) and an aim point inside the shooter's
    // zone. If one of these is missing, the other phone's turn is taken as it stands, even when
    // the turns differ.
    const bool replay = tovinTurn != recon_tovinTurn && mouseStatus == 3 && AimRules::inZone(shooter, mouseX, mouseY);
    if (replay) {
        // The other phone has gone past a shot this phone missed: keep this turn, and the resent
        // shot flies here and hands the turn over as it did there.
        tovinTurn = !recon_tovinTurn;
        // With recon flags false and true, the turn flags become true and false: Tovin's turn
        // stays as it was, and the two flags remain opposite.
        murakTurn = !recon_murakTurn;
    } else {
        // Both phones were on the same turn, so the other phone never saw this turn's shot (its
        // report was lost with the connection): it is dropped, and this phone goes on from the
        // other's turn, points and scores.
        tovinTurn = recon_tovinTurn;
        murakTurn = recon_murakTurn;
        mouseStatus = 0;
        // The Temp_ copies are not cleared with these, so a later reconnection can still resend
        // the last shot sent.
        isCollide = sendCollisionRPC = false;
        objectName = "Empty";
        SV_collX = SV_collY = 0;
        if (auto* rig = requiredComponent<NetDuelRig>("NetDuelRig")) rig->abandonShots();
        Log::info("Reconnected: the shot in progress is dropped and the duel goes on from the other phone's turn");
    }
    // Needed in both cases: the points and scores were replaced when the data was stored, without
    // touching the bars and labels.
    showPointsAndScores();
}

void SendVariable::declareOperations(Operations& ops) {
    // These names must match the ones the scene gives its chat buttons, which reach the methods by
    // string.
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
