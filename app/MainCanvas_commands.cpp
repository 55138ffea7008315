// The cursor side of the construction and trade commands: each operation fills its command's
// record from the first point, the cursors and the command state, runs it, and keeps what the
// play dispatch and the map read of it (the pending cost, the preview, the first point moving
// on). The commands themselves take plain records (construct/, economy/).
#include "app/MainCanvas.h"

#include "rail/FoBuild.h"
#include "rail/Rail.h"
#include "runtime/Sub.h"
#include "world/Map.h"

#include <algorithm>

namespace {

using B = MainCanvasBuild;
using M = MainCanvasMap;

// A command outside the three named cases falls to Level, so a new track command needs its own
// case here or it lays level track.
TrackKind trackKind(int cmd) {
    switch (cmd) {
    case B::kCmdElevated:
        return TrackKind::Elevated;
    case B::kCmdMorido:
        return TrackKind::Embankment;
    case B::kCmdTunnel:
        return TrackKind::Tunnel;
    default:
        return TrackKind::Level;
    }
}

// The track command in progress: from the first point toward the rail cursor.
TrackLay trackAtCursor() {
    TrackLay a;
    a.kind = trackKind(B::m_iCmdNow);
    // The grade comes from m_iCmdPrm, a word that renewCostForm and renewCostRForm overwrite with
    // the r.on they get back, so its meaning depends on the command in progress.
    a.grade = B::m_iCmdPrm;
    a.spd = B::m_iRailSpd;
    a.grid = Sub::m_swa[kGridUnit];
    a.fz = M::m_iFZ;
    a.fy = M::m_iFY;
    a.fx = M::m_iFX;
    a.tz = Sub::m_sdwa[kTrackCursorZ];
    a.ty = Sub::m_sdwa[kTrackCursorY];
    a.tx = Sub::m_sdwa[kTrackCursorX];
    return a;
}

// The cursor and the view never leave the terrain's inner rectangle.
int32_t clampAxis(int64_t v, int32_t ms, int32_t meshes) {
    // The range runs from one mesh size up to meshes times that size, so with ms 100 and 50 meshes
    // a value of 5040 becomes 5000 and 20 becomes 100. The inner max keeps the upper bound from
    // falling below the lower one on an empty map, which std::clamp does not allow.
    const int64_t hi = int64_t{meshes} * ms;
    return static_cast<int32_t>(std::clamp<int64_t>(v, ms, std::max<int64_t>(ms, hi)));
}
int64_t clampFine(int64_t v, int32_t ms, int32_t meshes) {
    const int64_t hi = int64_t{meshes} * ms * 1000;
    return std::clamp<int64_t>(v, int64_t{ms} * 1000, std::max<int64_t>(int64_t{ms} * 1000, hi));
}

// After a build the first point is the end, and cursor and view move on by the same vector,
// so that the player can carry on in the same direction.
void moveOn(int32_t ez, int32_t ey, int32_t ex) {
    const int32_t ms = Sub::m_swa[kMeshSize];
    // The vector has to be taken before the first point is overwritten below; afterwards all three
    // differences would be zero.
    const int32_t dz = ez - M::m_iFZ, dy = ey - M::m_iFY, dx = ex - M::m_iFX;
    M::m_iFZ = ez;
    M::m_iFY = ey;
    M::m_iFX = ex;
    int32_t* w = Sub::m_sdwa;
    w[kTrackCursorZ] += dz;
    // Cursor and view are clamped separately, so near an edge one can stop while the other still
    // moves the full distance. The height above is not clamped.
    w[kTrackCursorY] = clampAxis(int64_t{w[kTrackCursorY]} + dy, ms, Map::m_my);
    w[kTrackCursorX] = clampAxis(int64_t{w[kTrackCursorX]} + dx, ms, Map::m_mx);
    w[kViewCentreY] = clampAxis(int64_t{w[kViewCentreY]} + dy, ms, Map::m_my);
    w[kViewCentreX] = clampAxis(int64_t{w[kViewCentreX]} + dx, ms, Map::m_mx);
    // The 3D views keep the same positions in 1/1000 R.
    int64_t* l = Sub::m_la;
    // The fine words are shifted by the vector rather than recomputed from the whole R words,
    // which keeps any fraction of an R they hold.
    l[kViewCentreFineY] = clampFine(l[kViewCentreFineY] + int64_t{dy} * 1000, ms, Map::m_my);
    l[kViewCentreFineX] = clampFine(l[kViewCentreFineX] + int64_t{dx} * 1000, ms, Map::m_mx);
    l[kCursorFineY] = clampFine(l[kCursorFineY] + int64_t{dy} * 1000, ms, Map::m_my);
    l[kCursorFineX] = clampFine(l[kCursorFineX] + int64_t{dx} * 1000, ms, Map::m_mx);
}

std::vector<int32_t> listedSegments(const std::vector<int32_t>& list) {
    // The list holds five numbers for each entry with the segment first, so a list of ten numbers
    // yields elements 0 and 5.
    std::vector<int32_t> out;
    for (size_t i = 0; i < list.size(); i += 5)
        out.push_back(list[i]);
    return out;
}

// Only the first point's height goes into the record; the cursor height is not passed on.
PieceLay pieceAtCursor(bool yard) {
    return {
        yard, M::m_iFZ, M::m_iFY, M::m_iFX, Sub::m_sdwa[kTrackCursorY], Sub::m_sdwa[kTrackCursorX]};
}

StationCell stationAtCursor() {
    return {Sub::m_swa[kCursorRow], Sub::m_swa[kCursorCol]};
}

MeshAt meshAtCursor() {
    return {Sub::m_swa[kCursorRow], Sub::m_swa[kCursorCol]};
}

} // namespace

// ---------------------------------------------------------------- laying track

void MainCanvas::extendRail(int s, int typ) {
    const int32_t ms = m_swa[kMeshSize], g = m_swa[kGridUnit];
    // Without a usable mesh size and grid nothing can be laid. The zero cost makes selectTrack
    // refuse, and the height memo and preview end stay as they were.
    if (ms <= 0 || g <= 0 || g > ms) {
        m_sqwCost = 0;
        return;
    }
    TrackLay a = trackAtCursor();
    PreviewHeight& ph = m_previewHeight;
    // The preview overwrites the cursor height with the height the track really reached, so the
    // next call would otherwise take that result as the player's wish. Say 30 was asked and 12
    // reached: while both points and the written 12 are unchanged, 30 is put back. Once the cursor
    // or the first point has moved, the memo no longer matches and 12 counts as the new request.
    if (ph.valid && ph.written == a.tz && ph.fz == a.fz && ph.fy == a.fy && ph.fx == a.fx &&
        ph.cy == a.ty && ph.cx == a.tx)
        a.tz = ph.asked;
    // The memo is dropped before either branch, so only a finished preview leaves a valid one
    // behind.
    ph.valid = false;
    if (s != 0) {
        // On failure the cost is zero and the first point, cursor and view stay put, since only
        // moveOn shifts them.
        const TrackLaid r = layTrack(a, CmdMode::Execute);
        m_sqwCost = r.ok ? r.cost : 0;
        if (r.ok) moveOn(r.ez, r.ey, r.ex);
        return;
    }
    const TrackLaid r = layTrack(a, CmdMode::Estimate);
    // Nothing to lay shows as no cost.
    m_sqwCost = std::max<int64_t>(r.cost, 0);
    putRail(a.fz, a.fy, a.fx, r.ez, r.ey, r.ex, getRailColor_spd(m_iRailSpd), typ == 1);
    m_sdwa[kTrackCursorZ] = r.ez;
    // a.tz is stored as the asked height after any restoring above, so the original request
    // survives repeated previews of the same two points.
    ph = {true, a.fz, a.fy, a.fx, a.ty, a.tx, r.ez, a.tz};
    // The preview runs repeatedly while the cursor rests, so a repaint is requested only when the
    // end point has changed.
    const bool changed = m_iNZ != r.ez || m_iNY != r.ey || m_iNX != r.ex;
    m_iNZ = r.ez;
    m_iNY = r.ey;
    m_iNX = r.ex;
    if (changed) m_bRepaint = true;
}

void MainCanvas::constructRail() {
    // The second argument has no effect when laying, because extendRail reads typ only on its
    // preview path.
    extendRail(1, m_iFT);
}

void MainCanvas::constructRail(int typ, int spd, int32_t fz, int32_t fy, int32_t fx, int32_t tz,
                               int32_t ty, int32_t tx) {
    addRail(typ, spd, fz, fy, fx, tz, ty, tx);
    // Only the Y word is reset to mark the missing first point; the Z and X words keep their old
    // values.
    m_iFY = -1;
}

void MainCanvas::constructMorido() {
    extendRail(1, m_iFT);
}

void MainCanvas::constructTunnel() {
    // Laid along the preview, which keeps its height memo.
    const PreviewHeight ph = m_previewHeight;
    extendRail(1, m_iFT);
    // extendRail has just cleared the flag but left the other memo fields alone, so restoring the
    // flag revives the whole memo. If nothing was laid the points still match, and the next
    // preview asks for the original height again.
    m_previewHeight.valid = ph.valid;
}

bool MainCanvas::selectTrack() {
    // The fresh preview makes m_sqwCost belong to the present points, not to an earlier cursor
    // position. A zero covers both nothing to lay and an unusable grid, and it is turned away
    // before the money is checked.
    extendRail(0, m_iFT);
    const int64_t c = m_sqwCost;
    if (c <= 0) return false;
    if (!checkCost(c)) return false;
    if (m_iCmdNow == kCmdMorido)
        constructMorido();
    else if (m_iCmdNow == kCmdTunnel)
        constructTunnel();
    else
        constructRail();
    return true;
}

void MainCanvas::gesturePreview(int kind) {
    // The hook is static and reaches the cursor words through the one controller; before that
    // exists it does nothing.
    MainCanvas* mc = s_instance;
    if (!mc) return;
    if (kind >= 0 && kind <= 2) {
        mc->extendRail(0, kind);
        return;
    }
    int mode;
    switch (kind) {
    case 100: // buying land: priced, nothing changes yet
        mode = -1;
        break;
    case 101: // selling land
        mode = -2;
        break;
    case 200: // range removal of track
        mode = -10;
        break;
    case 400: // terrain editing
        mode = -11;
        break;
    default:
        return;
    }
    // For these kinds the first point holds a mesh row and column, to match the mesh cursor,
    // whereas the track kinds above read the same words as R coordinates.
    mc->selectRegion(m_iFY, m_iFX, mc->m_swa[kCursorRow], mc->m_swa[kCursorCol], mode);
}

int64_t MainCanvas::selectRegion(int32_t y, int32_t x, int32_t w, int32_t v, int mode) {
    // Modes above -10 are the land modes, which selectRegionLand handles entirely; the walk below
    // serves -10 and lower.
    if (mode > -10) return selectRegionLand(y, x, w, v, mode);
    std::vector<int8_t>& marks = MainCanvasWorld::m_sbaSelectRegion;
    std::fill(marks.begin(), marks.end(), 0);
    m_sqwCost = 0;
    if (mode < -10) m_iaMeshList.clear();
    // The steps follow the direction of the drag, and the exit tests come after the cell's work,
    // so both corners are included. From row 5 to row 3 the walk visits 5, 4 and 3, and a single
    // cell is visited once.
    const int32_t dy = w >= y ? 1 : -1, dx = v >= x ? 1 : -1;
    for (int32_t my = y;; my += dy) {
        for (int32_t mx = x;; mx += dx) {
            if (Map::isMesh(my, mx)) {
                const int t = Map::getTyp(my, mx);
                // Marks are stored row by row: on a map 50 columns wide, row 3, column 7 is
                // element 157. The size check below guards only the mark, so the price and the
                // list still count a cell that the marks do not reach.
                const size_t m = static_cast<size_t>(my) * static_cast<size_t>(Map::m_mx) +
                                 static_cast<size_t>(mx);
                if (mode == -10 && t == Map::TYP_TRACK) {
                    if (m < marks.size()) marks[m] = 1;
                    m_sqwCost += kRemoveRailCost;
                } else if (mode < -10 && (t == Map::TYP_RIVER || t == Map::TYP_VACANT ||
                                          t == Map::TYP_FIELD || t == Map::TYP_FOREST)) {
                    if (m < marks.size()) marks[m] = 1;
                    // Row and column go in as two consecutive entries, so the list is twice as
                    // long as the number of cells gathered.
                    m_iaMeshList.push_back(my);
                    m_iaMeshList.push_back(mx);
                }
            }
            if (mx == v) break;
        }
        if (my == w) break;
    }
    return 0;
}

// ---------------------------------------------------------------- removing and changing track

std::vector<int32_t> MainCanvas::getRailListR(bool be) {
    return getRailListR(m_sdwa[kTrackCursorY], m_sdwa[kTrackCursorX], be);
}

std::vector<int32_t> MainCanvas::getRailListRA(bool be) {
    return getRailListRA(m_iFY, m_iFX, m_sdwa[kTrackCursorY], m_sdwa[kTrackCursorX], be);
}

std::vector<int32_t> MainCanvas::getRailListM(bool be) {
    return getRailListM(m_swa[kCursorRow], m_swa[kCursorCol], be);
}

std::vector<int32_t> MainCanvas::getRailListM(bool be, bool range) {
    if (!range) return getRailListM(be);
    // The range form takes the first point as a mesh cell, unlike getRailListRA, which pairs it
    // with the track cursor in R coordinates.
    return getRailListM(m_iFY, m_iFX, m_swa[kCursorRow], m_swa[kCursorCol], be);
}

void MainCanvas::removeRail() {
    // This works on whatever m_iaRailList holds, so the list must be gathered for the present
    // cursor beforehand.
    removeTrack({listedSegments(m_iaRailList)}, CmdMode::Execute);
}

void MainCanvas::changeRail() {
    changeTrack({listedSegments(m_iaRailList), m_iRailSpd}, CmdMode::Execute);
}

// ---------------------------------------------------------------- platforms and yards

void MainCanvas::renewCostForm(bool yard) {
    const PieceFound r = buildPiece(pieceAtCursor(yard), CmdMode::Estimate);
    m_iNY = m_sdwa[kTrackCursorY];
    m_iNX = m_sdwa[kTrackCursorX];
    m_sqwCost = r.cost;
    // Where no track is found the cost is still updated, but the heights and m_iCmdPrm keep their
    // previous values.
    if (r.on < 0) return;
    // Both points onto the track the piece would stand on.
    m_iCmdPrm = r.on;
    m_iFZ = r.fz;
    m_sdwa[kTrackCursorZ] = r.tz;
}

int32_t MainCanvas::constructFoBuild(bool yard) {
    const PieceFound r = buildPiece(pieceAtCursor(yard), CmdMode::Execute);
    return r.ok ? r.made : -1;
}

int32_t MainCanvas::selectFoBuild(bool yard) {
    renewCostForm(yard);
    const int64_t c = m_sqwCost;
    if (c <= 0) return -1;
    if (!checkCost(c)) return -1;
    // renewCostForm has just set the cursor to the far end's height, so levelling it with the
    // first point must come after that call. The record is then built anew because the call may
    // also have changed m_iFZ.
    m_sdwa[kTrackCursorZ] = m_iFZ;
    const PieceFound r = buildPiece(pieceAtCursor(yard), CmdMode::Execute);
    if (r.msg) putMsg(r.msg, 2000);
    return r.ok ? r.made : -1;
}

void MainCanvas::renewCostRForm() {
    const int32_t cy = m_sdwa[kTrackCursorY], cx = m_sdwa[kTrackCursorX];
    const PieceFound r = removePiece({m_iFY, m_iFX, cy, cx}, CmdMode::Estimate);
    m_iNY = cy;
    m_iNX = cx;
    m_sqwCost = r.cost;
    if (r.on < 0) return;
    m_iCmdPrm = r.on;
    m_iNZ = r.tz;
    m_iFZ = r.fz;
}

void MainCanvas::removeFoBuild() {
    // The far end is the one renewCostRForm stored, not the live cursor, so the pricing step has
    // to run first.
    removePiece({m_iFY, m_iFX, m_iNY, m_iNX}, CmdMode::Execute);
}

bool MainCanvas::selectRemoveFoBuild() {
    renewCostRForm();
    if (m_sqwCost <= 0) return false;
    const int32_t before = FoBuild::count();
    // The ends are copied before the removal for comparison afterwards. A piece removed whole
    // changes the count, while a shortened one leaves the count alone and shows only in its ends.
    // The validity checks keep getEnds from being asked about an index that names no piece.
    const std::vector<int32_t> ends =
        FoBuild::isValid(m_iCmdPrm) ? FoBuild::getEnds(m_iCmdPrm) : std::vector<int32_t>{};
    removeFoBuild();
    // A shortened piece keeps its slot.
    return FoBuild::count() != before ||
           (FoBuild::isValid(m_iCmdPrm) && FoBuild::getEnds(m_iCmdPrm) != ends);
}

// ---------------------------------------------------------------- station buildings

int32_t MainCanvas::constructStation() {
    const CommandResult r = buildStation(stationAtCursor(), CmdMode::Execute);
    return r.ok ? r.made : -1;
}

bool MainCanvas::askStation() {
    const CommandResult r = buildStation(stationAtCursor(), CmdMode::Estimate);
    // The cost is stored before the answer is judged, so the caller can also read it after a
    // refusal.
    m_sqwCost = r.cost;
    if (r.msg) putMsg(r.msg, 2000);
    return r.allowed();
}

int32_t MainCanvas::confirmStation() {
    const CommandResult r = buildStation(stationAtCursor(), CmdMode::Execute);
    if (r.msg) putMsg(r.msg, 2000);
    return r.ok ? r.made : -1;
}

bool MainCanvas::askRemoveStBuild() {
    const CommandResult r = removeStation(stationAtCursor(), CmdMode::Estimate);
    m_sqwCost = r.cost;
    return r.ok;
}

void MainCanvas::removeStBuild() {
    removeStation(stationAtCursor(), CmdMode::Execute);
}

// ---------------------------------------------------------------- signals

bool MainCanvas::selectSignal(bool erase) {
    const int32_t y = m_sdwa[kTrackCursorY], x = m_sdwa[kTrackCursorX];
    const std::vector<int32_t> r = Rail::getAll_RYX(y, x);
    if (r.empty()) return false;
    // The signal takes its height from the first track found at this point, so the cursor's own
    // height plays no part.
    const SignalAt at{Rail::getZ(r[0], y, x), y, x};
    if (erase)
        eraseSignal(at, CmdMode::Execute);
    else
        setSignal(at, CmdMode::Execute);
    return true;
}

// ---------------------------------------------------------------- land, buildings, roads

void MainCanvas::buyTochi() {
    const LandRect a{m_iFY, m_iFX, m_swa[kCursorRow], m_swa[kCursorCol]};
    // The marks and the price stay on what was bought.
    selectRegionLand(a.fy, a.fx, a.ty, a.tx, -1);
    buyLand(a, CmdMode::Execute);
}

void MainCanvas::sellTochi() {
    const LandRect a{m_iFY, m_iFX, m_swa[kCursorRow], m_swa[kCursorCol]};
    // This runs before the sale, so the marks and the price describe the land as it stood while
    // still owned.
    selectRegionLand(a.fy, a.fx, a.ty, a.tx, -2);
    sellLand(a, CmdMode::Execute);
}

void MainCanvas::renewCostBuildProp(int type) {
    const MeshAt c = meshAtCursor();
    const CommandResult r = buildOwnBuilding({type, c.my, c.mx}, CmdMode::Estimate);
    m_sqwCost = r.cost;
    setWndCost(r.cost);
}

void MainCanvas::buildProp(int type) {
    // Pricing again ties the cost to the present cell and type, and a cost of zero or less ends
    // the command before anything is built.
    renewCostBuildProp(type);
    if (m_sqwCost <= 0) return;
    const MeshAt c = meshAtCursor();
    buildOwnBuilding({type, c.my, c.mx}, CmdMode::Execute);
}

void MainCanvas::renewCostRemoveProp() {
    const CommandResult r = removeOwnBuilding(meshAtCursor(), CmdMode::Estimate);
    m_sqwCost = r.cost;
    setWndCost(r.cost);
}

void MainCanvas::removeProp() {
    renewCostRemoveProp();
    if (m_sqwCost <= 0) return;
    removeOwnBuilding(meshAtCursor(), CmdMode::Execute);
}

void MainCanvas::createRoad() {
    // The road commands run directly, without the estimate that buildProp and removeProp make
    // first.
    buildRoad(meshAtCursor(), CmdMode::Execute);
}

void MainCanvas::eraseRoad() {
    removeRoad(meshAtCursor(), CmdMode::Execute);
}

// ---------------------------------------------------------------- trains

bool MainCanvas::buyTrain() {
    // Type and list position are each the sum of two window words, so 5 and 2 select type 7.
    // m_iBuyTrainCom counts from zero, so a value of 3 orders four cars.
    const CommandResult r = buyTrain_main(
        {m_iBuyTrainS + m_iBuyTrainC, m_iBuyTrainCom + 1, m_iTrainC + m_iTrainS}, CmdMode::Execute);
    if (r.msg) putMsg(r.msg, 2000);
    return r.ok;
}
