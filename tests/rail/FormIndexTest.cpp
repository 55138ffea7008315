#include "tests/rail/RailFixture.h"

#include <random>

namespace {

int32_t bruteRib(int32_t r, int32_t except) {
    if (r < 0) return -1;
    const int32_t want = r ^ Rail::DIR;
    for (int32_t fo = 0; fo < Form::size(); fo++)
        if (fo != except && Form::isValid(fo) &&
            (Form::getRI(fo, 0) == want || Form::getRI(fo, 1) == want))
            return fo;
    return -1;
}

class FormIndexTest : public RailTest {
protected:
    std::mt19937 rng{20261218};

    int32_t pick(int32_t n) { return std::uniform_int_distribution<int32_t>(0, n - 1)(rng); }

    // Every reference over the few segments in play: no exclusion, the first answer excluded
    // (the next one must come up) and some other platform excluded.
    void expectSameAsScan(int step) {
        for (int32_t seg = 0; seg < 6; seg++)
            for (int32_t r : {seg, seg | D})
                for (int32_t except : {-1, bruteRib(r, -1), randomPlatform()})
                    ASSERT_EQ(Form::searchIndex_rib(r, except), bruteRib(r, except))
                        << "step " << step << " r " << r << " except " << except;
    }

    int32_t randomPiece() {
        const int32_t n = FoBuild::size();
        return n == 0 ? -1 : pick(n);
    }
    int32_t randomPlatform() {
        const int32_t n = Form::size();
        return n == 0 ? -1 : pick(n);
    }
    // An end of some piece, either way round, or -1.
    int32_t randomEnd() {
        const int32_t p = randomPiece();
        if (p < 0 || pick(8) == 0) return -1;
        return pick(2) ? (p | D) : p;
    }
};

// Few segments so that many platforms share an end reference; every kind of change, then the
// lookup against a plain scan.
TEST_F(FormIndexTest, MatchesScanThroughRandomChanges) {
    for (int step = 0; step < 1500; step++) {
        switch (pick(10)) {
        case 0:
        case 1: {
            const int32_t fo = Form::add(pick(4));
            const int32_t p = FoBuild::add(pick(2), fo, pick(6), 0, pick(5000), pick(5000), 0,
                                           pick(5000), pick(5000), 0);
            if (p >= 0) Form::setFB(fo, pick(2), pick(2) ? (p | D) : p);
            break;
        }
        case 2: {
            const int32_t fo = randomPlatform();
            if (fo >= 0) Form::setFB(fo, pick(2), randomEnd());
            break;
        }
        case 3: {
            const int32_t p = randomPiece();
            if (p >= 0) FoBuild::setRI(p, pick(7) - 1);
            break;
        }
        case 4:
            Form::remove(randomPlatform());
            break;
        case 5:
            FoBuild::remove(randomPiece());
            break;
        case 6: {
            const int32_t fo = randomPlatform();
            if (fo >= 0)
                Form::addFoBuild(pick(2), pick(4), fo, pick(6), 0, pick(5000), pick(5000), 0,
                                 pick(5000), pick(5000), 0);
            break;
        }
        case 7:
            // Trimming the tables, as loading a smaller game does.
            if (pick(20) == 0) {
                Form::resize(std::max(0, Form::size() - 1 - pick(3)));
                FoBuild::resize(std::max(0, FoBuild::size() - pick(3)));
            }
            break;
        case 8:
            // The loader's way: whole arrays replaced, then the rebuild calls.
            if (pick(30) == 0) {
                std::vector<int16_t> st = Form::m_st;
                std::vector<int16_t> ri = FoBuild::m_ri;
                for (int16_t& v : ri)
                    v = static_cast<int16_t>(pick(7) - 1);
                Form::m_st.swap(st);
                FoBuild::m_ri.swap(ri);
                Form::init_ary();
                FoBuild::init_ary();
            }
            break;
        default:
            break;
        }
        expectSameAsScan(step);
    }
    EXPECT_GT(Form::count(), 0);
}

// A platform's end written past the counters: the indexed answer no longer holds, and the
// lookup must notice rather than hand it out.
TEST_F(FormIndexTest, DirectWriteToAnEndIsNotTrusted) {
    const int32_t a = Form::add(0), b = Form::add(0);
    const int32_t pa = FoBuild::add(false, a, 3, 0, 0, 0, 0, 0, 900, 0);
    const int32_t pb = FoBuild::add(false, b, 3, 0, 100, 0, 0, 100, 900, 0);
    Form::setFB(a, 0, pa);
    Form::setFB(b, 1, pb | D);
    EXPECT_EQ(Form::searchIndex_rib(3 | D, -1), a);
    EXPECT_EQ(Form::searchIndex_rib(3 | D, a), -1);
    EXPECT_EQ(Form::searchIndex_rib(3, a), b);

    Form::m_afb[static_cast<size_t>(a) * 2] = -1;
    EXPECT_EQ(Form::searchIndex_rib(3 | D, -1), -1);
    FoBuild::m_ri[static_cast<size_t>(pb)] = 4;
    EXPECT_EQ(Form::searchIndex_rib(3, -1), -1);
    EXPECT_EQ(Form::searchIndex_rib(4, -1), b);
}

} // namespace
