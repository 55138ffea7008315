/*
 * Lays one fixed track plan, checks the sections, boundaries, routes and signals that come out of
 * it, and finally draws it into two PNG files. build() has to run first, since it lays the track
 * before the platforms that stand on it and stores the station numbers used by later checks.
 * leaving() turns two points into a directed segment reference, which the section, connection and
 * signal look-ups then take. The later steps share state: the junction's slots are set before
 * routes are read, and a train is held, removed and held again so that the pictures show an
 * occupied section.
 */
#include "tests/rail/RailFixture.h"

#include "platform/Png.h"
#include "runtime/J_String.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace {

// A double-track line (A south, B north) with a crossover of two junctions, three stations with
// a platform on each track, a yard on a siding off A's west end, and a loop joining both tracks
// at the east end.
class NetworkTest : public RailTest {
protected:
    static constexpr int32_t yA = 5000, yB = 5200;
    int32_t stWest = -1, stMid = -1, stEast = -1, stYard = -1;

    static void path(int spd, const std::vector<V>& pts) {
        // Each neighbouring pair of points becomes one lay() call, so the eight points of the loop
        // make seven. A failed ASSERT returns from path() alone and build() carries on; the test
        // looks for that failure once build() is done.
        for (size_t i = 0; i + 1 < pts.size(); i++)
            ASSERT_GE(lay(spd, pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1]), 0);
    }
    static int32_t platform(int32_t y, int32_t x0, int32_t x1, bool yard = false) {
        // The result is the station, not the piece: the new piece gives its platform, and the
        // platform its station. A refused piece gives -1.
        const int32_t p = Heisoku::addFoBuild(yard, 0, y, x0, 0, y, x1, -1, -1, 15);
        return p < 0 ? -1 : Form::getSt(FoBuild::m_fo[static_cast<size_t>(p)]);
    }

    void build() {
        path(12, {{yA, 2000}, {yA, 20000}});
        path(12, {{yB, 2000}, {yB, 20000}});
        path(8, {{yA, 8000}, {yB, 8400}});
        path(12, {{yA, 2000}, {4600, 1600}, {4600, 400}});
        path(12, {{yA, 20000},
                  {4600, 20400},
                  {4600, 21000},
                  {5000, 21400},
                  {5400, 21400},
                  {5800, 21000},
                  {5800, 20400},
                  {yB, 20000}});
        stWest = platform(yA, 4000, 5000);
        // The platform on the other track must join the station just made, not found a second one,
        // so the same number has to come back.
        ASSERT_EQ(platform(yB, 4000, 5000), stWest);
        stMid = platform(yA, 11000, 12000);
        ASSERT_EQ(platform(yB, 11000, 12000), stMid);
        stEast = platform(yA, 17000, 18000);
        ASSERT_EQ(platform(yB, 17000, 18000), stEast);
        stYard = platform(4600, 600, 1400, true);
        ASSERT_GE(Station::addStBuild(false, 53, 115, stMid, 15), 0);
    }

    // The reference leaving (y, x) along the track towards (y, x + dx) at ground height.
    static int32_t leaving(int32_t y, int32_t x, int32_t ty, int32_t tx) {
        for (int32_t h : Rail::getAll_StartEnd(0, y, x)) {
            const V e = Rail::getEndZYX(h);
            // Tested both ways round because the segment may end before the target point or run on
            // beyond it. The first segment that fits is returned.
            if (PkJLib::isPointOnLine_yx(e[1], e[2], y, x, ty, tx) ||
                PkJLib::isPointOnLine_yx(ty, tx, y, x, e[1], e[2]))
                return h;
        }
        return -1;
    }
};

uint32_t sectionColour(int32_t s) {
    // Multiplying by a large odd constant, with unsigned wrap-around, sends neighbouring section
    // numbers to very different colours. The masks then force bit 6 on in each channel, so none
    // falls below 0x40 and the track stands out from the dark ground. Section 0 gives 0x9E3779B1,
    // which becomes 0x7779F1.
    const uint32_t h = static_cast<uint32_t>(s + 1) * 2654435761u;
    return 0x404040u | (h & 0xBFBFBFu);
}

struct Picture {
    int w, h, y0, x0, scale;
    std::vector<uint32_t> px;
    Picture(int width, int height, int ry0, int rx0, int s)
        : w(width), h(height), y0(ry0), x0(rx0), scale(s),
          px(static_cast<size_t>(width * height), 0x1A2A1A) {}
    void dot(int py, int px_, uint32_t c, int r) {
        for (int dy = -r; dy <= r; dy++)
            for (int dx = -r; dx <= r; dx++) {
                const int y = py + dy, x = px_ + dx;
                // Clipping is done pixel by pixel, so callers may draw things that lie partly or
                // wholly outside the picture.
                if (y >= 0 && y < h && x >= 0 && x < w) px[static_cast<size_t>(y * w + x)] = c;
            }
    }
    // Row 0 is the top of the picture while y grows northward, so the row is counted from the
    // bottom. With h 230, y0 3900 and scale 10, y 5000 lands on row 119 and y 5200 on row 99.
    int row(int32_t ry) const { return h - 1 - (ry - y0) / scale; }
    int col(int32_t rx) const { return (rx - x0) / scale; }
    void line(int32_t fy, int32_t fx, int32_t ty, int32_t tx, uint32_t c, int r) {
        const int a = row(fy), b = col(fx), e = row(ty), f = col(tx);
        // One step per pixel of the longer direction leaves no gaps. The crossover in the large
        // picture spans 20 rows and 40 columns, so it takes 41 dots. When both ends fall on the
        // same pixel n is 0, and the checks below avoid dividing by it.
        const int n = std::max(std::abs(e - a), std::abs(f - b));
        for (int i = 0; i <= n; i++)
            dot(a + (n ? (e - a) * i / n : 0), b + (n ? (f - b) * i / n : 0), c, r);
    }
};

TEST_F(NetworkTest, SectionsBoundariesSignalsRoutingAndPlatforms) {
    build();
    ASSERT_FALSE(HasFatalFailure());

    // Stations, platform numbers and the yard.
    EXPECT_EQ(Station::count(), 4);
    EXPECT_EQ(Station::countYard(), 1);
    EXPECT_TRUE(Station::isYard(stYard));
    std::map<int32_t, std::vector<int>> numbers;
    // Numbers are gathered in index order, so the expected {1, 2} also says that the platform with
    // the lower index has number 1.
    for (int32_t fo = 0; fo < Form::size(); fo++)
        if (Form::isValid(fo))
            numbers[Form::getSt(fo)].push_back(Form::m_no[static_cast<size_t>(fo)]);
    for (int32_t st : {stWest, stMid, stEast})
        EXPECT_EQ(numbers[st], (std::vector<int>{1, 2})) << Station::getName(st)._toCP();
    EXPECT_EQ(numbers[stYard], (std::vector<int>{1}));
    EXPECT_EQ(Station::getName(stYard), J_String("日野操車場"));

    // Boundaries: 14 platform and yard edges, 2 junctions, 2 track ends; nothing else.
    std::map<int, int> byType;
    for (int32_t a = 0; a < Antenna::size(); a++)
        if (Antenna::isValid(a)) byType[Antenna::getType(a)]++;
    // Seven platforms with two edges each make the 14 of type 1. The two track ends are B's west
    // end and the far end of the siding.
    EXPECT_EQ(byType, (std::map<int, int>{{0, 2}, {1, 14}, {2, 2}}));
    EXPECT_EQ(markerType(yA, 8000), 2);
    EXPECT_EQ(markerType(yB, 8400), 2);
    EXPECT_EQ(markerType(4600, 400), 0);
    EXPECT_EQ(markerType(yB, 2000), 0);
    EXPECT_EQ(markerType(yA, 20000), -1) << "the loop joins A at a plain point";
    // Three tracks meet at the junction and two at a platform edge, and the signal counts follow
    // that.
    EXPECT_EQ(signalCount(yA, 8000), 3);
    EXPECT_EQ(signalCount(yA, 11000), 2);

    // 18 runs between the boundaries, each its own section, and no section without track.
    std::set<int32_t> used;
    for (int32_t n = 0; n < Rail::size(); n++)
        if (Rail::isValid(n)) {
            ASSERT_GE(hs(n), 0);
            used.insert(hs(n));
        }
    // The 18 can be worked out from the boundaries: 14 edges touch two runs each, 2 junctions
    // three and 2 track ends one, which makes 36 run ends, or 18 runs.
    EXPECT_EQ(used.size(), 18u);
    // Together with the set above, an equal count shows that no section is left over without
    // track.
    EXPECT_EQ(Heisoku::count(), 18);
    const int32_t loopIn = leaving(yA, 18000, yA, 20000);
    const int32_t loopOut = leaving(yB, 18000, yB, 20000);
    ASSERT_GE(loopIn, 0);
    EXPECT_EQ(hs(loopIn), hs(loopOut)) << "the loop is one section from platform to platform";
    EXPECT_EQ(hs(leaving(4600, 400, 4600, 600)), hs(Rail::getAll_RZYX(0, 4600, 500)[0]));
    EXPECT_NE(hs(leaving(4600, 600, 4600, 1400)), hs(leaving(4600, 1400, 4600, 1600)));

    // Routing at the crossover: straight by day, onto the crossover in slots 36-47.
    const int32_t j0 = Bunki::searchIndex(0, yA, 8000);
    ASSERT_GE(j0, 0);
    const int32_t eastbound = leaving(yA, 5000, yA, 8000); // arrives at the junction
    const int32_t straight = Rail::getConnect(eastbound, 0);
    EXPECT_EQ(Rail::getEndZYX(straight), Rail::getEndZYX(leaving(yA, 8000, yA, 11000)));
    const int32_t branch = Rail::getConnect(eastbound, 1);
    EXPECT_EQ(Rail::getEndZYX(branch), (V{0, yB, 8400}));
    // Both slot limits are inclusive, which is why 35, 36, 47 and 48 are the slots tried below.
    Bunki::setDia(j0, 36, 47, 1);
    // Takes the choice in two steps: the junction at the segment's end is asked about the slot,
    // and its answer picks connection 0 or 1.
    const auto route = [&](int slot) {
        return Rail::getConnect(eastbound,
                                Bunki::isStraight(Rail::getEndZYX(eastbound), slot) ? 0 : 1);
    };
    EXPECT_EQ(route(35), straight);
    EXPECT_EQ(route(36), branch);
    EXPECT_EQ(route(47), branch);
    EXPECT_EQ(route(48), straight);
    // Westbound on A nothing diverges at J0.
    EXPECT_EQ(Rail::getConnect(leaving(yA, 8000, yA, 11000) ^ D, 1), -1);

    // A train between the junction and the middle station turns that section's signals red.
    const int32_t s = hs(leaving(yA, 8000, yA, 11000));
    Heisoku::setTI(s, 3);
    // One reference enters the section from each end, so these are the two signals that guard it.
    const int32_t entryEast = Rail::getSignal(leaving(yA, 8000, yA, 11000));
    const int32_t entryWest = Rail::getSignal(leaving(yA, 11000, yA, 8000));
    EXPECT_EQ(Signal::getSt(entryEast), Signal::STOP);
    EXPECT_EQ(Signal::getSt(entryWest), Signal::STOP);
    int red = 0;
    for (int32_t g = 0; g < Signal::size(); g++)
        if (Signal::getSt(g) == Signal::STOP) red++;
    // Scanning the whole table shows that holding one section left the signals of its neighbours
    // alone.
    EXPECT_EQ(red, 2);
    Heisoku::delTrain(3);
    EXPECT_EQ(Signal::getSt(entryEast), Signal::PROCEED);
    EXPECT_EQ(Signal::getSt(entryWest), Signal::PROCEED);

    // The picture of it: track by section, platforms, yard, markers, signals (red = occupied).
    Heisoku::setTI(s, 3);
    // Later layers cover earlier ones, so signals come last and stay visible over markers and
    // track.
    const auto draw = [&](Picture& pic) {
        for (int32_t fo = 0; fo < FoBuild::size(); fo++) {
            if (!FoBuild::isValid(fo)) continue;
            const V e = FoBuild::getEnds(fo);
            // Yard platforms are drawn 60 south of their track and the others 60 north, so that
            // the track line does not hide them.
            const int32_t off = FoBuild::isYard(fo) ? -60 : 60;
            pic.line(e[1] + off, e[2], e[4] + off, e[5], FoBuild::isYard(fo) ? 0x8899AA : 0xDDDDDD,
                     3);
        }
        for (int32_t n = 0; n < Rail::size(); n++) {
            if (!Rail::isValid(n)) continue;
            const V e = ends(n);
            pic.line(e[0], e[1], e[2], e[3],
                     Heisoku::getTI(hs(n)) >= 0 ? 0xFFFFFF : sectionColour(hs(n)), 1);
        }
        for (int32_t b = 0; b < StBuild::size(); b++)
            if (StBuild::isValid(b))
                pic.dot(pic.row(StBuild::m_my[static_cast<size_t>(b)] * 100 + 50),
                        pic.col(StBuild::m_mx[static_cast<size_t>(b)] * 100 + 50), 0xFFFFFF, 4);
        for (int32_t a = 0; a < Antenna::size(); a++) {
            if (!Antenna::isValid(a)) continue;
            // Indexed directly by marker type, so a type above 3 would need another colour here.
            static const uint32_t kType[4] = {0x888888, 0x33CCFF, 0xFFCC00, 0xFF66FF};
            pic.dot(pic.row(Antenna::m_y[static_cast<size_t>(a)]),
                    pic.col(Antenna::m_x[static_cast<size_t>(a)]), kType[Antenna::getType(a)], 3);
        }
        for (int32_t n = 0; n < Rail::size(); n++) {
            if (!Rail::isValid(n)) continue;
            for (int32_t r : {n, n | D}) {
                const int32_t g = Rail::getSignal(r);
                if (g < 0) continue;
                const V p = Rail::getPosRYX(r, 80);
                pic.dot(pic.row(p[0]), pic.col(p[1]),
                        Signal::getSt(g) == Signal::STOP ? 0xFF2020 : 0x20FF40, 2);
            }
        }
    };
    // The pictures go to the directory named by the variable, or to the system's temporary
    // directory if it is unset. Only the writing is checked, not what they show.
    const char* dir = std::getenv("SENTO_BINARY_DIR");
    const std::string base =
        (dir ? std::string(dir) : std::filesystem::temp_directory_path().string()) +
        "/rail_network";
    std::string err;
    // At 10 units per pixel this covers x from 0 to 22999 and y from 3900 to 6199, which holds the
    // whole plan.
    Picture whole(2300, 230, 3900, 0, 10);
    draw(whole);
    ASSERT_TRUE(writePng(base + ".png", whole.px.data(), whole.w, whole.h, whole.w, &err)) << err;
    // The west station and the crossover, close up.
    Picture close(1400, 300, 4400, 3400, 4);
    draw(close);
    ASSERT_TRUE(writePng(base + "_crossover.png", close.px.data(), close.w, close.h, close.w, &err))
        << err;
}

} // namespace
