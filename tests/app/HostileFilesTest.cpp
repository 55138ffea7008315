// Files the game reads whole that never end or are larger than anything it writes: each is
// refused unread with its reason, and the game goes on.
#include "app/HeadlessHost.h"
#include "app/Host.h"
#include "app/MainCanvas.h"
#include "persist/MainCanvasSave.h"
#include "persist/SaveImage.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Makes a file that reports the given size with almost no data written: it is created empty, then
// stretched by truncate, and the added range reads as zeros. A failed ASSERT here leaves only this
// helper, so the calling test carries on.
void sparse(const char* name, int64_t size) {
    std::ofstream(name).close();
    ASSERT_EQ(::truncate(name, size), 0);
}

} // namespace

TEST(HostileFiles, TheGamesOwnFilesAreRefusedPastTheirCaps) {
    TempDir dir;
    HeadlessHost host;
    ASSERT_TRUE(host.start(320, 240));
    host.runMs(50);
    MainCanvas* mc = g_mcp;
    ASSERT_TRUE(mc->saveStat()); // a login was saved: loading goes on to the game
    struct Case {
        const char* what;
        void (*make)();
        const char* message;
    };
    // Order matters: the first three cases need the settings saved above, while the last two
    // replace savedata_0.bin and nothing restores it.
    const Case cases[] = {
        {"a sparse game", [] { sparse("savedata_256.bin", SaveImage::maxFileBytes() + 1); },
         "savedata_256.bin refused: "},
        {"the endless device", [] { fs::create_symlink("/dev/zero", "savedata_256.bin"); },
         "savedata_256.bin refused: a device, not a file"},
        {"a folder", [] { fs::create_directory("savedata_256.bin"); },
         "savedata_256.bin refused: a folder, not a file"},
        {"sparse settings",
         [] {
             fs::remove("savedata_0.bin");
             // One byte past the cap, 4096 + 1 = 4097, which is the size the message must quote.
             sparse("savedata_0.bin", MainCanvasSave::STAT_MAX_BYTES + 1);
         },
         "savedata_0.bin refused: 4097 bytes, more than the 4096 bytes it may hold"},
        {"endless settings",
         [] {
             // create_symlink throws if the name exists, and the previous case left its sparse
             // file here.
             fs::remove("savedata_0.bin");
             fs::create_symlink("/dev/zero", "savedata_0.bin");
         },
         "savedata_0.bin refused: a device, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case made, be it file, link or folder. A link is removed
        // itself, not its target, and a missing name is no error.
        fs::remove_all("savedata_256.bin");
        c.make();
        // Only the load is captured, and the EXPECT inside does not return early, so each capture
        // is closed before the next begins.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(mc->loadGame(1, 0));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_EQ(mc->m_iState, 2); // the title stays
    }
    // is_symlink looks at the link itself, so this holds only if the last case's link was neither
    // replaced nor deleted.
    EXPECT_TRUE(fs::is_symlink("savedata_0.bin")); // refused files are left as they are
}

TEST(HostileFiles, HeadlessLoadsAndScriptsAreRefusedPastTheirCaps) {
    TempDir dir;
    HeadlessHost host;
    ASSERT_TRUE(host.start(320, 240));
    sparse("huge.bin", SaveImage::maxFileBytes() + 1);
    // The script cap is 1048576 bytes, so this file has 1048577, the number looked for below.
    sparse("huge.txt", HeadlessHost::SCRIPT_MAX_BYTES + 1);
    fs::create_directory("folder");
    std::string why;
    EXPECT_FALSE(host.showSave("/dev/zero", 1, 20, 0, 0, &why));
    // The whole text is compared, so each call must replace the earlier reason rather than append
    // to it.
    EXPECT_EQ(why, "/dev/zero: cannot read the saved game: a device, not a file");
    EXPECT_FALSE(host.showSave("huge.bin", 1, 20, 0, 0, &why));
    EXPECT_EQ(why, "huge.bin: cannot read the saved game: " +
                       std::to_string(SaveImage::maxFileBytes() + 1) + " bytes, more than the " +
                       std::to_string(SaveImage::maxFileBytes()) + " bytes it may hold");
    EXPECT_FALSE(host.showSave("folder", 1, 20, 0, 0, &why));
    EXPECT_EQ(why, "folder: cannot read the saved game: a folder, not a file");
    EXPECT_FALSE(host.runScriptFile("/dev/zero", &why));
    EXPECT_EQ(why, "/dev/zero: cannot read the script: a device, not a file");
    EXPECT_FALSE(host.runScriptFile("huge.txt", &why));
    EXPECT_NE(why.find("1048577 bytes, more than the 1048576"), std::string::npos) << why;
    EXPECT_FALSE(host.runScriptFile("folder", &why));
    EXPECT_EQ(why, "folder: cannot read the script: a folder, not a file");
    EXPECT_EQ(g_mcp->m_iState, 2); // the game was not touched
}

// The largest saved game bounds every real one with room to spare.
TEST(HostileFiles, APlayedGameIsFarBelowTheSavedGameCap) {
    TempDir dir;
    HeadlessHost host;
    ASSERT_TRUE(host.start(320, 240));
    host.runDays(1, 1);
    ASSERT_TRUE(g_mcp->saveGame(0));
    const auto size = static_cast<int64_t>(fs::file_size("savedata_256.bin"));
    EXPECT_GT(size, 1000);
    // The product is 64 bits wide: a 3,000,000 byte game would need a cap above 3,000,000,000,
    // more than 32 signed bits hold.
    EXPECT_LT(size * 1000, SaveImage::maxFileBytes());
    // The terrain alone of the largest map takes more than 8192² bytes.
    EXPECT_GT(SaveImage::maxFileBytes(), int64_t{8192} * 8192 * 3);
    std::string why;
    // The counterpart to the refusals: showSave accepts a file the game wrote itself.
    EXPECT_TRUE(host.showSave("savedata_256.bin", 1, 20, 10, 10, &why)) << why;
}
