#pragma once
#include "tests/rail/RailFixture.h"

#include "trains/Train.h"
#include "trains/Train_rs.h"

// The rail fixture's empty terrain and stores, and empty train and car stores.
class TrainTest : public RailTest {
protected:
    static constexpr int32_t kLineY = 5000;

    void SetUp() override {
        RailTest::SetUp();
        Train::reset();
        Train_rs::reset();
    }
    void TearDown() override {
        Train::reset();
        Train_rs::reset();
        RailTest::TearDown();
    }

    // A straight line from x 2000 to x 20000 at kLineY, ground level.
    static void layLine() { ASSERT_GE(lay(12, kLineY, 2000, kLineY, 20000), 0); }
    // A platform piece on the line; its station.
    static int32_t platform(int32_t x0, int32_t x1, bool yard = false) {
        const int32_t p = Heisoku::addFoBuild(yard, 0, kLineY, x0, 0, kLineY, x1, -1, -1, 15);
        return p < 0 ? -1 : Form::getSt(FoBuild::m_fo[static_cast<size_t>(p)]);
    }
    static size_t at(int n) { return static_cast<size_t>(n); }
};
