// The viewer's data blocks come from other programs.
#include "app/CopyData.h"
#include "runtime/Words.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string block(reinterpret_cast<const char*>(data), size);
    // The first byte also chooses the selection, 0 to 3, so an input alone repeats the whole call;
    // empty input uses 0.
    int selected = size > 0 ? data[0] % 4 : 0;
    CopyDataResult r = parseCopyData(block.c_str(), selected, 4, 25);
    if (r.objects.size() > block.size()) __builtin_trap();
    // A heading of 360 counts as out of range.
    if (r.setHeading && (r.heading < 0 || r.heading >= 360)) __builtin_trap();
    if (r.hasTime && !words::isClock(r.time)) __builtin_trap();
    return 0;
}
