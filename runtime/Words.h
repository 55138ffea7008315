#pragma once
#include <cstdint>

// Names of the controller's settings and state words. The four arrays keep their fixed
// lengths and every index its place, meaningful or not: saved games dump them whole.
//   m_sba[kViewMode], m_swa[kMeshSize], m_sdwa[kIncomeDay], m_la[kClock]

constexpr int kSbaLength = 24, kSwaLength = 10, kSdwaLength = 24, kLaLength = 20;

// m_sba: signed 8-bit words
enum SbaIndex : int {
    kSaved = 0,      // 2 after a game was saved, 0 when there is none
    kStarted = 1,    // 2 once a game has started
    kPause = 2,      // bit 0 stopped by the player, bit 1 held by an open panel or a fault
    kGameSpeed = 3,  // 1..16: frame time × 2^(value − 1)
    kPanelLevel = 4, // bits 0-1 bottom panel level, bit 2 a cost window is open
    kViewMode = 5,   // 0 overview, 1 plan, 2 quarter, 3 quarter with 3D cursor, 4 perspective
    kStage = 6,      // 0 free or empty land, 1.. scenario stage
    kShowTrainNo = 7,
    kShowPassengers = 8,
    kShowStationNames = 9,
    kShowTimes = 10,
    kShowGrid = 11,
    kShowBlocks = 12,
    kShowPassengerDetail = 13,
    kColourBySpeed = 14,
    kBalancePeriod = 15, // 0 day, 1 month, 2 fiscal year
    kFontSize = 16,      // 0 large, 1 medium, 2 small
    kTimeScale = 17,     // 1 (1/1) .. 6 (1/32)
    kShade3D = 19,
    kStageCleared = 20,
    kShadeBuildings = 21,
    kFramePeriod = 22, // ms per frame
    kCursorSpeed = 23, // 0 standard, 1 fast, 2 fastest
};

// m_swa: signed 16-bit words
enum SwaIndex : int {
    kMapRows = 0,
    kMapCols = 1,
    kZoom = 2,
    kHeading = 3,
    kCursorRow = 4,
    kCursorCol = 5,
    kMeshSize = 6, // R
    kGridUnit = 7, // R, never above the mesh size
};

// m_sdwa: signed 32-bit words
enum SdwaIndex : int {
    kIncomeDay = 0,
    kIncomeMonth = 1,
    kIncomeYear = 2,
    kIncomePrevDay = 3,
    kIncomePrevMonth = 4,
    kIncomePrevYear = 5,
    kExpenseDay = 6,
    kExpenseMonth = 7,
    kExpenseYear = 8,
    kExpensePrevDay = 9,
    kExpensePrevMonth = 10,
    kExpensePrevYear = 11,
    kTrackCursorZ = 12,
    kTrackCursorY = 13,
    kTrackCursorX = 14,
    kViewCentreY = 15,
    kViewCentreX = 16,
    kCleared17 = 17,
    kGeoLatitude = 20,  // × 10^7
    kGeoLongitude = 21, // × 10^7
};

// m_la: signed 64-bit words
enum LaIndex : int {
    kClock = 0, // ms since 1970-01-01 00:00 of the game calendar
    kCash = 1,
    kRunningCostOwed = 2, // 1/300,000 money units
    kTrainBookLast = 4,
    kStationBook = 5,
    kStationBookLast = 6,
    kLandValue = 7,
    kLandValueLast = 8,
    kStructureBook = 9,
    kStructureBookLast = 10,
    kTaxableIncome = 11,
    kDeductibleLoss = 12,
    kTax = 13,
    kBestResultSent = 14,
    kViewCentreFineY = 15, // R × 1000
    kViewCentreFineX = 16,
    kCursorFineY = 17,
    kCursorFineX = 18,
};

// The clamps that belong to the words.
namespace words {

constexpr int kSpeedMin = 1, kSpeedMax = 16;
constexpr int kFramePeriodMin = 16;

// The clock a game can reach: from its origin (where the viewer may set it) to a million
// Gregorian years on. No game gets near the end, and the step's arithmetic on it (ticks of
// 8 ms added, hours, days, the calendar, month indices in an int) stays far inside its types.
constexpr int64_t kClockMin = 0;
constexpr int64_t kClockMax = int64_t{1000000} * 31556952000;

inline bool isClock(int64_t t) {
    return t >= kClockMin && t <= kClockMax;
}

inline int8_t clampGameSpeed(int v) {
    return static_cast<int8_t>(v < kSpeedMin ? kSpeedMin : v > kSpeedMax ? kSpeedMax : v);
}
// A grid unit never exceeds the mesh size.
inline int16_t clampGridUnit(int grid, int meshSize) {
    return static_cast<int16_t>(grid > meshSize ? meshSize : grid);
}
// After a load: the player's stop survives, the holds of closed panels do not, and the frame
// period is at least 16 ms.
inline void afterLoad(int8_t* sba) {
    sba[kPause] = static_cast<int8_t>(sba[kPause] & 1);
    if (sba[kFramePeriod] < kFramePeriodMin) sba[kFramePeriod] = kFramePeriodMin;
}
// The constructor's defaults (all other words are 0).
inline void setDefaults(int8_t* sba, int16_t* swa) {
    sba[kViewMode] = 2;
    sba[kShade3D] = 1;
    sba[kShadeBuildings] = 1;
    swa[kGridUnit] = 100;
}
// What boot sets after reading the last saved settings.
inline void setBootDisplay(int8_t* sba) {
    sba[kShowPassengers] = 1;
    sba[kShowStationNames] = 1;
    sba[kShowTimes] = 0;
    sba[kShowGrid] = 1;
    sba[kShowBlocks] = 1;
    sba[kShowPassengerDetail] = 1;
    sba[kFramePeriod] = 16;
}

} // namespace words
