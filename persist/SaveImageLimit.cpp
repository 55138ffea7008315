// The size of the largest saved game, record by record: the terrain at its largest, each
// store at its limit, the run-length forms at their worst.
#include "persist/SaveImage.h"

#include <cstring>

namespace {

// The largest terrain a save may hold, and its most blocks: above 400 R a mesh is a block.
constexpr int64_t kMeshes = 8192LL * 8192, kCorners = 8193LL * 8193, kBlocks = kMeshes;
// Stores named by 16-bit references hold up to 32768 entries, trains 32767; track is named in
// 14 bits. Junctions are the program's 4096. A platform piece lies on one segment, a marker
// on a segment end; a station building starts four roads. Buildings stand one to a mesh.
constexpr int64_t kSlots = 32768, kTrains = 32767, kRails = 16384, kJunctions = 4096;
constexpr int64_t kPieces = kRails, kMarkers = 2 * kRails, kRoads = 4 * kSlots;
constexpr int64_t kBuildings = kMeshes;
// Per entry: name bytes, timetable bytes of a junction, records of a train, slots of a
// platform, legs of a destination, entries of a leg, words of a route.
constexpr int64_t kName = 18, kJunctionDay = 18, kTrainDia = 1024, kFormSlots = 144;
constexpr int64_t kLegs = 8, kEntries = 8, kRouteWords = 5;

// The run-length form of n elements: at worst three for every two, and one more.
constexpr int64_t packed(int64_t n) {
    return n + n / 2 + 1;
}

int64_t maxCount(int no) {
    using S = SaveImage;
    if (no == S::SBA || no == S::SDWA) return 24;
    if (no == S::SWA) return 10;
    if (no == S::LA) return 20;
    if (no == S::MAP_TYC) return packed(kMeshes);
    if (no == S::MAP_SLC) return packed(kCorners);
    if (no == S::BLOCK_SBC) return packed(2 * kBlocks);
    if (no == S::BLOCK_SWC) return packed(4 * kBlocks);
    if (no == S::BLOCK_LVC) return packed(kBlocks);
    if (no == S::BUY_TRAIN_CLR) return S::BUY_TRAIN_COLOURS;
    if (no == S::BUNKI_DIA) return kJunctions * kJunctionDay;
    if (no <= S::BUNKI_MX) return kJunctions;
    if (no == S::STATION_NAME) return kSlots * kName;
    if (no <= S::STATION_PTM) return kSlots;
    if (no == S::TRAIN_NAME) return kTrains * kName;
    if (no >= S::TRAIN_DIA_FO && no <= S::TRAIN_DIA_LE) return kTrains * kTrainDia;
    if (no <= S::TRAIN_DIA_IDX) return kTrains;
    if (no == S::RS_GYM) return kSlots;
    if (no <= S::RS_AX) return 2 * kSlots; // two points a car
    if (no <= S::RAIL_SE) return kRails;
    if (no == S::FORM_DD) return kSlots * kFormSlots;
    if (no <= S::FORM_NO) return kSlots;
    if (no <= S::FOBUILD_GYM) return kPieces;
    if (no <= S::STBUILD_GYM) return kSlots;
    if (no == S::PROPERTY_BI) return kSlots; // it names buildings in 16 bits, each once
    if (no <= S::BUILDING_ID) return kBuildings;
    if (no <= S::HEISOKU_SI1) return kSlots;
    if (no <= S::ANTENNA_X) return kMarkers;
    if (no == S::SIGNAL_ST) return kSlots;
    if (no <= S::ROAD_VX) return kRoads;
    if (no <= S::TRAVELER_NP) return kSlots;
    if (no == S::DEST_P) return 4 * kSlots;
    if (no == S::DEST_C) return packed(kLegs * kSlots);
    if (no == S::TRANSFER_TYP) return kSlots;
    if (no == S::TRANSFER_P) return 4 * kSlots;
    if (no == S::TRANSFER_C) return packed(kEntries * kSlots);
    if (no == S::ROUTE_SW) return kRouteWords * kSlots;
    if (no <= S::CROSSING_MX) return kSlots;
    return 4 * kSlots; // the crossings' four neighbours and costs
}

} // namespace

int64_t SaveImage::maxFileBytes() {
    static const int64_t total = [] {
        int64_t sum = 0;
        for (int no = 0; no < RECORDS; no++)
            sum += static_cast<int64_t>(std::strlen(s_table[no].name)) + 1 + 4 +
                   maxCount(no) * s_table[no].elem;
        return sum;
    }();
    return total;
}
