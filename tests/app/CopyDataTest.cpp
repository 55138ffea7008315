#include "app/CopyData.h"

#include <gtest/gtest.h>

TEST(CopyData, SelectedObjectMovesTheViewAndTheClock) {
    CopyDataResult r = parseCopyData("p=3;100;200;5;90,t=0", 0, 4, 100);
    EXPECT_EQ(r.objects, "3;100;200;5;90,");
    ASSERT_TRUE(r.hasTime);
    EXPECT_EQ(r.time, 0);
    ASSERT_TRUE(r.moveView);
    EXPECT_EQ(r.mcz, (5 + 25) * 10 * 100);
    EXPECT_EQ(r.ry, 200 * 10 * 100);
    EXPECT_EQ(r.rx, 100 * 10 * 100);
    ASSERT_TRUE(r.setHeading);
    EXPECT_EQ(r.heading, 270);
}

TEST(CopyData, Table) {
    struct Case {
        const char* block;
        int selected, viewMode;
        const char* objects;
        bool move, heading;
        int headingValue;
        bool hasTime;
        long long time;
    };
    const Case cases[] = {
        // heading only in the 3D view
        {"p=3;100;200;5;90", 0, 1, "3;100;200;5;90", true, false, 0, false, 0},
        // the second object is followed; both are listed
        {"p=1;1;1;1;0,p=2;7;8;9;-90,", 1, 4, "1;1;1;1;0,2;7;8;9;-90,", true, true, 90, false, 0},
        // nobody selected that far
        {"p=1;1;1;1;0,", 5, 4, "1;1;1;1;0,", false, false, 0, false, 0},
        // unknown records are skipped, time may be negative
        {"x=zzz,t=-86400000,q", 0, 4, "", false, false, 0, true, -86400000LL},
        // a blank ends a record just as a comma does
        {"t=42 p=1;2;3;4;5", 0, 4, "1;2;3;4;5", true, true, 185, true, 42},
        // a broken selected record is listed but moves nothing
        {"p=1;2;x;4;5,", 0, 4, "1;2;x;4;5,", false, false, 0, false, 0},
        // time saturates instead of overflowing
        {"t=99999999999999999999999", 0, 4, "", false, false, 0, true, 9223372036854775807LL},
        {"", 0, 4, "", false, false, 0, false, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.block);
        CopyDataResult r = parseCopyData(k.block, k.selected, k.viewMode, 100);
        EXPECT_EQ(r.objects, k.objects);
        EXPECT_EQ(r.moveView, k.move);
        EXPECT_EQ(r.setHeading, k.heading);
        if (k.heading) {
            EXPECT_EQ(r.heading, k.headingValue);
        }
        EXPECT_EQ(r.hasTime, k.hasTime);
        if (k.hasTime) {
            EXPECT_EQ(r.time, k.time);
        }
    }
}

TEST(CopyData, OverlongRecordIsDroppedButStillCounts) {
    std::string big = "p=" + std::string(5000, '1') + ",p=9;1;2;3;0,";
    CopyDataResult r = parseCopyData(big.c_str(), 1, 4, 50);
    EXPECT_EQ(r.objects, "9;1;2;3;0,");
    EXPECT_TRUE(r.moveView);
    EXPECT_EQ(r.rx, 1 * 10 * 50);

    std::string edge = "p=" + std::string(4094, '7') + ",";
    EXPECT_EQ(parseCopyData(edge.c_str(), 9, 4, 50).objects.size(), 4095u);
}
