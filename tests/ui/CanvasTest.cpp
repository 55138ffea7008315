#include "ui/Canvas.h"

#include <gtest/gtest.h>

TEST(Canvas, KeypadStateTable) {
    struct Case {
        std::vector<int> keys;
        int state;
    };
    const Case cases[] = {
        {{}, 0},
        {{82}, 0x1},
        {{79}, 0x2},
        {{59}, 0x2},
        {{63, 76}, 0x20}, // F5 and numeric pad 5 together: bit 5 once
        {{55}, 0x400},
        {{40}, 0x400},
        {{87}, 0x400},
        {{74}, 0x800},
        {{4}, 0x800},
        {{88}, 0x800},
        {{331}, 0x10000}, // the left arrow is no pad 4
        {{328}, 0x20000},
        {{333}, 0x40000},
        {{336}, 0x80000},
        {{28}, 0x100000},
        {{284}, 0x100000},
        {{309}, 0x200000},
        {{1}, 0x200000}, // Escape: cancel where there is no numeric pad
        {{78}, 0x400000},
        {{338}, 0},                          // Insert (extended 82) is no digit
        {{256 + 79, 256 + 71, 256 + 73}, 0}, // End, Home, PageUp: no pad digits
        {{75, 336}, 0x10 | 0x80000},         // pad 4 with the down arrow
    };
    for (const Case& c : cases) {
        Canvas cv;
        for (int k : c.keys)
            cv.m_btaKey[k] = 1;
        EXPECT_EQ(cv.getKeypadState(), c.state)
            << "first key " << (c.keys.empty() ? -1 : c.keys[0]);
    }
}
