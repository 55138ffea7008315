#pragma once
#include "runtime/J_String.h"
#include "ui/PkGrph.h"

#include <cstdint>

class DJFont;
class Graphics;

// A screen that shows the window toolkit at work: a menu and a choice list whose cursors follow
// the arrow keys and the mouse, a list that grows row by row, wrapped text, shadows, underlines,
// a bottom-quarter fill and thick lines, all placed with encoded layout values so that a
// resize lays everything out again.
//
// It owns the toolkit's stores while it is shown: create() empties them.
class ToolkitGallery {
public:
    // Once, after the fonts exist.
    void create();
    // On every resize.
    void layout();
    // One frame of input: key counts by scan code (a key counts when its count leaves 0), the
    // mouse position and the left button (> 0 held).
    void frame(const uint8_t* keys512, int mouseX, int mouseY, int mouseL);
    void paint(Graphics& g, const DJFont& medium, const DJFont& small, const DJFont& tiny);

    // What the gallery shows, for tests and screenshots.
    int menuWindow() const { return m_iWndMenu; }
    int listWindow() const { return m_iWndList; }
    int statusWindow() const { return m_iWndStatus; }
    int focus() const { return m_iFocus; }
    int fontChoice() const { return m_iFont; }

    static constexpr int MAX_ROWS = 6;

private:
    void createList();
    void addRow();
    void choose(int wnd);
    void setFocus(int wnd);
    void setStatus(const J_String& s);
    int layoutFontSize() const;
    void paintRails();

    PkGrph m_tug;
    int m_iWndBG = -1, m_iWndTop = -1, m_iWndMenu = -1, m_iWndList = -1, m_iWndEffects = -1;
    int m_iWndWrap = -1, m_iWndRails = -1, m_iWndStatus = -1;
    int m_iFocus = -1; // window whose cursor the arrow keys move
    int m_iFont = 1;   // 0 medium, 1 small, 2 tiny
    int m_iShadow = 0; // colour of the title's shadow
    int m_iRows = 0;   // rows added to the list since it was made
    uint8_t m_btaPrev[512] = {};
    int m_iMouseX = -1, m_iMouseY = -1;
    bool m_bMouseDown = false;
    J_String m_sMouse;
};
