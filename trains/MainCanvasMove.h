#pragma once
#include <cstdint>
#include <vector>

#include "runtime/J_String.h"

// Moving the placed trains in game time: exact integration from event to event, stopping at
// platforms by their slots, claiming block sections, junction routes and turning back. The
// controller inherits it and supplies the hooks at the end; the train step also moves the game
// clock (the settings words, through Sub).
class MainCanvasMove {
public:
    static constexpr int64_t kRunningCostUnit = 300000; // m_la[2] per money unit
    static constexpr int32_t kBlockedWait = -1000;      // 8 s before retrying a held section
    static constexpr int32_t kMinStop = -1875;          // 15 s
    static constexpr int32_t kFiveMinStop = -37500;
    static constexpr int64_t kLeaveOvershoot = 198000000; // 11.0 m past the platform's end
    static constexpr int64_t kBudgetMs = 500;
    static constexpr int64_t kRefreshMs = 16;
    // Longer spans than this are cut for the event search, which keeps every square within
    // 64 bits on any map; the span is then looked at again.
    static constexpr int64_t kMaxEventSpan = int64_t{1} << 40;

    // Travelers live above the train library; the controller wires these. Null: nothing
    // happens (no travelers).
    static void (*s_takeTrain)(int ti);              // boarding at ti's platform
    static void (*s_trainGetOff)(int ti, int st);    // alighting and fares at station st
    static void (*s_travelerAdvance)(int64_t ticks); // travelers on foot and on board
    static void (*s_setTrainNonPlacement)(int ti);   // riders freed, ti taken off the track

    virtual ~MainCanvasMove() = default;

    // ---- the train step ----
    // Up to ft ticks (8 game ms each); fewer when the real-time budget runs out.
    int64_t advanceTrain(int64_t ft);
    // [0] ticks advanced, then the trains that reached an event.
    std::vector<int64_t> advanceTrain_nextCount(int64_t ft);
    // Enters rb (stored orientation) with the leading point, with the selected train's caption.
    void moveRail(int ti, int32_t rb);

    // ---- train mechanics ----
    static int32_t getMaxSP_um(int ti);
    static int64_t researchNextCount(int64_t ms);
    static bool advance(int ti, int64_t l);
    static bool moveRailTrain(int ti, int32_t rb);
    static bool reverse(int ti, bool sf);
    static void renewHeisoku();
    // Takes the train off the track; its riders are freed with it.
    static void takeOff(int ti);

    // ---- car mechanics ----
    static void advance_rs(int32_t ed, int64_t l, int ti);
    static bool advance_main(int32_t ed);
    static bool moveRail_rs(int ti, int32_t st, int32_t rb);
    static int32_t reverse_rs(int32_t st, int ti);
    // Whether no other train holds a section under the points; with bs they are claimed.
    static bool setHeisoku(int ti, int32_t st, bool bs);

    // ---- timetable ----
    // Standing ticks (< 0) for an arrival in slot s of platform fo with kind k at clock ms.
    static int32_t getStandingTime(int32_t fo, int s, int k, int64_t clock);
    static int slotNow();

    // ---- what only the controller can do ----
    virtual void putMsg(const J_String& text, int t) = 0;
    virtual int getSelectedTrain() const = 0;
    // The train becomes the selected one with its command panel open.
    virtual void openTrainPanel(int ti) = 0;
    // Caption of the selected train: the station of platform fo, or cleared for -1.
    virtual void setTrainCaption(int fo) = 0;
    // Whole money units of m_la[2] booked as running cost.
    virtual void bookRunningCost() = 0;
    // Real-time millisecond clock, and its reading at the last screen refresh.
    virtual uint32_t getRealTimeMs() const = 0;
    virtual uint32_t getLastRefreshMs() const = 0;
    virtual void requestRepaint() = 0;

private:
    // advanceTrain_nextCount into out, whose storage is kept.
    static void nextCount(int64_t ft, std::vector<int64_t>& out);
    // After advance_rs moved a point past its segment's end: the passes, then the sections.
    static void settle_rs(int32_t ed, int ti);
    void handleTrain(int ti);
    void arriveAtForm(int ti);
    void runToSegmentEnd(int ti);
};
