// The controller's settings words outlive no controller, and one process runs one controller
// however many hosts are made. Run under AddressSanitizer and LeakSanitizer, a use after free
// or a leaked controller fails the test.
#include "app/HeadlessHost.h"
#include "app/Host.h"
#include "app/MainCanvas.h"
#include "passengers/MainCanvasPassenger.h"
#include "passengers/Traveler.h"
#include "runtime/Sub.h"
#include "trains/MainCanvasMove.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <memory>

TEST(ControllerLifetime, SubLetsGoOfTheWordsWithTheController) {
    auto a = std::make_unique<MainCanvas>();
    auto b = std::make_unique<MainCanvas>();
    EXPECT_EQ(Sub::m_la, b->m_la); // the newer controller's words
    a.reset();                     // the older one going leaves them alone
    EXPECT_EQ(Sub::m_sba, b->m_sba);
    EXPECT_EQ(Sub::m_la, b->m_la);
    b->m_la[kClock] = 3 * 600000;
    EXPECT_EQ(MainCanvasMove::slotNow(), 3);
    b.reset();
    EXPECT_EQ(Sub::m_sba, nullptr);
    EXPECT_EQ(Sub::m_swa, nullptr);
    EXPECT_EQ(Sub::m_sdwa, nullptr);
    EXPECT_EQ(Sub::m_la, nullptr);
    // The guards now read "no controller" instead of the freed words.
    EXPECT_EQ(MainCanvasMove::slotNow(), 0);
    MainCanvasPassenger::setPassengerTimeScale();
    EXPECT_EQ(Traveler::m_timesc, 125 << 5);
}

TEST(ControllerLifetime, ASecondHostIsRefusedAndLeavesTheFirstAlone) {
    TempDir dir;
    HeadlessHost first;
    ASSERT_TRUE(first.start(320, 240));
    first.runMs(50);
    MainCanvas* mc = g_mcp;
    ASSERT_EQ(mc->m_iState, 2);
    {
        HeadlessHost second;
        std::string why;
        EXPECT_FALSE(second.start(640, 480, &why));
        EXPECT_NE(why.find("already running"), std::string::npos) << why;
        EXPECT_FALSE(ownsController(&second));
        // Its input and ticks reach nobody.
        second.keyDown(0x1E);
        second.runMs(10);
        second.resize(100, 100);
        EXPECT_EQ(mc->m_btaKey[0x1E], 0);
        EXPECT_EQ(WndProc(&second, Msg::Create, 0, 0), -1);
    } // and going, it takes nothing with it
    ASSERT_EQ(g_mcp, mc);
    EXPECT_TRUE(ownsController(&first));
    first.keyDown(0x1E);
    EXPECT_EQ(mc->m_btaKey[0x1E], 1);
    first.keyUp(0x1E);
    first.runFrames(2);
    EXPECT_EQ(first.frameWidth(), 320);
}

TEST(ControllerLifetime, CreatingTheControllerAgainReplacesIt) {
    TempDir dir;
    HeadlessHost host;
    ASSERT_TRUE(host.start(320, 240));
    host.runMs(50);
    WndProc(&host, Msg::Create, 0, 0); // the first one is freed, not leaked
    ASSERT_NE(g_mcp, nullptr);
    EXPECT_EQ(g_mcp->m_iState, 0);
    EXPECT_EQ(Sub::m_sba, g_mcp->m_sba);
    host.resize(320, 240);
    host.runMs(50);
    EXPECT_EQ(g_mcp->m_iState, 2);
    ASSERT_TRUE(host.start(320, 240)); // so is starting the same host again
    EXPECT_EQ(g_mcp->m_iState, 0);
}

TEST(ControllerLifetime, HostsOneAfterTheOther) {
    TempDir dir;
    for (int k = 0; k < 2; ++k) {
        HeadlessHost host;
        ASSERT_TRUE(host.start(320, 240)) << k;
        host.runMs(50);
        EXPECT_EQ(g_mcp->m_iState, 2);
    }
    EXPECT_EQ(g_mcp, nullptr);
    EXPECT_EQ(Sub::m_la, nullptr);
}
