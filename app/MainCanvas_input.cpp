// Fonts, messages, questions and the readers of menu input.
#include "app/MainCanvas.h"

#include "ui/PkWnd2.h"

// ---------------------------------------------------------------- fonts

bool MainCanvas::initFont() {
    // Fails before any font is fetched when the screen has no area yet.
    if (std::min(m_iSizeX, m_iSizeY) <= 0) return false;
    m_fontM = DJFont::getFont(DJFont::STYLE_PLAIN | DJFont::SIZE_MEDIUM);
    m_fontS = DJFont::getFont(DJFont::STYLE_PLAIN | DJFont::SIZE_SMALL);
    m_fontT = DJFont::getFont(DJFont::STYLE_PLAIN | DJFont::SIZE_TINY);
    return true;
}

const DJFont& MainCanvas::getDJFont() const {
    // Below state 15 the font size setting is ignored and the medium font is used.
    if (m_iState < 15 || m_sba[kFontSize] == 0) return m_fontM;
    return m_sba[kFontSize] == 1 ? m_fontS : m_fontT;
}

// One step smaller than the chosen size, with tiny as the floor, so at the smallest setting both
// fonts are the same.
const DJFont& MainCanvas::getDJFontSmall() const {
    return m_sba[kFontSize] == 0 ? m_fontS : m_fontT;
}

void MainCanvas::setFontStandard() {
    m_tug.setFont(getDJFont());
}

void MainCanvas::setFontSmall() {
    m_tug.setFont(getDJFontSmall());
}

// Counts columns of half a font size: a width of 640 with a font size of 16 gives 80. A font size
// of 0 gives 0 instead of a division by zero.
int MainCanvas::getTextWidth() const {
    const int fs = getFontSize();
    return fs > 0 ? m_iSizeX * 2 / fs : 0;
}

// ---------------------------------------------------------------- messages and questions

void MainCanvas::putMsg(const J_String& text, int t) {
    // The cursor methods set m_iMsgWait back to 0 as soon as the cursor moves.
    PkWnd::setString(m_iWndMsg, 0, J_String(text));
    m_iMsgWait = t;
}

void MainCanvas::startWndYesNo() {
    m_bYesNo = true;
    PkWnd2::m_ia2Pos[m_iWndYesNo] = 0;
    m_iYesNoY = 0;
    PkWnd2::startCmd(m_iWndYesNo);
}

void MainCanvas::createChoiceWnd(int y, int x) {
    m_iaChoiceWnd.clear();
    if (m_iWndChoice != 0) PkWnd2::erase(m_iWndChoice);
    m_iWndChoice = PkWnd2::add(y, x, 0x2000 + 12, 0x2000 + 12, 0x000000);
    if (m_iWndChoice < 0) {
        // 0 stands for no window, so a failed add is not handed to erase on the next call.
        m_iWndChoice = 0;
        return;
    }
    PkWnd2::setFrame(m_iWndChoice, 0xFFFFFF);
}

// ---------------------------------------------------------------- input readers

bool MainCanvas::isShift() const {
    return m_btaKey[0x2A] != 0 || m_btaKey[0x36] != 0;
}

// The pointer must be where the button went down, so the end of a drag does not count. Code that
// acts on the click sets m_bMouseClick to keep it from counting twice.
bool MainCanvas::isMouseClickL() const {
    return m_iMouseL == -1 && !m_bMouseClick && m_iMouseY == m_iMouseLY && m_iMouseX == m_iMouseLX;
}

bool MainCanvas::isDismissingInput() const {
    return m_sbaKey[4] == 1 || m_sbaKey[5] == 1 || isMouseClickL() || m_iMouseR == -1;
}

// Returns the item plus 1 when chosen, the same negated on cancel, and 0 for nothing: item 2 gives
// 3 or -3. The added 1 keeps item 0 apart from no answer.
int MainCanvas::checkWndKey(int iWnd, bool dia) {
    if (m_sbaKey[1] == 1) {
        PkWnd2::cmdDown(iWnd);
        m_bRepaint = true;
    } else if (m_sbaKey[0] == 1) {
        PkWnd2::cmdUp(iWnd);
        m_bRepaint = true;
    }
    if (m_bMouseMove && !dia) {
        m_bMouseMove = false;
        if (PkWnd2::cmdSet(iWnd, m_iMouseY, m_iMouseX)) m_bRepaint = true;
    }
    // All waiting notches are used up here, one item for each, so none is left for a later reader.
    while (m_iMouseWheel > 0) {
        PkWnd2::cmdUp(iWnd);
        --m_iMouseWheel;
        m_bRepaint = true;
    }
    while (m_iMouseWheel < 0) {
        PkWnd2::cmdDown(iWnd);
        ++m_iMouseWheel;
        m_bRepaint = true;
    }
    // Read after the keys, pointer and wheel have moved the cursor, so a choice in the same frame
    // takes the new item.
    const int pos = (iWnd >= 0 && iWnd < PkWnd::MAX) ? PkWnd2::m_ia2Pos[iWnd] : 0;
    if (m_sbaKey[4] == 1) return pos + 1;
    if (isMouseClickL()) {
        m_bMouseClick = true;
        if (PkWnd2::cmdSet(iWnd, m_iMouseY, m_iMouseX)) {
            m_bRepaint = true;
            return 0; // the first click on an item only moves the cursor there
        }
        return pos + 1;
    }
    if (m_sbaKey[5] == 1 || m_iMouseR == 1) return -(pos + 1);
    return 0;
}

// On the buttons the cursor button shows highlighted and the other one grey; on a field of
// the login form the field shows highlighted.
void MainCanvas::yesNoHighlight(bool on) {
    // Works on the present m_iYesNoY and button, so it has to be called with false before either
    // changes and with true afterwards. A field makes the same swap both times, which is why the
    // calls must stay paired.
    const int w = m_iWndYesNo;
    if (m_iYesNoY == 0) {
        const int other = 1 - PkWnd2::m_ia2Pos[w];
        if (on) {
            PkWnd::setTextFC(w, other, 0xFFFFFF);
            PkWnd2::startCmd(w);
        } else {
            PkWnd2::endCmd(w);
            PkWnd::setTextFC(w, other, 0x666666);
        }
    } else {
        PkWnd::swapTextColor(m_iWndTitleLogin, m_iYesNoY + 6);
    }
}

int MainCanvas::checkYesNoKey(int iWnd, bool /*bSub*/) {
    const int w = m_iWndYesNo;
    auto pos = [&] { return PkWnd2::m_ia2Pos[w]; };
    // Moving up needs the login form in iWnd. m_iYesNoY is 0 on the buttons, and -1 and -2 are the
    // form's text items 5 and 4.
    const bool up = iWnd != 0 && (m_sbaKey[0] & 3) != 0;
    const bool down = (m_sbaKey[1] & 3) != 0;
    if (up || down) {
        yesNoHighlight(false);
        if (up && m_iYesNoY > -2) --m_iYesNoY;
        if (down && m_iYesNoY < 0) ++m_iYesNoY;
        yesNoHighlight(true);
        m_bRepaint = true;
    }
    if (m_iYesNoY == 0 && ((m_sbaKey[2] & 3) != 0 || (m_sbaKey[3] & 3) != 0)) {
        PkWnd2::endCmd(w);
        // There are two buttons, so left and right do the same: 1 - 0 is 1 and 1 - 1 is 0.
        PkWnd2::m_ia2Pos[w] = 1 - pos();
        PkWnd2::startCmd(w);
        m_bRepaint = true;
    }
    if (m_bMouseMove) {
        m_bMouseMove = false;
        if (iWnd != 0) {
            yesNoHighlight(false);
            const int item = PkWnd2::searchTextIndex(iWnd, m_iMouseY - PkWnd::m_iaY[iWnd],
                                                     m_iMouseX - PkWnd::m_iaX[iWnd]);
            if (item == 4 || item == 5) {
                m_iYesNoY = item - 6;
            } else {
                m_iYesNoY = 0;
                const int b = PkWnd2::searchTextIndex(w, m_iMouseY - PkWnd::m_iaY[w],
                                                      m_iMouseX - PkWnd::m_iaX[w]);
                // A pointer beside both buttons leaves the last one chosen.
                if (b == 0 || b == 1) PkWnd2::m_ia2Pos[w] = b;
            }
            yesNoHighlight(true);
        } else {
            PkWnd2::cmdSet(w, m_iMouseY, m_iMouseX);
        }
        m_bRepaint = true;
    }
    bool select = m_sbaKey[4] == 1;
    if (!select && isMouseClickL()) {
        m_bMouseClick = true;
        select = true;
    }
    if (select) {
        // Only a button closes the question. On a field the result is still the button position
        // plus 1, so the caller has to look at m_iYesNoY to tell them apart.
        if (m_iYesNoY == 0) {
            PkWnd2::endCmd(w);
            m_bYesNo = false;
        }
        m_bRepaint = true;
        return pos() + 1;
    }
    // Cancel closes the question from a field too, after undoing the field's highlight. The other
    // button gets its white text back, ready for the next question.
    if (m_sbaKey[5] == 1 || m_iMouseR == 1) {
        if (m_iYesNoY != 0) {
            PkWnd::swapTextColor(m_iWndTitleLogin, m_iYesNoY + 6);
            PkWnd::setTextFC(w, 1 - pos(), 0xFFFFFF);
            m_iYesNoY = 0;
        } else {
            PkWnd2::endCmd(w);
            PkWnd::setTextFC(w, 1 - pos(), 0xFFFFFF);
        }
        m_bYesNo = false;
        m_bRepaint = true;
        return -(pos() + 1);
    }
    return 0;
}
