#include "runtime/Words.h"
#include "app/MainCanvas.h"
#include "runtime/Sub.h"

#include <gtest/gtest.h>

TEST(Words, ControllerSharesItsArraysWithSubAndSetsItsDefaults) {
    MainCanvas mc;
    EXPECT_EQ(Sub::m_sba, mc.m_sba);
    EXPECT_EQ(Sub::m_swa, mc.m_swa);
    EXPECT_EQ(Sub::m_sdwa, mc.m_sdwa);
    EXPECT_EQ(Sub::m_la, mc.m_la);
    mc.m_la[kCash] = 1234;
    EXPECT_EQ(Sub::m_la[kCash], 1234);
    EXPECT_EQ(mc.m_sba[kShade3D], 1);
    EXPECT_EQ(mc.m_sba[kShadeBuildings], 1);
    EXPECT_EQ(mc.m_swa[kGridUnit], 100);
    EXPECT_EQ(mc.m_sba[kSaved], 0); // a fresh installation has nothing to continue
}

TEST(Words, Clamps) {
    EXPECT_EQ(words::clampGameSpeed(0), 1);
    EXPECT_EQ(words::clampGameSpeed(17), 16);
    EXPECT_EQ(words::clampGameSpeed(8), 8);
    EXPECT_EQ(words::clampGridUnit(100, 50), 50); // 10.0 m on a 5 m mesh
    EXPECT_EQ(words::clampGridUnit(10, 50), 10);

    int8_t sba[kSbaLength] = {};
    sba[kFramePeriod] = 8;
    sba[kPause] = 3; // stopped by the player and held by a full timetable
    words::afterLoad(sba);
    EXPECT_EQ(sba[kFramePeriod], 16);
    EXPECT_EQ(sba[kPause], 1);
    sba[kFramePeriod] = 48;
    sba[kPause] = 2;
    words::afterLoad(sba);
    EXPECT_EQ(sba[kFramePeriod], 48);
    EXPECT_EQ(sba[kPause], 0); // the clock resumes
}
