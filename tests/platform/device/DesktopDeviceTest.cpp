// Sharing on the desktop keeps the picture and puts the message on the clipboard; the player is
// always told which of the two worked. A folder that cannot be had at all falls back to one private
// to the user.

#include <algorithm>
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/device/DesktopDevice.h"
#include "tests/platform/device/ScratchFolder.h"
#include "tests/platform/settings/SmallDisk.h"

using namespace tvm;
namespace fs = std::filesystem;

namespace {

// A folder that cannot be opened gives an empty list instead of an exception, because the iterator
// is built with an error code. The iteration order is unspecified, so the paths are sorted; tests
// that index the result or compare it whole rely on that.
std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class DesktopDeviceTest : public ::testing::Test {
protected:
    // The dummy driver lets SDL start video without a display. It has to be chosen before
    // SDL_InitSubSystem runs, and video itself is left off, so a test that wants a clipboard
    // starts it.
    void SetUp() override {
        Log::setConsole(false);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    // Video is closed only if the test started it. The next test then begins without it, which
    // WithoutAClipboardTheNoticeSaysSo asserts as its precondition.
    void TearDown() override {
        if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        Log::setConsole(true);
    }
    // The callback captures the fixture and appends to notices, so a device must not outlive its
    // test. The device is built directly in the caller's variable, without a copy or move.
    DesktopDevice makeDevice() {
        return DesktopDevice([this](const std::string& m) { notices.push_back(m); }, folder.file("data"));
    }

    // Each test gets a new fixture, hence an empty folder and no notices. A device local to the
    // test body is destroyed before this folder is removed.
    ScratchFolder folder;
    std::vector<std::string> notices;
};

}  // namespace

TEST_F(DesktopDeviceTest, ShareKeepsThePictureAndPutsTheMessageOnTheClipboard) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    DesktopDevice device = makeDevice();
    const std::string picture = folder.write("shared img.png", "first picture");

    ASSERT_TRUE(device.share({picture, "Awesome Game", "Can you beat my score!"}));

    const auto saved = filesIn(device.sharedDir());
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(ScratchFolder::read(saved[0]), "first picture");
    EXPECT_EQ(fs::path(saved[0]).extension(), ".png");
    EXPECT_TRUE(has(fs::path(saved[0]).filename().string(), "share-"));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(has(notices[0], saved[0])) << notices[0];

    // Whether the clipboard can hold text depends on the video driver; the notice must tell the truth.
    char* clip = SDL_GetClipboardText();
    // The text is copied before SDL_free releases it. A null result becomes an empty string and so
    // takes the branch where the clipboard failed.
    const std::string onClipboard = clip ? clip : "";
    SDL_free(clip);
    // Subject and text are joined by one blank line.
    if (onClipboard == "Awesome Game\n\nCan you beat my score!") {
        EXPECT_TRUE(has(notices[0], "is on the clipboard")) << notices[0];
    } else {
        EXPECT_TRUE(has(notices[0], "could not be put on the clipboard")) << notices[0];
    }
}

TEST_F(DesktopDeviceTest, WithoutAClipboardTheNoticeSaysSo) {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    DesktopDevice device = makeDevice();
    LogCapture log;
    // The return value follows the picture, not the clipboard: share still succeeds when only the
    // message is lost.
    ASSERT_TRUE(device.share({folder.write("p.png", "x"), "S", "T"}));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(has(notices[0], "could not be put on the clipboard")) << notices[0];
    EXPECT_TRUE(has(notices[0], device.sharedDir())) << "the picture was still kept: " << notices[0];
    EXPECT_TRUE(log.contains("clipboard"));
}

TEST_F(DesktopDeviceTest, SharingTwiceKeepsBothPictures) {
    DesktopDevice device = makeDevice();
    // The game writes each screenshot over the same cache file before sharing it.
    const std::string picture = folder.write("shared img.png", "first");
    ASSERT_TRUE(device.share({picture, "S", "T"}));
    // Overwriting the source shows that the first share made a real copy: a link to the cache file
    // would now read "second" twice.
    folder.write("shared img.png", "second");
    ASSERT_TRUE(device.share({picture, "S", "T"}));

    const auto saved = filesIn(device.sharedDir());
    ASSERT_EQ(saved.size(), 2u);
    // The contents are sorted because name order need not be sharing order: a name ending in
    // "-2.png" sorts before the same stem ending in ".png", since '-' comes before '.'.
    std::vector<std::string> contents{ScratchFolder::read(saved[0]), ScratchFolder::read(saved[1])};
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_NE(notices[0], notices[1]) << "each notice names its own file";
}

// Each share leaves a copy; only the latest twenty stay, ordered by their names' time and number
// (so "-10" is later than "-9"), and files the game did not name are never touched.
TEST_F(DesktopDeviceTest, OnlyTheLatestTwentySharesAreKept) {
    DesktopDevice device = makeDevice();
    fs::create_directories(device.sharedDir());
    // The name without a number counts as the first of its second, ahead of "-2". With the
    // numbered ones and the one from 1999 there are 25 old shares before the new one.
    folder.write("data/shared/share-20200101-000000.png", "1");
    for (int n = 2; n <= 24; ++n)
        folder.write("data/shared/share-20200101-000000-" + std::to_string(n) + ".png", "old");
    folder.write("data/shared/share-19991231-235959.png", "oldest");
    folder.write("data/shared/holiday.png", "the player's own");
    folder.write("data/shared/share-notes.txt", "the player's own");

    ASSERT_TRUE(device.share({folder.write("shared img.png", "new"), "S", "T"}));

    std::vector<std::string> kept;
    for (const std::string& f : filesIn(device.sharedDir())) kept.push_back(fs::path(f).filename().string());
    std::vector<std::string> expected{"holiday.png", "share-notes.txt"};
    // 26 shares less the limit of 20 means six go: the one from 1999, the unnumbered one and "-2"
    // to "-5". That leaves 19 old ones, "-6" to "-24", plus the new one.
    for (int n = 6; n <= 24; ++n) expected.push_back("share-20200101-000000-" + std::to_string(n) + ".png");
    ASSERT_EQ(notices.size(), 1u);
    // The new name depends on the clock, so it is taken from the notice: the text from the shared
    // folder onwards, reduced to its last path component. Words that follow the name are cut off
    // below, just after ".png".
    const std::string saved = fs::path(notices[0].substr(notices[0].find(device.sharedDir()))).filename().string();
    EXPECT_EQ(saved.rfind("share-2", 0), 0u) << notices[0];
    expected.push_back(saved.substr(0, saved.find(".png") + 4));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(kept, expected);
}

TEST_F(DesktopDeviceTest, TheClipGoesBesideThePictureAndCountsAsOneShareWithIt) {
    DesktopDevice device = makeDevice();
    fs::create_directories(device.sharedDir());
    // Twenty older shares, each a picture with its clip: the new one makes the oldest go, both files.
    for (int n = 1; n <= 20; ++n) {
        // The first stem has no number, which makes it the oldest and the one expected to go.
        const std::string stem = "data/shared/share-20200101-000000" + (n == 1 ? std::string() : "-" + std::to_string(n));
        folder.write(stem + ".png", "old");
        folder.write(stem + ".webp", "old clip");
    }
    const std::string picture = folder.write("shared img.png", "new"), clip = folder.write("shared clip.webp", "moving");

    ASSERT_TRUE(device.share({picture, "S", "T", clip}));

    std::vector<std::string> kept;
    for (const std::string& f : filesIn(device.sharedDir())) kept.push_back(fs::path(f).filename().string());
    // 21 shares less the oldest leaves 20, at two files each. Counting files instead of shares
    // would leave only 20 files.
    ASSERT_EQ(kept.size(), 40u);
    EXPECT_EQ(std::count(kept.begin(), kept.end(), "share-20200101-000000.png"), 0);
    EXPECT_EQ(std::count(kept.begin(), kept.end(), "share-20200101-000000.webp"), 0);
    const std::string newest = kept.back();  // 2020 sorts before the clock's year
    // With equal stems ".png" sorts before ".webp", so the new clip is last and its picture is
    // just before it.
    ASSERT_EQ(fs::path(newest).extension(), ".webp");
    EXPECT_EQ(ScratchFolder::read(device.sharedDir() + "/" + newest), "moving");
    EXPECT_EQ(kept[kept.size() - 2], fs::path(newest).stem().string() + ".png") << "the same name as the picture";
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(has(notices[0], "Picture and clip saved")) << notices[0];

    // A clip that cannot be read leaves the picture shared on its own.
    notices.clear();
    // file() only builds the path and nothing is written there, so the clip is missing while the
    // picture is still good.
    ASSERT_TRUE(device.share({picture, "S", "T", folder.file("no such clip.webp")}));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(has(notices[0], "Picture saved")) << notices[0];
}

TEST_F(DesktopDeviceTest, AnUnreadablePictureIsAFailureTheNoticeAndLogReport) {
    fs::create_directories(folder.file("data"));
    // A plain file in the folder's place blocks its creation whatever rights the test runs with,
    // which a permission bit would not do for root.
    folder.write("data/shared", "a file where the shared folder should be");
    const std::string goodPicture = folder.write("ok.png", "x");
    struct Case {
        const char* what;
        std::string dataDir;
        std::string picture;
        const char* logged;
    };
    fs::create_directories(folder.file("picture-folder"));
    // Each row breaks one thing. The first two have a usable data folder of their own and a bad
    // picture; the last has a good picture and a blocked shared folder.
    const Case cases[] = {
        {"missing picture", folder.file("d1"), folder.file("missing.png"), "missing.png"},
        {"a folder, not a picture", folder.file("d2"), folder.file("picture-folder"), "picture-folder"},
        {"no room to keep it", folder.file("data"), goodPicture, "data/shared"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        notices.clear();
        // The capture and the cleared notices belong to one case, so a line from an earlier case
        // cannot satisfy this one.
        LogCapture log;
        DesktopDevice device([this](const std::string& m) { notices.push_back(m); }, c.dataDir);
        EXPECT_FALSE(device.share({c.picture, "S", "T"}));
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_TRUE(has(notices[0], "Sharing failed")) << notices[0];
        EXPECT_TRUE(log.contains("share failed"));
        EXPECT_TRUE(log.contains(c.logged));
    }
}

TEST_F(DesktopDeviceTest, FoldersComeFromTheCommandLineOrFallBack) {
    {
        // The trailing slash is dropped, so the cache path is "mine/cache" and not "mine//cache".
        // Building the device already creates the cache folder.
        DesktopDevice device(nullptr, folder.file("mine/"));
        EXPECT_EQ(device.dataDir(), folder.file("mine"));
        EXPECT_EQ(device.cacheDir(), folder.file("mine/cache"));
        EXPECT_TRUE(fs::is_directory(device.cacheDir()));
        EXPECT_FALSE(device.isAppInstalled("com.facebook.katana"));
    }
    {
        // A path below a plain file can never become a folder, so the device is forced to fall
        // back.
        folder.write("blocker", "x");
        const std::string tmp = folder.file("tmp");
        fs::create_directories(tmp);
        const char* oldTmp = std::getenv("TMPDIR");
        // The value is copied because setenv may invalidate the pointer from getenv; afterwards
        // oldTmp only tells whether the variable was set.
        const std::string savedTmp = oldTmp ? oldTmp : "";
        setenv("TMPDIR", tmp.c_str(), 1);
        LogCapture log;
        DesktopDevice device(nullptr, folder.file("blocker/data"));
        // The fallback is chosen in the constructor, so the variable can be put back before the
        // assertions, one of which may leave the test early.
        if (oldTmp) setenv("TMPDIR", savedTmp.c_str(), 1); else unsetenv("TMPDIR");
        EXPECT_TRUE(log.contains("blocker/data"));
        EXPECT_EQ(device.dataDir().rfind(tmp, 0), 0u) << device.dataDir();
        EXPECT_EQ(fs::status(device.dataDir()).permissions(), fs::perms::owner_all) << "a fallback is the user's alone";
        EXPECT_NE(device.dataDir(), tmp + "/TovinVsMurak") << "a fallback must not have a name others can take first";
        EXPECT_TRUE(fs::is_directory(device.cacheDir()));
        // This device has no notice callback, so the share must also succeed with nobody to tell.
        ASSERT_TRUE(device.share({folder.write("p.png", "x"), "S", "T"})) << "a fallback folder still keeps shares";
    }
}

// A folder that exists but takes no files stays the data folder (its settings are read, as
// headless); only the cache moves, to a folder private to the user, gone with the device.
TEST_F(DesktopDeviceTest, AReadOnlyDataFolderIsKeptAndTheCacheIsPrivate) {
    SmallDisk disk;
    if (!disk.available()) GTEST_SKIP() << disk.skipReason();
    fs::create_directories(disk.file("data"));
    // The data folder has to be created before the disk turns read-only, or there would be nothing
    // to keep.
    ASSERT_TRUE(disk.makeReadOnly());
    // Declared outside the block so that the path can still be checked once the device is
    // destroyed.
    std::string cache;
    {
        LogCapture log;
        DesktopDevice device(nullptr, disk.file("data"));
        EXPECT_EQ(device.dataDir(), disk.file("data"));
        cache = device.cacheDir();
        EXPECT_NE(cache.find("tovin-vs-murak-cache-"), std::string::npos) << cache;
        EXPECT_EQ(fs::status(cache).permissions(), fs::perms::owner_all) << "the fallback is the user's alone";
        EXPECT_TRUE(log.contains("using it all the same"));
        EXPECT_FALSE(log.contains("/TovinVsMurak"));
    }
    EXPECT_FALSE(fs::exists(cache)) << "the private cache goes with the device";
}

// The picture is copied under a hidden name and named when complete: a disk too small for it
// keeps neither a half picture nor the copy, nor the folder's write probe.
TEST_F(DesktopDeviceTest, AShareThatDoesNotFitLeavesNothingBehind) {
    SmallDisk disk(128);
    if (!disk.available()) GTEST_SKIP() << disk.skipReason();
    // The 262144 bytes are written to the scratch folder, not to the small disk, so reading the
    // picture works and only the copy runs out of room.
    const std::string picture = folder.write("big.png", std::string(256 * 1024, 'p'));
    DesktopDevice device([this](const std::string& m) { notices.push_back(m); }, disk.file("data"));
    LogCapture log;
    EXPECT_FALSE(device.share({picture, "S", "T"}));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(has(notices[0], "Sharing failed")) << notices[0];
    // The listing includes hidden names, so a leftover partial copy would show up here.
    EXPECT_EQ(filesIn(device.sharedDir()), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(disk.file("data/.write-test")));

    // A full disk refuses even the probe; it does not stay either.
    ASSERT_TRUE(disk.fill());
    EXPECT_FALSE(device.share({picture, "S", "T"}));
    EXPECT_EQ(filesIn(device.sharedDir()), std::vector<std::string>{});
}

// Keeping only the latest twenty never deletes through a link: neither in a shared folder that
// is itself a link, nor a share-named link in the real folder.
TEST_F(DesktopDeviceTest, TheCleanUpNeverReachesThroughALink) {
    for (const bool folderIsLink : {true, false}) {
        SCOPED_TRACE(folderIsLink ? "the shared folder is a link" : "share-named links in the folder");
        ScratchFolder scratch;
        const std::string elsewhere = scratch.file("elsewhere");
        fs::create_directories(elsewhere);
        // 25 files, "-2" to "-26", exceed the limit of twenty, so a clean-up that followed links
        // would have something to delete.
        for (int n = 1; n <= 25; ++n) scratch.write("elsewhere/share-20200101-000000-" + std::to_string(n + 1) + ".png", "theirs");
        // The device comes first because it creates the data folder in which the link is made; the
        // shared folder must not exist yet, or creating the link would fail.
        DesktopDevice device(nullptr, scratch.file("data"));
        if (folderIsLink) {
            fs::create_symlink(elsewhere, device.sharedDir());
        } else {
            fs::create_directories(device.sharedDir());
            for (int n = 1; n <= 25; ++n) {
                const std::string name = "share-20200101-000000-" + std::to_string(n + 1) + ".png";
                fs::create_symlink(elsewhere + "/" + name, device.sharedDir() + "/" + name);
            }
        }
        ASSERT_TRUE(device.share({scratch.write("p.png", "new"), "S", "T"}));
        // Through a linked folder the new picture itself lands elsewhere, 25 + 1 = 26. With links
        // inside a real folder nothing is added there, and 25 must remain.
        EXPECT_EQ(filesIn(elsewhere).size(), folderIsLink ? 26u : 25u) << "files elsewhere were deleted";
        for (const std::string& f : filesIn(elsewhere)) EXPECT_EQ(fs::path(f).filename().string().rfind("share-", 0), 0u);
        if (!folderIsLink) {
            // The 25 links and the new picture; links do not count towards the twenty, so none is
            // removed to make room.
            EXPECT_EQ(filesIn(device.sharedDir()).size(), 26u) << "a link was followed or removed";
        }
    }
}

TEST_F(DesktopDeviceTest, WithoutACommandLineFolderItUsesThePerUserFolder) {
    const std::string home = folder.file("xdg");
    // Set before the device is built, so the per-user folder is looked up inside the scratch
    // folder instead of the real home.
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    DesktopDevice device(nullptr);
    EXPECT_EQ(device.dataDir().rfind(home, 0), 0u) << device.dataDir();
    EXPECT_TRUE(has(device.dataDir(), "TovinVsMurak"));
    EXPECT_EQ(device.cacheDir(), device.dataDir() + "/cache");
    EXPECT_NE(device.dataDir().back(), '/');
}

TEST_F(DesktopDeviceTest, OnlyLinksAreHandedToTheSystem) {
    DesktopDevice device = makeDevice();
    LogCapture log;
    // Text starting with a dash could be taken for an option by a program it is passed to. Neither
    // this nor the empty string has a scheme, so both are refused, and the log names the rejected
    // text.
    EXPECT_FALSE(device.openUrl("--help"));
    EXPECT_FALSE(device.openUrl(""));
    EXPECT_TRUE(log.contains("--help"));
}
