#include "app/HeadlessHost.h"
#include "app/Host.h"
#include "app/MainCanvas.h"
#include "ui/PkW_Text.h"
#include "ui/PkWnd2.h"

#include "PlayFixture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// A title screen in a folder of its own, started once its files are in place.
struct Title {
    TempDir dir;
    HeadlessHost host;
    MainCanvas* mc = nullptr;

    void boot() {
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
    // For a person to look at, when SENTO_SHOTS names a folder.
    void keepShot(const std::string& name) {
        host.runFrames(1);
        if (const char* d = std::getenv("SENTO_SHOTS"))
            host.screenshot(std::string(d) + "/" + name);
    }
    // Item i of window w is drawn highlighted: its colours swapped to a white box.
    static bool highlighted(int w, int i) {
        const int t = PkWnd::getText(w, i);
        return PkW_Text::m_iaBC[t] == 0xFFFFFF;
    }
    static std::vector<int> highlights(int w) {
        std::vector<int> on;
        for (int i = 0; i < PkWnd::getTextCount(w); ++i)
            if (highlighted(w, i)) on.push_back(i);
        return on;
    }
    // Share of white pixels on the painted screen over `columns` half-width columns of item i
    // of w (its own text when 0).
    double white(int w, int i, int columns = 0) {
        host.runFrames(1);
        const int t = PkWnd::getText(w, i);
        const int f = mc->getFontSize();
        if (columns == 0) columns = static_cast<int>(PkW_Text::m_sa[t].getBytes().size());
        const int y0 = PkWnd::m_iaY[w] + PkW_Text::m_iaY[t];
        const int x0 = PkWnd::m_iaX[w] + PkW_Text::m_iaX[t];
        int n = 0, all = 0;
        for (int y = y0; y < y0 + f; ++y)
            for (int x = x0; x < x0 + columns * f / 2; ++x, ++all)
                n += host.pixel(x, y) == 0xFFFFFFu;
        return all > 0 ? double(n) / all : 0.0;
    }
};

// A settings file and a game file that holds only its first record: the title sees a saved
// game, and loading it fails.
void writeCutSave() {
    std::ofstream stat("savedata_0.bin", std::ios::binary);
    stat.write(std::string(31, '\0').c_str(), 31);
    stat.seekp(0);
    stat.put(1);
    std::ofstream game("savedata_256.bin", std::ios::binary);
    game.write("m_sba.bin\0\0\0\0\x18", 14);
    game.put(2);
    game.write(std::string(23, '\0').c_str(), 23);
}

} // namespace

// However 続きから came back to the menu, once its message is dismissed the cursor item is
// highlighted, and only it; the next key moves that one highlight along.
TEST(TitleMenu, ARefusedContinueLeavesTheCursorItemHighlighted) {
    enum Case { NoSave, CutSave, SaveGoneSinceStart };
    for (Case c : {NoSave, CutSave, SaveGoneSinceStart}) {
        SCOPED_TRACE(c);
        const std::string tag = std::to_string(c);
        auto t = std::make_unique<Title>();
        if (c != NoSave) writeCutSave();
        t->boot();
        MainCanvas* mc = t->mc;
        EXPECT_EQ(mc->m_sba[kSaved], c == NoSave ? 0 : 2);
        if (c == SaveGoneSinceStart) std::ofstream("savedata_256.bin", std::ios::binary).put(0);
        const int w = mc->m_iWndTitleMenu;
        EXPECT_EQ(Title::highlights(w), std::vector<int>{0});
        t->press(kDown);
        EXPECT_EQ(Title::highlights(w), std::vector<int>{1});
        t->press(kEnter); // 続きから
        ASSERT_EQ(mc->m_iState, 2);
        ASSERT_EQ(mc->m_iMsgWait, -1) << "the player is told why";
        t->keepShot("title-refused-" + tag + ".png");
        t->press(kEnter);
        ASSERT_EQ(mc->m_iMsgWait, 0);
        EXPECT_EQ(Title::highlights(w), std::vector<int>{1});
        EXPECT_GT(t->white(w, 1), 0.5);
        EXPECT_LT(t->white(w, 0), 0.5);
        EXPECT_LT(t->white(w, 2), 0.5);
        t->keepShot("title-dismissed-" + tag + ".png");
        t->press(kDown);
        EXPECT_EQ(Title::highlights(w), std::vector<int>{2});
        EXPECT_GT(t->white(w, 2), 0.5);
        EXPECT_LT(t->white(w, 1), 0.5);
    }
}

// The login form: a selected field shows its highlight over the whole field, whatever it holds.
TEST(LoginForm, ASelectedFieldIsHighlightedOverItsWholeWidth) {
    constexpr int kFieldColumns = 15;
    for (const char* id : {"", "abc"}) {
        SCOPED_TRACE(id);
        Title t;
        t.boot();
        MainCanvas* mc = t.mc;
        std::string bytes(id);
        bytes.resize(kFieldColumns, '\0');
        mc->LoginID.assign(bytes.begin(), bytes.end());
        t.press(kDown);
        t.press(kDown);
        t.press(kEnter); // その他
        t.press(kEnter); // ログイン
        ASSERT_EQ(mc->m_iState, 5);
        const int w = mc->m_iWndTitleLogin;
        EXPECT_LT(t.white(w, 4, kFieldColumns), 0.05) << "nothing selected yet";
        t.press(kUp);
        ASSERT_EQ(mc->m_iYesNoY, -1);
        EXPECT_GT(t.white(w, 5, kFieldColumns), 0.9) << "PASS";
        EXPECT_LT(t.white(w, 4, kFieldColumns), 0.05);
        t.press(kUp);
        ASSERT_EQ(mc->m_iYesNoY, -2);
        EXPECT_GT(t.white(w, 4, kFieldColumns), 0.8) << "ID";
        EXPECT_LT(t.white(w, 5, kFieldColumns), 0.05);
        t.keepShot(std::string("login-id-") + (*id ? "abc" : "empty") + ".png");
    }
}
