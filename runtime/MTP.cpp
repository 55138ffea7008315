/*
 * An array that is present but empty still decides both answers: size() gives 0, elementSize() its
 * element width.
 */
#include "runtime/MTP.h"

int64_t MTP::size() const {
    if (sb) return static_cast<int64_t>(sb->size());
    if (sw) return 2 * static_cast<int64_t>(sw->size());
    if (sdw) return 4 * static_cast<int64_t>(sdw->size());
    if (sqw) return 8 * static_cast<int64_t>(sqw->size());
    return -1;
}

int MTP::elementSize() const {
    return sb ? 1 : sw ? 2 : sdw ? 4 : sqw ? 8 : 0;
}
