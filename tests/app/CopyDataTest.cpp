#include "app/CopyData.h"
#include "runtime/Words.h"

#include <gtest/gtest.h>

#include <string>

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
        // unknown records are skipped, and so is a time before the clock's origin
        {"x=zzz,t=-86400000,q", 0, 4, "", false, false, 0, false, 0},
        {"x=zzz,t=86400000,q", 0, 4, "", false, false, 0, true, 86400000LL},
        // a blank ends a record just as a comma does
        {"t=42 p=1;2;3;4;5", 0, 4, "1;2;3;4;5", true, true, 185, true, 42},
        // a broken selected record is listed but moves nothing
        {"p=1;2;x;4;5,", 0, 4, "1;2;x;4;5,", false, false, 0, false, 0},
        // a time too large even for 64 bits is ignored, not wrapped
        {"t=99999999999999999999999", 0, 4, "", false, false, 0, false, 0},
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

// The clock takes only what a game can reach; the last good time of a block wins.
TEST(CopyData, TimeOnlyWithinTheClocksRange) {
    const int64_t max = words::kClockMax;
    struct Case {
        std::string t;
        bool taken;
    };
    const Case cases[] = {
        {"-1", false},
        {"-9223372036854775808", false},
        {"-99999999999999999999", false},
        {"9223372036854775807", false},
        {std::to_string(max + 1), false},
        {std::to_string(max), true},
        {std::to_string(max - 1), true},
        {"0", true},
        {"1", true},
        {"+7808400000", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        const std::string block = "t=" + c.t + ",p=1;2;3;4;5";
        const CopyDataResult r = parseCopyData(block.c_str(), 0, 4, 100);
        EXPECT_EQ(r.hasTime, c.taken);
        if (c.taken) {
            EXPECT_EQ(r.time, std::stoll(c.t));
        }
        EXPECT_EQ(r.objects, "1;2;3;4;5") << "the other records still count";
        EXPECT_TRUE(r.moveView);
    }
    const CopyDataResult r = parseCopyData("t=5,t=-5", 0, 4, 100);
    ASSERT_TRUE(r.hasTime);
    EXPECT_EQ(r.time, 5);
}
