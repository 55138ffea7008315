// The train step's direct view of sections, holders and signals against the plain look-ups,
// through random track, signal and section changes.
#include "tests/rail/RailFixture.h"

#include "rail/BlockView.h"

#include <random>

namespace {

class BlockViewTest : public RailTest {
protected:
    // The seed is fixed, so the step number in a failure message leads back to the same changes on
    // the next run.
    std::mt19937 rng{4242};

    int32_t pick(int32_t n) { return std::uniform_int_distribution<int32_t>(0, n - 1)(rng); }
    int32_t grid() { return 2000 + 2000 * pick(5); }

    void expectSameAsPlain(int step) {
        const BlockView b;
        // The range starts at -2 and ends one past size(), so references that name no segment have
        // to agree too.
        for (int32_t n = -2; n <= Rail::size() + 1; n++)
            for (int32_t r : {n, n | D}) {
                // Below zero the plain number alone is compared, and its D form is skipped when it
                // differs.
                if (n < 0 && r != n) continue;
                ASSERT_EQ(b.hs(r), Rail::getHS(r)) << "step " << step << " ref " << r;
            }
        for (int32_t s = -2; s <= Heisoku::size() + 1; s++)
            ASSERT_EQ(b.holder(s), Heisoku::getTI(s)) << "step " << step << " section " << s;
        // Holding through the view leaves holders and signals as setTI does.
        for (int k = 0; k < 8; k++) {
            // With 10 sections s runs from -1 to 11 and t from -2 to 2, so out-of-range sections
            // and negative holders are tried as well.
            const int32_t s = pick(Heisoku::size() + 3) - 1, t = pick(5) - 2;
            const std::vector<int16_t> ti = Heisoku::m_ti;
            const std::vector<int8_t> st = Signal::m_st;
            Heisoku::setTI(s, t);
            const std::vector<int16_t> plainTi = Heisoku::m_ti;
            const std::vector<int8_t> plainSt = Signal::m_st;
            // Both arrays go back to the snapshot before hold() runs. Otherwise it would start
            // from setTI's result, and a hold() that did nothing would pass.
            Heisoku::m_ti = ti;
            Signal::m_st = st;
            BlockView().hold(s, t);
            ASSERT_EQ(Heisoku::m_ti, plainTi) << "step " << step << " section " << s;
            ASSERT_EQ(Signal::m_st, plainSt) << "step " << step << " section " << s;
        }
    }

    int32_t randomSegment() {
        // Gives up after eight misses, so callers must be ready for -1 even when valid segments
        // exist.
        for (int k = 0; k < 8 && Rail::size() > 0; k++) {
            const int32_t n = pick(Rail::size());
            if (Rail::isValid(n)) return n;
        }
        return -1;
    }
};

TEST_F(BlockViewTest, MatchesThePlainLookUpsThroughRandomChanges) {
    int held = 0;
    for (int step = 0; step < 400; step++) {
        switch (pick(8)) {
        case 0:
        case 1:
        case 2: {
            const int32_t y = grid(), x = grid();
            const bool across = pick(2);
            const int32_t len = 2000 * (1 + pick(3));
            lay(24, y, x, across ? y : y + len, across ? x + len : x);
            break;
        }
        case 3:
            Heisoku::addSignalAntennaHeisoku(0, grid() + 1000 * pick(2), grid(), 3);
            break;
        case 4:
            Heisoku::eraseSignalAntennaHeisoku(0, grid() + 1000 * pick(2), grid());
            break;
        case 5: {
            const int32_t n = randomSegment();
            if (n >= 0) Heisoku::removeRail(n);
            break;
        }
        case 6:
            // Trains come and go on the sections.
            if (Heisoku::size() > 0) {
                const int32_t s = pick(Heisoku::size());
                Heisoku::setTI(s, pick(3) - 1);
                // Reads the holder back and counts it only if a train (0 or 1) is really there;
                // the -1 draws clear the section.
                held += Heisoku::getTI(s) >= 0;
            }
            break;
        default:
            if (pick(4) == 0) {
                // fy is a copy, so the swap keeps the values but moves them to another buffer, and
                // the old one is freed at the end of this block. An address kept from before
                // init_ary() would then be stale.
                std::vector<int32_t> fy = Rail::m_iFY;
                Rail::m_iFY.swap(fy);
                Rail::init_ary();
            }
            break;
        }
        expectSameAsPlain(step);
        // A failed ASSERT leaves only the helper it stands in, so the loop has to stop itself
        // here.
        if (HasFatalFailure()) return;
    }
    // Guards against a run that passes because the random changes hardly ever produced a held
    // section or a signal.
    EXPECT_GT(held, 10);
    EXPECT_GT(Signal::count(), 0);
}

} // namespace
