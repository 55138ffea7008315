// Operations whose full content arrives with later parts of the game (saved games, the site,
// the terrain generator, the simulation step). Each does what can be done today and reports
// failure where its callers expect one, so no screen pretends to work.
#include "app/MainCanvas.h"

#include "ui/PkWnd2.h"
#include "world/Map.h"

#include <algorithm>

bool MainCanvas::loadGame(int /*all*/, int /*net*/) {
    return false;
}

bool MainCanvas::saveGame(int /*net*/) {
    return false;
}

bool MainCanvas::saveStat() {
    return false;
}

// No site is configured yet: every login is refused.
bool MainCanvas::auth() {
    return false;
}

void MainCanvas::sendRank() {
    PkWnd::setString(m_iWndRankResultMain, 0, J_String("通信に失敗しました"));
    m_la[kBestResultSent] = m_la[kCash] + m_la[kStructureBook];
    m_iState = 19;
    saveGame(0);
    m_bRepaint = true;
}

void MainCanvas::setFund(int64_t v) {
    m_la[kCash] = v;
}

bool MainCanvas::setMapSize(int my, int mx) {
    m_iIdx = 0;
    return MainCanvasWorld::setMapSize(my, mx);
}
