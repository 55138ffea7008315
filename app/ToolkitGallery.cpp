/*
 * Shows the window toolkit at work: a menu, a list that grows, text effects, a wrapped paragraph
 * and a small track drawing. create builds the windows and must run before frame and paint, which
 * use the ids it stores. frame turns keys and mouse into cursor moves, and choose acts on the
 * picked item by changing the list, the font or the title's shadow. paint then draws that state.
 * Positions are held in encoded units until layout turns them into pixels, so a new font or a
 * rebuilt list needs another layout.
 */
#include "app/ToolkitGallery.h"

#include "runtime/PkJLib.h"
#include "ui/DJFont.h"
#include "ui/Frame.h"
#include "ui/Graphics.h"
#include "ui/PkWnd2.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr int F = PkWnd2::FONT_RELATIVE; // font twelfths
constexpr int CP = 0x6000;               // right of or below the centre
constexpr int WHITE = 0xFFFFFF;
constexpr int YELLOW = 0xFFFF00;

// Indexes into the 512-entry key array given to frame; the keypad Enter is the main one plus 256.
constexpr int kKeyUp = 328, kKeyDown = 336, kKeyLeft = 331, kKeyRight = 333;
constexpr int kKeyEnter = 28, kKeyPadEnter = 284;

const char* const kMenu[] = {"行を追加", "一覧消去", "文字変更", "影の色  "};
// addRow indexes this by the current row count, so raising MAX_ROWS without adding strings would
// leave null entries.
const char* const kRows[ToolkitGallery::MAX_ROWS] = {"1番線 北町", "2番線 中央",   "3番線 港ｴｷﾏｴ",
                                                     "4番線 西",   "5番線 大学前", "6番線 空港"};
// 0x1000000 asks for a shadow instead of a box, and the low 24 bits are its colour. choose wraps
// its index at 4, which must stay the length of this table.
const int kShadows[] = {0x1000000, 0x1006600, 0x1663300, 0x1000099};
const char* const kFontNames[] = {"大", "中", "小"};
// Eleven columns: a full-width character often meets the edge, and is never cut there.
const char* const kWrapText = "窓も文字も自前で描きます。ｶﾅ半角とABCを混ぜても、"
                              "2バイト文字は行の境目で割れません。";

} // namespace

// Focus and status text are set only after their windows exist, and layout comes last so that it
// covers all of them.
void ToolkitGallery::create() {
    PkWnd2::init();
    m_iFocus = -1;
    m_iShadow = 0;
    m_iRows = 0;

    m_iWndBG = PkWnd2::add(0, 0, 480, 480, 0x102040);

    // A title band whose colour fills only its bottom quarter.
    m_iWndTop = PkWnd2::add(0, 0, F + 13, 480, PkWnd::FLAG_QUARTER | 0x3355AA);
    PkWnd2::addText(m_iWndTop, 0, F + 4, WHITE, kShadows[0], "ウィンドウ部品の見本");

    m_iWndMenu = PkWnd2::add(F + 15, F + 4, F + 55, F + 52, 0);
    for (int k = 0; k < 4; ++k)
        PkWnd2::addText(m_iWndMenu, F + 2 + 13 * k, F + 2, WHITE, 0, kMenu[k]);
    PkWnd2::startCmd(m_iWndMenu);

    createList();

    m_iWndEffects = PkWnd2::add(F + 15, CP + 32, F + 55, F + 64, 0x203050);
    PkWnd2::setFrame(m_iWndEffects, 0x88AACC);
    // In the background argument the shadow bit replaces the box; the last row puts the line flag
    // there instead and keeps its box.
    PkWnd2::addText(m_iWndEffects, F + 2, F + 2, WHITE, 0x1000000, "影つき文字");
    PkWnd2::addText(m_iWndEffects, F + 15, F + 2, YELLOW, 0x1666600, "色付きの影");
    PkWnd2::addText(m_iWndEffects, F + 28, F + 2, PkW_Text::FLAG_LINE | 0x00FFFF, "下線付き  ");
    PkWnd2::addText(m_iWndEffects, F + 41, F + 2, WHITE, PkW_Text::FLAG_LINE | 0xAA3300,
                    "箱と下の線");

    // Height in 480ths of the client: the number of lines follows the font size.
    m_iWndWrap = PkWnd2::add(F + 73, CP + 32, 104, F + 72, 0);
    PkWnd2::setFrame(m_iWndWrap, 0x88AACC);
    PkWnd2::addText(m_iWndWrap, F + 2, F + 3, 0xDDEEFF, kWrapText);
    // The text gets its own wrapping area, set before layout converts it: 66 twelfths wide at 6
    // per half-width column gives 11 columns.
    const int wrap = PkWnd::getText(m_iWndWrap, 0);
    PkW_Text2::m_iaVW[wrap] = 96;
    PkW_Text2::m_iaVV[wrap] = F + 66;

    m_iWndRails = PkWnd2::add(F + 73, F + 4, F + 34, F + 52, 0x225511);
    PkWnd2::setFrame(m_iWndRails, WHITE);

    // Placed at the bottom of the client at each paint.
    m_iWndStatus = PkWnd2::add(0, 0, F + 13, 480, 0);
    // The blanks are the field's template: a status message can show at most 60 columns.
    PkWnd2::addText(m_iWndStatus, F + 1, F + 4, YELLOW, std::string(60, ' ').c_str());

    setFocus(m_iWndMenu);
    setStatus("↑↓で選択  ←→で窓の切替  Enter/クリックで決定");
    m_sMouse = "マウス ( -, -)";
    layout();
}

// Stores a new window id and leaves the position encoded, so the caller has to run layout before
// the list is drawn or hit-tested.
void ToolkitGallery::createList() {
    m_iWndList = PkWnd2::add(F + 15, F + 60, F + 12, F + 12, 0);
    PkWnd2::setFrame(m_iWndList, WHITE);
    m_iRows = 0;
}

// Must pick the same size as paint does for each m_iFont, or the windows would be laid out for one
// font and drawn with another.
int ToolkitGallery::layoutFontSize() const {
    const int size = m_iFont == 0   ? DJFont::SIZE_MEDIUM
                     : m_iFont == 1 ? DJFont::SIZE_SMALL
                                    : DJFont::SIZE_TINY;
    return DJFont::getFont(DJFont::STYLE_PLAIN | size).getHeight();
}

void ToolkitGallery::layout() {
    PkWnd2::_wm_size(Frame::m_iSizeY, Frame::m_iSizeX, layoutFontSize());
}

void ToolkitGallery::setFocus(int wnd) {
    m_iFocus = wnd;
    PkWnd2::setFrame(m_iWndMenu, wnd == m_iWndMenu ? YELLOW : WHITE);
    PkWnd2::setFrame(m_iWndList, wnd == m_iWndList ? YELLOW : WHITE);
}

void ToolkitGallery::setStatus(const J_String& s) {
    PkWnd::setString(m_iWndStatus, 0, s);
}

void ToolkitGallery::addRow() {
    // Taken before the row is added, so it is both the index of the new text and one less than the
    // number reported.
    const int count = PkWnd::getTextCount(m_iWndList);
    if (count >= MAX_ROWS) {
        setStatus("一覧は6行までです");
        return;
    }
    if (PkWnd2::addTextChoice(m_iWndList, kRows[count]) < 0) return;
    // The first row takes the cursor; later rows come in plain.
    if (count == 0) PkWnd2::startCmd(m_iWndList);
    ++m_iRows;
    J_String s("一覧に行を追加: ");
    s += count + 1;
    s += "行";
    setStatus(s);
}

void ToolkitGallery::choose(int wnd) {
    if (wnd == m_iWndList) {
        // The cursor position is only an index within the list; the text itself is found through
        // its id, which is negative if there is none.
        const int id = PkWnd::getText(m_iWndList, PkWnd2::m_ia2Pos[m_iWndList]);
        if (id >= 0) setStatus(J_String("選択: ") + PkW_Text::m_sa[id]);
        return;
    }
    switch (PkWnd2::m_ia2Pos[m_iWndMenu]) {
    case 0:
        addRow();
        break;
    case 1:
        // The old window goes first, because createList overwrites the only id kept for it.
        PkWnd2::erase(m_iWndList);
        createList();
        layout();
        setFocus(m_iWndMenu);
        setStatus("一覧を消去しました");
        break;
    case 2:
        m_iFont = (m_iFont + 1) % 3;
        // Sizes in font twelfths depend on the font height, so each step of the cycle 0, 1, 2, 0
        // needs new pixel positions.
        layout();
        setStatus(J_String("文字の大きさ: ") + kFontNames[m_iFont]);
        break;
    case 3:
        m_iShadow = (m_iShadow + 1) % 4;
        PkWnd::setTextBC(m_iWndTop, 0, kShadows[m_iShadow]);
        setStatus("題の影の色を変えました");
        break;
    default:
        break;
    }
}

// Null keys skip the keyboard part and leave the remembered key state as it was; the mouse is
// still handled.
void ToolkitGallery::frame(const uint8_t* keys512, int mouseX, int mouseY, int mouseL) {
    if (keys512) {
        const auto pressed = [&](int k) { return keys512[k] != 0 && m_btaPrev[k] == 0; };
        const bool up = pressed(kKeyUp), down = pressed(kKeyDown);
        const bool left = pressed(kKeyLeft), right = pressed(kKeyRight);
        const bool enter = pressed(kKeyEnter) || pressed(kKeyPadEnter);
        // Copied only after every test above: done earlier, no key would ever count as newly
        // pressed. A held key therefore acts once.
        std::memcpy(m_btaPrev, keys512, sizeof m_btaPrev);
        // Focus moves first, so an up, down or Enter in the same frame acts on the newly focused
        // window.
        if (left) setFocus(m_iWndMenu);
        if (right && PkWnd::getTextCount(m_iWndList) > 0) setFocus(m_iWndList);
        if (up) PkWnd2::cmdUp(m_iFocus);
        if (down) PkWnd2::cmdDown(m_iFocus);
        if (enter) choose(m_iFocus);
    }

    // Read after the keys, since Enter on the clear item may have replaced the list's id.
    const int menus[] = {m_iWndMenu, m_iWndList};
    // A resting mouse is ignored; otherwise it would pull the cursor back from where the keys put
    // it.
    if (mouseX != m_iMouseX || mouseY != m_iMouseY) {
        m_iMouseX = mouseX;
        m_iMouseY = mouseY;
        for (int wnd : menus)
            if (PkWnd2::cmdSet(wnd, mouseY, mouseX)) setFocus(wnd);
        m_sMouse = "マウス (";
        m_sMouse += mouseX;
        m_sMouse += ",";
        m_sMouse += mouseY;
        m_sMouse += ")";
    }

    const bool held = mouseL > 0;
    const bool click = held && !m_bMouseDown;
    // Updated before the early return, so that a release is noticed and the next press counts as a
    // click.
    m_bMouseDown = held;
    if (!click) return;
    for (int wnd : menus) {
        // The search wants coordinates relative to the window: a mouse y of 100 in a window at 60
        // becomes 40.
        const int i =
            PkWnd2::searchTextIndex(wnd, mouseY - PkWnd::m_iaY[wnd], mouseX - PkWnd::m_iaX[wnd]);
        if (i < 0) continue;
        setFocus(wnd);
        // As in the game's menus, a click on another item first only moves the cursor.
        if (!PkWnd2::cmdSet(wnd, mouseY, mouseX)) choose(wnd);
        // Needed after choose, which may have erased the list whose id is still in menus.
        break;
    }
}

void ToolkitGallery::paint(Graphics& g, const DJFont& medium, const DJFont& small,
                           const DJFont& tiny) {
    const DJFont& f = m_iFont == 0 ? medium : m_iFont == 1 ? small : tiny;
    m_tug.m_g = &g;
    m_tug.setFont(f);
    PkWnd::setGrph(&m_tug);

    // Overrides the laid-out y in pixels: a 26-pixel bar in a 480-pixel client goes to 454.
    PkWnd::setY(m_iWndStatus, g.m_iSizeY - PkWnd::m_iaW[m_iWndStatus]);
    for (int wnd : {m_iWndBG, m_iWndTop, m_iWndMenu, m_iWndList, m_iWndEffects, m_iWndWrap,
                    m_iWndRails, m_iWndStatus})
        PkWnd2::put(wnd);
    paintRails();

    // The mouse readout in the small print, at the top right.
    m_tug.setFont(tiny);
    const int th = tiny.getHeight();
    // Half a font height per byte: 14 bytes at height 12 take 84 pixels.
    const int w = th * static_cast<int>(m_sMouse.getBytes().size()) / 2;
    m_tug.drawStringEx(m_sMouse, g.m_iSizeX - w - th / 2, th / 4, 65535, 65535, WHITE, 0x1000000);

    m_tug.setFont(f);
    // g belongs to the caller, so neither pointer to it is kept beyond this call.
    PkWnd::setGrph(nullptr);
    m_tug.m_g = nullptr;
}

void ToolkitGallery::paintRails() {
    const int n = m_iWndRails;
    const int y = PkWnd::m_iaY[n], x = PkWnd::m_iaX[n], h = PkWnd::m_iaW[n], w = PkWnd::m_iaV[n];
    if (h < 8 || w < 8) return;
    const int f = m_tug.getFontHeight();
    const int d = std::max(3, f / 4);
    // The track runs level from a to b, then climbs to c. With h 68, w 104, f 24 and the window at
    // 0,0, d is 6 and the y, x points are 51,13, then 51,52 and 23,91.
    const int ay = y + h * 3 / 4, ax = x + w / 8;
    const int by = ay, bx = x + w / 2;
    const int cy = y + h / 4 + d, cx = x + w * 7 / 8;

    // Track: a white band with a black centre line, as on the plan view.
    m_tug.setColor(WHITE);
    m_tug.drawLineD(ax, ay, bx, by, d);
    m_tug.drawLineD(bx, by, cx, cy, d);
    m_tug.setColor(0);
    // The centre line goes over the finished white band at a third of its width, 2 pixels for a
    // band of 6, and never below 1.
    m_tug.drawLineD(ax, ay, bx, by, std::max(1, d / 3));
    m_tug.drawLineD(bx, by, cx, cy, std::max(1, d / 3));

    // A platform beside the track.
    const int py = ay + d, px0 = x + w / 4, px1 = x + w / 2 - d;
    m_tug.setColor(0xC0B890);
    // Points are listed as y, x pairs.
    m_tug.fillPolygon({py, px0, py, px1, py + d, px1, py + d, px0});

    // A car on the slope, filled and outlined.
    const std::vector<int32_t> car = PkJLib::getPolygon_CenterVectorLenD(
        (by + cy) / 2, (bx + cx) / 2, cy - by, cx - bx, std::max(4, w / 10), d * 2);
    // Eight values are four corners; any other result draws no car.
    if (car.size() == 8) {
        m_tug.setColor(0xDD3333);
        m_tug.fillPolygon(car);
        std::vector<int32_t> outline = car;
        // The polyline does not close itself, so the first corner is repeated at the end.
        outline.push_back(car[0]);
        outline.push_back(car[1]);
        m_tug.setColor(0);
        m_tug.drawPolyline(outline);
    }
    m_tug.drawStringEx("駅", px0, ay - d - f, 65535, 65535, WHITE, 0x1000000);
}
