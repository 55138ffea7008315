#pragma once
#include "runtime/MTP.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The saved game as it lies in the file: the fixed sequence of named typed-array records,
// each "name\0", a big-endian 32-bit byte size and the big-endian elements. The element type
// of a record is fixed by its position and never stored.
//
// A load reads the file into an image first and checks all of it (names, sizes, lengths that
// agree with the terrain and with each other, references in range, the compressed arrays
// decoding to exactly their size) before anything of the running game is touched.
class SaveImage {
public:
    static constexpr int RECORDS = 111;
    static constexpr int NAME_LIMIT = 4096;
    static constexpr int BUY_TRAIN_COLOURS = 47;

    // Record numbers the checks and the installation refer to.
    enum Rec : int {
        SBA = 0,
        SWA = 1,
        SDWA = 2,
        LA = 3,
        MAP_TYC = 4,
        MAP_SLC = 5,
        BLOCK_SBC = 6,
        BLOCK_SWC = 7,
        BLOCK_LVC = 8,
        BUY_TRAIN_CLR = 9,
        BUNKI_DIA = 10,
        BUNKI_Z = 11,
        BUNKI_Y = 12,
        BUNKI_X = 13,
        BUNKI_MY = 14,
        BUNKI_MX = 15,
        STATION_MY = 16,
        STATION_MX = 17,
        STATION_PDH = 18,
        STATION_PDO = 19,
        STATION_PLM = 20,
        STATION_PTM = 21,
        STATION_NAME = 22,
        TRAIN_N = 23,
        TRAIN_RC = 24,
        TRAIN_RS = 25,
        TRAIN_RE = 26,
        TRAIN_NF = 27,
        TRAIN_LAST_MS = 32,
        TRAIN_INCOME_D = 35,
        TRAIN_INCOME_M = 36,
        TRAIN_INCOME_Y = 37,
        TRAIN_DIA_IDX = 38,
        TRAIN_DIA_FO = 39,
        TRAIN_DIA_AR = 40,
        TRAIN_DIA_LE = 41,
        TRAIN_NAME = 42,
        RS_AC = 43,
        RS_ARI = 44,
        RS_ARP = 45,
        RS_GYM = 46,
        RS_AZ = 47,
        RS_AY = 48,
        RS_AX = 49,
        RAIL_TYP = 50,
        RAIL_FY = 53,
        RAIL_FX = 54,
        RAIL_TY = 56,
        RAIL_TX = 57,
        RAIL_HS = 58,
        RAIL_SS = 59,
        RAIL_SE = 60,
        FORM_ST = 61,
        FORM_NO = 62,
        FORM_DD = 63,
        FOBUILD_TYP = 64,
        FOBUILD_FO = 65,
        FOBUILD_RI = 66,
        FOBUILD_FY = 68,
        FOBUILD_FX = 69,
        FOBUILD_TY = 71,
        FOBUILD_TX = 72,
        FOBUILD_GYM = 73,
        STBUILD_ST = 74,
        STBUILD_MY = 75,
        STBUILD_MX = 76,
        STBUILD_GYM = 77,
        PROPERTY_BI = 78,
        BUILDING_TYPE = 79,
        BUILDING_MY = 80,
        BUILDING_MX = 81,
        BUILDING_ID = 82,
        HEISOKU_TI = 83,
        HEISOKU_SI0 = 84,
        HEISOKU_SI1 = 85,
        ANTENNA_T = 86,
        ANTENNA_Y = 88,
        ANTENNA_X = 89,
        SIGNAL_ST = 90,
        ROAD_SB = 91,
        ROAD_VX = 95,
        TRAVELER_DI = 96,
        TRAVELER_DTI = 97,
        TRAVELER_TRI = 98,
        TRAVELER_FT = 99,
        TRAVELER_NP = 100,
        DEST_P = 101,
        DEST_C = 102,
        TRANSFER_TYP = 103,
        TRANSFER_P = 104,
        TRANSFER_C = 105,
        ROUTE_SW = 106,
        CROSSING_MY = 107,
        CROSSING_MX = 108,
        CROSSING_NI = 109,
        CROSSING_NT = 110,
    };

    struct Entry {
        const char* name;
        int elem; // element size in bytes: 1, 2, 4 or 8
    };
    static const Entry s_table[RECORDS];

    // An empty record of the name and element type of record number no.
    static MTP makeRecord(int no);

    // The largest saved game there can be: the largest terrain, every store full. Loaders
    // and readers refuse a larger file before reading it (see SaveImageLimit.cpp).
    static int64_t maxFileBytes();

    // Appends the whole record (name, zero byte, size, elements); its size in bytes.
    static int64_t encode(const MTP& rec, std::vector<int8_t>& out);
    // Reads one record at pos into the array rec holds, replacing the array when its length
    // differs; the name read goes into name. The record's size in bytes; 0 for an empty name
    // (nothing more is read, the array keeps its contents); -1, rec untouched, when the
    // record cannot be read: no name end, a negative size, a size that is not a whole number
    // of elements or runs past the data, or a record that holds no array.
    static int64_t decode(const int8_t* p, size_t n, size_t& pos, MTP& rec, std::string& name);

    enum Status {
        LOADED,    // every record read (or the first, when only it was asked for) and sound
        EMPTY,     // nothing saved: the first name is empty
        NOT_SAVED, // the first record says no game was saved (m_sba[0] == 0)
        BROKEN,    // refused; why() says what was wrong
    };

    // Reads the first record only (count 1) or the whole game (count RECORDS), and checks a
    // whole game through validate().
    Status parse(const std::vector<int8_t>& bytes, int count);
    // The checks of a whole game. False with why() set on the first fault found.
    bool validate();

    const std::string& why() const { return m_sWhy; }

    std::vector<MTP> m_rec; // the records read, in file order

    // The compressed arrays decoded while checking, ready to be installed.
    std::vector<int8_t> m_aTyp;
    std::vector<int16_t> m_aSLv;
    std::vector<int8_t> m_blockSb;
    std::vector<int16_t> m_blockSw, m_blockLv;

    // Sizes derived from the words: meshes and blocks.
    int32_t m_my = 0, m_mx = 0, m_ms = 0, m_by = 0, m_bx = 0;

    // Element count of a record read.
    size_t count(int no) const;

private:
    std::string m_sWhy;

    bool fail(const std::string& why);
    bool checkGroup(int first, int last, size_t n);
    bool checkLength(int no, size_t n);
    bool checkAtMost(int no, size_t n);
    // Word i of a settings record, or every element of a record, lies in lo ... hi.
    bool checkWord(int no, int i, const char* what, int64_t lo, int64_t hi);
    bool checkValues(int no, const char* what, int64_t lo, int64_t hi);
    // The words the step computes with, against what a game can reach.
    bool checkWords();
    // Every element that is not negative names an entry below limit (masked first).
    bool checkRefs(int no, int64_t limit, int64_t mask = -1);
};
