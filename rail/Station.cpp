/*
 * Keeps stations as slots of parallel arrays; the slot index is the number by which buildings and
 * forms name their owner. When something is built, a station is found or made first, then StBuild
 * or Form stores the part under its number. On removal the part goes first, and changeStation may
 * then move the station's reference mesh to a remaining part or delete the station. Automatic
 * naming, lookups by mesh, point or name, waiting lists and monthly counts work on the same slots.
 */
#include "rail/Station.h"

#include "rail/FoBuild.h"
#include "rail/Form.h"
#include "rail/StBuild.h"
#include "rail/SubRail.h"
#include "runtime/MainCanvasText.h"
#include "runtime/PkJLib.h"
#include "world/Map.h"

#include <algorithm>
#include <cstdlib>

int32_t Station::m_max = 1000;
std::vector<int16_t> Station::m_y;
std::vector<int16_t> Station::m_x;
std::vector<int8_t> Station::m_sName;
std::vector<int32_t> Station::m_PTM;
std::vector<int32_t> Station::m_PLM;
std::vector<int32_t> Station::m_PDH;
std::vector<int32_t> Station::m_PDO;
std::vector<WaitingRide> Station::m_wrT;

namespace {

size_t at(int32_t n) {
    return static_cast<size_t>(n);
}

// Eight bands from north to south, eight columns from west to east.
const char* const kPlaces[64] = {
    "坂戸", "桶川",   "上尾", "蓮田",   "久喜", "春日部", "野田", "つくば", "高麗川", "狭山",
    "川越", "大宮",   "岩槻", "越谷",   "三郷", "守谷",   "飯能", "入間",   "志木",   "与野",
    "浦和", "草加",   "八潮", "流山",   "羽村", "所沢",   "朝霞", "戸田",   "川口",   "竹ノ塚",
    "流山", "柏",     "拝島", "村山",   "練馬", "板橋",   "赤羽", "千住",   "松戸",   "鎌ヶ谷",
    "立川", "国分寺", "三鷹", "中野",   "池袋", "上野",   "市川", "船橋",   "日野",   "府中",
    "調布", "代々木", "新宿", "日本橋", "亀戸", "葛西",   "多摩", "稲城",   "狛江",   "世田谷",
    "渋谷", "品川",   "木場", "浦安"};

// Affixes 0-4 go before the place name, 5-7 after it.
const char* const kAffixes[8] = {"新", "上", "中", "下", "武蔵", "本町", "公園", "台"};

// Encodes the name through the same call and width as setName, so it can be compared byte for byte
// with the stored names.
std::vector<int8_t> nameField(const J_String& s) {
    std::vector<int8_t> f(Station::NAME_BYTES, 0);
    MainCanvasText::setSByteA(f, 0, Station::NAME_BYTES, s);
    return f;
}

// The station itself is left out through self, so its own stored name doesn't block a new one.
bool nameTaken(const J_String& s, int32_t self) {
    const std::vector<int8_t> f = nameField(s);
    for (int32_t k = 0; k < Station::size(); k++)
        if (k != self && Station::isValid(k) &&
            PkJLib::m_strncmp(Station::m_sName, k * Station::NAME_BYTES, f, 0,
                              Station::NAME_BYTES) == 0)
            return true;
    return false;
}

// Maps a mesh coordinate to one of eight equal bands: with count 100, mesh 37 gives 296 / 100 = 2.
// The clamp keeps coordinates outside the map in the outer bands, since the result indexes
// kPlaces.
int32_t region(int32_t m, int32_t count) {
    if (count <= 0) return 0;
    return std::clamp(static_cast<int32_t>(int64_t{m} * 8 / count), 0, 7);
}

} // namespace

bool Station::resize(int32_t n) {
    if (n < 0) return false;
    // Filling m_y with -1 makes the new slots free. The other arrays must grow along with it,
    // because size() and isValid look only at m_y.
    m_y.resize(at(n), -1);
    m_x.resize(at(n), 0);
    m_sName.resize(at(n) * NAME_BYTES, 0);
    m_PTM.resize(at(n), 0);
    m_PLM.resize(at(n), 0);
    m_PDH.resize(at(n), 0);
    m_PDO.resize(at(n), 0);
    m_wrT.resize(at(n));
    return true;
}

int32_t Station::count() {
    int32_t c = 0;
    for (int32_t n = 0; n < size(); n++)
        if (isValid(n)) c++;
    return c;
}

int32_t Station::countYard() {
    int32_t c = 0;
    for (int32_t n = 0; n < size(); n++)
        if (isYard(n)) c++;
    return c;
}

int32_t Station::countNoYard() {
    return count() - countYard();
}

void Station::reset() {
    // Resizing to 0 empties every array at once, names and waiting lists included.
    resize(0);
    m_max = 1000;
}

void Station::init_ary() {
    m_wrT.clear();
    m_wrT.resize(m_y.size());
}

// ---- building ----

int32_t Station::add(bool yard, int32_t my, int32_t mx) {
    int32_t n = 0;
    while (n < size() && isValid(n))
        n++;
    if (n >= m_max) return -1;
    const int32_t e = searchIndex_myx(my, mx);
    // A mesh is the reference of one station at a time here: an existing one is returned
    // unchanged, and yard has no effect on it.
    if (e >= 0) return e;
    if (n == size()) resize(n + 1);
    const size_t i = at(n);
    m_y[i] = static_cast<int16_t>(my);
    m_x[i] = static_cast<int16_t>(mx);
    // m_PLM doubles as the yard flag. It must be set before setNameAuto runs, which reads it to
    // decide on the yard suffix.
    m_PLM[i] = yard ? -1 : 0;
    m_PTM[i] = 0;
    m_PDH[i] = yard ? 0 : 100;
    m_PDO[i] = 0;
    m_wrT[i].clearTraveler();
    setNameAuto(n, my, mx);
    return n;
}

int32_t Station::addStBuild(bool yard, int32_t my, int32_t mx, int32_t st, int32_t month) {
    if (st < 0) st = add(yard, my, mx);
    // Also catches the -1 that add returns when the station limit is reached, before a building is
    // stored.
    if (!isValid(st)) return -1;
    const int32_t b = StBuild::add(my, mx, st, month);
    // If the reference mesh holds no building of this station, for example because it was set by a
    // platform, the reference moves to the new building.
    if (StBuild::searchStIndex(m_y[at(st)], m_x[at(st)]) != st) {
        m_y[at(st)] = static_cast<int16_t>(my);
        m_x[at(st)] = static_cast<int16_t>(mx);
    }
    return b;
}

int32_t Station::addFoBuild(bool yard, int32_t ri, int32_t fz, int32_t fy, int32_t fx, int32_t tz,
                            int32_t ty, int32_t tx, int32_t st, int32_t fo, int32_t month) {
    const bool found = st >= 0;
    if (!found) st = getStIndexNeighbor(yard, fz, fy, fx, tz, ty, tx);
    const int32_t n = Form::addFoBuild(yard, st, fo, ri, fz, fy, fx, tz, ty, tx, month);
    // A station made for a refused piece would own nothing.
    if (n < 0 && !found) checkStation(st);
    return n;
}

int32_t Station::getStIndexNeighbor(bool yard, int32_t fz, int32_t fy, int32_t fx, int32_t tz,
                                    int32_t ty, int32_t tx) {
    (void)fz;
    (void)tz;
    // The cells are flat (my, mx) pairs, hence the step of 2 below. The first cell that belongs to
    // a station decides, so the order of the list matters.
    const std::vector<int32_t> cells =
        SubRail::extendMesh9(SubRail::getUseMeshRail(fy, fx, ty, tx, 19));
    for (size_t i = 0; i + 1 < cells.size(); i += 2) {
        const int32_t s = searchStIndex_myx(cells[i], cells[i + 1]);
        if (s >= 0) return s;
    }
    const int32_t ms = SubRail::m_iMS;
    // No station nearby: a new one is made at the mesh of the piece's midpoint.
    return add(yard, (fy + ty) / 2 / ms, (fx + tx) / 2 / ms);
}

int32_t Station::removeStBuild(int32_t my, int32_t mx) {
    const int32_t b = StBuild::searchIndex(my, mx);
    if (b < 0) return -1;
    // The owner has to be read before the removal, which overwrites it with -1.
    const int32_t st = StBuild::m_st[at(b)];
    StBuild::remove(b);
    // Only losing the building at the reference mesh calls for a new reference; otherwise the
    // station stays as it is.
    if (isValid(st) && m_y[at(st)] == my && m_x[at(st)] == mx) changeStation(st);
    return b;
}

int32_t Station::removeFoBuild(int32_t fz, int32_t fy, int32_t fx, int32_t tz, int32_t ty,
                               int32_t tx) {
    // The lookup goes through the building and piece at this point, so it has to come before the
    // piece is removed.
    const int32_t st = searchStIndex(fz, fy, fx);
    const int32_t r = Form::removeFoBuild(fz, fy, fx, tz, ty, tx);
    checkStation(st);
    return r;
}

void Station::remove_rail(int32_t n) {
    // Every pass frees at least one piece.
    while (FoBuild::searchIndex_ri(n) >= 0) {
        const int32_t st = Form::remove_rail(n);
        if (st >= 0) checkStation(st);
    }
}

void Station::checkStation(int32_t st) {
    changeStation(st);
}

void Station::changeStation(int32_t st) {
    if (!isValid(st)) return;
    const int32_t owner = searchIndex_myx(m_y[at(st)], m_x[at(st)]);
    if (owner >= 0 && owner != st) return;
    // Buildings come first as the new reference, then the last piece of the first form that has
    // any. A station with neither is deleted at the end.
    const int32_t b = StBuild::searchStation(st);
    if (b >= 0) {
        m_y[at(st)] = StBuild::m_my[at(b)];
        m_x[at(st)] = StBuild::m_mx[at(b)];
        return;
    }
    const int32_t ms = SubRail::m_iMS;
    for (int32_t fo = 0; fo < Form::size(); fo++) {
        if (Form::m_st[at(fo)] != st) continue;
        const std::vector<int32_t> p = FoBuild::getAll_Form(fo);
        if (p.empty()) continue;
        m_y[at(st)] = static_cast<int16_t>(FoBuild::getCY(p.back()) / ms);
        m_x[at(st)] = static_cast<int16_t>(FoBuild::getCX(p.back()) / ms);
        return;
    }
    remove(st);
}

bool Station::remove(int32_t my, int32_t mx) {
    return remove(searchIndex_myx(my, mx));
}

bool Station::remove(int32_t n) {
    if (!isValid(n)) return false;
    // This frees the slot. The name can still be cleared afterwards because setName checks only
    // the range, not isValid.
    m_y[at(n)] = -1;
    setName(n, J_String(" "));
    m_wrT[at(n)].clearTraveler();
    return true;
}

// ---- names ----

void Station::setName(int32_t n, const J_String& s) {
    if (n < 0 || n >= size()) return;
    MainCanvasText::setSByteA(m_sName, n * NAME_BYTES, NAME_BYTES, s);
}

void Station::setName(int32_t n, const std::vector<int8_t>& bytes) {
    if (n < 0 || n >= size()) return;
    // Longer input is cut at NAME_BYTES and shorter input is padded with zeros, so no bytes of the
    // old name remain.
    for (int k = 0; k < NAME_BYTES; k++)
        m_sName[at(n) * NAME_BYTES + at(k)] = at(k) < bytes.size() ? bytes[at(k)] : 0;
}

void Station::setNameAuto(int32_t n, int32_t my, int32_t mx) {
    const int32_t r = region(my, Map::m_my), c = region(mx, Map::m_mx);
    // The table starts in the north while my grows northward, so the band is flipped: r = 7, c = 0
    // reads entry 0, and r = 0, c = 0 reads entry 56.
    const J_String place(kPlaces[(7 - r) * 8 + c]);
    J_String cand = place;
    if (m_PLM[at(n)] < 0) cand += "操車場";
    if (!nameTaken(cand, n)) return setName(n, cand);

    // Offsets from the middle of the region. With a map 160 meshes high, a band is 20 high, so my
    // = 57 lies in band 2 and dy = 57 - 40 - 10 = 7. The larger offset picks the direction, and a
    // tie goes to east or west.
    const int32_t dy = my - r * Map::m_my / 8 - Map::m_my / 16;
    const int32_t dx = mx - c * Map::m_mx / 8 - Map::m_mx / 16;
    const char* prefix =
        std::abs(dy) > std::abs(dx) ? (dy > 0 ? "北" : "南") : (dx > 0 ? "東" : "西");
    cand = J_String(prefix) + place;
    if (!nameTaken(cand, n)) return setName(n, cand);

    // Takes the affixes in the order RND_getAry returns, and the first name not in use wins.
    for (int32_t k : SubRail::RND_getAry(8)) {
        cand = k < 5 ? J_String(kAffixes[k]) + place : place + kAffixes[k];
        if (!nameTaken(cand, n)) return setName(n, cand);
    }
    // Last resort: the number counts up from 1 until the name is free.
    for (int k = 1;; k++) {
        cand = place;
        cand += k;
        cand += "丁目";
        if (!nameTaken(cand, n)) return setName(n, cand);
    }
}

J_String Station::getName(int32_t n) {
    if (!isValid(n)) return J_String("----");
    std::vector<int8_t> b;
    for (int k = 0; k < NAME_BYTES; k++) {
        const int8_t c = m_sName[at(n) * NAME_BYTES + at(k)];
        // A name that fills all 18 bytes has no closing zero, so the loop bound ends it instead.
        if (c == 0) break;
        b.push_back(c);
    }
    return J_String(b);
}

J_String Station::getName(int32_t my, int32_t mx) {
    return getName(searchIndex_myx(my, mx));
}

// ---- searches ----

int32_t Station::searchIndex_myx(int32_t my, int32_t mx) {
    for (int32_t n = 0; n < size(); n++)
        if (isValid(n) && m_y[at(n)] == my && m_x[at(n)] == mx) return n;
    return -1;
}

int32_t Station::searchStIndex_myx(int32_t my, int32_t mx) {
    const int32_t s = searchIndex_myx(my, mx);
    if (s >= 0) return s;
    // Other meshes of a station aren't its reference mesh, so they are resolved through the form
    // whose piece lies there.
    return Form::getSt(FoBuild::searchFormIndex_myx(my, mx));
}

int32_t Station::searchStIndex(int32_t z, int32_t y, int32_t x) {
    // A building near the point takes precedence over a track piece at it.
    const int32_t s = StBuild::searchStIndex_gyx(y, x);
    if (s >= 0) return s;
    return Form::getSt(FoBuild::searchFoIndex(z, y, x));
}

int32_t Station::searchIndex_Name(const J_String& s) {
    const std::vector<int8_t> f = nameField(s);
    // Scans from the top, so of several stations with the same name the highest number is
    // returned.
    for (int32_t n = size() - 1; n >= 0; n--)
        if (isValid(n) && PkJLib::m_strncmp(m_sName, n * NAME_BYTES, f, 0, NAME_BYTES) == 0)
            return n;
    return -1;
}

std::vector<int32_t> Station::getList() {
    std::vector<int32_t> a;
    for (int32_t n = 0; n < size(); n++)
        if (isValid(n) && !isYard(n)) a.insert(a.end(), {n, getWaitingNum(n)});
    // The list is flat, so it's sorted in groups of 2 by the element at offset 1, the waiting
    // count.
    return PkJLib::sortAry(a, 2, 1, true);
}

std::vector<int32_t> Station::getStList(int32_t my, int32_t mx, int32_t len) {
    std::vector<int32_t> out;
    for (int32_t n = 0; n < size(); n++)
        if (isValid(n) && !isYard(n) &&
            std::abs(m_y[at(n)] - my) + std::abs(m_x[at(n)] - mx) <= len)
            out.push_back(n);
    return out;
}

bool Station::isYard_fi(int32_t fo) {
    return isYard(Form::getSt(fo));
}

// ---- waiting travelers, values, months ----

int32_t Station::getWaitingNum(int32_t n) {
    return isValid(n) ? m_wrT[at(n)].getNum() : 0;
}

void Station::addWaitingRide(int32_t n, int32_t traveler) {
    if (isValid(n)) m_wrT[at(n)].addTraveler(traveler);
}

void Station::delWaitingRide(int32_t n, int32_t traveler) {
    if (isValid(n)) m_wrT[at(n)].delTraveler(traveler);
}

void Station::clearWaitingRide(int32_t n) {
    // Tests only the range, unlike add and del above, so the list of a free slot can be cleared
    // too.
    if (n >= 0 && n < size()) m_wrT[at(n)].clearTraveler();
}

void Station::clearWaitingRide() {
    for (WaitingRide& w : m_wrT)
        w.clearTraveler();
}

int32_t Station::getGYM(int32_t n) {
    if (!isValid(n)) return -1;
    int32_t g = StBuild::getGYM_si(n);
    for (int32_t fo = 0; fo < Form::size(); fo++) {
        if (Form::m_st[at(fo)] != n) continue;
        const int32_t f = Form::getGYM(fo);
        // Forms with a negative month don't count, and g stays negative until a first month is
        // found.
        if (f >= 0 && (g < 0 || f < g)) g = f;
    }
    return g;
}

int64_t Station::getValue(int32_t n, int32_t ym) {
    if (!isValid(n)) return 0;
    int64_t v = StBuild::getValue_si(n, ym);
    for (int32_t fo = 0; fo < Form::size(); fo++)
        if (Form::m_st[at(fo)] == n) v += Form::getValue(fo, ym);
    return v;
}

void Station::nextMonth() {
    for (int32_t n = 0; n < size(); n++)
        if (isValid(n) && !isYard(n)) {
            // The copy must come before the zeroing. Yards are skipped because the copy would
            // replace their -1 with a count of 0 or more and turn them into passenger stations.
            m_PLM[at(n)] = m_PTM[at(n)];
            m_PTM[at(n)] = 0;
        }
}
