#pragma once
#include "app/MainCanvas.h"
#include "runtime/Words.h"
#include "ui/PkW_Text.h"
#include "ui/PkWnd2.h"
#include "world/MainCanvasWorld.h"
#include "world/Map.h"

#include "PlayFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

// Set-1 key indices of the keys the tests press besides PlayFixture's.
inline constexpr int kLeft = 256 + 0x4B, kRight = 256 + 0x4D;
inline constexpr int kEscape = 1, kShift = 0x2A;
inline constexpr int kAsterisk = 55, kPound = 74; // the numeric pad's * and -
// Digit d (1 ... 9) by its function key.
constexpr int digitKey(int d) {
    return 58 + d;
}

// The controller booted by the headless host onto a 256 x 256 terrain of 10 m rice fields in
// the plan view at zoom 12 (28 pixels a mesh on 768 x 432), centred on the middle. No tick runs
// a frame for it: the play dispatch that calls the readers comes later, so a test runs the frames
// around them itself. Keys, buttons and the wheel still arrive as the host's events.
class InputFixture : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        mc->setMeshSize(100);
        ASSERT_TRUE(mc->setMapSize(256, 256));
        MainCanvasWorld::setMapTypAll(Map::TYP_FIELD);
        mc->m_bCursorR = true;
        view(1, 12, 12800, 12800);
        mc->m_sba[kGameSpeed] = 8;
        for (int k = 0; k < 4; k++)
            mc->m_scanKey(16); // the title's keys are long up
        // Held in its booting state, the controller's own ticks run no frame: the wheel's
        // extra tick, say, cannot hand the notches to the title menu.
        mc->m_iState = 1;
    }

    // View mode and zoom, with the view centre and both cursors at the R point (y, x).
    void view(int mode, int zoom, int32_t y, int32_t x) {
        mc->m_sba[kViewMode] = static_cast<int8_t>(mode);
        mc->m_swa[kZoom] = static_cast<int16_t>(zoom);
        mc->m_sdwa[kViewCentreY] = mc->m_sdwa[kTrackCursorY] = y;
        mc->m_sdwa[kViewCentreX] = mc->m_sdwa[kTrackCursorX] = x;
        mc->m_la[kViewCentreFineY] = mc->m_la[kCursorFineY] = int64_t{y} * 1000;
        mc->m_la[kViewCentreFineX] = mc->m_la[kCursorFineX] = int64_t{x} * 1000;
        mc->m_swa[kCursorRow] = static_cast<int16_t>(y / 100);
        mc->m_swa[kCursorCol] = static_cast<int16_t>(x / 100);
        mc->renewBlockSize(0);
    }

    // One frame of ms around a reader, as the controller's tick runs it: the key scan, the
    // reader, then the tail's bookkeeping of the buttons (press record, ageing, whether the
    // cursor follows the map, a consumed click forgotten).
    template <class Reader> int frame(Reader&& read, int ms = 16) {
        mc->m_scanKey(ms);
        const int r = read(ms);
        if (mc->m_iMouseL == 1) {
            mc->m_iMouseLY = mc->m_iMouseY;
            mc->m_iMouseLX = mc->m_iMouseX;
            mc->m_iMouseLRCY = mc->m_sdwa[kViewCentreY];
            mc->m_iMouseLRCX = mc->m_sdwa[kViewCentreX];
        }
        auto away = [ms](int& v) {
            if (v > 0 && v < 4096)
                v = std::min(v + ms, 4096);
            else if (v < 0 && v > -4096)
                v = std::max(v - ms, -4096);
        };
        away(mc->m_iMouseL);
        away(mc->m_iMouseR);
        if (!mc->m_bCursorM && !mc->m_bCursorR)
            mc->m_bCursorMap = false;
        else if (mc->m_iMouseL <= 0)
            mc->m_bCursorMap = true;
        if (mc->m_iMouseL < -1) mc->m_bMouseClick = false;
        return r;
    }
    int railFrame(int ms = 16) {
        return frame([&](int t) { return mc->checkCursorKeyR(t); }, ms);
    }
    int meshFrame(int ms = 16) {
        return frame([&](int t) { return mc->checkCursorKeyM(t); }, ms);
    }
    // A key pressed for one frame of the reader, then released and the release scanned.
    template <class Reader> int tap(int key, Reader&& read) {
        host.keyDown(key);
        const int r = frame(read);
        host.keyUp(key);
        mc->m_scanKey(16);
        return r;
    }
    int tapRail(int key) {
        return tap(key, [&](int t) { return mc->checkCursorKeyR(t); });
    }
    // A left click where the pointer is: pressed in one frame, released in the next.
    template <class Reader> int click(int x, int y, Reader&& read) {
        host.mouseMove(x, y);
        host.mouseButton(1, true);
        frame(read);
        host.mouseButton(1, false);
        return frame(read);
    }

    J_String message() const { return PkW_Text::m_sa[PkWnd::getText(mc->m_iWndMsg, 0)]; }
    int fontSize() const { return mc->getFontSize(); }
};
