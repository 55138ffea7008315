#include "app/Host.h"
#include "app/HeadlessHost.h"
#include "app/MainCanvas.h"
#include "ui/PkWnd2.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        MainCanvas::m_b2IME = 0;
        host.start(768, 432);
        host.runMs(50); // boot to the title
        mc = g_mcp;
        ASSERT_NE(mc, nullptr);
        ASSERT_EQ(mc->m_iState, 2);
    }
    TempDir dir;
    HeadlessHost host;
    MainCanvas* mc = nullptr;
};

} // namespace

TEST_F(HostTest, KeyCountsSaturateAndClearOnRelease) {
    for (int k = 0; k < 300; ++k)
        host.keyDown(0x1E); // auto-repeat keeps counting
    EXPECT_EQ(mc->m_btaKey[0x1E], 255);
    host.keyUp(0x1E);
    EXPECT_EQ(mc->m_btaKey[0x1E], 0);
    host.keyDown(256 + 0x4B);
    EXPECT_EQ(mc->m_btaKey[256 + 0x4B], 1);
    EXPECT_TRUE(mc->m_bForceNextFrame);
    // indices of 512 and above are no keys
    WndProc(&host, Msg::KeyDown, 0, intptr_t(0x3FF) << 16);
    host.keyUp(256 + 0x4B);
}

TEST_F(HostTest, SpaceBarCyclesTheOverlayLevel) {
    EXPECT_EQ(mc->m_iPutChar, 0);
    for (int k = 1; k <= 3; ++k) {
        host.keyDown(57);
        host.keyUp(57);
        EXPECT_EQ(mc->m_iPutChar, k % 3);
    }
}

TEST_F(HostTest, ViewerModeIgnoresKeys) {
    mc->m_b3DView = true;
    mc->m_bForceNextFrame = false;
    host.keyDown(0x1E);
    host.keyDown(57);
    EXPECT_EQ(mc->m_btaKey[0x1E], 0);
    EXPECT_EQ(mc->m_iPutChar, 0);
    EXPECT_FALSE(mc->m_bForceNextFrame);
}

TEST_F(HostTest, MouseButtonsAndMoves) {
    host.mouseButton(1, true);
    EXPECT_EQ(mc->m_iMouseL, 1);
    host.mouseMove(300, 200); // left still held: kept
    EXPECT_EQ(mc->m_iMouseL, 1);
    EXPECT_EQ(mc->m_iMouseX, 300);
    EXPECT_EQ(mc->m_iMouseY, 200);
    EXPECT_TRUE(mc->m_bMouseMove);
    host.mouseMove(-7, -3); // dragged out past the window's top left corner
    EXPECT_EQ(mc->m_iMouseX, -7);
    EXPECT_EQ(mc->m_iMouseY, -3);
    host.mouseButton(2, true);
    host.mouseButton(2, false);
    EXPECT_EQ(mc->m_iMouseR, -1);
    // a move without the button flags clears left and right
    WndProc(&host, Msg::MouseMove, 0, pointLParam(10, 20));
    EXPECT_EQ(mc->m_iMouseL, 0);
    EXPECT_EQ(mc->m_iMouseR, 0);
    host.mouseButton(3, true);
    EXPECT_EQ(mc->m_iMouseM, 1);
}

TEST_F(HostTest, WheelCountsNotchesAndTicksAtOnce) {
    // A busy controller keeps the count: the extra tick returns at the busy flag.
    mc->m_bWM_TIMER = true;
    uint32_t count = mc->m_dwCount;
    host.wheel(2);
    host.wheel(-3);
    host.wheel(2);
    EXPECT_EQ(mc->m_iMouseWheel, 1);
    EXPECT_EQ(mc->m_dwCount, count);
    mc->m_bWM_TIMER = false;
    // the extra tick itself runs a frame, which reads the notch: the title cursor moves up
    host.wheel(1);
    EXPECT_EQ(mc->m_iMouseWheel, 0);
    EXPECT_NE(mc->m_dwCount, count);
    EXPECT_EQ(PkWnd2::m_ia2Pos[mc->m_iWndTitleMenu], 1); // 0 → 2 → 1
    // a zero delta only forces the next frame
    mc->m_bForceNextFrame = false;
    WndProc(&host, Msg::MouseWheel, 0, 0);
    EXPECT_TRUE(mc->m_bForceNextFrame);
}

TEST_F(HostTest, CopyDataOnlyFromThePlayScreenOn) {
    mc->m_iState = 3;
    host.copyData("p=3;100;200;5;90,t=0");
    EXPECT_EQ(mc->m_sCopyData.getBytes().size(), 0u);
    mc->m_iState = 15;
    mc->m_sba[5] = 4;
    mc->m_la[0] = 77;
    host.copyData("p=3;100;200;5;90,t=0");
    EXPECT_TRUE(mc->m_sCopyData == J_String("3;100;200;5;90,"));
    EXPECT_EQ(mc->m_swa[3], 270);
    EXPECT_EQ(mc->m_la[0], 0);
    EXPECT_TRUE(mc->m_bRepaint);
}

TEST_F(HostTest, TextEntryDeliversCp932AndClosesOnEnter) {
    MainCanvas::m_sIME = J_String("線都計画");
    MainCanvas::m_b2IME = 1;
    host.runMs(20);
    ASSERT_EQ(MainCanvas::m_b2IME, 2);
    ASSERT_TRUE(mc->m_ime.isOpen());
    EXPECT_TRUE(host.textInputActive());
    // pre-filled with the caller's text; keys go to the box, not to the game
    EXPECT_EQ(mc->m_ime.text(), std::string("線都計画"));
    for (int k = 0; k < 4; ++k)
        host.keyDown(0x0E);
    EXPECT_EQ(mc->m_btaKey[0x0E], 0);
    host.textInput(reinterpret_cast<const char*>(u8"東京ｴｷ")); // input methods speak UTF-8
    host.runMs(20);
    EXPECT_EQ(MainCanvas::m_b2IME, 2); // no cancel: it stays open until Enter
    host.keyDown(28);
    EXPECT_FALSE(mc->m_ime.isOpen());
    EXPECT_FALSE(host.textInputActive());
    EXPECT_EQ(MainCanvas::m_b2IME, 3);
    EXPECT_TRUE(MainCanvas::m_sIME == J_String("東京ｴｷ"));
    host.keyUp(28);
    MainCanvas::m_b2IME = 0;
}

TEST_F(HostTest, CloseEndsTheLoop) {
    host.close();
    EXPECT_TRUE(host.closed());
}

TEST_F(HostTest, ScriptDrivesTheGameAndWritesAScreenshot) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("sento-host-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string shot = (dir / "title.png").string();
    std::string error;
    ASSERT_TRUE(host.runScript("# test\n"
                               "mouse move 120 80\n"
                               "key down f5\n"
                               "wait 40\n"
                               "screenshot " +
                                   shot + "\n",
                               &error))
        << error;
    EXPECT_EQ(mc->m_iMouseX, 120);
    EXPECT_EQ(mc->getKeypadState(), 0x20);
    EXPECT_TRUE(fs::file_size(shot) > 1000);
    EXPECT_FALSE(host.runScript("jump 3\n", &error));
    EXPECT_NE(error.find("line 1"), std::string::npos);
    EXPECT_FALSE(host.runScript("key nosuchkey\n", &error));
    fs::remove_all(dir);
}

TEST_F(HostTest, EntryBoxShowsOverThePictureAndLeavesItUntouched) {
    host.runFrames(2);
    ASSERT_EQ(host.frameWidth(), 768);
    const uint32_t before = host.pixel(700, 20);
    MainCanvas::m_sIME = J_String("abc");
    MainCanvas::m_b2IME = 1;
    host.runMs(40);
    ASSERT_TRUE(mc->m_ime.isOpen());
    // the box covers the top tenth in white, with a black border
    EXPECT_EQ(host.pixel(700, 20), 0xFFFFFFu);
    EXPECT_EQ(host.pixel(0, 0), 0x000000u);
    host.keyDown(28);
    EXPECT_EQ(host.pixel(700, 20), before); // gone again without a game paint
    host.keyUp(28);
    MainCanvas::m_b2IME = 0;
}

TEST_F(HostTest, ResizeRelaysOutFontsAndSurfaces) {
    host.resize(1280, 720);
    host.runFrames(1);
    EXPECT_EQ(Frame::m_iSizeX, 1280);
    EXPECT_EQ(Frame::m_iSizeY, 720);
    EXPECT_EQ(mc->m_fontM.getHeight(), 72);
    EXPECT_EQ(host.frameWidth(), 1280);
}
