/*
 * Writes the running game and the login settings to two files and brings them back. Saving gathers
 * the live arrays into numbered records, brings the lazily kept and compressed ones up to date,
 * encodes them in order and replaces the file through a temporary one. Loading goes the other way:
 * SaveImage parses the bytes, install() sizes the terrain and moves the arrays into the static
 * stores, and rebuildAfterLoad() works out what the file lacks. A record's position is its
 * identity in liveSlots(), getSaveAry(), setSaveAry() and SaveImage::s_table alike. install() can
 * refuse only before it touches the running game; later it finishes or throws.
 */
#include "persist/MainCanvasSave.h"

#include "passengers/Destination.h"
#include "passengers/MainCanvasPassenger.h"
#include "passengers/Route.h"
#include "passengers/Transfer.h"
#include "passengers/Traveler.h"
#include "platform/SecretStore.h"
#include "rail/Antenna.h"
#include "rail/Bunki.h"
#include "rail/FoBuild.h"
#include "rail/Form.h"
#include "rail/Heisoku.h"
#include "rail/Rail.h"
#include "rail/Signal.h"
#include "rail/StBuild.h"
#include "rail/Station.h"
#include "runtime/Connector.h"
#include "runtime/EOFException.h"
#include "runtime/FileRefusedException.h"
#include "runtime/IOException.h"
#include "runtime/MsgText.h"
#include "runtime/OutputStream.h"
#include "runtime/PkJLib.h"
#include "runtime/Sub.h"
#include "runtime/Words.h"
#include "trains/Train.h"
#include "trains/Train_rs.h"
#include "world/Block.h"
#include "world/Building.h"
#include "world/Crossing.h"
#include "world/MainCanvasWorld.h"
#include "world/Map.h"
#include "world/Property.h"
#include "world/RoadExtend.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <new>
#include <type_traits>
#include <unistd.h>
#include <variant>

const char* const MainCanvasSave::STAT_LOCATION = "scratchpad:///0;pos=0";
const char* const MainCanvasSave::SAVE_LOCATION = "scratchpad:///0;pos=256";

namespace {

using Slot = std::variant<std::monostate, std::vector<int8_t>*, std::vector<int16_t>*,
                          std::vector<int32_t>*, std::vector<int64_t>*>;

// The live array behind each record; the four settings words (records 0-3) are the
// controller's fixed arrays and are handled apart.
std::vector<Slot> liveSlots(std::vector<int>* buyTrainClr) {
    // buyTrainClr is a vector of int and must match the int32_t alternative of Slot. In the list
    // below the position is the record number (buyTrainClr is record 9), so entries may be moved
    // or inserted only together with SaveImage::s_table, and the element type of each array
    // decides which field of a record setSaveAry() reads.
    static_assert(std::is_same_v<int, int32_t>);
    return {
        std::monostate{},  std::monostate{},     std::monostate{},     std::monostate{},
        &Map::m_aTyC,      &Map::m_aSLC,         &Block::m_sbC,        &Block::m_swC,
        &Block::m_swLVC,   buyTrainClr,          &Bunki::m_sbaDia,     &Bunki::m_z,
        &Bunki::m_y,       &Bunki::m_x,          &Bunki::m_my,         &Bunki::m_mx,
        &Station::m_y,     &Station::m_x,        &Station::m_PDH,      &Station::m_PDO,
        &Station::m_PLM,   &Station::m_PTM,      &Station::m_sName,    &Train::m_n,
        &Train::m_rc,      &Train::m_rs,         &Train::m_re,         &Train::m_NF,
        &Train::m_NP,      &Train::m_di,         &Train::m_SP,         &Train::m_ac,
        &Train::m_lLastMS, &Train::m_Typ,        &Train::m_Clr,        &Train::m_IncomeD,
        &Train::m_IncomeM, &Train::m_IncomeY,    &Train::m_DiaIdx,     &Train::m_aDiaFo,
        &Train::m_aDiaAr,  &Train::m_aDiaLe,     &Train::m_sName,      &Train_rs::m_ac,
        &Train_rs::m_ari,  &Train_rs::m_arp,     &Train_rs::m_gym,     &Train_rs::m_az,
        &Train_rs::m_ay,   &Train_rs::m_ax,      &Rail::m_typ,         &Rail::m_spd,
        &Rail::m_iFZ,      &Rail::m_iFY,         &Rail::m_iFX,         &Rail::m_iTZ,
        &Rail::m_iTY,      &Rail::m_iTX,         &Rail::m_iHS,         &Rail::m_iSS,
        &Rail::m_iSE,      &Form::m_st,          &Form::m_no,          &Form::m_DD,
        &FoBuild::m_typ,   &FoBuild::m_fo,       &FoBuild::m_ri,       &FoBuild::m_fz,
        &FoBuild::m_fy,    &FoBuild::m_fx,       &FoBuild::m_tz,       &FoBuild::m_ty,
        &FoBuild::m_tx,    &FoBuild::m_gym,      &StBuild::m_st,       &StBuild::m_my,
        &StBuild::m_mx,    &StBuild::m_gym,      &Property::m_bi,      &Building::m_type,
        &Building::m_my,   &Building::m_mx,      &Building::m_id,      &Heisoku::m_ti,
        &Heisoku::m_si0,   &Heisoku::m_si1,      &Antenna::m_t,        &Antenna::m_z,
        &Antenna::m_y,     &Antenna::m_x,        &Signal::m_st,        &RoadExtend::m_sb,
        &RoadExtend::m_my, &RoadExtend::m_mx,    &RoadExtend::m_vy,    &RoadExtend::m_vx,
        &Traveler::m_swDI, &Traveler::m_sbDTI,   &Traveler::m_sbTRI,   &Traveler::m_sdwFT,
        &Traveler::m_swNP, &Destination::m_swaP, &Destination::m_swaC, &Transfer::m_typ,
        &Transfer::m_swaP, &Transfer::m_swaC,    &Route::m_sw,         &Crossing::m_my,
        &Crossing::m_mx,   &Crossing::m_aNI,     &Crossing::m_aNT,
    };
}

// Appends n elements with the highest byte first, whatever the byte order of the machine: the
// int16_t 0x1234 becomes 12 34, and -2 becomes FF FE.
template <class T> void putElements(std::vector<int8_t>& out, const T* p, size_t n) {
    for (size_t i = 0; i < n; i++) {
        // Unsigned, so that the shifts below work on the plain bit pattern of a negative value.
        auto u = static_cast<std::make_unsigned_t<T>>(p[i]);
        for (int b = static_cast<int>(sizeof(T)) - 1; b >= 0; b--)
            out.push_back(static_cast<int8_t>((u >> (8 * b)) & 0xFF));
    }
}

// Appends the low 32 bits of v, highest byte first: 300 becomes 00 00 01 2C. Used for the element
// count in front of an array.
void putInt(std::vector<int8_t>& out, int64_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int sh = 24; sh >= 0; sh -= 8)
        out.push_back(static_cast<int8_t>((u >> sh) & 0xFF));
}

void openFailed(int err) {
    char text[512];
    std::snprintf(text, sizeof text, "ファイル savedata.bin のオープンに失敗しました\nErrNo=%d\n%s",
                  err, std::strerror(err));
    Connector::showMessage(text);
}

// A file of its own beside path, created exclusively (mode as any saved file): two games
// saving into one folder never write into each other's. -1 with errno when none can be made.
int createTemporary(const std::string& path, std::string& tmp) {
    // Kept between calls, so a later save in the same process goes on in the sequence instead of
    // trying the same names again.
    static uint64_t s_seed = 0;
    if (s_seed == 0) {
        timespec t{};
        ::clock_gettime(CLOCK_MONOTONIC, &t);
        // Nanoseconds stay below 2^30 (999999999 < 1073741824), so the shifted seconds do not
        // overlap them. The lowest bit is forced on because 0 means not seeded yet.
        s_seed = (static_cast<uint64_t>(t.tv_sec) << 30 ^ static_cast<uint64_t>(t.tv_nsec)) | 1;
    }
    for (int attempt = 0; attempt < 64; attempt++) {
        s_seed = s_seed * 6364136223846793005ULL + 1442695040888963407ULL;
        char suffix[48];
        // The shift by 40 leaves the upper 24 bits of the seed, which is exactly the six hex
        // digits printed. The process id keeps two running games apart even with equal seeds.
        std::snprintf(suffix, sizeof suffix, ".%ld.%06llx.tmp", static_cast<long>(::getpid()),
                      static_cast<unsigned long long>(s_seed >> 40));
        tmp = path + suffix;
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        // Only a name already taken is worth another try. Any other error, such as a missing
        // folder or no permission, would repeat, so it goes back at once with errno still set for
        // openFailed().
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Writes all the bytes or returns false. write() may take fewer than asked, so p and n move on by
// what it took.
bool writeAll(int fd, const std::vector<int8_t>& bytes) {
    const int8_t* p = bytes.data();
    size_t n = bytes.size();
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        // A signal arrived before anything was written: the same piece is tried again.
        if (w < 0 && errno == EINTR) continue;
        // A result of 0 counts as failure too, otherwise the loop could go round for ever without
        // progress.
        if (w <= 0) return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// The bytes into a temporary file beside path, on disk, then renamed over path: whatever
// happens on the way, path holds either its old content or all of the new, and no temporary
// file stays behind.
bool writeWhole(const std::string& path, const std::vector<int8_t>& bytes) {
    if (path.empty()) return false;
    std::string tmp;
    const int fd = createTemporary(path, tmp);
    if (fd < 0) {
        openFailed(errno);
        return false;
    }
    // The content must be on disk before the rename: in the other order a power cut could leave
    // path naming a file whose bytes never arrived.
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // close() stands first so that it runs even after a failed write, and its own error also
    // spoils the save.
    ok = ::close(fd) == 0 && ok;
    // rename() replaces the target in one step only within one file system, which is why the
    // temporary file lies beside path.
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself must reach the disk before the save counts as done.
    const size_t slash = path.rfind('/');
    // The slash is kept, so "/save.bin" gives "/" and not an empty name; a path without any slash
    // lies in the current folder.
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// The result has exactly n bytes: a shorter v is filled up with zeros, a longer one is cut.
std::vector<int8_t> padded(std::vector<int8_t> v, size_t n) {
    v.resize(n, 0);
    return v;
}

// Tells readStat() whether the password field of the settings file holds anything.
bool anyNonZero(const std::vector<int8_t>& v) {
    return std::any_of(v.begin(), v.end(), [](int8_t c) { return c != 0; });
}

} // namespace

// ---------------------------------------------------------------- records

std::vector<MTP> MainCanvasSave::getSaveAry() {
    std::vector<MTP> rec;
    rec.reserve(SaveImage::RECORDS);
    rec.emplace_back(J_String(SaveImage::s_table[0].name),
                     std::vector<int8_t>(Sub::m_sba, Sub::m_sba + kSbaLength));
    rec.emplace_back(J_String(SaveImage::s_table[1].name),
                     std::vector<int16_t>(Sub::m_swa, Sub::m_swa + kSwaLength));
    rec.emplace_back(J_String(SaveImage::s_table[2].name),
                     std::vector<int32_t>(Sub::m_sdwa, Sub::m_sdwa + kSdwaLength));
    rec.emplace_back(J_String(SaveImage::s_table[3].name),
                     std::vector<int64_t>(Sub::m_la, Sub::m_la + kLaLength));
    // Stands in for record 9 when the controller offers no buyTrainClr, so the record is written
    // empty and the later ones keep their numbers. It must live as long as the slots that point to
    // it.
    std::vector<int> none;
    SaveFields f = getSaveFields();
    const std::vector<Slot> slots = liveSlots(f.buyTrainClr ? f.buyTrainClr : &none);
    // A monostate slot appends nothing, which would shift each later record by one: from 4 on
    // every slot has to name an array.
    for (int no = 4; no < SaveImage::RECORDS; no++) {
        const J_String name(SaveImage::s_table[no].name);
        std::visit(
            [&](auto p) {
                if constexpr (!std::is_same_v<decltype(p), std::monostate>)
                    rec.emplace_back(name, *p);
            },
            slots[static_cast<size_t>(no)]);
    }
    return rec;
}

// The reverse of getSaveAry(), but the arrays are moved out of the records, which are used up
// afterwards. The list may be short: install() passes the first four alone, loadGame() sometimes
// just the first. A record lacking the array type of its slot is passed over, and the live array
// stays as it was.
void MainCanvasSave::setSaveAry(std::vector<MTP>& records) {
    // The settings words are copied into the controller's arrays, which Sub refers to.
    const auto words = [](const auto& arr, auto* live, size_t n) {
        // The shorter length counts: a short record leaves the remaining live words unchanged, and
        // the tail of a long one is ignored.
        if (arr) std::copy_n(arr->begin(), std::min(n, arr->size()), live);
    };
    if (records.size() > 0) words(records[0].sb, Sub::m_sba, kSbaLength);
    if (records.size() > 1) words(records[1].sw, Sub::m_swa, kSwaLength);
    if (records.size() > 2) words(records[2].sdw, Sub::m_sdwa, kSdwaLength);
    if (records.size() > 3) words(records[3].sqw, Sub::m_la, kLaLength);
    std::vector<int> none;
    SaveFields f = getSaveFields();
    const std::vector<Slot> slots = liveSlots(f.buyTrainClr ? f.buyTrainClr : &none);
    for (size_t no = 4; no < records.size() && no < slots.size(); no++) {
        MTP& r = records[no];
        std::visit(
            [&](auto p) {
                using P = decltype(p);
                if constexpr (std::is_same_v<P, std::vector<int8_t>*>) {
                    if (r.sb) *p = std::move(*r.sb);
                } else if constexpr (std::is_same_v<P, std::vector<int16_t>*>) {
                    if (r.sw) *p = std::move(*r.sw);
                } else if constexpr (std::is_same_v<P, std::vector<int32_t>*>) {
                    if (r.sdw) *p = std::move(*r.sdw);
                } else if constexpr (std::is_same_v<P, std::vector<int64_t>*>) {
                    if (r.sqw) *p = std::move(*r.sqw);
                }
            },
            slots[no]);
    }
}

// Writes a record whole (idx < 0) or in pieces, where the result is the idx for the next call and
// 0 means done. With 40000 elements of 16 bits, idx 0 writes the name, the size and elements 0 to
// 32767 and returns 32768; the call with 32768 writes the other 7232 and returns 0.
int64_t MainCanvasSave::SPWrite(DataOutputStream& dos, const MTP& record, int idx) {
    std::vector<int8_t> out;
    // Only 16-bit and 32-bit arrays are split. Other records go out whole in one call, so a caller
    // working in pieces gets 0 straight away.
    if (idx < 0 || (!record.sw && !record.sdw)) {
        const int64_t size = SaveImage::encode(record, out);
        dos.write(out);
        return idx < 0 ? size : 0;
    }
    const size_t n = record.sw ? record.sw->size() : record.sdw->size();
    // Either way a full piece is 65536 bytes of elements.
    const size_t per = record.sw ? 32768 : 16384;
    // An idx beyond the end is pulled back to n: no elements are written and the result is 0.
    const size_t from = std::min(static_cast<size_t>(idx), n);
    const size_t to = std::min(n, from + per);
    // Name, closing zero and total size belong to the first piece only; later pieces continue the
    // bare elements.
    if (idx == 0) {
        const std::vector<int8_t> name = record.m_sName.getBytes();
        out.insert(out.end(), name.begin(), name.end());
        out.push_back(0);
        putInt(out, record.size());
    }
    if (record.sw)
        putElements(out, record.sw->data() + from, to - from);
    else
        putElements(out, record.sdw->data() + from, to - from);
    dos.write(out);
    return to < n ? static_cast<int64_t>(to) : 0;
}

// Decodes the next record at the stream's position. The result is decode()'s own, or -1 when the
// stream cannot hand over its bytes.
int64_t MainCanvasSave::SPRead(DataInputStream& dis, MTP& record) {
    const std::vector<int8_t>* buf;
    try {
        buf = &dis._getPtr();
    } catch (const EOFException&) {
        return -1;
    } catch (const IOException&) {
        return -1;
    }
    // The stream's position may lie beyond the buffer; decoding then starts at its end.
    size_t pos = std::min(dis.m_iPos, buf->size());
    std::string name;
    const int64_t r = SaveImage::decode(buf->data(), buf->size(), pos, record, name);
    // After a failed decode the stream stays where it was.
    if (r >= 0) dis.m_iPos = pos;
    return r;
}

// The name with a closing zero, which is the mark readDIS() stops at.
void MainCanvasSave::writeDOS(DataOutputStream& dos, const J_String& name) {
    std::vector<int8_t> b = name.getBytes();
    b.push_back(0);
    dos.write(b);
}

// The part of a record that follows its name: the element count in four bytes, then the elements.
// A negative size is written as 0, and a record without an array is a count alone.
void MainCanvasSave::writeDOSAry(DataOutputStream& dos, const MTP& record) {
    std::vector<int8_t> out;
    putInt(out, std::max<int64_t>(record.size(), 0));
    if (record.sb)
        out.insert(out.end(), record.sb->begin(), record.sb->end());
    else if (record.sw)
        putElements(out, record.sw->data(), record.sw->size());
    else if (record.sdw)
        putElements(out, record.sdw->data(), record.sdw->size());
    else if (record.sqw)
        putElements(out, record.sqw->data(), record.sqw->size());
    dos.write(out);
}

// Reads a name up to its closing zero, the end of the stream or NAME_LIMIT bytes, so damaged data
// cannot make it run on.
J_String MainCanvasSave::readDIS(DataInputStream& dis) {
    std::vector<int8_t> name;
    for (int i = 0; i < SaveImage::NAME_LIMIT; i++) {
        const int8_t c = dis.readByte();
        // isShort() is asked after the read, so the byte a read past the end returns does not get
        // into the name.
        if (c == 0 || dis.isShort()) break;
        name.push_back(c);
    }
    return J_String::fromBytes(name.data(), name.size());
}

bool MainCanvasSave::readDISAry(DataInputStream& dis, MTP& record) {
    // The size and the elements, read as one nameless record.
    const std::vector<int8_t>* buf;
    try {
        buf = &dis._getPtr();
    } catch (const EOFException&) {
        return false;
    } catch (const IOException&) {
        return false;
    }
    const size_t pos = std::min(dis.m_iPos, buf->size());
    // decode() expects a name first, so a one-letter name and its zero are put in front of a copy
    // of the remaining bytes.
    std::vector<int8_t> one = {'x', 0};
    one.insert(one.end(), buf->begin() + static_cast<std::ptrdiff_t>(pos), buf->end());
    size_t at = 0;
    std::string name;
    const int64_t r = SaveImage::decode(one.data(), one.size(), at, record, name);
    if (r < 0) return false;
    // The two bytes put in front were never in the stream. With pos 100 and decoding ended at 50,
    // the stream moves to 148.
    dis.m_iPos = pos + at - 2;
    return true;
}

// ---------------------------------------------------------------- the saved game

std::vector<MTP> MainCanvasSave::makeSaveRecords() {
    // For terrain, blocks, destinations and transfers the gathered records hold whatever the
    // stores' packed arrays have at the moment; install() even frees those of terrain and blocks.
    // So they are all packed afresh below from the working arrays.
    std::vector<MTP> rec = getSaveAry();
    (*rec[SaveImage::SBA].sb)[kSaved] = 2;
    // Walking times are kept lazily: the record gets the exact ones, the store stays as it is.
    std::vector<int32_t>& ft = *rec[SaveImage::TRAVELER_FT].sdw;
    // Slots without a traveler keep the value the array has; getFT() is asked only for valid
    // units.
    for (int32_t n = 0; n < static_cast<int32_t>(ft.size()); n++)
        if (Traveler::isValid(n)) ft[static_cast<size_t>(n)] = Traveler::getFT(n);
    *rec[SaveImage::MAP_TYC].sb = PkJLib::compressSB(Map::m_aTyp);
    *rec[SaveImage::MAP_SLC].sw = PkJLib::compressSW(Map::m_aSLv);
    *rec[SaveImage::BLOCK_SBC].sb = PkJLib::compressSB(Block::m_sb);
    *rec[SaveImage::BLOCK_SWC].sw = PkJLib::compressSW(Block::m_sw);
    *rec[SaveImage::BLOCK_LVC].sw = PkJLib::compressSW(Block::m_swLV);
    *rec[SaveImage::DEST_C].sw = PkJLib::compressSW(Destination::m_swaT);
    // The 16-bit form of the transfers' end points, as the file keeps them.
    std::vector<int16_t>& tp = *rec[SaveImage::TRANSFER_P].sw;
    tp.assign(Transfer::m_iaP.begin(), Transfer::m_iaP.end());
    *rec[SaveImage::TRANSFER_C].sw = PkJLib::compressSW(Transfer::m_swaR);
    return rec;
}

// Returns the bytes of the whole file; size becomes the sum of what encode() reports for each
// record.
std::vector<int8_t> MainCanvasSave::makeSaveBytes(int64_t& size) {
    std::vector<int8_t> out;
    size = 0;
    const std::vector<MTP> rec = makeSaveRecords();
    size_t total = 0;
    // Only a first guess for reserve(): the 5 stands for the zero after the name and the four
    // bytes of the size. The array is counted by r.size(), and the vector still grows if more is
    // needed.
    for (const MTP& r : rec)
        total +=
            r.m_sName.getBytes().size() + 5 + static_cast<size_t>(std::max<int64_t>(r.size(), 0));
    out.reserve(total);
    for (const MTP& r : rec)
        size += SaveImage::encode(r, out);
    return out;
}

// Saves only when net is 0. The saved mark is set before the records are gathered and taken back
// if anything fails, while the previous file remains in place because writeWhole() replaces it
// only at the very end.
bool MainCanvasSave::saveGame(int net) {
    if (net != 0) return false;
    const int8_t saved = Sub::m_sba[kSaved];
    Sub::m_sba[kSaved] = 2;
    saveStat();
    int64_t size = 0;
    bool ok;
    try {
        const std::vector<int8_t> bytes = makeSaveBytes(size);
        ok = writeWhole(Connector::scratchpadPath(J_String(SAVE_LOCATION)), bytes);
    } catch (const std::bad_alloc&) {
        // Memory ran out while the records were built or written. The packed copies serve only the
        // file, since play uses the working arrays, so they are given back.
        Map::freeCompressArea();
        Block::freeCompressArea();
        ok = false;
    }
    if (!ok) {
        // No new file exists, so the mark must say again what it said before the attempt.
        Sub::m_sba[kSaved] = saved;
        std::fprintf(stderr, "sento: the game could not be saved; the previous save is kept\n");
        putMsg(J_String(MsgText::kSaveFailed), -1);
        return false;
    }
    m_iFileSize = size;
    logGame("saved");
    return true;
}

// Called after a successful save and a successful load with the same format, so the two lines can
// be compared.
void MainCanvasSave::logGame(const char* what) {
    std::fprintf(stderr, "sento: %s game: time %lld cash %lld checksum %016llx\n", what,
                 static_cast<long long>(Sub::m_la[kClock]),
                 static_cast<long long>(Sub::m_la[kCash]),
                 static_cast<unsigned long long>(getStateChecksum()));
}

// Installs a game from bytes in memory, without the settings file or any message to the player. On
// false, why holds the reason and the running game is untouched.
bool MainCanvasSave::installSaveBytes(const std::vector<int8_t>& bytes, std::string& why) {
    if (static_cast<int64_t>(bytes.size()) > SaveImage::maxFileBytes()) {
        why = std::to_string(bytes.size()) + " bytes, more than any saved game holds";
        return false;
    }
    SaveImage img;
    if (img.parse(bytes, SaveImage::RECORDS) != SaveImage::LOADED) {
        // An image can also be refused for merely holding no game, in which case it may give no
        // reason of its own.
        why = img.why().empty() ? "no game was saved" : img.why();
        return false;
    }
    return install(img, static_cast<int64_t>(bytes.size()), why);
}

// Uses up img: its arrays are moved or swapped into the stores. A false result comes only from the
// memory check at the top; from the first setSaveAry() on there is no way back to the old game.
bool MainCanvasSave::install(SaveImage& img, int64_t fileSize, std::string& why) {
    // Everything else is checked and decoded: only the terrain's memory is left to fail, and
    // it must be known before the running game is touched.
    if (!canSizeMap(img.m_my, img.m_mx, img.m_by * img.m_bx)) {
        why = "no memory for the terrain";
        return false;
    }
    // Settings words first: the terrain is sized by their mesh size and grid.
    std::vector<MTP> words(std::make_move_iterator(img.m_rec.begin()),
                           std::make_move_iterator(img.m_rec.begin() + 4));
    // A list of four, so only the settings words are taken over here and no other store changes
    // yet.
    setSaveAry(words);
    // Sizing frees the old terrain before it makes the new one: failing now, with the memory
    // just seen there, the running game is gone, and the program ends as on any exhausted
    // memory rather than play on without its land.
    if (!setMapSize(img.m_my, img.m_mx)) throw std::bad_alloc();
    MainCanvasWorld::setMeshSize(img.m_ms);
    // The settings words are in place already. Empty records make the next setSaveAry() pass over
    // them, while the others keep their positions and so their slots.
    for (int no = 0; no < 4; no++)
        img.m_rec[static_cast<size_t>(no)] = MTP();
    setSaveAry(img.m_rec);
    // The stations' waiting lists are not in the file: one for every station read, whatever
    // the game before held (the rebuild fills them).
    Station::resize(Station::size());
    // Checked and decoded already: the working arrays are taken over as they are.
    Map::m_aTyp.swap(img.m_aTyp);
    // After the swaps img holds the old game's arrays and releases them with itself. The packed
    // forms that setSaveAry() put into the stores are then no longer needed.
    Map::m_aSLv.swap(img.m_aSLv);
    Map::freeCompressArea();
    Block::m_sb.swap(img.m_blockSb);
    Block::m_sw.swap(img.m_blockSw);
    Block::m_swLV.swap(img.m_blockLv);
    Block::freeCompressArea();
    // Everything else is in place by now: passenger records that do not hold together cost
    // the player the travelers and their trips, not the railway.
    if (!Destination::decompress() || !Transfer::decompress() ||
        !MainCanvasPassenger::isPassengerDataSound()) {
        std::fprintf(stderr, "sento: savedata_256.bin: the passenger records do not fit "
                             "together; travelers and trips are cleared\n");
        // Must come before rebuildAfterLoad(), which builds waiting lists and passenger counts
        // from the traveler arrays.
        MainCanvasPassenger::initRoutes();
        putMsg(J_String(MsgText::kPassengersReset), -1);
    }
    rebuildAfterLoad();
    m_iFileSize = fileSize;
    return true;
}

// Needs every loaded array in its final place, including passengers cleared by install(). The
// stores' own helper arrays are set up first, then the links between stores that rely on them.
void MainCanvasSave::rebuildAfterLoad() {
    Train::resizeDia();
    Train::init_ary();
    Train_rs::init_ary();
    Rail::init_ary();
    Antenna::init_ary();
    Form::init_ary();
    FoBuild::init_ary();
    Station::init_ary();
    Building::init_ary();
    // Road meshes name their crossings in parameters the file does not hold.
    Crossing::setRoadCrossingAll();
    Rail::renewFormRIRP();
    // Takes the loaded m_sdwFT values as exact. That holds because makeSaveRecords() wrote the
    // result of getFT() for each valid unit and not the lagging array.
    Traveler::renewStationWaitingRide();
    Traveler::renewTrainPassenger();
    Destination::renewBlockDestiantion();
    Building::renewOwner();
    Building::clearDL();
    renewAfterLoad();
    words::afterLoad(Sub::m_sba);
    MainCanvasWorld::setMapIdxAll();
}

// With all == 0 only the settings record is read, for the title, and the result is false even when
// a game exists. True means one thing: a whole game has been installed.
bool MainCanvasSave::loadGame(int all, int net) {
    if (net != 0) return false;
    // Without usable settings the game file is not even opened; saveGame() writes the settings
    // ahead of the game.
    if (!readStat()) return false;
    std::vector<int8_t> bytes;
    bool readable = true;
    // The reason logged when the stream fails without giving one; a refused file brings its own.
    std::string unread = "the file cannot be read";
    try {
        DataInputStream dis =
            Connector::openDataInputStream(J_String(SAVE_LOCATION), SaveImage::maxFileBytes());
        bytes = dis._getPtr();
        dis.close();
    } catch (const FileRefusedException& e) {
        readable = false;
        unread = e.why();
    } catch (const EOFException&) {
        readable = false;
    } catch (const IOException&) {
        readable = false;
    }
    SaveImage img;
    // A file that cannot be read counts as broken, not as empty, so the player is not told that
    // there is no data. For the title, parsing a single record is enough.
    const SaveImage::Status st =
        readable ? img.parse(bytes, all ? SaveImage::RECORDS : 1) : SaveImage::BROKEN;
    if (st == SaveImage::EMPTY) {
        Sub::m_la[kBestResultSent] = 0;
        if (all) putMsg(J_String("データがありません"), -1);
        return false;
    }
    if (st == SaveImage::BROKEN) {
        // The file stays as it is: the player may still rescue it.
        std::fprintf(stderr, "sento: savedata_256.bin refused: %s\n",
                     readable ? img.why().c_str() : unread.c_str());
        if (!all) Sub::m_la[kBestResultSent] = 0;
        putMsg(J_String(MsgText::kSaveBroken), -1);
        return false;
    }
    // EMPTY and BROKEN have returned already, so this is either a file without a saved game or a
    // readable one asked for by the title.
    if (st == SaveImage::NOT_SAVED || !all) {
        // Only the settings bytes are taken over: the title learns whether a game exists.
        std::vector<MTP> first(std::make_move_iterator(img.m_rec.begin()),
                               std::make_move_iterator(img.m_rec.begin() + 1));
        setSaveAry(first);
        Sub::m_la[kBestResultSent] = 0;
        if (all) putMsg(J_String("データがありません"), -1);
        return false;
    }
    std::string why;
    // install() refuses before changing anything, so the game that was running goes on after this
    // message.
    if (!install(img, static_cast<int64_t>(bytes.size()), why)) {
        std::fprintf(stderr, "sento: savedata_256.bin refused: %s\n", why.c_str());
        putMsg(J_String(MsgText::kSaveBroken), -1);
        return false;
    }
    logGame("loaded");
    return true;
}

bool MainCanvasSave::setMapSize(int my, int mx) {
    return MainCanvasWorld::setMapSize(my, mx);
}

// Tries whether the terrain arrays would fit by allocating their sizes and releasing them again.
// install() relies on the answer before it gives up the old game.
bool MainCanvasSave::canSizeMap(int my, int mx, int blocks) {
    using B = Block;
    // Widened before multiplying, so a large product does not overflow int. Heights sit on
    // corners, one more each way: 256 x 256 meshes are 65536, with 257 x 257 = 66049 corners.
    const size_t meshes = static_cast<size_t>(my) * static_cast<size_t>(mx);
    const size_t corners = static_cast<size_t>(my + 1) * static_cast<size_t>(mx + 1);
    // sizeof does not evaluate its operand, so [0] is fine here even while the arrays are empty.
    const size_t perMesh = sizeof(Map::m_aTyp[0]) + 2 * sizeof(Map::m_aPrm[0]) +
                           sizeof(MainCanvasWorld::m_sdwaMapIdx[0]) +
                           sizeof(MainCanvasWorld::m_sbaSelectRegion[0]);
    const size_t perBlock = 2 * sizeof(B::m_swaValue[0]) + 4 * sizeof(B::m_sw[0]) +
                            sizeof(B::m_swLV[0]) + 2 * B::RING * sizeof(B::m_swaDH[0]) +
                            2 * sizeof(B::m_sb[0]);
    // The arrays that sizing makes, held together for a moment and never touched.
    const size_t bytes[] = {meshes * perMesh, corners * sizeof(Map::m_aSLv[0]),
                            static_cast<size_t>(std::max(blocks, 0)) * perBlock};
    std::vector<void*> held;
    bool ok = true;
    for (size_t n : bytes) {
        // The nothrow form reports exhausted memory as null, which ends the trial with false
        // instead of an exception.
        void* p = ::operator new(std::max<size_t>(n, 1), std::nothrow);
        if (!p) {
            ok = false;
            break;
        }
        held.push_back(p);
    }
    // Runs after a failure as well: blocks obtained before the failing one are released too.
    for (void* p : held)
        ::operator delete(p);
    return ok;
}

// ---------------------------------------------------------------- the settings file

bool MainCanvasSave::saveStat() {
    // Lays the file out as one version byte, LOGIN_BYTES of id and LOGIN_BYTES of zeros, the
    // layout readStat() cuts apart. A field the controller does not offer counts as all zeros.
    SaveFields f = getSaveFields();
    const std::vector<int8_t> id =
        padded(f.loginId ? *f.loginId : std::vector<int8_t>(), LOGIN_BYTES);
    const std::vector<int8_t> pass =
        padded(f.loginPass ? *f.loginPass : std::vector<int8_t>(), LOGIN_BYTES);
    // The password is filed under the padded id, and readStat() looks it up with those same
    // LOGIN_BYTES bytes.
    SecretStore::store(id, pass);
    std::vector<int8_t> out;
    // Must not be 0, because readStat() takes a first byte of 0 to mean that no settings were
    // saved.
    out.push_back(STAT_VERSION);
    out.insert(out.end(), id.begin(), id.end());
    out.insert(out.end(), LOGIN_BYTES, 0); // the password never goes into the file
    return writeWhole(Connector::scratchpadPath(J_String(STAT_LOCATION)), out);
}

// Fills the controller's login fields from the settings file. False means the file was refused,
// unreadable or empty, and the fields are then unchanged.
bool MainCanvasSave::readStat() {
    std::vector<int8_t> b;
    try {
        DataInputStream dis =
            Connector::openDataInputStream(J_String(STAT_LOCATION), STAT_MAX_BYTES);
        b = dis._getPtr();
        dis.close();
    } catch (const FileRefusedException& e) {
        std::fprintf(stderr, "sento: savedata_0.bin refused: %s\n", e.why().c_str());
        return false;
    } catch (const EOFException&) {
        return false;
    } catch (const IOException&) {
        return false;
    }
    if (b.empty() || b[0] == 0) return false;
    // Brings the data to its full length, so the two cuts below stay in range for a shorter file;
    // missing bytes read as zeros.
    b.resize(1 + 2 * LOGIN_BYTES, 0);
    const std::vector<int8_t> id(b.begin() + 1, b.begin() + 1 + LOGIN_BYTES);
    const std::vector<int8_t> field(b.begin() + 1 + LOGIN_BYTES, b.begin() + 1 + 2 * LOGIN_BYTES);
    SaveFields f = getSaveFields();
    if (f.loginId) *f.loginId = id;
    const bool clear = anyNonZero(field);
    // A filled password field wins over the secret store. The controller's field must be set
    // before saveStat() is called below, since that call takes the password from there.
    if (f.loginPass) *f.loginPass = clear ? field : padded(SecretStore::lookup(id), LOGIN_BYTES);
    // A password left in the clear by an older file moves to the secret store at once.
    if (clear) saveStat();
    return true;
}
