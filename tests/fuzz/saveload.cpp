// The saved-game loader, through the real controller as a player's load goes: any bytes are
// refused with a reason and the running game left exactly as it was, or they are installed,
// rebuilt and played for a game day, which ends.
#include "app/Checksum.h"
#include "app/HeadlessHost.h"
#include "app/Host.h"
#include "app/MainCanvas.h"
#include "persist/SaveImage.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int64_t kDayTicks = 86400000 / 8;

HeadlessHost* g_host = nullptr;

// The parser alone: a refusal has its reason, and an image that passed holds every record and
// decoded array at the size its checks promised.
SaveImage::Status checkImage(const std::vector<int8_t>& bytes) {
    SaveImage first;
    const SaveImage::Status s1 = first.parse(bytes, 1);
    SaveImage img;
    const SaveImage::Status s = img.parse(bytes, SaveImage::RECORDS);
    if (s == SaveImage::BROKEN && img.why().empty()) __builtin_trap();
    if (s != SaveImage::LOADED) return s;
    if (s1 != SaveImage::LOADED || img.m_rec.size() != SaveImage::RECORDS) __builtin_trap();
    const size_t meshes = static_cast<size_t>(img.m_my) * static_cast<size_t>(img.m_mx);
    if (img.m_aTyp.size() != meshes) __builtin_trap();
    if (img.m_blockLv.size() != static_cast<size_t>(img.m_by) * static_cast<size_t>(img.m_bx))
        __builtin_trap();
    return s;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The game booted to its title once; every input then loads over what the last one left.
    g_host = new HeadlessHost();
    g_host->start(320, 240);
    g_host->runMs(50);
    if (!g_mcp || g_mcp->m_iState != 2) __builtin_trap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<int8_t> bytes(reinterpret_cast<const int8_t*>(data),
                                    reinterpret_cast<const int8_t*>(data) + size);
    MainCanvas& mc = *g_mcp;
    // The random draws start afresh, so that an input replays alone as it ran here.
    MainCanvasMath::RND_reset();
    std::string why;
    if (checkImage(bytes) != SaveImage::LOADED) {
        // Refused before anything is installed.
        if (mc.installSaveBytes(bytes, why) || why.empty()) __builtin_trap();
        return 0;
    }
    const uint64_t before = stateChecksum(mc);
    if (!mc.installSaveBytes(bytes, why)) {
        if (why.empty() || stateChecksum(mc) != before) __builtin_trap();
        return 0;
    }
    // Continued as the title does after a load, and not held by a saved stop.
    mc.m_iBeforeMonth = 0;
    mc.m_iState = 15;
    mc.m_sba[kPause] = 0;
    mc.initTimeScale();
    mc.initEconomy();
    MainCanvasPassenger::setPassengerLimits();
    MainCanvasMap::renewBlockSize(0);
    mc.putDT();
    int64_t left = kDayTicks;
    for (int calls = 0; left > 0 && calls < 100; calls++) {
        const int64_t done = mc.nextFrame(left, true);
        if (done <= 0) break; // the world stands: bankrupt, a timetable question, the clock's end
        left -= done;
    }
    return 0;
}
