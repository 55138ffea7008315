#pragma once
#include "app/HeadlessHost.h"
#include "app/Host.h"
#include "app/MainCanvas.h"

#include "TempDir.h"

#include <gtest/gtest.h>

// Set-1 codes of the keys the tests press: Enter, numeric pad 0 (cancel), the arrows.
inline constexpr int kEnter = 28, kCancel = 82, kDown = 256 + 0x50, kUp = 256 + 0x48;

// A headless game at its title, in a folder of its own, and the keys that walk the menus.
class PlayFixture : public ::testing::Test {
protected:
    void SetUp() override {
        MainCanvas::m_b2IME = 0;
        host.start(768, 432);
        host.runMs(50);
        mc = g_mcp;
        ASSERT_NE(mc, nullptr);
        ASSERT_EQ(mc->m_iState, 2);
    }
    void press(int key) {
        host.keyDown(key);
        host.runMs(30);
        host.keyUp(key);
        host.runMs(30);
    }
    // 始めから → フリーモード → 10 m → 256² → 1/32
    void startFreeGame() {
        for (int key : {kEnter, kDown, kEnter, kEnter, kEnter, kEnter})
            press(key);
        host.runMs(50);
        ASSERT_EQ(mc->m_iState, 15);
    }
    TempDir dir;
    HeadlessHost host;
    MainCanvas* mc = nullptr;
};
