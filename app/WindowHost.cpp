#include "app/WindowHost.h"

#include "app/Host.h"
#include "app/MainCanvas.h"
#include "platform/Clock.h"
#include "platform/CopyDataSocket.h"
#include "platform/HostEvent.h"
#include "platform/Paths.h"
#include "platform/SdlWindow.h"

#include <algorithm>
#include <cstdio>

int runWindowed(const CommandLine& cl) {
    std::string error;
    if (!SdlWindow::initVideo(&error)) {
        std::fprintf(stderr,
                     "sento: no display (%s); run headless with --headless --frames 60 "
                     "--screenshot shot.png, or under xvfb-run -a\n",
                     error.c_str());
        return 1;
    }
    int sw = 0, sh = 0;
    if (!SdlWindow::displayBounds(sw, sh)) {
        sw = cl.width;
        sh = cl.height;
    }
    SdlWindow::Options o;
    o.title = reinterpret_cast<const char*>(cl.viewer() ? u8"3D Viewer" : u8"線都計画");
    // The command line was checked; a caller that did not is held to the same sizes.
    o.w = std::clamp(cl.width, CommandLine::kSizeMin, CommandLine::kSizeMax);
    o.h = std::clamp(cl.height, CommandLine::kSizeMin, CommandLine::kSizeMax);
    o.x = cl.hasX ? cl.x : (sw - o.w) / 2;
    o.y = cl.hasY ? cl.y : (sh - o.h) / 4;
    o.borderless = cl.popup;
    o.utility = cl.toolWindow();
    o.opacity = (cl.layeredFlags & 2) != 0;
    o.alpha = cl.alpha;
    o.colorKey = (cl.layeredFlags & 1) != 0;
    o.iconBmp = executableDir() + "/resource/icon.bmp";

    SdlWindow window;
    if (!window.create(o, &error)) {
        std::fprintf(stderr, "sento: cannot open the window: %s\n", error.c_str());
        return 0;
    }
    g_sCSV = cl.csv;
    g_sDXF = cl.dxf;
    g_sXML = cl.xml;
    WndProc(&window, Msg::Create, 0, 0);
    int cw = 0, ch = 0;
    window.clientSize(cw, ch);
    WndProc(&window, Msg::Size, 0, pointLParam(cw, ch));

    CopyDataSocket feed;
    if (!feed.open()) std::fprintf(stderr, "sento: the viewer feed socket could not be opened\n");

    uint32_t lastTick = Clock::timeGetTime();
    HostEvent e;
    while (!window.destroyed()) {
        // Input forces a frame at the next tick; run that tick before the next event, so a
        // key pressed and released within one poll is still seen by a frame.
        while (window.poll(e)) {
            dispatchHostEvent(&window, e);
            if (g_mcp->m_bForceNextFrame) g_mcp->wm_timer();
        }
        while (auto block = feed.receive())
            WndProc(&window, Msg::CopyData, 0, reinterpret_cast<intptr_t>(block->c_str()));
        // One tick a millisecond; after a long frame a few catch up, the controller itself
        // reads the clock, so more would only repeat work.
        uint32_t now = Clock::timeGetTime();
        int due = static_cast<int32_t>(now - lastTick);
        if (due > 4) due = 4;
        for (int k = 0; k < due && !window.destroyed(); ++k)
            g_mcp->wm_timer();
        if (due > 0) lastTick = now;
        if (window.takeInvalid()) WndProc(&window, Msg::Paint, 0, 0);
        Clock::Sleep(1);
    }
    destroyController(&window);
    return 0;
}
