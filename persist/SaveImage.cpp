/*
 * Turns a saved game into bytes and back, and decides whether the bytes read are a sound game. A
 * record is a name with a zero byte, a 32-bit size and big-endian elements; encode appends one,
 * and decode reads one into an array whose type comes from s_table. parse reads the records in
 * table order into m_rec and, when all of them are wanted, hands over to validate. validate goes
 * from fixed lengths to the terrain, then store lengths, references and positions, and each stage
 * relies on the ones before it. The first failure leaves its reason in m_sWhy, and the terrain
 * size and decoded terrain stay in members.
 */
#include "persist/SaveImage.h"

#include "runtime/PkJLib.h"
#include "runtime/Words.h"

#include <algorithm>
#include <cstring>
#include <limits>

// Array shapes the stores keep; a saved game must agree with them.
namespace {

// Element counts of the first four records. validate compares them before it uses a fixed index
// such as swa[6], so those reads stay inside the arrays.
constexpr size_t kSba = 24, kSwa = 10, kSdwa = 24, kLa = 20;
// Largest terrain side in meshes. With mesh sizes up to 800 the far edge is at most 8192 * 800 =
// 6553600, which a 32-bit coordinate can hold.
constexpr int32_t kMapMax = 8192;
constexpr size_t kSlots16 = 32768; // stores whose entries are named by 16-bit references
// With at most 16383 tracks the highest index is 16382, so a reference whose low 14 bits are all
// set is refused whatever the track count.
constexpr size_t kRailMax = 16383; // track references keep the index in 14 bits
constexpr size_t kTrainMax = 32767;
constexpr int64_t kRailMask = 16383;
constexpr size_t kNameBytes = 18;
constexpr size_t kDiaBytes = 18; // junction day: 144 bits
constexpr size_t kFormSlots = 144;
constexpr size_t kTrainDia = 1024;
constexpr size_t kLegs = 8, kEntries = 8;
// Entries of a transfer of this type hold either a value below kTransferStation or a station index
// with kTransferStation added: 16387 names station 3. Entries of other types that are not negative
// are route indices.
constexpr int kTransferTrain = 6;
constexpr int64_t kTransferStation = 16384;
constexpr size_t kRouteWords = 5;
constexpr int kTypMax = 48;
// The time scale menu sets 1 ... 6; a stage started without it (as a headless run does)
// keeps the 0 of a fresh program, which the step takes as well.
constexpr int kTimeScaleUnset = 0, kTimeScaleMax = 6;
// Train running costs are booked in whole money units at the end of every train step: only
// the remainder below one unit is ever left for a save.
constexpr int64_t kRunningCostUnit = 300000;

// Widens one element to 64 bits with its sign kept, so a negative "no reference" stays negative.
// There is no bounds check: the caller keeps i below the element count, and one of the four arrays
// must be present.
int64_t valueAt(const MTP& r, size_t i) {
    if (r.sb) return (*r.sb)[i];
    if (r.sw) return (*r.sw)[i];
    if (r.sdw) return (*r.sdw)[i];
    return (*r.sqw)[i];
}

// Appends the elements with the high byte first, whatever the byte order of the machine: the
// 16-bit value 258 becomes the bytes 1, 2.
template <class T> void putBE(std::vector<int8_t>& out, const std::vector<T>& a) {
    const size_t base = out.size();
    out.resize(base + a.size() * sizeof(T));
    int8_t* p = out.data() + base;
    for (T v : a) {
        auto u = static_cast<std::make_unsigned_t<T>>(v);
        // Fills the element from its last byte backwards, taking the low byte each time. The test
        // comes before the decrement takes effect in the body, so the unsigned counter stops after
        // index 0.
        for (size_t b = sizeof(T); b-- > 0;) {
            p[b] = static_cast<int8_t>(u & 0xFF);
            u = static_cast<decltype(u)>(u >> 8);
        }
        p += sizeof(T);
    }
}

// The reverse of putBE. The vector's size decides how much is read, so it must be set beforehand
// and p must have that many elements' bytes behind it.
template <class T> void getBE(const int8_t* p, std::vector<T>& a) {
    for (T& v : a) {
        // Each byte is made unsigned before it is merged; a byte such as 0xFE would otherwise be
        // sign-extended and overwrite the higher bytes already gathered.
        std::make_unsigned_t<T> u = 0;
        for (size_t b = 0; b < sizeof(T); b++)
            u = static_cast<decltype(u)>((u << 8) | static_cast<uint8_t>(p[b]));
        v = static_cast<T>(u);
        p += sizeof(T);
    }
}

// Fills one typed array of a record. bytes must be a multiple of the element size and lie within
// the buffer, both of which decode checks before it calls.
template <class T>
bool readInto(std::optional<std::vector<T>>& slot, const int8_t* p, size_t bytes) {
    if (!slot) return false;
    std::vector<T>& a = *slot;
    const size_t n = bytes / sizeof(T);
    // A wrong-sized array is exchanged for a new one instead of being resized, so its old elements
    // are not copied and its old storage is released. An array of the right size is reused.
    if (a.size() != n) std::vector<T>(n).swap(a);
    getBE(p, a);
    return true;
}

} // namespace

// The position in this table is the record number and the order in the file; the second value is
// the element size in bytes. parse compares every name it reads with this list, so renaming,
// moving or retyping an entry makes existing saves unreadable.
const SaveImage::Entry SaveImage::s_table[RECORDS] = {
    {"m_sba.bin", 1},              // 0
    {"m_swa.bin", 2},              // 1
    {"m_sdwa.bin", 4},             // 2
    {"m_la.bin", 8},               // 3
    {"Map-m_aTyC.bin", 1},         // 4
    {"Map-m_aSLC.bin", 2},         // 5
    {"Block-m_sbC.bin", 1},        // 6
    {"Block-m_swC.bin", 2},        // 7
    {"Block-m_swLVC.bin", 2},      // 8
    {"BuyTrainClr.bin", 4},        // 9
    {"Bunki-m_sbaDia.bin", 1},     // 10
    {"Bunki-m_z.bin", 2},          // 11
    {"Bunki-m_y.bin", 4},          // 12
    {"Bunki-m_x.bin", 4},          // 13
    {"Bunki-m_my.bin", 2},         // 14
    {"Bunki-m_mx.bin", 2},         // 15
    {"Station-m_my.bin", 2},       // 16
    {"Station-m_mx.bin", 2},       // 17
    {"Station-m_PDH.bin", 4},      // 18
    {"Station-m_PDO.bin", 4},      // 19
    {"Station-m_PLM.bin", 4},      // 20
    {"Station-m_PTM.bin", 4},      // 21
    {"Station-m_sName.bin", 1},    // 22
    {"Train-m_n.bin", 2},          // 23
    {"Train-m_rc.bin", 1},         // 24
    {"Train-m_rs.bin", 2},         // 25
    {"Train-m_re.bin", 2},         // 26
    {"Train-m_NF.bin", 2},         // 27
    {"Train-m_NP.bin", 8},         // 28
    {"Train-m_di.bin", 1},         // 29
    {"Train-m_SP.bin", 4},         // 30
    {"Train-m_ac.bin", 1},         // 31
    {"Train-m_lLastMS.bin", 8},    // 32
    {"Train-m_Typ.bin", 1},        // 33
    {"Train-m_Clr.bin", 4},        // 34
    {"Train-m_IncomeD.bin", 8},    // 35
    {"Train-m_IncomeM.bin", 8},    // 36
    {"Train-m_IncomeY.bin", 8},    // 37
    {"Train-m_DiaIdx.bin", 2},     // 38
    {"Train-m_aDiaFo.bin", 2},     // 39
    {"Train-m_aDiaAr.bin", 4},     // 40
    {"Train-m_aDiaLe.bin", 4},     // 41
    {"Train-m_sName.bin", 1},      // 42
    {"Train_rs-m_ac.bin", 2},      // 43
    {"Train_rs-m_ari.bin", 2},     // 44
    {"Train_rs-m_arp.bin", 8},     // 45
    {"Train_rs-m_gym.bin", 2},     // 46
    {"Train_rs-m_az.bin", 4},      // 47
    {"Train_rs-m_ay.bin", 4},      // 48
    {"Train_rs-m_ax.bin", 4},      // 49
    {"Rail-m_typ.bin", 1},         // 50
    {"Rail-m_spd.bin", 1},         // 51
    {"Rail-m_iFZ.bin", 2},         // 52
    {"Rail-m_iFY.bin", 4},         // 53
    {"Rail-m_iFX.bin", 4},         // 54
    {"Rail-m_iTZ.bin", 2},         // 55
    {"Rail-m_iTY.bin", 4},         // 56
    {"Rail-m_iTX.bin", 4},         // 57
    {"Rail-m_iHS.bin", 2},         // 58
    {"Rail-m_iSS.bin", 2},         // 59
    {"Rail-m_iSE.bin", 2},         // 60
    {"Form-m_st.bin", 2},          // 61
    {"Form-m_no.bin", 1},          // 62
    {"Form-m_DD.bin", 1},          // 63
    {"FoBuild-m_typ.bin", 1},      // 64
    {"FoBuild-m_fo.bin", 2},       // 65
    {"FoBuild-m_ri.bin", 2},       // 66
    {"FoBuild-m_fz.bin", 2},       // 67
    {"FoBuild-m_fy.bin", 4},       // 68
    {"FoBuild-m_fx.bin", 4},       // 69
    {"FoBuild-m_tz.bin", 2},       // 70
    {"FoBuild-m_ty.bin", 4},       // 71
    {"FoBuild-m_tx.bin", 4},       // 72
    {"FoBuild-m_gym.bin", 2},      // 73
    {"StBuild-m_st.bin", 2},       // 74
    {"StBuild-m_my.bin", 2},       // 75
    {"StBuild-m_mx.bin", 2},       // 76
    {"StBuild-m_gym.bin", 2},      // 77
    {"Property-m_bi.bin", 2},      // 78
    {"Building-m_type.bin", 1},    // 79
    {"Building-m_my.bin", 2},      // 80
    {"Building-m_mx.bin", 2},      // 81
    {"Building-m_id.bin", 4},      // 82
    {"Heisoku-m_ti.bin", 2},       // 83
    {"Heisoku-m_si0.bin", 2},      // 84
    {"Heisoku-m_si1.bin", 2},      // 85
    {"Antenna-m_t.bin", 1},        // 86
    {"Antenna-m_z.bin", 2},        // 87
    {"Antenna-m_y.bin", 4},        // 88
    {"Antenna-m_x.bin", 4},        // 89
    {"Signal-m_st.bin", 1},        // 90
    {"Road-m_sb.bin", 2},          // 91
    {"Road-m_my.bin", 2},          // 92
    {"Road-m_mx.bin", 2},          // 93
    {"Road-m_vy.bin", 1},          // 94
    {"Road-m_vx.bin", 1},          // 95
    {"Traveler-m_swDI.bin", 2},    // 96
    {"Traveler-m_sbDTI.bin", 1},   // 97
    {"Traveler-m_sbTRI.bin", 1},   // 98
    {"Traveler-m_sdwFT.bin", 4},   // 99
    {"Traveler-m_swNP.bin", 2},    // 100
    {"Destination-m_swaP.bin", 2}, // 101
    {"Destination-m_swaC.bin", 2}, // 102
    {"Transfer-m_typ.bin", 1},     // 103
    {"Transfer-m_swaP.bin", 2},    // 104
    {"Transfer-m_swaC.bin", 2},    // 105
    {"Route-m_sw.bin", 2},         // 106
    {"Crossing-m_my.bin", 2},      // 107
    {"Crossing-m_mx.bin", 2},      // 108
    {"Crossing-m_aNI.bin", 2},     // 109
    {"Crossing-m_aNT.bin", 2},     // 110
};

// Makes an empty record of the right element type, which is how decode learns the element size,
// since the file does not hold it. no must be a valid table index.
MTP SaveImage::makeRecord(int no) {
    const Entry& e = s_table[no];
    J_String name(e.name);
    switch (e.elem) {
    case 1:
        return MTP(name, std::vector<int8_t>());
    case 2:
        return MTP(name, std::vector<int16_t>());
    case 4:
        return MTP(name, std::vector<int32_t>());
    default:
        return MTP(name, std::vector<int64_t>());
    }
}

// Appends one record and returns the bytes it takes: name, zero byte, four size bytes and data.
// The 24 settings bytes under the name "m_sba.bin" give 9 + 1 + 4 + 24 = 38.
int64_t SaveImage::encode(const MTP& rec, std::vector<int8_t>& out) {
    const std::vector<int8_t> name = rec.m_sName.getBytes();
    // A negative size is written as 0, giving a record with a name and no data.
    const int64_t size = std::max<int64_t>(rec.size(), 0);
    out.insert(out.end(), name.begin(), name.end());
    out.push_back(0);
    // The size field has 32 bits, and decode reads it as a signed number, so a record can be read
    // back only up to 2147483647 data bytes.
    const auto s = static_cast<uint32_t>(size);
    for (int sh = 24; sh >= 0; sh -= 8)
        out.push_back(static_cast<int8_t>((s >> sh) & 0xFF));
    if (rec.sb)
        out.insert(out.end(), rec.sb->begin(), rec.sb->end());
    else if (rec.sw)
        putBE(out, *rec.sw);
    else if (rec.sdw)
        putBE(out, *rec.sdw);
    else if (rec.sqw)
        putBE(out, *rec.sqw);
    return static_cast<int64_t>(name.size()) + 1 + 4 + size;
}

// Reads the record at pos. Returns its full size and moves pos behind it, 0 for an empty name, or
// -1 when it cannot be read; on -1 both pos and the record's array are as they were, though name
// may be changed.
int64_t SaveImage::decode(const int8_t* p, size_t n, size_t& pos, MTP& rec, std::string& name) {
    name.clear();
    size_t i = pos;
    while (true) {
        // The end of the buffer is tested before p[i] is read. A name of exactly NAME_LIMIT bytes
        // still passes, because its zero byte then stands at that distance.
        if (i >= n || i - pos > static_cast<size_t>(NAME_LIMIT)) return -1;
        if (p[i] == 0) break;
        i++;
    }
    name.assign(reinterpret_cast<const char*>(p + pos), i - pos);
    i++;
    // An empty name is a single zero byte with no size field after it, so pos moves by one.
    if (name.empty()) {
        pos = i;
        return 0;
    }
    const int elem = rec.elementSize();
    // i is at most n here, as the zero byte was found inside the buffer, so the unsigned n - i
    // cannot wrap around.
    if (elem == 0 || n - i < 4) return -1;
    uint32_t u = 0;
    for (int b = 0; b < 4; b++)
        u = (u << 8) | static_cast<uint8_t>(p[i + static_cast<size_t>(b)]);
    i += 4;
    const auto size = static_cast<int32_t>(u);
    // The size is compared with the bytes that are really left before anything is allocated, so a
    // damaged size field cannot ask for a huge array. The remainder test refuses half elements,
    // such as 7 bytes for a 16-bit array.
    if (size < 0 || size % elem != 0 || static_cast<size_t>(size) > n - i) return -1;
    const int8_t* data = p + i;
    const auto bytes = static_cast<size_t>(size);
    if (rec.sb)
        readInto(rec.sb, data, bytes);
    else if (rec.sw)
        readInto(rec.sw, data, bytes);
    else if (rec.sdw)
        readInto(rec.sdw, data, bytes);
    else
        readInto(rec.sqw, data, bytes);
    pos = i + bytes;
    return static_cast<int64_t>(name.size()) + 1 + 4 + size;
}

// Reads the first want records. EMPTY and NOT_SAVED leave m_sWhy empty, as they are not damage;
// BROKEN comes with a reason. m_rec keeps whatever was read up to that point, so after anything
// but LOADED it may be incomplete.
SaveImage::Status SaveImage::parse(const std::vector<int8_t>& bytes, int want) {
    m_rec.clear();
    m_sWhy.clear();
    want = std::clamp(want, 1, RECORDS);
    size_t pos = 0;
    std::string name;
    for (int no = 0; no < want; no++) {
        MTP rec = makeRecord(no);
        const int64_t r = decode(bytes.data(), bytes.size(), pos, rec, name);
        // An empty name counts as an empty file only at the very first record; at a later one it
        // falls to the next test and makes the file broken.
        if (r == 0 && no == 0) return EMPTY;
        if (r <= 0) {
            fail("record " + std::to_string(no) + " (" + s_table[no].name +
                 ") is missing or cut off");
            return BROKEN;
        }
        // The name is cut to 64 characters in the message, since a damaged file can yield one as
        // long as NAME_LIMIT.
        if (name != s_table[no].name) {
            fail("record " + std::to_string(no) + " is named \"" + name.substr(0, 64) + "\", not " +
                 s_table[no].name);
            return BROKEN;
        }
        m_rec.push_back(std::move(rec));
        // The settings bytes are judged as soon as they are read: the length first, so that
        // element 0 exists, then element 0 itself. A zero there ends the reading before any later
        // record is looked at.
        if (no == SBA) {
            if (count(SBA) != kSba) {
                fail("the settings bytes hold " + std::to_string(count(SBA)) + " words");
                return BROKEN;
            }
            if ((*m_rec[SBA].sb)[0] == 0) return NOT_SAVED;
        }
    }
    // A partial read ends here without looking at the bytes that follow, and without validate,
    // which needs all the records.
    if (want < RECORDS) return LOADED;
    if (pos != bytes.size()) {
        fail(std::to_string(bytes.size() - pos) + " bytes follow the last record");
        return BROKEN;
    }
    return validate() ? LOADED : BROKEN;
}

// Number of elements, as MTP::size() gives bytes: 48 bytes of 16-bit words count as 24. A record
// without an array counts as 0.
size_t SaveImage::count(int no) const {
    const MTP& r = m_rec[static_cast<size_t>(no)];
    const int e = r.elementSize();
    return e > 0 ? static_cast<size_t>(r.size()) / static_cast<size_t>(e) : 0;
}

// Keeps the first reason, so a later failure cannot replace the one that stopped the check. It
// returns false so that a check can report and give up in one statement; parse clears the text at
// its start.
bool SaveImage::fail(const std::string& why) {
    if (m_sWhy.empty()) m_sWhy = why;
    return false;
}

bool SaveImage::checkLength(int no, size_t n) {
    if (count(no) == n) return true;
    return fail(std::string(s_table[no].name) + " holds " + std::to_string(count(no)) +
                " elements where " + std::to_string(n) + " belong");
}

// For arrays that may be shorter than their full size, and for the limits set by the width of a
// reference.
bool SaveImage::checkAtMost(int no, size_t n) {
    if (count(no) <= n) return true;
    return fail(std::string(s_table[no].name) + " holds " + std::to_string(count(no)) +
                " elements, more than " + std::to_string(n));
}

// Both ends are included, so the records of a group must stay next to each other in s_table; one
// inserted between them would be held to the same length.
bool SaveImage::checkGroup(int first, int last, size_t n) {
    for (int no = first; no <= last; no++)
        if (!checkLength(no, n)) return false;
    return true;
}

// Negative values mean "no reference" and pass. For the others only the bits in mask are compared:
// with the 14-bit track mask, 16389 is checked as track 5. When limit is 0, every value that is
// not negative fails.
bool SaveImage::checkRefs(int no, int64_t limit, int64_t mask) {
    const MTP& r = m_rec[static_cast<size_t>(no)];
    const size_t n = count(no);
    for (size_t i = 0; i < n; i++) {
        const int64_t v = valueAt(r, i);
        if (v >= 0 && (v & mask) >= limit)
            return fail(std::string(s_table[no].name) + "[" + std::to_string(i) +
                        "] = " + std::to_string(v) + " names nothing (" + std::to_string(limit) +
                        " entries)");
    }
    return true;
}

// Both limits are allowed values. i is not checked against the array, so the record's length must
// be known to be right first.
bool SaveImage::checkWord(int no, int i, const char* what, int64_t lo, int64_t hi) {
    const int64_t v = valueAt(m_rec[static_cast<size_t>(no)], static_cast<size_t>(i));
    if (v >= lo && v <= hi) return true;
    return fail(std::string(what) + " is " + std::to_string(v) + ", not " + std::to_string(lo) +
                " ... " + std::to_string(hi));
}

bool SaveImage::checkValues(int no, const char* what, int64_t lo, int64_t hi) {
    for (size_t i = 0; i < count(no); i++)
        if (!checkWord(no, static_cast<int>(i), what, lo, hi)) return false;
    return true;
}

// A value outside these never comes from play; the step would hang, overflow or index out of
// its tables on it. The other money words may take any value: every booking saturates. The
// trains' incomes wrap as their fares do.
bool SaveImage::checkWords() {
    // These indices are fixed, so validate calls this only after the first four records have
    // passed their length checks.
    if (!checkWord(SBA, kGameSpeed, "the game speed", words::kSpeedMin, words::kSpeedMax) ||
        !checkWord(SBA, kTimeScale, "the time scale", kTimeScaleUnset, kTimeScaleMax) ||
        !checkWord(LA, kClock, "the clock", words::kClockMin, words::kClockMax) ||
        !checkWord(LA, kRunningCostOwed, "the running costs owed", 0, kRunningCostUnit - 1))
        return false;
    // The day, month and year counters start at 0 and only grow, saturating.
    for (int i = kIncomeDay; i <= kExpensePrevYear; i++)
        if (!checkWord(SDWA, i, "an income or expense counter", 0,
                       std::numeric_limits<int32_t>::max()))
            return false;
    // Every last arrival of a train is a clock reading (0 before its first).
    return checkValues(TRAIN_LAST_MS, "a train's last arrival", words::kClockMin, words::kClockMax);
}

// The order matters: a later step indexes arrays and divides by values that an earlier one has
// proved. Moving a step up can read past the end of an array.
bool SaveImage::validate() {
    if (static_cast<int>(m_rec.size()) != RECORDS) return fail("the game is incomplete");
    if (!checkLength(SBA, kSba) || !checkLength(SWA, kSwa) || !checkLength(SDWA, kSdwa) ||
        !checkLength(LA, kLa) || !checkWords())
        return false;

    // The terrain: every per-mesh and per-block length follows from it.
    const std::vector<int16_t>& swa = *m_rec[SWA].sw;
    // From here on the members describe the terrain in the file. They are set before the range
    // checks, so they mean something only when validate succeeds.
    m_my = swa[0];
    m_mx = swa[1];
    m_ms = swa[6];
    if (m_my < 1 || m_mx < 1 || m_my > kMapMax || m_mx > kMapMax)
        return fail("terrain of " + std::to_string(m_my) + " x " + std::to_string(m_mx) +
                    " meshes");
    // Keeps the division below away from zero and its result at 1 or more.
    if (m_ms < 1 || m_ms > 800) return fail("mesh size " + std::to_string(m_ms));
    // Meshes along one side of a block; the block counts are rounded up so that a partly filled
    // block at the edge is included. Mesh size 50 gives 800 / 50 = 16, and 100 meshes then need
    // (100 + 15) / 16 = 7 blocks.
    const int32_t bm = 800 / m_ms;
    m_by = (m_my + bm - 1) / bm;
    m_bx = (m_mx + bm - 1) / bm;
    const size_t meshes = static_cast<size_t>(m_my) * static_cast<size_t>(m_mx);
    // Heights belong to the corners, one more than the meshes each way: 100 x 100 meshes have 101
    // * 101 = 10201 corners.
    const size_t corners = static_cast<size_t>(m_my + 1) * static_cast<size_t>(m_mx + 1);
    const size_t blocks = static_cast<size_t>(m_by) * static_cast<size_t>(m_bx);
    if (!PkJLib::decompressSB(*m_rec[MAP_TYC].sb, meshes, m_aTyp))
        return fail("the terrain types do not decode to " + std::to_string(meshes) + " meshes");
    for (int8_t t : m_aTyp)
        if (t < 0 || t > kTypMax) return fail("terrain type " + std::to_string(t));
    if (!PkJLib::decompressSW(*m_rec[MAP_SLC].sw, corners, m_aSLv))
        return fail("the terrain heights do not decode to " + std::to_string(corners) + " corners");
    // Each block has two bytes, four words and one further word, which is where the three expected
    // lengths come from.
    if (!PkJLib::decompressSB(*m_rec[BLOCK_SBC].sb, blocks * 2, m_blockSb) ||
        !PkJLib::decompressSW(*m_rec[BLOCK_SWC].sw, blocks * 4, m_blockSw) ||
        !PkJLib::decompressSW(*m_rec[BLOCK_LVC].sw, blocks, m_blockLv))
        return fail("the block data do not decode to " + std::to_string(blocks) + " blocks");
    if (!checkLength(BUY_TRAIN_CLR, BUY_TRAIN_COLOURS)) return false;

    // Store lengths, each group against its first array.
    const size_t bunki = count(BUNKI_Z);
    const size_t stations = count(STATION_MY);
    const size_t trains = count(TRAIN_N);
    // Cars are counted by the array with one element per car; the other car arrays hold two per
    // car and are checked against cars * 2.
    const size_t cars = count(RS_GYM);
    const size_t rails = count(RAIL_TYP);
    const size_t forms = count(FORM_ST);
    const size_t pieces = count(FOBUILD_TYP);
    const size_t stBuilds = count(STBUILD_ST);
    const size_t buildings = count(BUILDING_TYPE);
    const size_t sections = count(HEISOKU_TI);
    const size_t antennas = count(ANTENNA_T);
    const size_t signals = count(SIGNAL_ST);
    const size_t roads = count(ROAD_SB);
    const size_t travelers = count(TRAVELER_DI);
    const size_t transfers = count(TRANSFER_TYP);
    const size_t crossings = count(CROSSING_MY);
    // Tested before the division, which would drop a remainder without notice: 10 elements would
    // pass as 2 destinations with two left over.
    if (count(DEST_P) % 4 != 0) return fail("destination ends are not in fours");
    const size_t destinations = count(DEST_P) / 4;
    if (count(ROUTE_SW) % kRouteWords != 0) return fail("routes are not in fives");
    const size_t routes = count(ROUTE_SW) / kRouteWords;

    // Equal lengths let the later loops use one index for all arrays of a store. Packed arrays are
    // multiples of it: 3 junctions need 3 * 18 = 54 day bytes. The timetable index, the timetable
    // arrays and the train names may be shorter than their full size, so they have an upper limit
    // instead.
    if (!checkLength(BUNKI_DIA, bunki * kDiaBytes) || !checkGroup(BUNKI_Z, BUNKI_MX, bunki) ||
        !checkGroup(STATION_MY, STATION_PTM, stations) ||
        !checkLength(STATION_NAME, stations * kNameBytes) ||
        !checkGroup(TRAIN_N, TRAIN_INCOME_Y, trains) || !checkAtMost(TRAIN_DIA_IDX, trains) ||
        !checkAtMost(TRAIN_DIA_FO, trains * kTrainDia) ||
        !checkAtMost(TRAIN_DIA_AR, trains * kTrainDia) ||
        !checkAtMost(TRAIN_DIA_LE, trains * kTrainDia) ||
        !checkAtMost(TRAIN_NAME, trains * kNameBytes) || !checkGroup(RS_AC, RS_ARP, cars * 2) ||
        !checkGroup(RS_AZ, RS_AX, cars * 2) || !checkGroup(RAIL_TYP, RAIL_SE, rails) ||
        !checkLength(FORM_NO, forms) || !checkLength(FORM_DD, forms * kFormSlots) ||
        !checkGroup(FOBUILD_TYP, FOBUILD_GYM, pieces) ||
        !checkGroup(STBUILD_ST, STBUILD_GYM, stBuilds) ||
        !checkGroup(BUILDING_TYPE, BUILDING_ID, buildings) ||
        !checkGroup(HEISOKU_TI, HEISOKU_SI1, sections) ||
        !checkGroup(ANTENNA_T, ANTENNA_X, antennas) || !checkGroup(ROAD_SB, ROAD_VX, roads) ||
        !checkGroup(TRAVELER_DI, TRAVELER_NP, travelers) ||
        !checkLength(TRANSFER_P, transfers * 4) || !checkLength(CROSSING_MX, crossings) ||
        !checkLength(CROSSING_NI, crossings * 4) || !checkLength(CROSSING_NT, crossings * 4))
        return false;

    // Capacities: what 16-bit references (14 bits for track) can name.
    if (!checkAtMost(RAIL_TYP, kRailMax) || !checkAtMost(TRAIN_N, kTrainMax)) return false;
    // 32768 entries have the indices 0 to 32767, just what a signed 16-bit word can name while its
    // negative values stay free for "none".
    for (int no : {STATION_MY, RS_GYM, FORM_ST, STBUILD_ST, HEISOKU_TI, SIGNAL_ST, TRAVELER_DI,
                   TRANSFER_TYP, CROSSING_MY})
        if (!checkAtMost(no, kSlots16)) return false;
    // These two are quotients of a record's length, so checkAtMost, which compares the element
    // count itself, does not fit them.
    if (destinations > kSlots16 || routes > kSlots16)
        return fail("too many destinations or routes");

    // Unpacked only to look at the references inside; the records keep their packed form. The
    // limits above bound each of these arrays to 32768 * 8 = 262144 words.
    std::vector<int16_t> legs, entries;
    if (!PkJLib::decompressSW(*m_rec[DEST_C].sw, destinations * kLegs, legs))
        return fail("the destination legs do not decode to " + std::to_string(destinations) +
                    " destinations");
    if (!PkJLib::decompressSW(*m_rec[TRANSFER_C].sw, transfers * kEntries, entries))
        return fail("the transfer entries do not decode to " + std::to_string(transfers) +
                    " transfers");

    // References between the stores: a value that is not negative names an entry.
    const auto n64 = [](size_t n) { return static_cast<int64_t>(n); };
    // Each array is checked against the count of the store it points into. The two that name track
    // through a word with further bits, RS_ARI and FOBUILD_RI, are masked down to the index first.
    if (!checkRefs(TRAIN_RS, n64(cars)) || !checkRefs(TRAIN_RE, n64(cars)) ||
        !checkRefs(TRAIN_NF, n64(forms)) || !checkRefs(TRAIN_DIA_FO, n64(forms)) ||
        !checkRefs(RS_AC, n64(cars)) || !checkRefs(RS_ARI, n64(rails), kRailMask) ||
        !checkRefs(RAIL_HS, n64(sections)) || !checkRefs(RAIL_SS, n64(signals)) ||
        !checkRefs(RAIL_SE, n64(signals)) || !checkRefs(FORM_ST, n64(stations)) ||
        !checkRefs(FOBUILD_FO, n64(forms)) || !checkRefs(FOBUILD_RI, n64(rails), kRailMask) ||
        !checkRefs(STBUILD_ST, n64(stations)) || !checkRefs(PROPERTY_BI, n64(buildings)) ||
        !checkRefs(HEISOKU_TI, n64(trains)) || !checkRefs(HEISOKU_SI0, n64(signals)) ||
        !checkRefs(HEISOKU_SI1, n64(signals)) || !checkRefs(ROAD_SB, n64(stBuilds)) ||
        !checkRefs(TRAVELER_DI, n64(destinations)) || !checkRefs(CROSSING_NI, n64(crossings)))
        return false;
    // The legs were unpacked into a local array, which checkRefs cannot read, so the same rule is
    // repeated here.
    for (size_t i = 0; i < legs.size(); i++)
        if (legs[i] >= 0 && static_cast<size_t>(legs[i]) >= transfers)
            return fail("destination leg " + std::to_string(i) + " names transfer " +
                        std::to_string(legs[i]));
    const std::vector<int8_t>& ttyp = *m_rec[TRANSFER_TYP].sb;
    for (size_t t = 0; t < transfers; t++) {
        // A negative type marks a free slot, whose entries are not looked at.
        if (ttyp[t] < 0) continue;
        for (size_t k = 0; k < kEntries; k++) {
            const int64_t e = entries[t * kEntries + k];
            if (e < 0) continue;
            // For the train type, values below 16384 are accepted as they are; from 16384 on the
            // rest must be a station index. With 10 stations, 16393 is the last value that passes.
            const bool ok = ttyp[t] == kTransferTrain
                                ? e < kTransferStation || e - kTransferStation < n64(stations)
                                : e < n64(routes);
            if (!ok)
                return fail("transfer " + std::to_string(t) + " entry " + std::to_string(k) +
                            " names nothing");
        }
    }

    // Objects that stand on a mesh stand inside the terrain.
    const auto inside = [&](int yNo, int xNo, const char* what) {
        // Both arrays have the same length by the checks above, so x[i] exists for every y. A
        // negative x is an error once the row says that the slot is in use.
        const std::vector<int16_t>& y = *m_rec[static_cast<size_t>(yNo)].sw;
        const std::vector<int16_t>& x = *m_rec[static_cast<size_t>(xNo)].sw;
        for (size_t i = 0; i < y.size(); i++) {
            if (y[i] < 0) continue; // a free slot
            if (y[i] >= m_my || x[i] < 0 || x[i] >= m_mx)
                return fail(std::string(what) + " " + std::to_string(i) + " lies off the terrain");
        }
        return true;
    };
    if (!inside(STATION_MY, STATION_MX, "station") || !inside(CROSSING_MY, CROSSING_MX, "crossing"))
        return false;
    // Track lies on the terrain, its far edges included: construction lays no point past
    // them, and rebuilding the mesh index walks every piece from end to end.
    const int64_t rmaxY = int64_t{m_my} * m_ms, rmaxX = int64_t{m_mx} * m_ms;
    // The return type is written out as a reference; without it the lambda would copy the whole
    // array on every call, once per element in the loops below.
    const auto r32 = [&](int no) -> const std::vector<int32_t>& {
        return *m_rec[static_cast<size_t>(no)].sdw;
    };
    // The far edges count as inside here, unlike for objects that stand on a mesh: 100 meshes of
    // size 50 allow 0 to 5000, while mesh numbers end at 99.
    const auto onTerrain = [&](int yNo, int xNo, size_t i) {
        const int32_t y = r32(yNo)[i], x = r32(xNo)[i];
        return y >= 0 && y <= rmaxY && x >= 0 && x <= rmaxX;
    };
    for (size_t i = 0; i < rails; i++) {
        // A piece whose two ends agree in y and x is taken as an unused slot, so its coordinates
        // are not checked. The z values play no part in this.
        const bool used = r32(RAIL_FY)[i] != r32(RAIL_TY)[i] || r32(RAIL_FX)[i] != r32(RAIL_TX)[i];
        if (used && (!onTerrain(RAIL_FY, RAIL_FX, i) || !onTerrain(RAIL_TY, RAIL_TX, i)))
            return fail("track " + std::to_string(i) + " leaves the terrain");
    }
    const std::vector<int16_t>& pieceForm = *m_rec[FOBUILD_FO].sw;
    for (size_t i = 0; i < pieces; i++)
        if (pieceForm[i] >= 0 &&
            (!onTerrain(FOBUILD_FY, FOBUILD_FX, i) || !onTerrain(FOBUILD_TY, FOBUILD_TX, i)))
            return fail("platform piece " + std::to_string(i) + " leaves the terrain");
    // Only -1 marks a free junction; any other negative y is refused as lying off the terrain.
    for (size_t i = 0; i < bunki; i++)
        if (r32(BUNKI_Y)[i] != -1 && !onTerrain(BUNKI_Y, BUNKI_X, i))
            return fail("junction " + std::to_string(i) + " lies off the terrain");
    // Here the type marks the free slot, not the coordinate, so a negative y on a node in use is
    // an error.
    const std::vector<int8_t>& antennaType = *m_rec[ANTENNA_T].sb;
    for (size_t i = 0; i < antennas; i++)
        if (antennaType[i] >= 0 && !onTerrain(ANTENNA_Y, ANTENNA_X, i))
            return fail("track node " + std::to_string(i) + " lies off the terrain");
    const std::vector<int8_t>& btype = *m_rec[BUILDING_TYPE].sb;
    const std::vector<int16_t>& bmy = *m_rec[BUILDING_MY].sw;
    const std::vector<int16_t>& bmx = *m_rec[BUILDING_MX].sw;
    // Both coordinates are tested for being negative, since a building's free slot is told by its
    // type and not by its row.
    for (size_t i = 0; i < buildings; i++)
        if (btype[i] >= 0 && (bmy[i] < 0 || bmy[i] >= m_my || bmx[i] < 0 || bmx[i] >= m_mx))
            return fail("building " + std::to_string(i) + " lies off the terrain");
    const std::vector<int16_t>& sst = *m_rec[STBUILD_ST].sw;
    const std::vector<int16_t>& smy = *m_rec[STBUILD_MY].sw;
    const std::vector<int16_t>& smx = *m_rec[STBUILD_MX].sw;
    // A station building is in use when it names a station; that reference was already checked
    // against the station count.
    for (size_t i = 0; i < stBuilds; i++)
        if (sst[i] >= 0 && (smy[i] < 0 || smy[i] >= m_my || smx[i] < 0 || smx[i] >= m_mx))
            return fail("station building " + std::to_string(i) + " lies off the terrain");
    return true;
}
