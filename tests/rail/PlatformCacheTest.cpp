// The cached platform answers (total length, buffer stop at an end, piece on a segment)
// against the plain ones, through random track and platform building, removal and loading.
#include "tests/rail/RailFixture.h"

#include <random>

namespace {

int32_t plainTotalLength(int32_t fo) {
    int32_t l = 0;
    for (int32_t n : FoBuild::getAll_Form(fo))
        l += FoBuild::getLength(n);
    return l;
}

int32_t plainPieceOn(int32_t n) {
    if (n < 0) return -1;
    for (int32_t p = 0; p < FoBuild::size(); p++)
        if (FoBuild::isValid(p) && FoBuild::m_ri[static_cast<size_t>(p)] == n) return p;
    return -1;
}

bool plainStopForm(int32_t fo) {
    if (!Form::isValid(fo)) return false;
    for (int p = 0; p < 2; p++) {
        const int32_t r = Form::getRI(fo, p);
        if (r >= 0 && (Rail::isStop(r) || Rail::isStop(r ^ Rail::DIR))) return true;
    }
    return false;
}

class PlatformCacheTest : public RailTest {
protected:
    std::mt19937 rng{20261218};

    int32_t pick(int32_t n) { return std::uniform_int_distribution<int32_t>(0, n - 1)(rng); }
    // A lattice point: few of them, so that pieces meet, branch and end in buffer stops.
    int32_t grid() { return 2000 + 2000 * pick(5); }

    void expectSameAsPlain(int step) {
        for (int32_t fo = -1; fo <= Form::size(); fo++) {
            ASSERT_EQ(FoBuild::getFormTotalLength(fo), plainTotalLength(fo))
                << "step " << step << " platform " << fo;
            ASSERT_EQ(Rail::isStopForm(fo), plainStopForm(fo))
                << "step " << step << " platform " << fo;
        }
        for (int32_t n = -1; n <= Rail::size(); n++)
            ASSERT_EQ(FoBuild::searchIndex_ri(n), plainPieceOn(n)) << "step " << step << " " << n;
    }

    int32_t randomSegment() {
        for (int k = 0; k < 8 && Rail::size() > 0; k++) {
            const int32_t n = pick(Rail::size());
            if (Rail::isValid(n)) return n;
        }
        return -1;
    }
};

TEST_F(PlatformCacheTest, MatchesThePlainAnswersThroughRandomChanges) {
    int platforms = 0, stops = 0;
    for (int step = 0; step < 600; step++) {
        switch (pick(10)) {
        case 0:
        case 1:
        case 2: {
            // A straight piece along a lattice line.
            const int32_t y = grid(), x = grid();
            const bool across = pick(2);
            const int32_t len = 2000 * (1 + pick(3));
            lay(24, y, x, across ? y : y + len, across ? x + len : x);
            break;
        }
        case 3:
        case 4: {
            // A platform on the middle half of a segment, sometimes joined to one there.
            const int32_t n = randomSegment();
            if (n < 0) break;
            const V e = ends(n);
            const int32_t fy = e[0] + (e[2] - e[0]) / 4, fx = e[1] + (e[3] - e[1]) / 4;
            const int32_t ty = e[0] + (e[2] - e[0]) * 3 / 4, tx = e[1] + (e[3] - e[1]) * 3 / 4;
            platforms += Heisoku::addFoBuild(pick(2), 0, fy, fx, 0, ty, tx, -1, -1, 15) >= 0;
            break;
        }
        case 5: {
            // Part or all of a piece taken away.
            if (FoBuild::size() == 0) break;
            const int32_t p = pick(FoBuild::size());
            if (!FoBuild::isValid(p)) break;
            const size_t i = static_cast<size_t>(p);
            const int32_t fy = FoBuild::m_fy[i], fx = FoBuild::m_fx[i];
            const int32_t ty = FoBuild::m_ty[i], tx = FoBuild::m_tx[i];
            if (pick(2))
                Heisoku::removeFoBuild(0, fy, fx, 0, ty, tx);
            else
                Heisoku::removeFoBuild(0, fy, fx, 0, (fy + ty) / 2, (fx + tx) / 2);
            break;
        }
        case 6: {
            const int32_t n = randomSegment();
            if (n >= 0) Heisoku::removeRail(n);
            break;
        }
        case 7:
            // A signal splits a segment; where it stood on a platform, its pieces follow.
            Heisoku::addSignalAntennaHeisoku(0, grid() + 1000 * pick(2), grid(), 3);
            break;
        case 8:
            // An end pointed at another piece, a piece moved to another segment, as the platform
            // bookkeeping does.
            if (Form::size() > 0 && FoBuild::size() > 0) {
                const int32_t p = pick(FoBuild::size());
                Form::setFB(pick(Form::size()), pick(2), pick(2) ? (p | D) : p);
                if (pick(2)) FoBuild::setRI(pick(FoBuild::size()), randomSegment());
            }
            break;
        default:
            // The loader's way: whole arrays moved in, then the rebuild calls.
            if (pick(10) == 0) {
                std::vector<int32_t> fy = Rail::m_iFY, ty = Rail::m_iTY;
                std::vector<int32_t> pfy = FoBuild::m_fy;
                Rail::m_iFY.swap(fy);
                Rail::m_iTY.swap(ty);
                FoBuild::m_fy.swap(pfy);
                Rail::init_ary();
                Form::init_ary();
                FoBuild::init_ary();
                Rail::renewFormRIRP();
            }
            break;
        }
        expectSameAsPlain(step);
        if (HasFatalFailure()) return;
        for (int32_t fo = 0; fo < Form::size(); fo++)
            stops += Rail::isStopForm(fo);
    }
    EXPECT_GT(platforms, 20);
    EXPECT_GT(stops, 0) << "some platform must have ended at a buffer stop";
}

} // namespace
