// The program as reviewers and players run it: options, scripted runs, snapshots, screenshots.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "tests/e2e/GameRun.h"

using namespace tvm;

// Each row runs the whole program once and checks its exit code and its message. The size check in
// the loop relies on output() holding the text of the latest run alone, since one GameRun serves
// every row.
TEST(ScriptedRun, HelpAndBadCommandLines) {
    GameRun g;
    EXPECT_EQ(g.run("--help"), 0);
    EXPECT_NE(g.output().find("--headless"), std::string::npos);
    EXPECT_NE(g.output().find("--script"), std::string::npos);

    // args is a std::string, unlike the script field in the next test, because the last row builds
    // its text at run time from this run's own folder.
    struct Case {
        std::string args;
        int code;
        std::string says;
    };
    // The first row for a range spells out more of the message and the later rows for the same
    // option only its start, so a reworded range has to be changed here in one place per option.
    const Case cases[] = {
        {"--headless --no-such-option", 2, "no-such-option"},
        {"--headless --size 12", 2, "--size"},
        {"--headless --frames -3", 2, "--frames"},
        // Ranges are said plainly, and numbers that are no numbers are refused.
        {"--headless --frames 0", 2, "--frames: expected a whole number of frames from 1 to 1000000000, got \"0\""},
        {"--headless --frames 2.5", 2, "--frames: expected a whole number"},
        {"--headless --dt nan", 2, "--dt: expected a frame time in seconds from 0.0001 to 1"},
        {"--headless --dt inf", 2, "--dt: expected a frame time"},
        {"--headless --dt -inf", 2, "--dt: expected a frame time"},
        {"--headless --dt 0", 2, "--dt: expected a frame time"},
        {"--headless --dt 1e-300", 2, "--dt: expected a frame time"},
        {"--headless --seed nan", 2, "--seed: expected a whole number from 0 to 4294967295"},
        {"--headless --seed -1", 2, "--seed: expected a whole number"},
        {"--headless --size 99999x600", 2, "--size: expected WxH in pixels, from 100x100 to 16384x16384"},
        {"--headless --script /nonexistent/script.txt", 2, "script"},
        {"--headless --scene NoSuchScene --data-dir '" + g.file("d") + "'", 2, "NoSuchScene"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(g.run(c.args), c.code) << c.args << "\n" << g.output();
        EXPECT_NE(g.output().find(c.says), std::string::npos) << c.args << "\n" << g.output();
        // Finding the expected words is not enough, since they could be buried in pages of other
        // output; the refusal as a whole must also stay under 400 bytes.
        EXPECT_LT(g.output().size(), 400u) << c.args << ": the message is not plain\n" << g.output();
    }
}

// The exit code tells the kinds of failure apart: 2 for a script that cannot be read or a file
// that cannot be written, 3 for a button, operation or field that is not there to be used at its
// frame, and 4 for a wait that did not hold.
TEST(ScriptedRun, BadScriptsAndNamesThatMatchNothingFailClearly) {
    struct Case {
        const char* script;
        int code;
        const char* says;
    };
    // The number between colons in a message is the script's own line, and comment lines count:
    // the bad frame after "# fine" is reported at :2:. A # inside quotes belongs to the name, so
    // the unclosed "Button # Duel is a quoting error, while the closed one is looked up and not
    // found. Time limits are turned into frames at 60 a second, so 0.5 s is 30 frames.
    const Case cases[] = {
        {"at 2 jump 3 4\n", 2, ":1: unknown event \"jump\""},
        {"# fine\nat x back\n", 2, ":2: the frame must be a number"},
        {"at 2 down 10\n", 2, ":1: usage"},
        {"at 0 back\n", 2, "frames are whole numbers from 1"},
        {"at 2 click NoSuchButton\n", 3, "no shown button is named \"NoSuchButton\""},
        {"at 2 press noSuchOperation\n", 3, "bound to the operation \"noSuchOperation\""},
        // Hidden buttons are not there to be tapped: the quit question is closed at first.
        {"at 2 press quitConfirmedYes\n", 3, "quitConfirmedYes"},
        {"at 2 type Nothing hello\n", 3, "no shown input field is named \"Nothing\""},
        {"at 2 dump /nonexistent/folder/x.json\n", 2, "Cannot write the snapshot"},
        {"at 2 resize 0 600\n", 2, "resize takes whole pixels from 100 to 16384"},
        {"at 2 resize 800\n", 2, "usage: at F resize WIDTH HEIGHT"},
        // A full disk: nothing written may be reported as written.
        {"at 2 dump /dev/full\n", 2, "Cannot write the snapshot /dev/full"},
        {"at 2 screenshot /dev/full\n", 2, "Cannot write the screenshot /dev/full"},
        {"at 2 click \"Button_Duel\n", 2, ":1: unclosed quote"},
        {"at 2 click \"Button # Duel\n", 2, ":1: unclosed quote"},
        {"at 1.5 back\n", 2, ":1: frames are whole numbers from 1 to 1000000000, got \"1.5\""},
        {"at 2 focus off\n", 2, "focus is \"lost\" or \"gained\""},
        {"at 2 click \"Button # Duel\"\n", 3, "no shown button is named \"Button # Duel\""},
        {"at 2 wait Button_WatchAd visible within 0.5\n", 4,
         "script line 1: wait Button_WatchAd visible: did not hold within 0.5 s (30 frames); found hidden"},
        {"at 2 wait FrontPageController homePage.whereIam TvMMenu within 0.1\n", 4, "found \"HomePage\""},
        {"at 2 wait Nobody visible within 0\n", 4, "found no object named \"Nobody\" in the scene \"FrontPage\""},
        // The back key on the quit question ends the game: the wait can never hold.
        {"at 2 back\nat 3 back\nat 3 wait Panel_QuitMenu hidden\n", 4, "the game ended before it held"},
    };
    for (const Case& c : cases) {
        // A GameRun keeps its data folder from one run to the next, so each script gets a new one
        // and no case can see the settings left by another.
        GameRun g;
        EXPECT_EQ(g.headless(c.script), c.code) << c.script << "\n" << g.output();
        EXPECT_NE(g.output().find(c.says), std::string::npos) << c.script << "\n" << g.output();
    }
    // Events the run would never reach are an error, not silently dropped.
    GameRun g;
    // The button does not exist either, yet the code is 2 and not 3: an event at frame 10 of a
    // 5-frame run is refused for its frame, without its name being looked up.
    EXPECT_EQ(g.headless("at 10 click NoSuchButton\n", "--frames 5"), 2) << g.output();
    EXPECT_NE(g.output().find("after the last frame of the run (--frames 5)"), std::string::npos) << g.output();
}

// A carriage return left at the end of a line would become part of its last word, so the click
// would look for a button whose name ends in it and the dump would write to another path. The
// third line holds nothing but a carriage return and must count as blank.
TEST(ScriptedRun, AScriptWithWindowsLineEndingsRuns) {
    GameRun g;
    ASSERT_EQ(
        g.headless("# saved on another system\r\nat 2 click Button_Duel\r\n\r\nat 3 dump " + g.file("a.json") + "\r\n"),
        0)
        << g.output();
    EXPECT_EQ(GameRun::object(g.snapshot("a.json"), "FrontPageController")["components"]["homePage"]["whereIam"],
              "TvMMenu");
}

// A wait holds the script until its condition holds; the frames it took are added to every later
// frame of the script, so the next events come as many frames after it as written.
TEST(ScriptedRun, WaitsHoldTheScriptUntilTheConditionHolds) {
    GameRun g;
    // Only the first wait is meant to take time; the ones at frames 3 and 4 should hold in the
    // frame in which they are checked and so add nothing to the frames after them. "within 0"
    // allows just that one check. An object that does not exist counts as hidden, though waiting
    // for one to be visible fails.
    const std::string script =
        "at 1 wait Button_WatchAd visible within 5\n"  // the house advertisement loads after a while
        "at 1 dump " +
        g.file("loaded.json") +
        "\n"
        "at 2 dump " +
        g.file("next.json") +
        "\n"
        "at 3 wait AdsManager rewardedVideoAds.loaded true within 0\n"
        "at 3 wait Panel_QuitMenu hidden within 0\n"
        "at 3 wait NoSuchObject hidden within 0\n"
        "at 3 click Button_Duel\n"
        "at 4 wait FrontPageController homePage.whereIam TvMMenu within 1\n"
        "at 4 wait Button_Duel_Text text \"Tovin Vs Murak\"\n"
        "at 4 wait HomeCoin text 0\n"
        "at 6 dump " +
        g.file("menu.json") + "\n";
    ASSERT_EQ(g.headless(script), 0) << g.output();
    const auto loaded = g.snapshot("loaded.json");
    ASSERT_TRUE(loaded.is_object());
    // The dump is written for frame 1, so whatever its real frame has beyond 1 is what the wait
    // took. If the button showed at frame 121, waited is 120, the dump written for frame 2 falls
    // at 122 and the one for frame 6 at 126.
    const long waited = loaded["frame"].get<long>() - 1;
    // Without this lower bound the test would still pass if the wait held at once, and the
    // shifting of later frames would go unchecked.
    EXPECT_GT(waited, 30) << "the advertisement was shown at once";
    EXPECT_EQ(GameRun::object(loaded, "Canvas/Panel_Home/Button_WatchAd")["visible"], true);
    EXPECT_EQ(g.snapshot("next.json")["frame"], waited + 2);
    const auto menu = g.snapshot("menu.json");
    EXPECT_EQ(menu["frame"], waited + 6);
    EXPECT_EQ(GameRun::object(menu, "FrontPageController")["components"]["homePage"]["whereIam"], "TvMMenu");

    // Without --frames the run lasts as long as its waits and its last event; --frames counts
    // the script's frames too, so the frames a wait took do not cut the run short.
    GameRun h;
    ASSERT_EQ(
        h.headless("at 1 wait Button_WatchAd visible within 5\nat 3 dump " + h.file("end.json") + "\n", "--frames 3"),
        0)
        << h.output();
    // The dump is at script frame 3 under --frames 3, yet its real frame is past 30, which is
    // possible only if the limit counts script frames and leaves out those spent waiting.
    EXPECT_GT(h.snapshot("end.json")["frame"].get<long>(), 30);
}

// A loop plays the script again from an earlier frame; this one ends when its second back key
// answers the quit question that its first one opened.
TEST(ScriptedRun, ALoopPlaysTheScriptAgainUntilTheGameEnds) {
    // Frame 1 opens the quit question and dumps, and frame 2 loops. Script frame 1 then plays
    // again as real frame 3, where the back key ends the game, but the dump in that same frame is
    // still written over the first one. Script frame 3 is never reached, and the exit code is
    // still 0.
    GameRun g;
    ASSERT_EQ(g.headless("at 1 back\nat 1 dump " + g.file("a.json") + "\nat 2 loop 1\nat 3 dump " +
                         g.file("never.json") + "\n"),
              0)
        << g.output();
    EXPECT_EQ(g.snapshot("a.json")["frame"], 3) << "the second pass's dump is the last";
    EXPECT_TRUE(g.snapshot("never.json").is_null());
}

// Paced to the wall clock, a run cannot end before its frames' time has passed.
TEST(ScriptedRun, ARealtimeRunTakesItsFramesTime) {
    GameRun g;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(g.headless("at 30 dump " + g.file("a.json") + "\n", "--realtime --dt 0.02"), 0) << g.output();
    // Thirty frames of 0.02 s make 0.6 s, but there are only 29 gaps between the first frame and
    // the thirtieth, so the least time to be sure of is 0.58 s.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(580));
    EXPECT_NEAR(g.snapshot("a.json")["time"].get<double>(), 0.6, 1e-9) << "the run's own time stays fixed-step";
}

// Both events are at frame 3, and events at one frame are all carried out, so the snapshot and the
// picture come from the same moment of a run with a fresh data folder.
TEST(ScriptedRun, SnapshotsAndScreenshots) {
    GameRun g;
    ASSERT_EQ(g.headless("at 3 dump " + g.file("a.json") + "\nat 3 screenshot " + g.file("a.png") + "\n"), 0)
        << g.output();
    const auto snap = g.snapshot("a.json");
    ASSERT_TRUE(snap.is_object());
    EXPECT_EQ(snap["frame"], 3);
    EXPECT_NEAR(snap["time"].get<double>(), 3.0 / 60, 1e-9);
    EXPECT_EQ(snap["scene"], "FrontPage");
    // The value is 2 in the first run on a new data folder and 3 in the second, as the restart
    // test below shows, so this also proves that the run did not pick up older settings.
    EXPECT_EQ(snap["settings"]["isAlreadyOpen"], 2);
    // This is an exact count: adding or removing a stored setting means changing the number here.
    EXPECT_EQ(snap["settings"].size(), 28u);
    const auto controller = GameRun::object(snap, "FrontPageController");
    ASSERT_TRUE(controller.is_object());
    EXPECT_EQ(controller["components"]["homePage"]["whereIam"], "HomePage");
    // Presence is checked field by field, because a missing one would otherwise show up only as a
    // confusing null in whichever test reads it.
    for (const char* field : {"name", "path", "tag", "active", "visible", "position", "localPosition", "rotation", "scale"})
        EXPECT_TRUE(controller.contains(field)) << field;
    const auto title = GameRun::object(snap, "Canvas/Panel_Home/Button_Duel/Button_Duel_Text");
    ASSERT_TRUE(title.is_object());
    EXPECT_EQ(title["text"], "Tovin Vs Murak");
    EXPECT_EQ(title["visible"], true);
    const auto quitPanel = GameRun::object(snap, "Canvas/Panel_QuitMenu");
    EXPECT_EQ(quitPanel["active"], false);
    EXPECT_EQ(GameRun::object(snap, "Canvas/Panel_Home/Title")["sprite"], "title_logo");
    EXPECT_EQ(g.pngSize("a.png"), std::make_pair(1067, 600));
    EXPECT_EQ(g.pngColorType("a.png"), 2) << "a picture of the screen is 24-bit RGB, without alpha";

    GameRun wide;
    ASSERT_EQ(wide.headless("at 1 screenshot " + wide.file("w.png") + "\n", "--size 2400x1080"), 0) << wide.output();
    EXPECT_EQ(wide.pngSize("w.png"), std::make_pair(2400, 1080));
}

// A screen resized in the middle of the duel: the next press at Tovin's feet, in the new size's
// pixels, aims him, and screenshots come out at the new size.
TEST(ScriptedRun, AResizeMidDuelKeepsTheZoneUnderTheArcher) {
    GameRun g;
    // At 2400 x 1080 the playfield is 108 px a unit, centred: Tovin's feet (-5.925, -3.6) are
    // at pixel (560, 151).
    const std::string script =
        "at 20 resize 2400 1080\n"
        "at 21 down 560 151\n"
        "at 22 dump " +
        g.file("aiming.json") +
        "\n"
        "at 22 screenshot " +
        g.file("aiming.png") +
        "\n"
        "at 23 up 560 151\n"
        "at 23 dump " +
        g.file("shot.json") + "\n";
    // The pixel in the script is worked out from the centre of the screen, with y counted upward
    // from the bottom: 1200 - 5.925 x 108 is about 560, and 540 - 3.6 x 108 is about 151. If the
    // playfield's scale or centring changes, the press misses the archer's feet and the point must
    // be worked out again.
    ASSERT_EQ(g.headless(script, "--scene TovinVsMurak --seed 3"), 0) << g.output();
    const auto aiming = g.snapshot("aiming.json");
    const auto controller = GameRun::object(aiming, "TovinVsMurak")["components"]["TovinVsMurak"];
    // 1.8 is the new height over the default one, 1080 / 600. The widths would give 2400 / 1067,
    // about 2.25, so a scale taken from the width fails here.
    EXPECT_NEAR(controller["xScale"].get<double>(), 1.8, 1e-6);
    // The standing figure is hidden while the archer aims, which makes it the sign that the press
    // landed in his zone. The snapshot is taken a frame after the press and before the release at
    // frame 23.
    EXPECT_EQ(GameRun::object(aiming, "Tovin/tovinidle")["visible"], false) << "the press did not aim";
    EXPECT_EQ(g.pngSize("aiming.png"), std::make_pair(2400, 1080));
    EXPECT_EQ(GameRun::object(g.snapshot("shot.json"), "TovinVsMurak")["components"]["TovinVsMurak"]["tovinshoot"],
              true);
}

TEST(ScriptedRun, WalkTheMenusWithTapsAndTheBackKey) {
    GameRun g;
    // Two back keys lead from the two-player menu to the front page, where the archery menu is
    // opened. The back key at frame 10 is expected to do nothing, so the store has to be left by
    // its own button at frame 12. After that one back key returns to the front page, the next
    // opens the quit question and the one at frame 16 ends the game.
    const std::string script =
        "at 2 click Button_Duel\n"
        "at 3 dump " + g.file("duel.json") + "\n"
        "at 4 click Button_TwoPlayers\n"
        "at 5 dump " + g.file("multi.json") + "\n"
        "at 6 back\n"
        "at 7 back\n"
        "at 8 press buttonArcheryMenu\n"
        "at 9 press Weapon_store_button\n"
        "at 10 back\n"
        "at 11 dump " + g.file("store.json") + "\n"
        "at 12 press back_from_weaponStore\n"
        "at 13 back\n"
        "at 14 back\n"
        "at 15 dump " + g.file("quit.json") + "\n"
        "at 16 back\n"
        "at 17 dump " + g.file("never.json") + "\n";
    // The dump at frame 17 lies within the 30 frames, so the script is accepted. An event lost
    // because the game ended first is no error, unlike one placed after the last frame.
    ASSERT_EQ(g.headless(script, "--frames 30"), 0) << g.output();
    auto where = [&](const char* file) {
        return GameRun::object(g.snapshot(file), "FrontPageController")["components"]["homePage"]["whereIam"];
    };
    EXPECT_EQ(where("duel.json"), "TvMMenu");
    EXPECT_EQ(where("multi.json"), "TvMMultiplay");
    EXPECT_EQ(where("store.json"), "ArchWeapon") << "the back key does nothing in a store";
    EXPECT_EQ(where("quit.json"), "QuitMenu");
    EXPECT_EQ(GameRun::object(g.snapshot("quit.json"), "Canvas/Panel_QuitMenu")["visible"], true);
    EXPECT_TRUE(g.snapshot("never.json").is_null()) << "the back key in the quit question exits the game";
}

// Both runs use the same GameRun and therefore the same data folder; the second can know the
// choices of the first only through what was saved there.
TEST(ScriptedRun, TogglesSurviveARestart) {
    GameRun g;
    ASSERT_EQ(g.headless("at 2 click Button_SoundOn1\n"
                         "at 3 press buttonTovinVsMurakMenu\n"
                         "at 4 press buttonBeginner\n"
                         "at 5 press buttonWindOn\n"),
              0)
        << g.output();
    // The menu is opened again before the dump because the checks below ask for visible buttons,
    // and those of a closed panel would all be hidden.
    ASSERT_EQ(g.headless("at 2 press buttonTovinVsMurakMenu\nat 3 dump " + g.file("after.json") + "\n"), 0)
        << g.output();
    const auto snap = g.snapshot("after.json");
    EXPECT_EQ(snap["settings"]["isSoundOn"], 0);
    EXPECT_EQ(snap["settings"]["isForBeginner"], 0);
    EXPECT_EQ(snap["settings"]["isWindOn"], 0);
    EXPECT_EQ(snap["settings"]["isAlreadyOpen"], 3);
    // A toggle is a pair of buttons of which the one for the current state is shown. Pressing the
    // beginner button at frame 4 stored 0, so the expert button must now be in its place.
    EXPECT_EQ(GameRun::object(snap, "Canvas/Panel_TVM_menu/Button_Expert")["visible"], true);
    EXPECT_EQ(GameRun::object(snap, "Canvas/Panel_TVM_menu/Button_Beginner")["visible"], false);
    EXPECT_EQ(GameRun::object(snap, "Canvas/Panel_TVM_menu/Button_WindOff")["visible"], true);
    EXPECT_EQ(GameRun::object(snap, "Canvas/Panel_TVM_menu/Button_SoundOff2")["visible"], true);
}

TEST(ScriptedRun, ADamagedSettingsFileIsSetAsideAndTheGameStarts) {
    GameRun g;
    // Opening a file for writing does not create its folder, and no run has made the data folder
    // yet.
    std::filesystem::create_directories(g.file("data"));
    // The stream is a temporary that closes at the end of this statement, so the text is on the
    // disk before the game starts.
    std::ofstream(g.file("data/settings.sqlite")) << "this is not a database";
    ASSERT_EQ(g.headless("at 2 dump " + g.file("s.json") + "\n", "--log '" + g.file("log.txt") + "'"), 0) << g.output();
    EXPECT_EQ(g.snapshot("s.json")["settings"]["isAlreadyOpen"], 2) << "a fresh store starts";
    // Only the start of the name is compared, so the test does not depend on what the game adds
    // after "damaged".
    bool setAside = false;
    for (const auto& e : std::filesystem::directory_iterator(g.file("data")))
        setAside |= e.path().filename().string().rfind("settings.sqlite.damaged", 0) == 0;
    EXPECT_TRUE(setAside);
}

// At 60 frames a second the advertisement is ready near frame 120, so the dump at 60 comes before
// it and the click at 150 after it. Five seconds of watching are 300 frames and end near 450,
// which leaves the last dump at 480 some thirty frames to spare. Changing either duration moves
// all of these frames.
TEST(ScriptedRun, WatchingTheHouseAdvertisementPaysTwentyCoins) {
    GameRun g;
    // The house advertisement loads two seconds after the start and pays after five of watching.
    const std::string script =
        "at 60 dump " + g.file("before.json") + "\n"
        "at 150 click Button_WatchAd\n"
        "at 200 dump " + g.file("watching.json") + "\n"
        "at 200 screenshot " + g.file("watching.png") + "\n"
        "at 480 dump " + g.file("after.json") + "\n";
    ASSERT_EQ(g.headless(script, "--log '" + g.file("log.txt") + "'"), 0) << g.output();
    auto visible = [&](const char* file, const char* path) { return GameRun::object(g.snapshot(file), path)["visible"]; };
    EXPECT_EQ(visible("before.json", "Canvas/Panel_Home/Button_WatchAd"), false) << "not loaded yet";
    const auto watching = g.snapshot("watching.json");
    EXPECT_EQ(GameRun::object(watching, "AdsManager")["components"]["rewardedVideoAds"]["isAdRunning"], true);
    // The coins must not be there while the advertisement is still running, or stopping it early
    // would pay as well.
    EXPECT_EQ(watching["settings"]["myCoin"], 0);
    const auto after = g.snapshot("after.json");
    EXPECT_EQ(after["settings"]["myCoin"], 20);
    EXPECT_EQ(GameRun::object(after, "Canvas/Panel_Home/HomeCoinBar/HomeCoin")["text"], "20");
    EXPECT_EQ(GameRun::object(after, "AdsManager")["components"]["rewardedVideoAds"]["isAdRunning"], false);
    std::ifstream log(g.file("log.txt"));
    std::string all((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    // Each line is searched for by itself, so this proves that the four events were logged but not
    // the order in which they came.
    for (const char* line : {"HandleRewardedAdLoaded event received", "HandleRewardedAdOpening event received",
                             "HandleRewardedAdRewarded event received for 20 coins",
                             "HandleRewardedAdClosed event received"})
        EXPECT_NE(all.find(line), std::string::npos) << line;
}

TEST(ScriptedRun, SharingWritesTheScreenshotAndAMissingSettingsFileIsNotFatal) {
    GameRun g;
    ASSERT_EQ(g.headless("at 5 press button_cover_share\nat 6 press rateGameInFrontPage\n",
                         "--log '" + g.file("log.txt") + "'"),
              0)
        << g.output();
    // The game chooses this path itself, inside its data folder; the script only presses the
    // button.
    EXPECT_EQ(g.pngSize("data/cache/shared img.png"), std::make_pair(1067, 600));
    EXPECT_EQ(g.pngColorType("data/cache/shared img.png"), 2) << "a shared picture of the screen is 24-bit RGB";
    std::ifstream log(g.file("log.txt"));
    std::string all((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("Can you beat my score! Get it on Google Play Store https://"), std::string::npos);

    // A malformed override in the data folder is logged and the shipped values stay.
    std::ofstream(g.file("data/game-settings.json")) << "{ not json";
    // This second run has to use the same folder, where the broken file now lies. It logs to a
    // file of its own, so the message found below cannot come from the first run.
    ASSERT_EQ(g.headless("at 3 dump " + g.file("s.json") + "\n", "--log '" + g.file("log2.txt") + "'"), 0)
        << g.output();
    std::ifstream log2(g.file("log2.txt"));
    std::string all2((std::istreambuf_iterator<char>(log2)), std::istreambuf_iterator<char>());
    EXPECT_NE(all2.find("is not a JSON object of values; it is ignored"), std::string::npos);
    EXPECT_EQ(g.snapshot("s.json")["scene"], "FrontPage");
}

// In a real window with a real sound device (SDL's file-writing one), a tapped button is heard
// and a silent menu is not.
TEST(WindowRun, TheClickIsHeardThroughTheSoundDevice) {
    // The shell's command -v fails when the program is missing. A machine without a virtual
    // display then skips the test instead of failing it.
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    // Every call makes its own GameRun, so the two recordings are kept apart. The checks inside
    // are EXPECT and not ASSERT, because a failing ASSERT returns without a value and cannot be
    // used in a function that returns one.
    auto samples = [](const std::string& script) {
        GameRun g;
        const std::string raw = g.file("audio.raw");
        const std::string path = g.script("w.txt", script);
        // This goes through run() with the folder and the script passed by hand and no --headless,
        // since the point is to open a real window and sound device. The 60 frames leave thirty
        // after the second click for its sound to be written.
        EXPECT_EQ(g.run("--data-dir '" + g.file("data") + "' --script '" + path + "' --frames 60"), 0) << g.output();
        std::ifstream in(raw, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        long nonZero = 0;
        // Bytes are taken in pairs as one sample, and a sample counts as sound if either byte is
        // not zero: 00 00 is silence, 00 01 is not. A single byte left over at the end is ignored.
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) nonZero += (bytes[i] | bytes[i + 1]) != 0;
        return std::make_pair(bytes.size(), nonZero);
    };
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    // A window brings in the system's display, GL and message-bus libraries, which keep a few
    // allocations to the end; the leak check (in the sanitizer build) stays on for every headless run.
    const char* asan = std::getenv("ASAN_OPTIONS");
    // The text is copied before setenv is called, because changing the variable may make the
    // pointer from getenv invalid. After this the pointer is only tested for null, to tell an
    // unset variable from an empty one.
    const std::string asanBefore = asan ? asan : "";
    ::setenv("ASAN_OPTIONS",
             (asanBefore.empty() ? std::string("detect_leaks=0") : asanBefore + ":detect_leaks=0").c_str(), 1);
    ::setenv("TVM_RUN_PREFIX", "env -u SDL_VIDEODRIVER xvfb-run -a -s '-screen 0 1280x720x24'", 1);
    // The environment has to be complete before this call, as the game is started inside it. The
    // dump gives the script an event without touching the game, so any sound would come from the
    // menu itself.
    const auto quiet = samples("at 50 dump /dev/null\n");
    const auto clicked = samples("at 10 click Button_Duel\nat 30 click Button_TVM_HTP\n");
    ::unsetenv("TVM_RUN_PREFIX");
    ::unsetenv("SDL_AUDIODRIVER");
    // The environment is put back before the first ASSERT, which leaves the test at once when it
    // fails; otherwise later tests in this process would run in a window with the leak check off.
    if (asan)
        ::setenv("ASAN_OPTIONS", asanBefore.c_str(), 1);
    else
        ::unsetenv("ASAN_OPTIONS");
    // This comes first because an empty recording also has no sounding samples and would let the
    // silence check pass without proving anything.
    ASSERT_GT(quiet.first, 0u) << "the sound device wrote nothing";
    EXPECT_EQ(quiet.second, 0) << "nothing was tapped, nothing should sound";
    // The bound is loose on purpose of timing: how much of each click is recorded may vary from
    // run to run, but a heard click gives far more than a few stray samples.
    EXPECT_GT(clicked.second, 100) << "the clicks were not heard";
}
