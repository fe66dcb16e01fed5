// The online duel between two phones through a real room server: shots mirrored, power arrows,
// wind, pause, chat, restart and game over, the calls' checks, and losing and regaining either
// phone's connection, also in the middle of a shot.

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/render/SpriteRenderer.h"
#include "platform/ui/InputField.h"
#include "tests/online/RoomnetFixture.h"

using namespace tvm;

namespace {

// World position of a named object. The name must exist in that phone's scene, since the result of
// the search is dereferenced at once.
Vec3 at(RoomPhone& p, const char* name) { return p.find(name)->transform().position(); }

}  // namespace

// Through the lobby, a duel, a shot and a rejoin, every component finds what it looks for.
TEST_F(RoomnetTest, TheSceneHasEveryObjectItsComponentsRequire) {
    // The capture exists before toDuel, so that what is logged on the way through the lobby is
    // examined as well as what the shot and the rejoin add.
    LogCapture log;
    toDuel();
    shoot(*ana, kTovinHitX, kHitY);
    ana->dropConnection();
    ASSERT_TRUE(until(
        [&] {
            return ana->message() == myRoomnetScript::kReconnectedText &&
                   ravi->message() == myRoomnetScript::kReconnectedText;
        },
        20));
    // Both phones go on a little after saying that they are connected again, so that lookups made
    // just after the rejoin also reach the log before it is read.
    settle(10);
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("found no"), std::string::npos) << line;
}

// Ana shoots as Tovin and Ravi watches. The expected points and scores are read from the shooter's
// phone, not written as numbers, so the test checks that the watcher agrees with what the shooter
// counted.
TEST_F(RoomnetTest, AShotLandsOnBothPhonesAndTheWatcherEndsAtTheReportedPoint) {
    toDuel();
    shoot(*ana, kTovinHitX, kHitY);
    EXPECT_GT(ana->variables().tovinPoint, 0) << "the shot should hit Murak";
    for (RoomPhone* p : {ana.get(), ravi.get()}) {
        EXPECT_TRUE(p->variables().murakTurn);
        EXPECT_EQ(p->variables().tovinPoint, ana->variables().tovinPoint);
        EXPECT_EQ(p->variables().tovinScore, ana->variables().tovinScore);
        EXPECT_EQ(p->text("TovinScore"), std::to_string(ana->variables().tovinScore));
        EXPECT_FALSE(p->controller().tovinshoot);
    }
    // The watcher's blood is where the shooter's arrow struck.
    EXPECT_NEAR(at(*ravi, "Blood").x, at(*ana, "Blood").x, 1e-3);
    EXPECT_NEAR(at(*ravi, "Blood").y, at(*ana, "Blood").y, 1e-3);
    // The life bar is compared between the phones as well, because equal points alone would not
    // show that the watcher also redrew it.
    EXPECT_FLOAT_EQ(ravi->find("lifebar_murak")->transform().localScale().x,
                    ana->find("lifebar_murak")->transform().localScale().x);
    // Murak's phone chose the wind of Murak's turn, and Ana's shows the same.
    ASSERT_TRUE(until([&] { return !ravi->variables().sendWind && ana->variables().wind == ravi->variables().wind; }));
    // The second shot goes the other way, with Ravi shooting and Ana watching, so both directions
    // of the mirroring are covered.
    shoot(*ravi, kMurakHitX, kHitY);
    EXPECT_GT(ana->variables().murakPoint, 0) << "the shot should hit Tovin";
    EXPECT_EQ(ana->variables().murakScore, ravi->variables().murakScore);
}

TEST_F(RoomnetTest, APowerArrowIsChosenOnlyByTheShooterAndShowsAlikeOnBoth) {
    toDuel();
    ravi->press("tovinarrow1_pressed");  // not Ravi's archer
    ana->press("murakarrow1_pressed");   // not Ana's archer, nor its turn
    // Gives a wrongly accepted press time to travel. Each type is then read on the phone of the
    // archer's owner, which did not make the press.
    settle(10);
    EXPECT_EQ(ana->power().tovinArrowType, 0);
    EXPECT_EQ(ravi->power().murakArrowType, 0);
    ana->press("tovinarrow2_pressed");
    // Waits for the presser's own phone too, so the test does not depend on whether the choice
    // takes effect at once there or later.
    ASSERT_TRUE(until([&] { return ravi->power().tovinArrowType == 2 && ana->power().tovinArrowType == 2; }));
    for (RoomPhone* p : {ana.get(), ravi.get()}) {
        EXPECT_FALSE(p->shown("tovinarrowbutton2"));
        EXPECT_TRUE(p->shown("tovinarrowbutton1"));
    }
    // Both arrows fly with the chosen type's picture.
    calm();
    // The drag and release are made by hand because the picture has to be compared while the arrow
    // is still in flight. The frame in between lets the phone see the drag before the release.
    ana->down(kTovinHitX, kHitY);
    ana->frame();
    ana->up(kTovinHitX, kHitY);
    ASSERT_TRUE(until([&] { return ravi->controller().tovinshoot; }));
    for (RoomPhone* p : {ana.get(), ravi.get()})
        EXPECT_EQ(p->find("tovinarrow")->getComponent<SpriteRenderer>()->image(), p->power().tovinArrowSprite[2]);
    ASSERT_TRUE(until([&] { return ana->variables().murakTurn && ravi->variables().murakTurn; }));
    // Tovin had no points, so the 3 comes from this one hit with arrow type 2, and both phones
    // show 125 for it.
    EXPECT_EQ(ana->variables().tovinPoint, 3);
    EXPECT_EQ(ravi->worldText("HitPoint"), "125");
    EXPECT_EQ(ana->worldText("HitPoint"), "125");
    // A chosen type lasts for one shot: it is back to 0 once the turn has passed.
    EXPECT_EQ(ravi->power().tovinArrowType, 0);
    // After the drag has started a press does nothing.
    calm();
    ravi->down(kMurakHitX, kHitY);
    // This frame is what makes the drag count as started. Without it the press below could come
    // before the phone had noticed the drag, and would test nothing.
    ravi->frame();
    ravi->press("murakarrow1_pressed");
    settle(5);
    EXPECT_EQ(ravi->power().murakArrowType, 0);
    // Choosing an arrow hides its button, as with tovinarrowbutton2 above, so a button still on
    // show confirms that the press was refused.
    EXPECT_TRUE(ravi->shown("murakarrowbutton1"));
}

TEST_F(RoomnetTest, APauseOnOnePhoneFreezesBothAndAResumeFreesBoth) {
    toDuel();
    // It is Tovin's turn, so the pause comes from the phone that is only watching: pausing is not
    // reserved for the shooter.
    ravi->press("pauseButtonPressed");
    EXPECT_EQ(ravi->rooms().whereIam, "inPauseState");
    ASSERT_TRUE(until([&] { return ana->shown("PausedPanel"); }));
    EXPECT_TRUE(ana->pause().isPaused);
    EXPECT_EQ(ana->text("PausePanelText"), "Ravi has paused the game. Please wait or you can leave.");
    // The two phones are in different states during one pause. The one that pressed is in
    // inPauseState and can resume, while the other is told who paused and may wait or leave.
    EXPECT_EQ(ana->rooms().whereIam, "inOppositePlayerPausePanel");
    ravi->press("resumeButtonPressed");
    ASSERT_TRUE(until([&] { return !ana->shown("PausedPanel"); }));
    for (RoomPhone* p : {ana.get(), ravi.get()}) {
        EXPECT_FALSE(p->pause().isPaused);
        EXPECT_EQ(p->rooms().whereIam, "inGame");
    }
    // The in-game quit question leaves the duel running.
    ana->press("quitButtonPressed");
    // Unlike a pause, the quit question changes the menu state but does not freeze the duel.
    EXPECT_FALSE(ana->pause().isPaused);
    EXPECT_EQ(ana->rooms().whereIam, "inQuitMenuInGame");
}

// The drag starts before the pause and ends during it. Such a release must be kept, neither fired
// into a frozen duel nor lost.
TEST_F(RoomnetTest, AReleaseDuringThePauseLeavesAtTheResume) {
    toDuel();
    calm();
    ana->down(kTovinHitX, kHitY);
    ana->frame();
    ana->press("pauseButtonPressed");
    ana->up(kTovinHitX, kHitY);
    settle(10);
    // Status 3 marks the release as taken, yet no arrow flies while the duel is paused. The resume
    // alone then starts the shot, with no new drag.
    EXPECT_EQ(ana->variables().mouseStatus, 3);
    EXPECT_FALSE(ana->controller().tovinshoot);
    ana->press("resumeButtonPressed");
    ASSERT_TRUE(until([&] { return ana->controller().tovinshoot; }));
    ASSERT_TRUE(until([&] { return ravi->variables().murakTurn && ana->variables().murakTurn; }));
}

TEST_F(RoomnetTest, ADragOutsideTheZoneSendsNothingAndItsReleaseDoesNotShoot) {
    toDuel();
    calm();
    settle(10);
    // Counted after the settling above, so that frames still due from the start of the duel are
    // not mistaken for ones sent by the drag.
    const auto sent = ana->rooms().roomClient().framesSent();
    // The points vary in x alone, at a height of 100. A frame runs at each, so that the phone
    // handles them as a moving drag.
    for (double x : {300.0, 5.0, 900.0}) {
        ana->down(x, 100);
        ana->frame();
    }
    ana->up(300, 100);
    ana->frame();
    EXPECT_EQ(ana->rooms().roomClient().framesSent(), sent);
    // Status 3 would mean a release waiting to be shot, as in the pause test, so both the status
    // and the arrow are checked.
    EXPECT_NE(ana->variables().mouseStatus, 3);
    EXPECT_FALSE(ana->controller().tovinshoot);
}

TEST_F(RoomnetTest, AWindOfZeroHidesTheBarAndItsMark) {
    toDuel();
    calm();
    // Zero comes first and the other winds follow in the same scene, so the test also shows that a
    // hidden bar comes back.
    for (int wind : {0, -8, 7}) {
        SCOPED_TRACE(wind);
        ravi->variables().wind = wind;
        ravi->variables().windFunction();  // Tovin's turn: Ravi's phone only draws it
        const Vec3 bar = ravi->find("windbar")->transform().localScale();
        const Vec3 mark = ravi->find("winddirection")->transform().localScale();
        // Zero needs its own expectations: the formula below would give a bar of -24 for it.
        if (wind == 0) {
            EXPECT_EQ(bar.x, 0);
            EXPECT_EQ(bar.y, 0);
            EXPECT_EQ(mark.x, 0);
        } else {
            // The fixed 24 takes the sign of the wind, so the bar grows away from zero on both
            // sides: -8 gives -28 - 24 = -52, and 7 gives 24.5 + 24 = 48.5.
            EXPECT_FLOAT_EQ(bar.x, float(wind * 3.5 + (wind > 0 ? 24 : -24)));
            EXPECT_EQ(mark.x, wind > 0 ? 1 : -1);
        }
    }
}

TEST_F(RoomnetTest, ChatLinesArePlainTextWithALimitAndAnEmptyLineIsNotSent) {
    toDuel();
    auto* input = ana->find("ChatInput")->getComponent<InputField>();
    settle(5);
    // The count of frames sent shows whether a press put anything on the connection. It is taken
    // after settling, so that earlier traffic does not disturb it.
    const auto sent = ana->rooms().roomClient().framesSent();
    ana->press("sendTextButton");
    EXPECT_EQ(ana->rooms().roomClient().framesSent(), sent);
    input->setText("hi <b>there</b>");
    ana->press("sendTextButton");
    // A sent line empties the input field, and the sender's own copy carries the name in front
    // just like the one on the other phone.
    EXPECT_EQ(input->text(), "");
    EXPECT_EQ(ana->text("MyChat"), "Ana: hi <b>there</b>");
    ASSERT_TRUE(until([&] { return ravi->shown("ChatBox"); }));
    EXPECT_EQ(ravi->text("HisChat"), "Ana: hi <b>there</b>");
    // A line from the other phone is shown on one line, cut to the limit.
    ravi->variables().receive("chatSend", {std::string("two\nlines ") + std::string(100, 'x'), true});
    ravi->frame();
    const std::string shown = ravi->text("HisChat");
    // The line break has become a space. The 16 characters are 5 for the name and its colon, 10
    // for the two words with their spaces, and the first x.
    EXPECT_EQ(shown.substr(0, 16), "Ana: two lines x");
    // The limit applies to the message alone and the name comes on top. The line passed in has 110
    // characters, 10 before the run of x and 100 in it.
    EXPECT_EQ(shown.size(), std::string("Ana: ").size() + SendVariable::kChatLimit);
}

TEST_F(RoomnetTest, CallsWithTheWrongArgumentsAreDropped) {
    toDuel();
    SendVariable& v = ravi->variables();
    // The rows cover missing arguments, wrong types, floats that are not finite, integers out of
    // range or at odds with the rest, and an unknown call. The last group shows the accepted
    // forms, since those rows are right but for the extra argument: restartSend takes 2, pauseSend
    // 1, and windSend an integer such as 3 with a bool. Types are strict: an integer in place of a
    // float is refused, even with the same value.
    const struct {
        const char* method;
        std::vector<rooms::CallArg> args;
    } bad[] = {
        {"sendMouseVars", {1.f, 2.f}},
        {"sendMouseVars", {std::int32_t(1), 2.f, std::int32_t(3)}},
        {"sendCollisionPoint", {1.f, 2.f, std::string("Body"), std::int32_t(1)}},
        {"sendCollisionPoint",
         {1.f, 2.f, std::string("Body"), std::int32_t(1), std::int32_t(0), std::int32_t(5), std::int32_t(0),
          std::int32_t(9), true, false}},
        {"sendMouseVars", {std::numeric_limits<float>::quiet_NaN(), 2.f, std::int32_t(3)}},
        {"sendMouseVars", {1.f, std::numeric_limits<float>::infinity(), std::int32_t(2)}},
        {"sendCollisionPoint",
         {std::numeric_limits<float>::quiet_NaN(), 2.f, std::string("Body"), std::int32_t(1), std::int32_t(0),
          std::int32_t(5), std::int32_t(0), std::int32_t(0), true, false}},
        {"sendCollisionPoint",
         {1.f, 2.f, std::string("Body"), std::int32_t(-3), std::int32_t(0), std::int32_t(5), std::int32_t(0),
          std::int32_t(0), true, false}},
        {"sendCollisionPoint",
         {1.f, 2.f, std::string("Body"), std::int32_t(1), std::int32_t(0), std::int32_t(5), std::int32_t(-9),
          std::int32_t(0), true, false}},
        {"restartSend", {std::int32_t(1)}},
        {"pauseSend", {std::int32_t(3)}},
        {"windSend", {std::int32_t(12), true}},
        {"chatSend", {std::int32_t(4), true}},
        {"noSuchCall", {}},
        // Each call with one argument more than it takes, the others right.
        {"sendMouseVars", {1.f, 2.f, std::int32_t(1), std::int32_t(0)}},
        {"sendCollisionPoint",
         {1.f, 2.f, std::string("Body"), std::int32_t(1), std::int32_t(0), std::int32_t(5), std::int32_t(0),
          std::int32_t(0), true, false, true}},
        {"restartSend", {std::int32_t(2), std::int32_t(2)}},
        {"pauseSend", {std::int32_t(1), std::int32_t(1)}},
        {"windSend", {std::int32_t(3), true, true}},
        {"chatSend", {std::string("hi"), true, true}},
    };
    // The wind may already have been drawn for this turn, so it is compared with its earlier value
    // and not with zero like the other fields.
    const int windBefore = v.wind;
    for (const auto& b : bad) {
        SCOPED_TRACE(b.method);
        // A refused call returns false and must leave no trace. Several rows start with good
        // values and fail on a later argument, so a call applied while it was still being checked
        // would show in the fields below, for example as an SV_collX of 1.
        EXPECT_FALSE(v.receive(b.method, b.args));
    }
    EXPECT_EQ(v.mouseStatus, 0);
    EXPECT_EQ(v.tovinPoint, 0);
    EXPECT_EQ(v.murakScore, 0);
    EXPECT_EQ(v.SV_collX, 0);
    // A malformed call is dropped by itself and is not taken for a lost connection.
    EXPECT_EQ(ravi->rooms().disConnected, 0);
    EXPECT_EQ(v.restartPressed, 0);
    EXPECT_EQ(v.pausePressed, 0);
    EXPECT_EQ(v.wind, windBefore);
    EXPECT_FALSE(v.chatReceived);
    // The power arrows have a receive of their own with the same strictness: first an unknown
    // button name, then a known one with an extra argument. Nil is the value for no button
    // pressed.
    EXPECT_FALSE(ravi->power().receive("sendButtonPressed", {std::string("tovinarrow9_pressed")}));
    EXPECT_FALSE(ravi->power().receive("sendButtonPressed", {std::string("tovinarrow1_pressed"), std::int32_t(1)}));
    EXPECT_EQ(ravi->power().whichButtonPressed, "Nil");
}

// A duel to its end on both phones, then both press restart at once: both restart twice and
// agree on who shoots first, and scores and duels won carry over.
TEST_F(RoomnetTest, GameOverThenRestartTogetherKeepsScoresAndWins) {
    toDuel();
    // Nine points on both phones leave Tovin one hit from winning, so a single shot ends the duel.
    // They are set on both because each phone keeps its own count.
    for (RoomPhone* p : {ana.get(), ravi.get()}) p->variables().tovinPoint = 9;
    shoot(*ana, kTovinHitX, kHitY);
    for (RoomPhone* p : {ana.get(), ravi.get()}) {
        EXPECT_EQ(p->rooms().whereIam, "inGameOver");
        EXPECT_TRUE(p->shown("GameoverMenu"));
        EXPECT_EQ(p->text("Text_whoWins"), "Ana won!");
        EXPECT_EQ(p->text("player1Name"), "Ana");
        EXPECT_EQ(p->text("player2Name"), "Ravi");
        EXPECT_EQ(p->text("Text_player1Tournament_score"), "1");
        EXPECT_EQ(p->text("Text_player2Tournament_score"), "0");
        EXPECT_EQ(p->text("Text_player1_score"), std::to_string(ana->variables().tovinScore));
    }
    // Kept before the restart, which clears the points of the duel but must leave the score as it
    // was.
    const int score = ana->variables().tovinScore;
    // No frame runs between the two presses, so each phone asks for a restart before it can have
    // heard of the other's.
    ana->press("restartButtonPressed");
    ravi->press("restartButtonPressed");
    // Time is given here instead of waiting for a condition, because the first of the two restarts
    // could already satisfy one while the second was still to come.
    settle(40);
    for (RoomPhone* p : {ana.get(), ravi.get()}) {
        EXPECT_EQ(p->rooms().whereIam, "inGame");
        EXPECT_FALSE(p->pause().isPaused);
        EXPECT_EQ(p->variables().tovinPoint, 0);
        EXPECT_EQ(p->variables().tovinScore, score);
        EXPECT_EQ(p->text("TovinScore"), std::to_string(score));
        EXPECT_EQ(p->variables().tovinTournamentScore, 1);
        EXPECT_TRUE(p->shown("tovinarrowbutton1"));
    }
    // Which archer begins is left open. What matters is that the phones agree, since otherwise
    // both or neither would wait for a shot.
    EXPECT_EQ(ana->variables().tovinTurn, ravi->variables().tovinTurn);
    EXPECT_EQ(ana->variables().tournamentTurn, ravi->variables().tournamentTurn);
}

// Either phone's connection drops, during a shot or between shots; the phone that stayed and the
// one that came back both say so, and both go on from the same turn, points and scores.
TEST_F(RoomnetTest, ALostConnectionIsRegainedOnBothSidesAtTheSameTurnPointsAndScores) {
    const struct {
        const char* name;
        bool shooterDrops;
        bool midShot;
    } cases[] = {
        {"the watcher, between shots", false, false},
        {"the watcher, while the arrow flies", false, true},
        {"the shooter, while the arrow flies", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server and new phones keep one case from affecting the next. The server is made
        // first because the phones need its address.
        server = std::make_unique<rooms::test::ServerProcess>();
        ana = std::make_unique<RoomPhone>(server->address(), 11);
        ravi = std::make_unique<RoomPhone>(server->address(), 22);
        toDuel();
        // One shot each way gives both archers a history to compare after the rejoin and brings
        // the turn back to Tovin, so Ana is the shooter in the cases that cut a flight short.
        shoot(*ana, kTovinHitX, kHitY);
        shoot(*ravi, kMurakHitX, kHitY);
        calm();
        if (c.midShot) {
            ana->down(kTovinHitX, kHitY);
            ana->frame();
            ana->up(kTovinHitX, kHitY);
            // Waits for the arrow on Ana's own phone alone, so that the connection is cut while
            // the shot is in the air and not before it has left.
            ASSERT_TRUE(until([&] { return ana->controller().tovinshoot; }));
        }
        // Bound after the phones of this case were made. References taken before the loop would
        // point at phones that have since been destroyed.
        RoomPhone& lost = c.shooterDrops ? *ana : *ravi;
        RoomPhone& stayed = c.shooterDrops ? *ravi : *ana;
        lost.dropConnection();
        // The two phones describe the same loss from opposite sides, and both must have noticed it
        // before the rejoin is waited for. Otherwise a message left from earlier could pass for
        // the new one.
        ASSERT_TRUE(until([&] { return lost.rooms().whoLeft == "iLeft" && stayed.rooms().whoLeft == "heLeft"; }));
        EXPECT_TRUE(lost.shown("PlayerLeftPanel"));
        EXPECT_EQ(lost.text("leftPlayer"), myRoomnetScript::kIlostText);
        EXPECT_TRUE(stayed.shown("PlayerLeftPanel"));
        ASSERT_TRUE(until(
            [&] {
                return lost.message() == myRoomnetScript::kReconnectedText &&
                       stayed.message() == myRoomnetScript::kReconnectedText;
            },
            20));
        for (RoomPhone* p : {ana.get(), ravi.get()}) {
            EXPECT_EQ(p->rooms().disConnected, 0);
            EXPECT_FALSE(p->shown("PlayerLeftPanel"));
            EXPECT_EQ(p->rooms().whereIam, "inGame");
        }
        // The shot in flight ends, or is dropped, alike on both.
        ASSERT_TRUE(until([&] {
            // The phones may finish the flight at different frames, so the turn has to agree as
            // well as the arrows being down and the mouse idle. Comparing sooner could catch one
            // phone before its landing.
            return !ana->controller().tovinshoot && !ravi->controller().tovinshoot &&
                   ana->variables().mouseStatus == 0 && ravi->variables().mouseStatus == 0 &&
                   ana->variables().tovinTurn == ravi->variables().tovinTurn;
        })) << ana->controller().tovinshoot
            << ravi->controller().tovinshoot << ana->variables().mouseStatus << ravi->variables().mouseStatus
            << ana->variables().tovinTurn << ravi->variables().tovinTurn;
        // Runs through the four counters by pointer to member. They are compared between the
        // phones and not with fixed numbers, because the totals depend on whether the interrupted
        // shot counted.
        for (auto field : {&SendVariable::tovinPoint, &SendVariable::murakPoint, &SendVariable::tovinScore,
                           &SendVariable::murakScore})
            EXPECT_EQ(ana->variables().*field, ravi->variables().*field);
        EXPECT_EQ(ana->text("TovinScore"), ravi->text("TovinScore"));
        EXPECT_EQ(ana->text("MurakScore"), ravi->text("MurakScore"));
        EXPECT_EQ(ana->variables().murakTurn, ravi->variables().murakTurn);
        // With no shot in flight it is still Tovin's turn. When the watcher dropped, the shooter's
        // arrow landed and the turn passed to Murak, so the value is false. When the shooter
        // dropped, the shot was lost and Tovin has the turn again.
        EXPECT_EQ(ana->variables().tovinTurn, !c.midShot || c.shooterDrops)
            << "a shot the other phone saw lands; a lost one is shot again";
        // The duel goes on: the next shot lands on both.
        RoomPhone& next = ana->variables().tovinTurn ? *ana : *ravi;
        // The aim follows whoever has the turn, since the archers face each other and the drag
        // that hits differs between them.
        shoot(next, &next == ana.get() ? kTovinHitX : kMurakHitX, kHitY);
        EXPECT_EQ(ana->variables().tovinScore, ravi->variables().tovinScore);
        EXPECT_EQ(ana->variables().murakScore, ravi->variables().murakScore);
    }
}
