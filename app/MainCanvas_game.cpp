// Operations whose full content arrives with later parts of the game (saved games, the site,
// the terrain generator, the simulation step). Each does what can be done today and reports
// failure where its callers expect one, so no screen pretends to work.
#include "app/MainCanvas.h"

#include "passengers/Route.h"
#include "passengers/Traveler.h"
#include "platform/Clock.h"
#include "rail/FoBuild.h"
#include "rail/Form.h"
#include "rail/Station.h"
#include "runtime/PkJLib.h"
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
    m_la[kBestResultSent] = PkJLib::satAdd(m_la[kCash], m_la[kStructureBook]);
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

void MainCanvas::layStarterRailway(const MainCanvasGen::RailPlan& p) {
    addRail(p.railTyp, p.railSpd, p.z, p.y, p.railFX, p.z, p.y, p.railTX);
    // Platforms and station buildings through the player's own commands.
    auto platform = [&](bool yard, int32_t fx, int32_t tx) {
        const PieceFound r = buildPiece({yard, p.z, p.y, fx, p.y, tx}, CmdMode::Execute);
        return r.ok ? r.made : -1;
    };
    for (int k = 0; k < 5; k++) {
        const int32_t piece = platform(false, p.formFX[k], p.formTX[k]);
        if (piece < 0) continue;
        const int32_t fo = FoBuild::m_fo[static_cast<size_t>(piece)];
        // Every slot a 15-second stop, but the terminal the train starts from sends it off
        // every 20 minutes: with 15-second stops alone the shuttle makes some 1,300 stops a
        // day, more than its record holds before the day repeats, so it would never enter
        // service (and would stop the world with its timetable question every day).
        for (int s = 0; Form::isValid(fo) && s < Form::SLOTS; s++)
            Form::m_DD[static_cast<size_t>(fo) * Form::SLOTS + static_cast<size_t>(s)] =
                static_cast<int8_t>(k > 0        ? 2
                                    : s % 2 == 1 ? 8
                                                 : 0);
        if (k < 2) buildStation({p.stationRow, p.stationCol[k]}, CmdMode::Execute);
    }
    platform(true, p.yardFX, p.yardTX);
    m_iFY = -1;
    // The track cursor waits where the mesh cursor is, at the start of the line.
    m_sdwa[kTrackCursorZ] = p.z;
    m_sdwa[kTrackCursorY] = p.y;
    m_sdwa[kTrackCursorX] = p.x;
    // A gift of the stage: the train is not paid for (the stage's money is set after the
    // lead-in), but it counts among the assets like a bought one.
    if (Train::add(0, p.trainType, p.trainCars, getYM()) == 0)
        Train::setRail(0, p.z, p.y, p.x, 0, p.u);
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
    // A step that waits for no paint (the lead-in, a headless run) is not cut by real time:
    // where it is cut changes its result, and it must come out the same on every machine.
    if (m_bNoPaintStep) return m_dwPaintTime;
    return Clock::timeGetTime();
}
