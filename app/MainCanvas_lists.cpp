// The readers of the list windows (the train list, the purchase list and the purchase settings)
// and of the timetable editors, and the train list's own window.
#include "app/MainCanvas.h"

#include "trains/Train.h"
#include "trains/Train_rs.h"
#include "ui/PkW_Text.h"
#include "ui/PkWnd2.h"

#include <algorithm>
#include <cstdint>

// checkBuyTrainPrmKey keeps m_iBuyTrainCom between 0 and one less than this.
int MainCanvas::getMaxCompose() {
    return Train_rs::MAX_COMPOSE;
}

// ---------------------------------------------------------------- scrolled lists

namespace {

// A list of rows over a longer run of entries: a cursor row and a scroll offset.
struct ScrollList {
    int wnd;
    int rows;
    // References, so the reader moves the canvas's own cursor and scroll fields and nothing has to
    // be copied back.
    int& cursor;
    int& scroll;
    int downLimit;  // the down key scrolls while scroll + cursor is below this
    int wheelLimit; // the wheel scrolls down while scroll is below this
    int pageMax;    // the right key pages up to this scroll; -1: left and right do not page
    int hoverWidth; // the mouse picks rows this far right of the window's x
};

// Returns 1 for select, -1 for cancel and 0 otherwise. Keys move the cursor before select is
// tested, so a select in the same frame applies to the new row.
int readScrollList(MainCanvas& mc, ScrollList& l, bool refill) {
    // With refill set, the rows hold text written for one scroll offset, so every change of scroll
    // has to write them again.
    auto renew = [&] {
        if (refill) mc.putTrainList();
        mc.m_bRepaint = true;
    };
    // A highlight is a swap of colours, so each unhighlight needs its highlight afterwards, and
    // the old row must be restored before m_ia2Pos names the new one.
    auto unhighlight = [&] { PkWnd2::endCmd(l.wnd); };
    auto highlight = [&] {
        if (l.wnd >= 0 && l.wnd < PkWnd::MAX) PkWnd2::m_ia2Pos[l.wnd] = l.cursor;
        PkWnd2::startCmd(l.wnd);
        mc.m_bRepaint = true;
    };
    if (MainCanvas::isKeyPressOrRepeat(0)) {
        unhighlight();
        if (l.cursor > 0) {
            --l.cursor;
        } else if (l.scroll > 0) {
            --l.scroll;
            renew();
        }
        highlight();
    }
    if (MainCanvas::isKeyPressOrRepeat(1)) {
        unhighlight();
        // At the bottom row the cursor stays and the list moves under it. With 5 rows and a
        // downLimit of 19, scrolling ends at 15, where 15 + 4 is no longer below 19. With no rows
        // the cursor rests at 0.
        if (++l.cursor >= l.rows) {
            l.cursor = std::max(l.rows - 1, 0);
            if (l.scroll + l.cursor < l.downLimit) {
                ++l.scroll;
                renew();
            }
        }
        highlight();
    }
    const bool left = MainCanvas::isKeyPressOrRepeat(2), right = MainCanvas::isKeyPressOrRepeat(3);
    if (left || right) {
        if (l.pageMax >= 0) {
            if (left) l.scroll = std::max(l.scroll - l.rows, 0);
            // The last page stays full: from scroll 12 with 5 rows and a pageMax of 15, the result
            // is 15, not 17.
            if (right) l.scroll = std::max(std::min(l.scroll + l.rows, l.pageMax), 0);
            renew();
        }
        mc.m_bRepaint = true;
    }
    // Returning here leaves the mouse move and the wheel counter unread for whoever reads input
    // next.
    if (mc.isSelect()) return 1;
    if (mc.isCancel()) return -1;
    // Only a moved pointer picks a row; otherwise a resting one would pull the cursor back after
    // each key press.
    if (mc.m_bMouseMove && PkWnd::isUsed(l.wnd)) {
        mc.m_bMouseMove = false;
        const int fs = mc.getFontSize();
        const int wx = PkWnd::m_iaX[l.wnd];
        const int dy = mc.m_iMouseY - PkWnd::m_iaY[l.wnd] - fs / 6;
        const int rowHeight = std::max(fs * 13 / 12, 1);
        // dy must be tested before the division, which truncates towards zero: -5 / 13 would count
        // as row 0. At font size 12 a row is 13 high, so dy = 28 is row 2.
        if (mc.m_iMouseX >= wx && mc.m_iMouseX < wx + l.hoverWidth && dy >= 0) {
            const int row = dy / rowHeight;
            if (row < l.rows && row != l.cursor) {
                unhighlight();
                l.cursor = row;
                highlight();
            }
        }
    }
    // The counter runs down even when the list is at its limit, so surplus notches are not kept
    // for later.
    for (; mc.m_iMouseWheel > 0; --mc.m_iMouseWheel)
        if (l.scroll > 0) {
            --l.scroll;
            renew();
        }
    for (; mc.m_iMouseWheel < 0; ++mc.m_iMouseWheel)
        if (l.scroll < l.wheelLimit) {
            ++l.scroll;
            renew();
        }
    return 0;
}

} // namespace

int MainCanvas::checkTrainListKey() {
    const int w = m_iWndTrainList;
    // createTrainList makes the window 13 units per row plus 4, so the division recovers the row
    // count: 134 / 13 = 10. putTrainList must count the same way.
    const int rows = PkWnd::isUsed(w) ? (PkWnd2::m_iaVW[w] & PkWnd2::MAGNITUDE) / 13 : 0;
    const int n = Train::m_max;
    ScrollList l{w,     rows,     m_iTrainC, m_iTrainS,
                 n - 1, n - rows, n - rows,  PkWnd::isUsed(w) ? PkWnd::m_iaV[w] : 0};
    return readScrollList(*this, l, true);
}

int MainCanvas::checkBuyTrainListKey() {
    const int types = Train::SPEC_NAMES;
    ScrollList l{m_iWndBuyTrainList, 5,         m_iBuyTrainC, m_iBuyTrainS,
                 types - 1,          types - 6, -1,           getFontSize() * 58 / 6};
    return readScrollList(*this, l, false);
}

// ---------------------------------------------------------------- purchase settings

int MainCanvas::checkBuyTrainPrmKey() {
    const int w = m_iWndBuyTrainPrm;
    const int fs = getFontSize();
    auto moveCursor = [&](int p) {
        if (p == m_iBuyTrainP) return;
        PkWnd2::endCmd(w);
        m_iBuyTrainP = p;
        if (w >= 0 && w < PkWnd::MAX) PkWnd2::m_ia2Pos[w] = p;
        PkWnd2::startCmd(w);
        m_bRepaint = true;
    };
    if (isKeyPressOrRepeat(0)) moveCursor(std::max(m_iBuyTrainP - 1, 0));
    if (isKeyPressOrRepeat(1)) moveCursor(std::min(m_iBuyTrainP + 1, 5));

    const bool used = PkWnd::isUsed(w);
    const int wy = used ? PkWnd::m_iaY[w] : 0, wx = used ? PkWnd::m_iaX[w] : 0;
    const int dy = m_iMouseY - wy - fs / 6;
    const int mouseRow = dy >= 0 ? dy / std::max(fs * 13 / 12, 1) : -1;
    if (m_bMouseMove && used) {
        m_bMouseMove = false;
        if (m_iMouseX >= wx && m_iMouseX < wx + fs * 50 / 6) {
            if (mouseRow >= 0 && mouseRow <= 3) {
                moveCursor(mouseRow);
            } else {
                // Items 4 and 5 are found by their text instead of by row, because the row alone
                // does not tell them apart.
                const int item = PkWnd2::searchTextIndex(w, m_iMouseY - wy, m_iMouseX - wx);
                if (item == 4 || item == 5) moveCursor(item);
            }
        }
    }

    bool left = isKeyPressOrRepeat(2), right = isKeyPressOrRepeat(3);
    // The "←" and "→" marks: a press, and again every frame once held beyond 200 ms.
    if (used && mouseRow >= 0 && mouseRow <= 3 && (m_iMouseL == 1 || m_iMouseL > 200)) {
        // Columns are one font size wide: at size 12, a pointer 55 right of the window gives dx =
        // 53 and column 4. The mark changes the row under m_iBuyTrainP, which the hover code above
        // has normally moved to the pointer.
        const int dx = m_iMouseX - wx - fs / 6;
        const int col = dx >= 0 && fs > 0 ? dx / fs : -1;
        left = left || col == 4;
        right = right || col == 7;
    }
    const int type = m_iBuyTrainS + m_iBuyTrainC;
    if ((left || right) && m_iBuyTrainP <= 3) {
        if (m_iBuyTrainP == 0) {
            if (left) m_iBuyTrainCom = std::max(m_iBuyTrainCom - 1, 0);
            if (right) m_iBuyTrainCom = std::min(m_iBuyTrainCom + 1, getMaxCompose() - 1);
        } else if (type >= 0 && type < Train::SPEC_SPEEDS) {
            int32_t& c = Train::m_BuyColor[type];
            const int shift = 8 * (3 - m_iBuyTrainP); // red, green, blue
            int v = c >> shift & 0xFF;
            if (left) v = std::max(v - 1, 0);
            if (right) v = std::min(v + 1, 255);
            // Only the chosen byte is replaced, and v is held to 0 to 255 so that it cannot spill
            // into its neighbour: 0x102030 with cursor 2 and right becomes 0x102130.
            c = (c & ~(0xFF << shift)) | v << shift;
        }
        m_bRepaint = true;
    }

    const bool click = isMouseClickL();
    if (click) m_bMouseClick = true;
    // The select key confirms from any row but 5, while a click confirms only on item 4. That
    // difference is why isSelect is not used here.
    if ((isKeyPress(4) && m_iBuyTrainP != 5) || (click && m_iBuyTrainP == 4)) return 1;
    if (isKeyPress(4) || isCancel() || (click && m_iBuyTrainP == 5)) return -1;
    return 0;
}

// ---------------------------------------------------------------- timetable editors

int MainCanvas::getDiaPos_Mouse() const {
    const int w = m_iWndDiaM;
    const int sy = m_iDiaSizeY, sx = m_iDiaSizeX;
    if (!PkWnd::isUsed(w) || sy <= 0 || sx <= 0) return -1;
    const int y0 = PkWnd::m_iaY[w] + m_fontM.getHeight() + sy;
    const int x0 = PkWnd::m_iaX[w] + 3 * sx;
    // Just above or left of the grid is no slot.
    if (m_iMouseY < y0 || m_iMouseX < x0) return -1;
    const int row = (m_iMouseY - y0) / sy, col = (m_iMouseX - x0) / sx;
    // The grid has two bands of three rows, 72 slots each; the rows between them are no slot. Row
    // 11, column 5 is 11 / 10 * 72 + 5 = 77.
    if (col > 71 || !(row <= 2 || (row >= 10 && row <= 12))) return -1;
    return row / 10 * 72 + col;
}

int MainCanvas::checkDiaKey(int iWnd) {
    // At least 1, since the mouse code below divides by it.
    const int ps = std::max(m_iDiaPS, 1);
    const int pf = m_iDiaPF;
    if (isKeyPressOrRepeat(2)) {
        m_iDiaPos -= ps;
        if (ps > 1) {
            // A repeat goes back no further than its first slot (or the day's first).
            if (m_iDiaPos < std::max(pf, 0)) m_iDiaPos += ps;
        } else if (m_iDiaPos < 0) {
            m_iDiaPos = 143;
        }
        m_bRepaint = true;
    }
    if (isKeyPressOrRepeat(3)) {
        m_iDiaPos += ps;
        if (pf < 0) {
            if (m_iDiaPos >= 144) m_iDiaPos -= 144;
        } else {
            // A selection spans at most one day from its first slot.
            if (ps > 1 && m_iDiaPos - pf >= 144) m_iDiaPos -= ps;
            // With a first slot the position may run past 143 into the next day. From first slot
            // 10, a single step from 153 to 154 makes the span 144 and is taken back.
            if (m_iDiaPos - pf > 143) m_iDiaPos -= ps;
        }
        m_bRepaint = true;
    }
    if (m_bMouseMove) {
        m_bMouseMove = false;
        const int slot = getDiaPos_Mouse();
        if (slot >= 0) {
            // Moves by whole steps, so the position stays in phase with the repeat: from 10 with
            // step 6, slot 25 gives 10 + 15 / 6 * 6 = 22.
            m_iDiaPos += (slot - m_iDiaPos) / ps * ps;
            m_bRepaint = true;
        }
    }
    return checkWndKey(iWnd, true);
}

// ---------------------------------------------------------------- the train list window

void MainCanvas::createTrainList() {
    const int f = getFontSize(), h = m_iSizeY, w = m_iSizeX;
    if (f <= 0 || h <= 0 || w <= 0) return;
    // Sizes are converted to units of a twelfth of the font size: a height of 480 at font size 16
    // is 360 units, which holds (360 - 4) / 13 = 27 rows.
    const int hq = h * 12 / f, wq = w * 12 / f;
    const int r = std::max((hq - 4) / 13, 0);
    // At least 16 columns, the width of the fixed part of a row; what is left over goes to the
    // name.
    const int c = std::max(std::min(34, (wq - 4) / 6), 16);
    if (PkWnd::isUsed(m_iWndTrainList)) PkWnd2::erase(m_iWndTrainList);
    m_iWndTrainList =
        PkWnd2::add(F(std::max((hq - 13 * r) / 2 - 2, 0)), F(std::max((wq - 6 * c) / 2 - 2, 0)),
                    F(13 * r + 4), F(6 * c + 4), 0x000000);
    // The handle indexes m_ia2Pos below, so a failed add must stop here.
    if (m_iWndTrainList < 0) return;
    PkWnd2::setFrame(m_iWndTrainList, 0xFFFFFF);
    // Placeholder text that gives each row its full width; putTrainList later replaces it by row
    // index, so the rows must exist first.
    J_String row = "999 (9999,9999) ";
    for (int k = 0; k < c - 16; k++)
        row += static_cast<char>('0' + k % 10);
    for (int k = 0; k < r; k++)
        PkWnd2::addTextChoice(m_iWndTrainList, row);
    m_iTrainC = 0;
    PkWnd2::m_ia2Pos[m_iWndTrainList] = 0;
    PkWnd2::startCmd(m_iWndTrainList);
}

void MainCanvas::putTrainList() {
    const int w = m_iWndTrainList;
    if (!PkWnd::isUsed(w)) return;
    const int r = (PkWnd2::m_iaVW[w] & PkWnd2::MAGNITUDE) / 13;
    const int c = (PkWnd2::m_iaVV[w] & PkWnd2::MAGNITUDE) / 6;
    // At least 1, because positions are divided by it to give mesh cells: 12345 at mesh size 100
    // shows as 123.
    const int ms = std::max<int>(m_swa[kMeshSize], 1);
    for (int k = 0; k < r; k++) {
        const int n = m_iTrainS + k;
        J_String s = IntToString(n, 3, '0');
        s += " ";
        // Both tests come before toIndex, so a position is looked up only for a train that is
        // bought and placed. Each branch adds the same width, which keeps the names aligned.
        if (Train::isNonPurchaseFromNo(n)) {
            s += " --------- ";
        } else if (Train::isNonPlacementFromNo(n)) {
            s += "  未配置   ";
        } else {
            const int ti = Train::toIndex(n);
            s += "(";
            s += IntToString(Train::getRX(ti, 0) / ms, 4, ' ');
            s += ",";
            s += IntToString(Train::getRY(ti, 0) / ms, 4, ' ');
            s += ")";
        }
        s += " ";
        s += Train::getNameFromNo(n, c - 16);
        PkWnd::setString(w, k, s);
    }
}
