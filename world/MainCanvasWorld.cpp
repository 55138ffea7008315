/*
 * Runs the terrain on top of the static stores in Map, Block, Building, Crossing, RoadExtend and
 * PutObj, which share one grid of meshes grouped into blocks. setMapSize has to succeed first;
 * before that the grid is empty and tile queries answer -1. Tile changes go through setMapTyp,
 * which keeps the tile type, the object index and the block weights in step, and road building,
 * erasing and growth all end there. Land values live per block, and changing one also re-values
 * the company's land money. The coordinate functions chain between terrain units, meshes, screen
 * rows and picture pixels, using the view centre, the zoom and the bound client size.
 */
#include "world/MainCanvasWorld.h"
#include <cstddef>

#include "runtime/MainCanvasMath.h"
#include "runtime/PkJLib.h"
#include "runtime/Sub.h"
#include "runtime/Words.h"
#include "world/Block.h"
#include "world/Building.h"
#include "world/Crossing.h"
#include "world/Map.h"
#include "world/Property.h"
#include "world/PutObj.h"
#include "world/RoadExtend.h"

#include <algorithm>
#include <cstdlib>
#include <new>

std::vector<int32_t> MainCanvasWorld::m_sdwaMapIdx;
std::vector<int8_t> MainCanvasWorld::m_sbaSelectRegion;
int MainCanvasWorld::m_iBlockSize = 8;
int MainCanvasWorld::m_iBMPWidth = 0;
int MainCanvasWorld::m_iBMPHeight = 0;
void (*MainCanvasWorld::m_pfnRenewGroundVertex)() = nullptr;
void (*MainCanvasWorld::m_pfnClearGroundID)(int) = nullptr;
void (*MainCanvasWorld::m_pfnSetMapIdxRail)() = nullptr;

namespace {

const int kNoClient = 0;
// Borrowed pointers, read again on every conversion, so a resized client area takes effect at
// once. The bound ints must outlive their use here. Until something is bound both sizes read as 0.
const int* g_clientH = &kNoClient;
const int* g_clientW = &kNoClient;

// Row-major position, valid only after inMesh has accepted the same pair, since a negative y or x
// would turn into a huge size_t.
size_t meshIndex(int y, int x) {
    return static_cast<size_t>(y) * static_cast<size_t>(Map::m_mx) + static_cast<size_t>(x);
}

bool inMesh(int y, int x) {
    return y >= 0 && y < Map::m_my && x >= 0 && x < Map::m_mx;
}

bool isCompanyLand(int t) {
    return t == Map::TYP_BOUGHT || t == Map::TYP_TRACK || t == Map::TYP_STATION;
}

// The weight a tile type puts into its block: (house, office).
void blockWeight(int t, int& hp, int& op) {
    // Levels count from 1: the first house type weighs 1, the third weighs 3. A tile that is
    // neither house, office nor station weighs 0 on both sides.
    hp = Map::isHouse(t) ? t - (Map::TYP_HOUSE1 - 1) : 0;
    op = Map::isOffice(t) ? t - (Map::TYP_OFFICE1 - 1) : t == Map::TYP_STATION ? 5 : 0;
}

// Swapping with an empty temporary gives the memory back, whereas clear() would keep the capacity.
template <typename T> void release(std::vector<T>& v) {
    std::vector<T>().swap(v);
}

int32_t narrow(int64_t v) {
    return static_cast<int32_t>(v);
}

} // namespace

void MainCanvasWorld::bindClientSize(const int* height, const int* width) {
    g_clientH = height ? height : &kNoClient;
    g_clientW = width ? width : &kNoClient;
}

int MainCanvasWorld::clientH() {
    return *g_clientH;
}
int MainCanvasWorld::clientW() {
    return *g_clientW;
}
// The zoom is a divisor in the screen conversions, so anything below 1 is read as 1.
int MainCanvasWorld::blockSize() {
    return m_iBlockSize < 1 ? 1 : m_iBlockSize;
}

// ---- terrain size ----

bool MainCanvasWorld::setMapSize(int y, int x) {
    const int ms = Sub::m_swa[kMeshSize];
    // Map::init refuses a grid unit below 1, so an unset one falls back to the mesh size.
    const int gs = Sub::m_swa[kGridUnit] >= 1 ? Sub::m_swa[kGridUnit] : ms;
    // These are the limits Map::init checks as well. Testing them first means a refused size
    // leaves the present terrain untouched. A mesh size over 800 would make a block less than one
    // mesh wide.
    if (y < 0 || x < 0 || y > Map::MAP_MAX || x > Map::MAP_MAX || ms < 1 || ms > 800) return false;
    Sub::m_swa[kMapRows] = static_cast<int16_t>(y);
    Sub::m_swa[kMapCols] = static_cast<int16_t>(x);
    // The old per-mesh arrays go before any new one is made.
    release(m_sdwaMapIdx);
    release(m_sbaSelectRegion);
    // Sub::init comes before Block::init, which is sized from the block counts m_iBY and m_iBX.
    Sub::init(y, x, ms);
    Block::init(Sub::m_iBY * Sub::m_iBX);
    bool ok = Map::init(y, x, ms, gs);
    Crossing::init(0);
    if (ok) {
        try {
            const size_t n = static_cast<size_t>(y) * static_cast<size_t>(x);
            m_sdwaMapIdx.assign(n, 0);
            m_sbaSelectRegion.assign(n, 0);
        } catch (const std::bad_alloc&) {
            release(m_sdwaMapIdx);
            release(m_sbaSelectRegion);
            // The grid itself was made but its companion arrays were not, so the grid is dropped
            // too; otherwise Map would report meshes that have no object index.
            Map::init(0, 0, ms, gs);
            ok = false;
        }
    }
    if (!ok) {
        Sub::init(0, 0, ms);
        Block::init(0);
    }
    return ok;
}

// Changes the settings words only; Map::m_ms and the arrays keep the old mesh size until
// setMapSize runs. The grid unit is clamped against the new size before the view hook is called.
void MainCanvasWorld::setMeshSize(int s) {
    Sub::m_swa[kMeshSize] = static_cast<int16_t>(s);
    Sub::m_swa[kGridUnit] = words::clampGridUnit(Sub::m_swa[kGridUnit], s);
    if (m_pfnRenewGroundVertex) m_pfnRenewGroundVertex();
}

// ---- tiles and objects ----

int MainCanvasWorld::getMapTyp(int y, int x) {
    return Map::getTyp(y, x);
}

int MainCanvasWorld::getMapIdx(int y, int x) {
    if (!inMesh(y, x) || meshIndex(y, x) >= m_sdwaMapIdx.size()) return -1;
    return m_sdwaMapIdx[meshIndex(y, x)];
}

// The old type has to be read and its weight taken out before the new type is stored, or the block
// totals drift. Replacing a level 3 house by a station building changes the block by -3 on the
// house side and +5 on the office side. The index p is written after the old building is removed,
// so p is what remains on the mesh.
void MainCanvasWorld::setMapTyp(int y, int x, int t, int p) {
    if (!inMesh(y, x)) return;
    const int old = Map::getTyp(y, x);
    const int by = y / Map::m_bms, bx = x / Map::m_bms;
    int hp, op;
    blockWeight(old, hp, op);
    Block::addHP(by, bx, -hp);
    Block::addOP(by, bx, -op);
    if (Map::isHouse(old) || Map::isOffice(old)) Building::remove(y, x);
    Map::setTyp(y, x, t);
    setMapIdx(y, x, p);
    addBlockP(by, bx, t);
}

// The list is flat: y, x, y, x and so on. Testing i + 1 keeps an empty list from underflowing and
// skips an unpaired last value.
void MainCanvasWorld::setMapTyp(const std::vector<int32_t>& yx, int t) {
    for (size_t i = 0; i + 1 < yx.size(); i += 2)
        setMapTyp(yx[i], yx[i + 1], t);
}

// Goes mesh by mesh through setMapTyp rather than filling the array, so that buildings are freed
// and block weights follow.
void MainCanvasWorld::setMapTypAll(int t) {
    for (int y = 0; y < Map::m_my; y++) {
        for (int x = 0; x < Map::m_mx; x++)
            setMapTyp(y, x, t);
    }
}

void MainCanvasWorld::setMapIdx(int y, int x, int p) {
    if (inMesh(y, x) && meshIndex(y, x) < m_sdwaMapIdx.size()) m_sdwaMapIdx[meshIndex(y, x)] = p;
}

void MainCanvasWorld::setMapIdx(const std::vector<int32_t>& yx, int p) {
    for (size_t i = 0; i + 1 < yx.size(); i += 2)
        setMapIdx(yx[i], yx[i + 1], p);
}

void MainCanvasWorld::setMapIdxAll() {
    // Rebuilt from nothing, so that a second call does not count the buildings twice.
    Block::m_swaValue.assign(Block::m_swaValue.size(), 0);
    for (int i = 0; i < Building::size(); i++) {
        if (!Building::isValid(i)) continue;
        const int my = Building::m_my[static_cast<size_t>(i)];
        const int mx = Building::m_mx[static_cast<size_t>(i)];
        if (!inMesh(my, mx)) continue;
        setMapIdx(my, mx, i);
        // House and office weights come from the building store, so the tile pass below adds
        // weight for station tiles alone and counts nothing twice.
        addBlockP(my / Map::m_bms, mx / Map::m_bms, Building::m_type[static_cast<size_t>(i)]);
    }
    for (int y = 0; y < Map::m_my; y++) {
        for (int x = 0; x < Map::m_mx; x++) {
            const int t = Map::getTyp(y, x);
            if (t == Map::TYP_STATION)
                addBlockP(y / Map::m_bms, x / Map::m_bms, t);
            else if (t == Map::TYP_TRACK)
                setMapIdx(y, x, -1);
        }
    }
    // Runs last, because the loop above has just put -1 on all track land and the hook's platform
    // indices must replace it.
    if (m_pfnSetMapIdxRail) m_pfnSetMapIdxRail();
}

void MainCanvasWorld::addBlockP(int by, int bx, int t) {
    int hp, op;
    blockWeight(t, hp, op);
    Block::addHP(by, bx, hp);
    Block::addOP(by, bx, op);
}

// ---- land value ----

int MainCanvasWorld::getMapVal_byx(int by, int bx) {
    return Block::getLandValue(Block::getIndex(by, bx));
}

int MainCanvasWorld::getMapVal_myx(int my, int mx) {
    // The sign is tested before dividing, since -3 / 8 is 0 and would land in the first block.
    if (my < 0 || mx < 0) return -1;
    return getMapVal_byx(my / Map::m_bms, mx / Map::m_bms);
}

// The company's land total moves by the price change times the company meshes in the block. Going
// from value 0 to 32 lifts the mesh price from 64 to 128, so ten owned meshes add 640. The old
// value must be read before the new one is stored at the end.
void MainCanvasWorld::setMapVal_byx(int by, int bx, int v) {
    const int n = Block::getIndex(by, bx);
    if (n < 0 || v < 0) return;
    if (v > INT16_MAX) v = INT16_MAX;
    const int old = Block::getLandValue(n);
    const int64_t delta = PkJLib::wrapSub(getLandValue(v), getLandValue(old));
    if (delta != 0) {
        // The block's meshes on the terrain; the last block may stick out past it.
        const int bms = Map::m_bms;
        // With 100 rows and 8 meshes per block, block row 12 covers rows 96 to 103 and is cut at
        // 100.
        const int y1 = std::min((by + 1) * bms, Map::m_my),
                  x1 = std::min((bx + 1) * bms, Map::m_mx);
        int owned = 0;
        // Rows are read through raw pointers below, so the last mesh of the range must exist
        // first.
        if (Map::isMesh(y1 - 1, x1 - 1)) {
            for (int y = by * bms; y < y1; y++) {
                const int8_t* row = &Map::m_aTyp[meshIndex(y, 0)];
                for (int x = bx * bms; x < x1; x++)
                    owned += isCompanyLand(row[x]);
            }
        }
        // A money word: it saturates like every other account instead of wrapping.
        Sub::m_la[kLandValue] =
            PkJLib::satAdd(Sub::m_la[kLandValue], PkJLib::satMul(delta, int64_t{owned}));
    }
    // Stored even when the price did not move: 6 and 7 cost the same but differ in the pending
    // bit.
    Block::setLandValue(n, v);
}

void MainCanvasWorld::setMapVal_myx(int my, int mx, int v) {
    if (my >= 0 && mx >= 0) setMapVal_byx(my / Map::m_bms, mx / Map::m_bms, v);
}

// A sum below 0 is refused by the setter, not cut to 0: adding -5 to 3 leaves 3.
void MainCanvasWorld::addMapVal_byx(int by, int bx, int a) {
    setMapVal_byx(by, bx, getMapVal_byx(by, bx) + a);
}

void MainCanvasWorld::addMapVal_myx(int my, int mx, int a) {
    setMapVal_myx(my, mx, getMapVal_myx(my, mx) + a);
}

// No re-valuing is needed when only bit 0 is set, because getLandValue halves the value first and
// the bit drops out of the price.
void MainCanvasWorld::setMapValBit_byx(int by, int bx, int v) {
    Block::orLandValue(Block::getIndex(by, bx), v);
}

int MainCanvasWorld::getNeiMapValMax_byx(int by, int bx) {
    // Starting at 0 keeps the -1 of neighbours outside the terrain from ever winning.
    int m = 0;
    for (int d = 0; d < 4; d++) {
        int v = getMapVal_byx(by + Sub::getVY4(d), bx + Sub::getVX4(d));
        if (v > m) m = v;
    }
    return m;
}

int MainCanvasWorld::getNeiMapValMax_myx(int my, int mx) {
    if (my < 0 || mx < 0) return 0;
    return getNeiMapValMax_byx(my / Map::m_bms, mx / Map::m_bms);
}

void MainCanvasWorld::checkMapVal(int n) {
    // n counts blocks row by row; the width test also prevents a division by zero when there is no
    // terrain.
    if (n >= 0 && Sub::m_iBX > 0) checkMapVal_byx(n / Sub::m_iBX, n % Sub::m_iBX);
}

// A pending value is odd, so a step of one either way makes it even and clears the mark. With a
// time scale of 2, a block at 5 rises to 6 beside a neighbour at 9 and falls to 4 when its highest
// neighbour is 7. Marking the four neighbours afterwards carries the spread on, and can itself
// lift an even neighbour by one.
void MainCanvasWorld::checkMapVal_byx(int by, int bx) {
    const int v = getMapVal_byx(by, bx);
    if (v < 0 || (v & 1) == 0) return;
    if (getNeiMapValMax_byx(by, bx) > v + Sub::m_sba[kTimeScale])
        addMapVal_byx(by, bx, 1);
    else
        addMapVal_byx(by, bx, -1);
    for (int d = 0; d < 4; d++)
        setMapValBit_byx(by + Sub::getVY4(d), bx + Sub::getVX4(d), 1);
}

void MainCanvasWorld::checkMapVal_myx(int my, int mx) {
    if (my >= 0 && mx >= 0) checkMapVal_byx(my / Map::m_bms, mx / Map::m_bms);
}

int64_t MainCanvasWorld::getLandValue(int v) {
    // Values 2k and 2k + 1 share a price. The -1 read outside the terrain halves to 0, so it is
    // priced like value 0.
    return Sub::pow_2_16(v / 2) / 4;
}

int64_t MainCanvasWorld::getLandValue_byx(int by, int bx) {
    return getLandValue(getMapVal_byx(by, bx));
}

int64_t MainCanvasWorld::getLandValue_myx(int my, int mx) {
    return getLandValue(getMapVal_myx(my, mx));
}

// ---- coordinates ----
// Products are taken in 64 bits: a far corner of the largest terrain times a large zoom
// leaves 32 bits.

int MainCanvasWorld::getMYfromRY(int y) {
    // Truncates toward zero: with 100 units per mesh, 250 gives mesh 2, and -50 gives mesh 0
    // rather than -1.
    return y / Map::m_ms;
}
int MainCanvasWorld::getMXfromRX(int x) {
    return x / Map::m_ms;
}
int MainCanvasWorld::getRYfromMY(int y) {
    return narrow(int64_t{y} * Map::m_ms);
}
int MainCanvasWorld::getRXfromMX(int x) {
    return narrow(int64_t{x} * Map::m_ms);
}
int MainCanvasWorld::getRYfromMYC(int y) {
    return narrow(int64_t{y} * Map::m_ms + Map::m_ms / 2);
}
int MainCanvasWorld::getRXfromMXC(int x) {
    return narrow(int64_t{x} * Map::m_ms + Map::m_ms / 2);
}

// The middle of the client area shows the view centre. With height 600, zoom 8, mesh size 100 and
// centre 4000, screen row 316 is (316 - 300) * 100 / 8 = 200 past the centre, so 4200.
int MainCanvasWorld::getRYfromSY(int y) {
    return narrow((int64_t{y} - clientH() / 2) * Map::m_ms / blockSize() +
                  Sub::m_sdwa[kViewCentreY]);
}

int MainCanvasWorld::getRXfromSX(int x) {
    return narrow((int64_t{x} - clientW() / 2) * Map::m_ms / blockSize() +
                  Sub::m_sdwa[kViewCentreX]);
}

double MainCanvasWorld::getRYfromSYf(double y) {
    return (y - clientH() / 2) * Map::m_ms / blockSize() + Sub::m_sdwa[kViewCentreY];
}

double MainCanvasWorld::getRXfromSXf(double x) {
    return (x - clientW() / 2) * Map::m_ms / blockSize() + Sub::m_sdwa[kViewCentreX];
}

int MainCanvasWorld::getSYfromRY(int y) {
    const int64_t bs = blockSize();
    // The point and the centre are scaled and truncated separately, so mesh corners stay exactly
    // one block size apart wherever the view is centred. Row 4200 with centre 4000, zoom 8 and
    // height 600 gives 336 - 320 + 300 = 316.
    return narrow(y * bs / Map::m_ms - Sub::m_sdwa[kViewCentreY] * bs / Map::m_ms + clientH() / 2);
}

int MainCanvasWorld::getSXfromRX(int x) {
    const int64_t bs = blockSize();
    return narrow(x * bs / Map::m_ms - Sub::m_sdwa[kViewCentreX] * bs / Map::m_ms + clientW() / 2);
}

int MainCanvasWorld::getRYfromPY(int y) {
    // Drawing rows run down and screen rows run up; the -1 pairs drawing row 0 with screen row 599
    // when the height is 600.
    return getRYfromSY(clientH() - y - 1);
}
double MainCanvasWorld::getRYfromPYf(double y) {
    return getRYfromSYf(clientH() - y - 1);
}
int MainCanvasWorld::getPYfromRY(int y) {
    return clientH() - getSYfromRY(y) - 1;
}
int MainCanvasWorld::getSYfromMY(int y) {
    return getSYfromRY(getRYfromMY(y));
}
int MainCanvasWorld::getSXfromMX(int x) {
    return getSXfromRX(getRXfromMX(x));
}
int MainCanvasWorld::getPYfromMY(int y) {
    return clientH() - getSYfromMY(y) - 1;
}
int MainCanvasWorld::getMYfromSY(int y) {
    return getMYfromRY(getRYfromSY(y));
}
int MainCanvasWorld::getMYfromPY(int y) {
    return getMYfromRY(getRYfromPY(y));
}
int MainCanvasWorld::getMXfromSX(int x) {
    return getMXfromRX(getRXfromSX(x));
}
int MainCanvasWorld::getPYfromMY_AY() {
    return getPYfromMY(Sub::m_swa[kCursorRow]);
}
int MainCanvasWorld::getSXfromMX_AX() {
    return getSXfromMX(Sub::m_swa[kCursorCol]);
}

void MainCanvasWorld::setRYXfromAYX() {
    Sub::m_sdwa[kTrackCursorY] = getRYfromMY(Sub::m_swa[kCursorRow]);
    Sub::m_sdwa[kTrackCursorX] = getRXfromMX(Sub::m_swa[kCursorCol]);
}

double MainCanvasWorld::getBYfromPY(double y) {
    const double h = static_cast<double>(Map::m_ms) * Map::m_my;
    // The picture's row 0 is its top, so the height is flipped. On a terrain 10000 units high, a
    // point at 7500 falls on row 2500 * 400 / 10000 = 100 of a 400 pixel picture.
    return h == 0 ? 0 : (h - getRYfromPYf(y)) * m_iBMPHeight / h;
}

double MainCanvasWorld::getBXfromSX(double x) {
    const double w = static_cast<double>(Map::m_ms) * Map::m_mx;
    return w == 0 ? 0 : getRXfromSXf(x) * m_iBMPWidth / w;
}

// Converts a length, so there is no offset or flip: 80 pixels at zoom 8 are 10 meshes, or 40
// picture pixels when 400 cover 100 rows.
double MainCanvasWorld::getBHfromSH(double h) {
    return Map::m_my == 0 ? 0 : m_iBMPHeight * h / blockSize() / Map::m_my;
}

double MainCanvasWorld::getBWfromSW(double w) {
    return Map::m_mx == 0 ? 0 : m_iBMPWidth * w / blockSize() / Map::m_mx;
}

// ---- roads ----

int MainCanvasWorld::createRoad(int my, int mx) {
    const int t = getMapTyp(my, mx);
    if (t < 0) return -2;
    if (t == Map::TYP_STATION) return -1;
    // The centre becomes road before its neighbours are rebuilt, so that their masks already count
    // it.
    createRoad_main(my, mx);
    for (int d = 0; d < 4; d++) {
        const int y = my + Sub::getVY4(d), x = mx + Sub::getVX4(d);
        if (isRoad(y, x)) createRoad_main(y, x);
    }
    return getMapTyp(my, mx);
}

// The type encodes which neighbours are road, one bit per direction: neighbours in directions 0
// and 2 give mask 1 + 4 = 5. Both crossing links are reset to -1, as the links found for the old
// shape may no longer hold. A station building is not turned away here; createRoad does that
// before calling.
int MainCanvasWorld::createRoad_main(int my, int mx) {
    if (!inMesh(my, mx)) return -1;
    int mask = 0;
    for (int d = 0; d < 4; d++) {
        if (isRoad(my + Sub::getVY4(d), mx + Sub::getVX4(d))) mask |= 1 << d;
    }
    const int t = Map::TYP_ROAD + mask;
    setMapTyp(my, mx, t);
    Map::setPrmAll(my, mx, -1, -1);
    if (Map::isRoadCross(t)) Crossing::add(my, mx);
    clearGroundID(my, mx);
    return t;
}

bool MainCanvasWorld::extendRoad(int my, int mx, int vy, int vx) {
    createRoad(my, mx);
    return createRoad(my + vy, mx + vx) >= 0;
}

void MainCanvasWorld::eraseRoad(int my, int mx) {
    if (!isRoad(my, mx)) return;
    // Must come before the neighbours are rebuilt, or their masks would still count this mesh as
    // road.
    setMapTyp(my, mx, Map::TYP_VACANT);
    RoadExtend::erase(my, mx);
    clearGroundID(my, mx);
    for (int d = 0; d < 4; d++) {
        const int y = my + Sub::getVY4(d), x = mx + Sub::getVX4(d);
        if (isRoad(y, x)) createRoad_main(y, x);
    }
}

void MainCanvasWorld::developRoad(int n, int sbY, int sbX) {
    if (!RoadExtend::isValid(n)) return;
    const size_t i = static_cast<size_t>(n);
    const int hy = RoadExtend::m_my[i], hx = RoadExtend::m_mx[i];
    const int vy = RoadExtend::m_vy[i], vx = RoadExtend::m_vx[i];
    const int t = getMapTyp(hy + vy, hx + vx);
    // A head facing a station or track waits and keeps its slot. The test stands before the random
    // draw, so a blocked head uses up no random number.
    if (t == Map::TYP_STATION || t == Map::TYP_TRACK) return;
    if (MainCanvasMath::RND_get(32) != 0) return;
    // Growth reaches only as far as the land value carries it: a head 10 rows and 5 columns from
    // the station needs a value of at least 15.
    if (getMapVal_myx(hy, hx) < std::abs(hy - sbY) + std::abs(hx - sbX)) return;
    // Stations were ruled out above, so a failure here means the next mesh is off the terrain and
    // the head has nowhere left to go.
    if (!extendRoad(hy, hx, vy, vx)) {
        RoadExtend::erase(n);
        return;
    }
    RoadExtend::advance(n);
    const int g = getNeiMapValMax_myx(hy, hx) - getMapVal_myx(hy, hx);
    // hy and hx still name the mesh the head has just left. It rises to the time scale below its
    // best neighbour: 40 beside 60 with a scale of 5 becomes 55.
    if (g > Sub::m_sba[kTimeScale]) addMapVal_myx(hy, hx, g - Sub::m_sba[kTimeScale]);
}

int MainCanvasWorld::getRoadNeighbor(int y, int x) {
    int c = 0;
    for (int d = 0; d < 4; d++)
        c += isRoad(y + Sub::getVY4(d), x + Sub::getVX4(d));
    return c;
}

bool MainCanvasWorld::isRoad(int t) {
    return Map::isRoad(t);
}
bool MainCanvasWorld::isRoad(int my, int mx) {
    return Map::isRoad(getMapTyp(my, mx));
}

// Scans from d up to 3 without wrapping, so passing the last result plus one finds the next road;
// a negative d starts at 0.
int MainCanvasWorld::searchNeiRoad4(int my, int mx, int d) {
    for (int k = d < 0 ? 0 : d; k < 4; k++) {
        if (isRoad(my + Sub::getVY4(k), mx + Sub::getVX4(k))) return k;
    }
    return -1;
}

int MainCanvasWorld::getVY4(int d) {
    return Sub::getVY4(d);
}
int MainCanvasWorld::getVX4(int d) {
    return Sub::getVX4(d);
}

// ---- 3D ground caches ----

void MainCanvasWorld::clearGroundID(int my, int mx) {
    // A patch is 8 by 8 meshes. With 20 patches per row, mesh (17, 30) lies in patch 2 * 20 + 3 =
    // 43. Patches a whole ring apart share a slot.
    if (inMesh(my, mx)) clearGroundID(((my / 8) * Map::m_pux + mx / 8) % PutObj::RING);
}

void MainCanvasWorld::clearGroundID(const std::vector<int32_t>& yx) {
    for (size_t i = 0; i + 1 < yx.size(); i += 2)
        clearGroundID(yx[i], yx[i + 1]);
}

void MainCanvasWorld::clearGroundID(int ig) {
    PutObj::get(ig).init();
    // The hook receives a slot within the ring even for a negative ig; -1 becomes the last slot.
    if (m_pfnClearGroundID) m_pfnClearGroundID(((ig % PutObj::RING) + PutObj::RING) % PutObj::RING);
}

void MainCanvasWorld::clearGroundID() {
    for (int ig = 0; ig < PutObj::RING; ig++)
        clearGroundID(ig);
}

void MainCanvasWorld::renewPutObj(int patch, int ry, int rx) {
    PutObj& po = PutObj::get(patch);
    po.init(ry, rx);
    const int ms = Map::m_ms;
    const int my0 = ry / ms, mx0 = rx / ms;
    // The patch's own 8 x 8 meshes, whatever the mesh size.
    for (int my = my0; my < my0 + 8; my++) {
        for (int mx = mx0; mx < mx0 + 8; mx++) {
            // Off the terrain the type is -1, so a patch sticking out past the edge skips those
            // meshes.
            if (getMapTyp(my, mx) != Map::TYP_FIELD || !Map::isHorizontal(my, mx)) continue;
            // Turns neighbouring fields differently: even rows alternate 0 and 90 degrees, odd
            // rows 270 and 180.
            int a = (mx % 2) * 90;
            if (my % 2 == 1) a = 270 - a;
            po.add(24, Map::getAZ(my, mx), getRYfromMYC(my), getRXfromMXC(mx),
                   static_cast<float>(a));
        }
    }
}

void MainCanvasWorld::reset() {
    Sub::init(0, 0, 100);
    Map::reset();
    Block::reset();
    Building::reset();
    Property::reset();
    Crossing::reset();
    RoadExtend::reset();
    PutObj::reset();
    release(m_sdwaMapIdx);
    release(m_sbaSelectRegion);
    m_iBlockSize = 8;
    m_iBMPWidth = m_iBMPHeight = 0;
}
