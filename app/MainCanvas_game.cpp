// Operations whose full content arrives with later parts of the game (saved games, the site,
// the terrain generator, the simulation step). Each does what can be done today and reports
// failure where its callers expect one, so no screen pretends to work.
#include "app/MainCanvas.h"

#include "passengers/Route.h"
#include "passengers/Traveler.h"
#include "platform/Clock.h"
#include "rail/Form.h"
#include "rail/Station.h"
#include "trains/Train.h"
#include "ui/PkWnd2.h"
#include "world/Map.h"

#include <algorithm>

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

void MainCanvas::setEconomyText(Wnd w, int item, const J_String& text, int fc) {
    const int wnd = w == Wnd::Fund ? m_iWndFund : m_iWndCost;
    PkWnd::setString(wnd, item, text);
    if (fc >= 0) PkWnd::setTextFC(wnd, item, fc);
}

void MainCanvas::enterStageClear() {
    m_iState = 16;
    m_bRepaint = true;
}

void MainCanvas::getRegionCorner(int& my, int& mx) const {
    my = m_iFY;
    mx = m_iFX;
}

void MainCanvas::getBuyTrainChoice(int& type, int& cars, int& position) const {
    type = m_iBuyTrainS + m_iBuyTrainC;
    cars = m_iBuyTrainCom + 1;
    position = m_iTrainC + m_iTrainS;
}

void MainCanvas::initTimeScale() {
    const int timesc = 125 << (6 - std::clamp<int>(m_sba[kTimeScale], 1, 6));
    Train::m_timesc = timesc;
    Route::m_timesc = timesc;
    Traveler::m_timesc = timesc;
}

bool MainCanvas::setMapSize(int my, int mx) {
    m_iIdx = 0;
    return MainCanvasWorld::setMapSize(my, mx);
}

void MainCanvas::openTrainPanel(int ti) {
    m_iTrainIdx = ti;
    m_bTrainCmd = true;
    m_bRepaint = true;
}

// The caption under the selected train names the station of the platform it stands at.
void MainCanvas::setTrainCaption(int fo) {
    m_bPutTrainStC = false;
    if (fo < 0 || !Form::isValid(fo)) return;
    const int st = Form::m_st[static_cast<size_t>(fo)];
    if (!Station::isValid(st)) return;
    PkWnd::setString(m_iWndTrainStateC, 0, Station::getName(st));
    m_bPutTrainStC = true;
}

uint32_t MainCanvas::getRealTimeMs() const {
    return Clock::timeGetTime();
}
