/*
 * Exercises the static train store and the car store behind it: buying, selling, naming, boarding,
 * valuing and resizing. Each purchase passes a train number, a type, a car count and a purchase
 * month to Train::add, which returns a slot index, or -1 when it refuses. Later calls take that
 * slot, except those ending in FromNo and toIndex, which start from the number. The stores are
 * static, so steps within a test build on each other and their order matters.
 */
#include "tests/trains/TrainFixture.h"

#include <string>

namespace {

using TrainStoreTest = TrainTest;

std::string text(const J_String& s) {
    const auto& b = s.getBytes();
    return std::string(b.begin(), b.end());
}

// Pads with spaces to n bytes, not n characters: "超低速" takes 6 bytes, so at 18 it gains 12 spaces.
// A text longer than n would be cut by the resize.
J_String padded(const char* s, size_t n) {
    std::string t(s);
    t.resize(n, ' ');
    return J_String(t.c_str());
}

TEST_F(TrainStoreTest, TypeTableGivesNamesSpeedsPricesAndColours) {
    struct Row {
        int type;
        const char* name;
        int sp;
        int64_t price;
        int32_t colour;
    };
    const Row rows[] = {
        {0, "超低速", 200, 35000, 0x0099AA},   {1, "低速", 300, 40000, 0x0099FF},
        {2, "中速", 400, 50000, 0x00FFAA},     {3, "高速", 600, 70000, 0x00FFFF},
        {4, "超高速", 1200, 200000, 0x7F9955},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type);
        EXPECT_EQ(std::string(Train::m_sSpecName[r.type]), std::string(r.name));
        EXPECT_EQ(Train::getPrice(r.type), r.price);
        EXPECT_EQ(Train::m_BuyColor[r.type], r.colour);
        // The type doubles as the train number, and slots fill from 0, so the returned slot must
        // equal the type as well.
        const int ti = Train::add(r.type, r.type, 3, 15);
        ASSERT_EQ(ti, r.type);
        EXPECT_EQ(Train::getMaxSP_km(ti), r.sp);
        // Three cars carry 300 for each listed type, which is 100 a car; the passenger test relies
        // on the same figure.
        EXPECT_EQ(Train::getCapacity(ti), 300);
        EXPECT_EQ(Train::m_Clr[at(ti)], r.colour);
        EXPECT_EQ(Train::getName(ti, 18), padded(r.name, 18));
        EXPECT_EQ(Train::length_cm(ti), 600);
    }
    // The faster entries of the speed table are priced and coloured but not offered.
    EXPECT_EQ(Train::m_BuyColor[11], 0xFFFF55);
    EXPECT_EQ(Train::getPrice(5), 400000);
    EXPECT_EQ(Train::add(9, 5, 1, 15), -1);
}

TEST_F(TrainStoreTest, ABoughtTrainIsNotPlacedAndOwnsItsLinkedCars) {
    // Number 7 in an empty store lands in slot 0, which keeps number and slot apart in the checks
    // below.
    const int ti = Train::add(7, 2, 4, 15);
    ASSERT_EQ(ti, 0);
    EXPECT_TRUE(Train::isValid(ti));
    EXPECT_TRUE(Train::isNonPlacement(ti));
    EXPECT_TRUE(Train::isNonPlacementFromNo(7));
    EXPECT_FALSE(Train::isArrange(ti));
    EXPECT_TRUE(Train::isNonPurchaseFromNo(6));
    EXPECT_EQ(Train::toIndex(7), 0);
    EXPECT_EQ(Train::getDiaIdx(ti), -1);
    EXPECT_EQ(Train_rs::count(), 4);
    const std::vector<int32_t> cars = Train_rs::getAllRS(Train::m_rs[at(ti)]);
    ASSERT_EQ(cars, (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(Train::m_re[at(ti)], 3);
    EXPECT_EQ(Train_rs::m_ac[0], -1);
    EXPECT_EQ(Train_rs::m_ac[7], -1);
    EXPECT_EQ(Train_rs::getSI(2), 0);
    EXPECT_EQ(Train::fromTRS(2), ti);
    EXPECT_EQ(Train::getRSIndex(ti, 3), 3);
    // Positions count from 0, so a train of four cars ends at position 3 and position 4 gives -1.
    EXPECT_EQ(Train::getRSIndex(ti, 4), -1);
    EXPECT_EQ(Train::getGYM(ti), 15);
}

TEST_F(TrainStoreTest, PurchaseRefusalsChangeNothing) {
    Train::m_max = 2;
    ASSERT_EQ(Train::add(0, 0, 1, 15), 0);
    EXPECT_EQ(Train::add(0, 1, 1, 15), -1) << "number taken";
    EXPECT_EQ(Train::add(-1, 1, 1, 15), -1);
    EXPECT_EQ(Train::add(2, 1, 1, 15), -1) << "number beyond the list";
    // A train needs 1 to 99 cars; 0 and 100 are the nearest refused counts.
    EXPECT_EQ(Train::add(1, 1, 0, 15), -1);
    EXPECT_EQ(Train::add(1, 1, 100, 15), -1);
    ASSERT_EQ(Train::add(1, 1, 99, 15), 1);
    Train::m_max = 3;
    EXPECT_EQ(Train::add(2, 1, 1, 15), 2);
    // Lowering the limit does not remove the third train; it stays until it is sold.
    Train::m_max = 2;
    Train::sell(2);
    EXPECT_EQ(Train::add(2, 1, 1, 15), -1) << "the slot would reach m_max";
    EXPECT_EQ(Train::count(), 2);
    // One car of train 0 and 99 of train 1: neither the refused purchases nor the sold train left
    // cars behind.
    EXPECT_EQ(Train_rs::count(), 100);
}

TEST_F(TrainStoreTest, TheCarStoreStopsAtItsSixteenBitLimitAndSellingFreesCars) {
    // 331 trains of 99 cars fill 32769 slots: the last one cannot be added whole.
    int bought = 0;
    // 400 numbers are more than the car store can serve, so the loop ends on a refusal.
    for (int no = 0; no < 400; no++) {
        if (Train::add(no, 0, 99, 15) < 0) break;
        bought++;
    }
    EXPECT_EQ(bought, Train_rs::MAX_CARS / 99);
    EXPECT_EQ(Train_rs::size(), bought * 99);
    const int32_t left = Train_rs::MAX_CARS - bought * 99;
    EXPECT_FALSE(Train_rs::canAdd(left + 1));
    // One car more than the room left refuses the whole purchase; the same number then succeeds
    // with exactly the cars that fit.
    EXPECT_EQ(Train::add(bought, 0, left + 1, 15), -1);
    EXPECT_EQ(Train::toIndex(bought), -1) << "no slot taken by the refused purchase";
    ASSERT_GE(Train::add(bought, 0, left, 15), 0);
    EXPECT_EQ(Train_rs::size(), Train_rs::MAX_CARS);
    EXPECT_EQ(Train_rs::add(1, -1, 15), -1);

    // Selling train 5 gives its 99 cars back; the next purchase reuses them.
    const std::vector<int32_t> soldCars = Train_rs::getAllRS(Train::m_rs[5]);
    Train::sell(5);
    EXPECT_FALSE(Train::isValid(5));
    // The count drops by the sold cars, whose slots become free for reuse.
    EXPECT_EQ(Train_rs::count(), Train_rs::MAX_CARS - 99);
    const int ti = Train::add(5, 3, 99, 20);
    ASSERT_EQ(ti, 5);
    EXPECT_EQ(Train_rs::getAllRS(Train::m_rs[at(ti)]), soldCars);
    // The size is unchanged because the new train filled the freed slots instead of extending the
    // full store.
    EXPECT_EQ(Train_rs::size(), Train_rs::MAX_CARS);
    // Reused cars must take the new purchase month, 20, and not keep the 15 of the sold train.
    EXPECT_EQ(Train::getGYM(ti), 20);
}

TEST_F(TrainStoreTest, NamesKeepWholeCharactersWithinEighteenBytes) {
    ASSERT_EQ(Train::add(0, 0, 1, 15), 0);
    // Six double-byte characters make 12 bytes. Width 14 adds two spaces; width 5 holds two
    // characters, and the odd byte left over becomes a space.
    Train::setName(0, "特急あずさ号");
    EXPECT_EQ(Train::getName(0, 14), J_String("特急あずさ号  "));
    EXPECT_EQ(Train::getName(0, 5), J_String("特急 ")) << "a cut character is left out";
    // 19 bytes of text: the double-byte character at bytes 17-18 does not fit.
    Train::setName(0, J_String("ABCDEFGHIJKLMNOPQ駅"));
    EXPECT_EQ(Train::getName(0, 20), J_String("ABCDEFGHIJKLMNOPQ   "));
    // The lead byte of the dropped character must not remain in the record either.
    EXPECT_EQ(Train::m_sName[17], 0);
    // A raw name ends at its first zero byte, so the X after it is ignored although the length
    // passed is 5.
    const int8_t raw[] = {'R', 'A', 'W', 0, 'X'};
    Train::setName(0, raw, 5);
    EXPECT_EQ(Train::getName(0, 4), J_String("RAW "));
    EXPECT_EQ(Train::getNameFromNo(0, 3), J_String("RAW"));
    // A slot or number without a train gives a single space, not a name padded to the width asked
    // for.
    EXPECT_EQ(Train::getName(1, 8), J_String(" "));
    EXPECT_EQ(Train::getNameFromNo(5, 8), J_String(" "));
    EXPECT_EQ(text(Train::getName(0, 0)), "");
}

TEST_F(TrainStoreTest, PassengersFillUpTo255PercentOfCapacity) {
    ASSERT_EQ(Train::add(0, 0, 4, 15), 0);
    EXPECT_EQ(Train::addPassenger(0, 1000), 1000);
    // Four cars hold 400, and 255 percent of that is 1020, so after 1000 only 20 of these 50 get
    // on.
    EXPECT_EQ(Train::addPassenger(0, 50), 20);
    EXPECT_EQ(Train::getTakeP(0), 1020);
    EXPECT_EQ(Train::getTakeRate(0), 255);
    EXPECT_EQ(Train::addPassenger(0, 5), 0);
    Train::removePassenger(0, 1000);
    EXPECT_EQ(Train::getTakeP(0), 20);
    Train::removePassenger(0, 50); // never below zero
    EXPECT_EQ(Train::getTakeP(0), 0);
    Train::addPassenger(0, 7);
    Train::clearPassenger();
    EXPECT_EQ(Train::getTakeP(0), 0);
    EXPECT_EQ(Train::addPassenger(3, 5), 0);
}

TEST_F(TrainStoreTest, BookValueFallsStraightOverThirteenYears) {
    ASSERT_EQ(Train::add(0, 1, 2, 15), 0); // 40,000 a car
    // Thirteen years are 156 months. The loss is rounded down for each car before the cars are
    // added: at 12 months 40000 * 12 / 156 is 3076, leaving 36924 a car and 73848 for both.
    const struct {
        int months;
        int64_t value;
    } rows[] = {{0, 80000},
                {1, 80000 - 2 * (40000 / 156)},
                {12, 2 * (40000 - 40000 * 12 / 156)},
                {155, 2 * (40000 - 40000 * 155 / 156)},
                {156, 0},
                {200, 0}};
    for (const auto& r : rows)
        EXPECT_EQ(Train::getValue(0, 15 + r.months), r.value) << r.months;
    // Each car by its own purchase month.
    Train_rs::m_gym[1] = 3;
    // The second car is now 12 months older than the first: 36924 + 33847 = 70771.
    EXPECT_EQ(Train::getValue(0, 15 + 12), (40000 - 40000 * 12 / 156) + (40000 - 40000 * 24 / 156));
    EXPECT_EQ(Train::getValue(1, 15), 0);
}

TEST_F(TrainStoreTest, ResizingAfterALoadKeepsTrainsAndGrowsRecords) {
    ASSERT_EQ(Train::add(0, 0, 1, 15), 0);
    Train::setName(0, "A");
    // Stands for loaded data with too short a record array and no names; resizeDia must bring both
    // to full length without losing the train.
    Train::m_aDiaFo.resize(10);
    Train::m_sName.clear();
    Train::resizeDia();
    EXPECT_EQ(Train::m_aDiaFo.size(), static_cast<size_t>(Train::DIA));
    EXPECT_EQ(Train::m_sName.size(), static_cast<size_t>(Train::NAME_BYTES));
    EXPECT_TRUE(Train::isValid(0));
    Train::resizeAuto(3);
    EXPECT_EQ(Train::size(), 3);
    // A smaller request does not shrink the store, and the slots added earlier hold no train.
    Train::resizeAuto(1);
    EXPECT_EQ(Train::size(), 3);
    EXPECT_FALSE(Train::isValid(2));
    EXPECT_EQ(Train::m_NF[2], Train::NF_NOT_PLACED);
    Train::init_ary();
    EXPECT_EQ(Train::m_iNextCount.size(), 3u);
}

} // namespace
