// The readers of the train list, the purchase windows, the timetable editors and the yes/no
// question.
#include "InputFixture.h"

#include "trains/Train.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ListKeysTest : public InputFixture {
protected:
    std::string row(int wnd, int i) const { return PkW_Text::m_sa[PkWnd::getText(wnd, i)]._toCP(); }
    // The pointer over row r of a list whose rows are 13 twelfths of the font apart.
    void hoverRow(int wnd, int r, int dx = 20) {
        const int fs = fontSize();
        host.mouseMove(PkWnd::m_iaX[wnd] + dx, PkWnd::m_iaY[wnd] + fs / 6 + r * (fs * 13 / 12) + 4);
    }
};

} // namespace

TEST_F(ListKeysTest, TrainListScrollsByLineAndPageAndStopsAtBothEnds) {
    mc->createTrainList();
    const int w = mc->m_iWndTrainList;
    ASSERT_TRUE(PkWnd::isUsed(w));
    // 432 high, font 42: (432 x 12 / 42 - 4) / 13 = 9 rows of 34 columns.
    ASSERT_EQ(PkWnd::getTextCount(w), 9);
    ASSERT_EQ(Train::add(2, 0, 3, 0), 0);
    mc->putTrainList();
    EXPECT_EQ(row(w, 0).substr(0, 16), "000  ---------  ");
    EXPECT_EQ(row(w, 2).substr(0, 22), "002   未配置    超低速");
    EXPECT_EQ(row(w, 2).size(), 34u);

    auto read = [&](int) { return mc->checkTrainListKey(); };
    auto at = [&](int cursor, int scroll) {
        EXPECT_EQ(mc->m_iTrainC, cursor);
        EXPECT_EQ(mc->m_iTrainS, scroll);
        EXPECT_EQ(PkWnd2::m_ia2Pos[w], cursor);
    };
    tap(kUp, read); // the top: nothing above
    at(0, 0);
    for (int k = 0; k < 9; k++)
        tap(kDown, read);
    at(8, 1); // past the last row the list scrolls
    EXPECT_EQ(row(w, 0).substr(0, 3), "001");
    for (int k = 0; k < 9; k++)
        tap(kUp, read);
    at(0, 0);
    tap(kRight, read);
    at(0, 9);
    for (int k = 0; k < 200; k++)
        tap(kRight, read);
    at(0, 991); // the last page ends with train 999
    EXPECT_EQ(row(w, 8).substr(0, 3), "999");
    for (int k = 0; k < 9; k++)
        tap(kDown, read);
    at(8, 991);
    host.wheel(-2); // towards the player: no further
    frame(read);
    at(8, 991);
    host.wheel(3);
    frame(read);
    at(8, 988);
    EXPECT_EQ(mc->m_iMouseWheel, 0);
    tap(kLeft, read);
    at(8, 979);
    for (int k = 0; k < 200; k++)
        tap(kLeft, read);
    at(8, 0);
    host.wheel(1);
    frame(read);
    at(8, 0);

    // The pointer picks the row under it, within the window's width only.
    hoverRow(w, 3);
    frame(read);
    at(3, 0);
    hoverRow(w, 5, -2);
    frame(read);
    at(3, 0);
    hoverRow(w, 12); // below the last row
    frame(read);
    at(3, 0);
    EXPECT_EQ(tap(kEnter, read), 1);
    EXPECT_EQ(tap(kEscape, read), -1);
}

TEST_F(ListKeysTest, PurchaseListHasFiveTypesOnFiveRows) {
    const int w = mc->m_iWndBuyTrainList;
    mc->m_iBuyTrainC = mc->m_iBuyTrainS = 0;
    PkWnd2::m_ia2Pos[w] = 0;
    PkWnd2::startCmd(w);
    auto read = [&](int) { return mc->checkBuyTrainListKey(); };
    for (int k = 0; k < 7; k++)
        tap(kDown, read);
    EXPECT_EQ(mc->m_iBuyTrainC, 4);
    EXPECT_EQ(mc->m_iBuyTrainS, 0);
    host.wheel(-1);
    frame(read);
    tap(kRight, read);
    EXPECT_EQ(mc->m_iBuyTrainS, 0);
    hoverRow(w, 1, fontSize() * 58 / 6 - 1);
    frame(read);
    EXPECT_EQ(mc->m_iBuyTrainC, 1);
    hoverRow(w, 2, fontSize() * 58 / 6);
    frame(read);
    EXPECT_EQ(mc->m_iBuyTrainC, 1);
    EXPECT_EQ(PkWnd2::m_ia2Pos[w], 1);
    EXPECT_EQ(tap(kEnter, read), 1);
}

TEST_F(ListKeysTest, PurchaseSettingsMarksRepeatAfter200msAndTheirLimits) {
    const int w = mc->m_iWndBuyTrainPrm;
    const int fs = fontSize();
    mc->m_iBuyTrainS = mc->m_iBuyTrainC = 0;
    mc->m_iBuyTrainP = 0;
    mc->m_iBuyTrainCom = 0;
    PkWnd2::m_ia2Pos[w] = 0;
    PkWnd2::startCmd(w);
    auto read = [&](int) { return mc->checkBuyTrainPrmKey(); };
    // A mark of row r in column c (4 is "←", 7 is "→").
    auto mark = [&](int r, int c) {
        host.mouseMove(PkWnd::m_iaX[w] + fs / 6 + c * fs + fs / 2,
                       PkWnd::m_iaY[w] + fs / 6 + r * (fs * 13 / 12) + fs / 2);
    };
    auto red = [] { return Train::m_BuyColor[0] >> 16 & 0xFF; };
    Train::m_BuyColor[0] = 0x0099AA;

    mark(1, 7); // "→" of 色・赤
    frame(read);
    EXPECT_EQ(mc->m_iBuyTrainP, 1);
    host.mouseButton(1, true);
    std::vector<int> seen;
    for (int k = 0; k < 16; k++) {
        frame(read);
        seen.push_back(red());
    }
    host.mouseButton(1, false);
    frame(read);
    // Once at the press, then every frame from the one in which it has been held over 200 ms.
    const std::vector<int> want{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 3, 4};
    EXPECT_EQ(seen, want);
    EXPECT_EQ(Train::m_BuyColor[0] & 0xFFFF, 0x99AA); // the other bytes stay

    struct Case {
        int row, key, from, to;
    };
    const Case cases[] = {
        {1, kLeft, 0, 0}, {1, kRight, 255, 255}, {3, kRight, 0xAA, 0xAB}, {2, kLeft, 0x99, 0x98},
        {0, kLeft, 0, 0}, {0, kRight, 97, 98},   {0, kRight, 98, 98}, // at most 99 cars
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row * 1000 + c.from);
        const int shift = 8 * (3 - c.row);
        mc->m_iBuyTrainP = c.row;
        if (c.row == 0)
            mc->m_iBuyTrainCom = c.from;
        else
            Train::m_BuyColor[0] = (Train::m_BuyColor[0] & ~(0xFF << shift)) | c.from << shift;
        tap(c.key, read);
        EXPECT_EQ(c.row == 0 ? mc->m_iBuyTrainCom : Train::m_BuyColor[0] >> shift & 0xFF, c.to);
    }
    // "←" held at 0 stays at 0.
    Train::m_BuyColor[0] = 0x0099AA;
    mark(1, 4);
    frame(read);
    host.mouseButton(1, true);
    frame(read);
    host.mouseButton(1, false);
    frame(read);
    EXPECT_EQ(red(), 0);

    // Choosing: the buttons by keys and by clicks.
    mc->m_iBuyTrainP = 3;
    PkWnd2::m_ia2Pos[w] = 3;
    EXPECT_EQ(tap(kEnter, read), 1);
    tap(kDown, read);
    tap(kDown, read);
    tap(kDown, read);
    EXPECT_EQ(mc->m_iBuyTrainP, 5);
    EXPECT_EQ(PkWnd2::m_ia2Pos[w], 5);
    EXPECT_EQ(tap(kEnter, read), -1);
    EXPECT_EQ(tap(kEscape, read), -1);
    const int ok = PkWnd::getText(w, 4);
    const int x = PkWnd::m_iaX[w] + PkW_Text::m_iaX[ok] + 4,
              y = PkWnd::m_iaY[w] + PkW_Text::m_iaY[ok] + 4;
    EXPECT_EQ(click(x, y, read), 1);
    EXPECT_EQ(mc->m_iBuyTrainP, 4);
}

TEST_F(ListKeysTest, TimetableCursorKeepsASelectionWithinOneDay) {
    struct Case {
        int pos, first, period, key, after;
    };
    const Case cases[] = {
        {143, -1, 1, kRight, 0},    {0, -1, 1, kLeft, 143},    // a day round
        {282, 140, 3, kRight, 282},                            // 285 would be a day and more
        {279, 140, 3, kRight, 282}, {142, 140, 3, kLeft, 142}, // not before the first slot
        {145, 140, 3, kLeft, 142},  {283, 140, 1, kRight, 283},
        {2, 5, 1, kLeft, 1},        {0, 5, 1, kLeft, 143},
    };
    const int palette = mc->m_iWndFormDia;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos * 1000 + c.first * 10 + c.period);
        mc->m_iDiaPos = c.pos;
        mc->m_iDiaPF = c.first;
        mc->m_iDiaPS = c.period;
        EXPECT_EQ(tap(c.key, [&](int) { return mc->checkDiaKey(palette); }), 0);
        EXPECT_EQ(mc->m_iDiaPos, c.after);
    }
}

TEST_F(ListKeysTest, TimetableGridUnderThePointer) {
    const int w = mc->m_iWndDiaM;
    const int s = 432 / 80; // cell unit of the grid
    ASSERT_EQ(MainCanvas::m_iDiaSizeY, s);
    const int y0 = PkWnd::m_iaY[w] + mc->m_fontM.getHeight() + s, x0 = PkWnd::m_iaX[w] + 3 * s;
    struct Case {
        int row, col, slot;
    };
    const Case cases[] = {
        {0, 0, 0},  {2, 71, 71}, {10, 0, 72}, {12, 5, 77}, // two bands of 72 slots
        {3, 5, -1}, {9, 5, -1},  {13, 5, -1}, {0, 72, -1},
    };
    for (const Case& c : cases) {
        mc->m_iMouseY = y0 + c.row * s + 1;
        mc->m_iMouseX = x0 + c.col * s + 1;
        EXPECT_EQ(mc->getDiaPos_Mouse(), c.slot) << c.row << "," << c.col;
    }
    mc->m_iMouseY = y0 - 1; // just above the grid
    mc->m_iMouseX = x0 + 1;
    EXPECT_EQ(mc->getDiaPos_Mouse(), -1);

    // The cursor moves towards the slot under the pointer by whole periods.
    mc->m_iDiaPos = 140;
    mc->m_iDiaPF = 140;
    mc->m_iDiaPS = 3;
    host.mouseMove(x0 + 10 * s + 1, y0 + 1); // slot 10 (a day's selection past midnight)
    frame([&](int) { return mc->checkDiaKey(mc->m_iWndFormDia); });
    EXPECT_EQ(mc->m_iDiaPos, 140 + (10 - 140) / 3 * 3);
    EXPECT_EQ(PkWnd2::m_ia2Pos[mc->m_iWndFormDia], 0); // the palette is not hovered
}

TEST_F(ListKeysTest, YesNoLeftAndRightToggleUpAndDownDoNothing) {
    const int w = mc->m_iWndYesNo;
    mc->putMsg(" 保存しますか？", -1);
    mc->startWndYesNo();
    auto colours = [&] {
        std::vector<int> c;
        for (int i = 0; i < 2; i++) {
            c.push_back(PkW_Text::m_iaFC[PkWnd::getText(w, i)]);
            c.push_back(PkW_Text::m_iaBC[PkWnd::getText(w, i)]);
        }
        return c;
    };
    auto read = [&](int) { return mc->checkYesNoKey(0, false); };
    const std::vector<int> onYes = colours();
    EXPECT_EQ(tap(kRight, read), 0);
    EXPECT_EQ(PkWnd2::m_ia2Pos[w], 1);
    const std::vector<int> onNo = colours();
    EXPECT_NE(onNo, onYes);
    EXPECT_EQ(tap(kLeft, read), 0);
    EXPECT_EQ(PkWnd2::m_ia2Pos[w], 0);
    EXPECT_EQ(colours(), onYes);
    for (int key : {kUp, kDown}) {
        EXPECT_EQ(tap(key, read), 0);
        EXPECT_EQ(PkWnd2::m_ia2Pos[w], 0);
        EXPECT_EQ(mc->m_iYesNoY, 0);
        EXPECT_EQ(colours(), onYes);
    }
    tap(kRight, read);
    EXPECT_EQ(tap(kEnter, read), 2); // いいえ
    EXPECT_FALSE(mc->m_bYesNo);
    mc->startWndYesNo();
    EXPECT_EQ(tap(kEscape, read), -1);
    EXPECT_FALSE(mc->m_bYesNo);
}
