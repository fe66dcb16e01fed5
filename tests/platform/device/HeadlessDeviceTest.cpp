// The headless device is how tests and scripted runs see what the game asked of the phone.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/device/HeadlessDevice.h"
#include "tests/platform/device/ScratchFolder.h"

using namespace tvm;

namespace {

// googletest builds a new fixture object for every test, so each one works in its own empty
// folder. The console stays silent from SetUp to TearDown, because the tests provoke log lines on
// purpose and read them through LogCapture.
class HeadlessDeviceTest : public ::testing::Test {
protected:
    void SetUp() override { Log::setConsole(false); }
    void TearDown() override { Log::setConsole(true); }
    ScratchFolder folder;
};

}  // namespace

// The accepted cases have a scheme that begins with a letter, then a colon and some text after it.
// Digits, plus, dot and minus may follow that first letter, as in "x-app+v1.2:thing", while
// "1http:" fails on its first character and "https:" for having nothing after the colon.
TEST(DeviceLink, TellsLinksFromOtherText) {
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org/page?id=1", true},
        {"market://details?id=com.example.game", true},
        {"fb://page/1234567890", true},
        {"x-app+v1.2:thing", true},
        {"", false},
        {"example.org/page", false},
        {"-n https://example.org", false},  // an option to whatever opens links
        {"://nothing", false},
        {"1http://example.org", false},
        {"https:", false},
        {"https://example.org/\nsecond line", false},
    };
    for (const auto& [url, isLink] : cases) EXPECT_EQ(Device::isLink(url), isLink) << '"' << url << '"';
}

// A refused request is still recorded: openedUrls() holds "not a link", and shares() holds all
// three requests although only the first returned true.
TEST_F(HeadlessDeviceTest, RecordsLinksAndSharesInOrderAndLogsThem) {
    HeadlessDevice device(folder.file("data"), folder.file("data/cache/"));
    LogCapture log;
    const std::string picture = folder.write("shared img.png", "PNG");
    const ShareRequest first{picture, "Subject", "Text one"};
    const ShareRequest missing{folder.file("none.png"), "Subject", "Text two"};

    EXPECT_TRUE(device.openUrl("https://example.org/a"));
    EXPECT_FALSE(device.openUrl("not a link"));
    EXPECT_TRUE(device.share(first));
    EXPECT_FALSE(device.share(missing)) << "a share without its picture is no success";
    // The folder exists on disk, so a bare existence check would let it pass as a picture.
    EXPECT_FALSE(device.share({folder.path(), "Subject", "a folder is no picture"}));

    EXPECT_EQ(device.openedUrls(), (std::vector<std::string>{"https://example.org/a", "not a link"}));
    ASSERT_EQ(device.shares().size(), 3u);
    EXPECT_EQ(device.shares()[0], first);
    EXPECT_EQ(device.shares()[1], missing);
    EXPECT_TRUE(log.contains("https://example.org/a"));
    EXPECT_TRUE(log.contains("Text one"));
    EXPECT_TRUE(log.contains("none.png"));
}

TEST_F(HeadlessDeviceTest, FoldersExistAndAppsAreAbsentUnlessSaidOtherwise) {
    HeadlessDevice device(folder.file("data/"), folder.file("data/cache"));
    // The trailing slash given to the constructor is gone from the reported path. The test above
    // passes its slash on the cache folder instead.
    EXPECT_EQ(device.dataDir(), folder.file("data"));
    EXPECT_EQ(device.cacheDir(), folder.file("data/cache"));
    EXPECT_TRUE(std::filesystem::is_directory(device.cacheDir()));

    EXPECT_FALSE(device.isAppInstalled("com.facebook.katana"));
    device.setAppInstalled("com.facebook.katana", true);
    EXPECT_TRUE(device.isAppInstalled("com.facebook.katana"));
    // Names are compared whole: a prefix of an installed app's name does not count as installed.
    EXPECT_FALSE(device.isAppInstalled("com.facebook"));
    device.setAppInstalled("com.facebook.katana", false);
    EXPECT_FALSE(device.isAppInstalled("com.facebook.katana"));
}

TEST_F(HeadlessDeviceTest, AFolderThatCannotBeMadeIsLogged) {
    // A plain file stands where a parent folder is needed, so creating "plainfile/data" has to
    // fail.
    folder.write("plainfile", "x");
    // The capture must exist before the device, whose constructor is what logs the failure.
    LogCapture log;
    HeadlessDevice device(folder.file("plainfile/data"), folder.file("cache"));
    EXPECT_TRUE(log.contains("plainfile/data"));
}
