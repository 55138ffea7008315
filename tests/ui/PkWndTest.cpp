#include "ui/PkWnd2.h"

#include "runtime/J_String.h"
#include "ui/PkGrph.h"
#include "ui/PkW_Text2.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int F = 0x2000;  // font twelfths
constexpr int CM = 0x7000; // before the centre
constexpr int CP = 0x6000; // after the centre
constexpr int WHITE = 0xFFFFFF;

class PkWndTest : public ::testing::Test {
protected:
    void SetUp() override { PkWnd2::reset(); }
    void TearDown() override {
        PkWnd2::reset();
        PkWnd::setGrph(nullptr);
    }

    // A menu: black, white frame, rows white on black 13 twelfths apart.
    static int menu(const std::vector<const char*>& rows) {
        const int n =
            PkWnd2::add(F + 13, F + 2, F + 13 * static_cast<int>(rows.size()) + 3, F + 28, 0);
        PkWnd2::setFrame(n, WHITE);
        for (size_t k = 0; k < rows.size(); ++k)
            PkWnd2::addText(n, F + 2 + 13 * static_cast<int>(k), F + 2, WHITE, 0, rows[k]);
        return n;
    }
    static int fc(int n, int i) { return PkW_Text::m_iaFC[PkWnd::getText(n, i)]; }
    static int bc(int n, int i) { return PkW_Text::m_iaBC[PkWnd::getText(n, i)]; }
    // Items showing the cursor's inverted colours.
    static std::vector<int> highlighted(int n) {
        std::vector<int> out;
        for (int i = 0; i < PkWnd::getTextCount(n); ++i)
            if (fc(n, i) == 0 && bc(n, i) == WHITE) out.push_back(i);
        return out;
    }
    static int windowsInUse() {
        int c = 0;
        for (int n = 0; n < PkWnd::MAX; ++n)
            c += PkWnd::isUsed(n) ? 1 : 0;
        return c;
    }
    static int itemsInUse() {
        int c = 0;
        for (int n = 0; n < PkW_Text::MAX; ++n)
            c += PkW_Text::isUsed(n) ? 1 : 0;
        return c;
    }
};

TEST_F(PkWndTest, EncodedWindowValuesAtA432HighClient) {
    struct Case {
        int y, x, h, w;
        int py, px, ph, pw;
    };
    // 768 x 432 with the medium font of 42 pixels.
    const Case cases[] = {
        {CM + 42, CM + 54, F + 96, F + 112, 69, 195, 336, 392}, // the title window
        {0, 0, 480, 480, 0, 0, 432, 768},                       // the whole client
        {192, 240, 96, 240, 172, 384, 86, 384},                 // 480ths, truncated
        {CP + 12, CP + 6, F + 12, F + 6, 258, 405, 42, 21},     // right of and below the centre
        {F + 13, F + 2, 0, 0, 45, 7, 0, 0},
        {0x1000 + 24, 0x4000 + 24, CM + 12, CM + 6, -21, 422, 42, 21}, // sizes ignore 0x5000
    };
    std::vector<int> ids;
    for (const Case& c : cases)
        ids.push_back(PkWnd2::add(c.y, c.x, c.h, c.w));
    PkWnd2::_wm_size(432, 768, 42);
    for (size_t k = 0; k < ids.size(); ++k) {
        const Case& c = cases[k];
        const int n = ids[k];
        EXPECT_EQ(PkWnd::m_iaY[n], c.py) << k;
        EXPECT_EQ(PkWnd::m_iaX[n], c.px) << k;
        EXPECT_EQ(PkWnd::m_iaW[n], c.ph) << k;
        EXPECT_EQ(PkWnd::m_iaV[n], c.pw) << k;
    }

    // Every resize lays everything out again.
    PkWnd2::_wm_size(600, 800, 24);
    EXPECT_EQ(PkWnd::m_iaY[ids[0]], 300 - 84);
    EXPECT_EQ(PkWnd::m_iaX[ids[0]], 400 - 108);
    EXPECT_EQ(PkWnd::m_iaV[ids[1]], 800);
    EXPECT_EQ(PkWnd::m_iaW[ids[1]], 600);
}

TEST_F(PkWndTest, ItemsAreLaidOutInFontTwelfthsAndFollowTheFont) {
    const int n = PkWnd2::add(0, 0, 480, 480);
    PkWnd2::addText(n, F + 84, F + 18, WHITE, "線都計画"); // 8 bytes
    PkWnd2::addText(n, 48, 96, WHITE, "PASS");             // 480ths of the client
    PkWnd2::addText(n, CM + 12, CP + 6, WHITE, "");        // only the font flag counts
    const int a = PkWnd::getText(n, 0), b = PkWnd::getText(n, 1), c = PkWnd::getText(n, 2);

    // Before the first resize a twelfth is a pixel and the reference is 480 x 480.
    EXPECT_EQ(PkW_Text::m_iaY[a], 84);
    EXPECT_EQ(PkW_Text::m_iaV[a], 48);
    EXPECT_EQ(PkW_Text::m_iaY[b], 48);

    PkWnd2::_wm_size(432, 768, 42);
    EXPECT_EQ(PkW_Text::m_iaY[a], 294);
    EXPECT_EQ(PkW_Text::m_iaX[a], 63);
    EXPECT_EQ(PkW_Text::m_iaW[a], 42);  // one line high
    EXPECT_EQ(PkW_Text::m_iaV[a], 168); // exactly the text's width
    EXPECT_EQ(PkW_Text::m_iaY[b], 43);
    EXPECT_EQ(PkW_Text::m_iaX[b], 153);
    EXPECT_EQ(PkW_Text::m_iaY[c], 42);
    EXPECT_EQ(PkW_Text::m_iaX[c], 21);
    EXPECT_EQ(PkW_Text::m_iaV[c], 0); // an empty template sets no width limit

    // One window's texts sized with another font stay so until the next resize.
    PkWnd2::setTextFont(n, 24);
    EXPECT_EQ(PkW_Text::m_iaY[a], 168);
    EXPECT_EQ(PkW_Text2::m_iaFS[a], 24);
    PkWnd2::_wm_size(432, 768, 42);
    EXPECT_EQ(PkW_Text::m_iaY[a], 294);
}

TEST_F(PkWndTest, PixelWindowsAndItemsKeepTheirPixelsOverAResize) {
    const int n = PkWnd::add(10, 20, 30, 40, 0x123456);
    ASSERT_GE(n, 0);
    ASSERT_EQ(PkWnd::addText(n, 5, 6, WHITE, "AB"), 0);
    const int t = PkWnd::getText(n, 0);
    EXPECT_EQ(PkW_Text::m_iaW[t], 25); // limited to the window
    EXPECT_EQ(PkW_Text::m_iaV[t], 34);

    PkWnd2::_wm_size(432, 768, 42);
    EXPECT_EQ(PkWnd::m_iaY[n], 10);
    EXPECT_EQ(PkWnd::m_iaV[n], 40);
    EXPECT_EQ(PkW_Text::m_iaY[t], 5);
    EXPECT_EQ(PkW_Text::m_iaV[t], 34);
}

TEST_F(PkWndTest, ChoiceListGrowsRowByRow) {
    PkWnd2::_wm_size(432, 768, 24);
    const int n = PkWnd2::add(F + 11, CM + 53, F + 12, F + 12, 0);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(PkWnd2::addTextChoice(n, "STAGE 1234"), k);
    EXPECT_EQ(PkWnd2::m_iaVV[n], F + 64);
    EXPECT_EQ(PkWnd2::m_iaVW[n], F + 42);
    EXPECT_EQ(PkWnd::m_iaV[n], 128); // laid out as it grew
    EXPECT_EQ(PkWnd::m_iaW[n], 84);
    for (int k = 0; k < 3; ++k) {
        const int t = PkWnd::getText(n, k);
        EXPECT_EQ(PkW_Text2::m_iaVY[t], F + 2 + 13 * k);
        EXPECT_EQ(PkW_Text2::m_iaVX[t], F + 2);
        EXPECT_EQ(PkW_Text::m_iaFC[t], WHITE);
        EXPECT_EQ(PkW_Text::m_iaBC[t], 0);
    }

    // A narrower row leaves the width; a wider one widens; no width overflows its 12 bits.
    PkWnd2::addTextChoice(n, "AB");
    EXPECT_EQ(PkWnd2::m_iaVV[n], F + 64);
    EXPECT_EQ(PkWnd2::m_iaVW[n], F + 55);
    PkWnd2::addTextChoice(n, J_String(std::string(1000, 'A').c_str()));
    EXPECT_EQ(PkWnd2::m_iaVV[n], F + 0xFFF);
}

TEST_F(PkWndTest, CursorWrapsAroundAndShowsInvertedColours) {
    const int n = menu({"線路", " 駅 ", "車両"});
    PkWnd2::startCmd(n);
    EXPECT_EQ(highlighted(n), std::vector<int>{0});

    PkWnd2::cmdUp(n); // from the first to the last
    EXPECT_EQ(PkWnd2::m_ia2Pos[n], 2);
    EXPECT_EQ(highlighted(n), std::vector<int>{2});
    PkWnd2::cmdDown(n); // from the last to the first
    EXPECT_EQ(PkWnd2::m_ia2Pos[n], 0);
    PkWnd2::cmdDown(n);
    PkWnd2::cmdDown(n);
    PkWnd2::cmdUp(n);
    EXPECT_EQ(PkWnd2::m_ia2Pos[n], 1);
    EXPECT_EQ(highlighted(n), std::vector<int>{1});

    PkWnd2::endCmd(n);
    EXPECT_TRUE(highlighted(n).empty());
    EXPECT_EQ(PkWnd2::m_ia2Pos[n], 1); // the place is kept while the menu is hidden
}

TEST_F(PkWndTest, CursorOnAWindowWithoutItemsDoesNothing) {
    const int empty = PkWnd2::add(0, 0, 100, 100, 0);
    const int next = menu({"A", "B"});
    PkWnd2::cmdUp(empty);
    PkWnd2::cmdDown(empty);
    EXPECT_EQ(PkWnd2::m_ia2Pos[empty], 0);
    EXPECT_TRUE(highlighted(next).empty()); // nothing of the neighbour was touched
    PkWnd2::cmdUp(-1);
    PkWnd2::cmdDown(PkWnd::MAX);
    EXPECT_FALSE(PkWnd2::cmdSet(PkWnd::MAX, 0, 0));
}

TEST_F(PkWndTest, MouseMovesTheCursorToTheItemUnderIt) {
    PkWnd2::_wm_size(432, 768, 12);               // a twelfth is a pixel
    const int n = menu({"AAAA", "BBBB", "CCCC"}); // window at (13, 2), rows 13 apart
    PkWnd2::startCmd(n);
    const int wy = PkWnd::m_iaY[n], wx = PkWnd::m_iaX[n];
    ASSERT_EQ(wy, 13);
    ASSERT_EQ(wx, 2);

    struct Case {
        int y, x; // relative to the window
        int index;
    };
    const Case cases[] = {
        {2, 2, 0},   {13, 25, 0}, // top-left corner in, bottom and right edges out
        {14, 2, -1}, {2, 26, -1}, // in the gap between rows; right of the text
        {15, 2, 1},  {28, 2, 2},  {39, 25, 2}, {40, 2, -1}, {1, 2, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PkWnd2::searchTextIndex(n, c.y, c.x), c.index) << c.y << "," << c.x;

    EXPECT_FALSE(PkWnd2::cmdSet(n, wy + 2, wx + 2)); // already the cursor item
    EXPECT_TRUE(PkWnd2::cmdSet(n, wy + 30, wx + 5));
    EXPECT_EQ(PkWnd2::m_ia2Pos[n], 2);
    EXPECT_EQ(highlighted(n), std::vector<int>{2});
    EXPECT_FALSE(PkWnd2::cmdSet(n, wy + 14, wx + 5)); // between rows
    EXPECT_FALSE(PkWnd2::cmdSet(n, wy - 1, wx + 5));  // above the window
    EXPECT_EQ(PkWnd2::m_ia2Pos[n], 2);
}

TEST_F(PkWndTest, EraseFreesTheWindowAndItsItemsForReuse) {
    const int bg = PkWnd2::add(0, 0, 480, 480, 0);
    ASSERT_EQ(bg, 0);
    const int windows = windowsInUse(), items = itemsInUse();
    for (int round = 0; round < 10000; ++round) {
        const int n = PkWnd2::add(F + 11, CM + 53, F + 12, F + 12, 0);
        ASSERT_GE(n, 0) << round;
        for (int k = 0; k < 5; ++k)
            ASSERT_EQ(PkWnd2::addTextChoice(n, "row"), k) << round;
        PkWnd2::startCmd(n);
        PkWnd2::cmdDown(n);
        PkWnd2::erase(n);
    }
    EXPECT_EQ(windowsInUse(), windows);
    EXPECT_EQ(itemsInUse(), items);

    // A fresh window in an erased slot starts clean.
    const int n = PkWnd2::add(0, 0, 100, 100);
    EXPECT_EQ(PkWnd::getTextCount(n), 0);
    EXPECT_EQ(PkWnd2::m_ia2Pos[n], 0);
    EXPECT_EQ(PkWnd2::m_iaF[n], -1);
}

TEST_F(PkWndTest, ErasingAWindowGivesBackExactlyItsItems) {
    // Four windows take 1000 items of 1024.
    int w[4];
    for (int& n : w) {
        n = PkWnd2::add(0, 0, 480, 480);
        for (int k = 0; k < 250; ++k)
            ASSERT_EQ(PkWnd2::addText(n, 0, 0, WHITE, "x"), k);
    }
    const int spare = PkWnd2::add(0, 0, 480, 480);
    for (int k = 0; k < 24; ++k)
        ASSERT_EQ(PkWnd2::addText(spare, 0, 0, WHITE, "y"), k);
    // The item store is full: the entry stays empty.
    EXPECT_EQ(PkWnd2::addText(spare, 0, 0, WHITE, "z"), -1);
    EXPECT_EQ(PkWnd::getText(spare, 24), -1);
    EXPECT_EQ(PkWnd::getTextCount(spare), 24);

    PkWnd2::erase(w[1]);
    const int again = PkWnd2::add(0, 0, 480, 480);
    EXPECT_EQ(again, w[1]);
    for (int k = 0; k < 250; ++k)
        ASSERT_EQ(PkWnd2::addText(again, 0, 0, WHITE, "x"), k);
    EXPECT_EQ(PkWnd2::addText(again, 0, 0, WHITE, "x"), -1);
    EXPECT_EQ(PkWnd::getTextCount(w[0]), 250); // the others are untouched
    EXPECT_EQ(PkWnd::getTextCount(spare), 24);
}

TEST_F(PkWndTest, FullStoresAndOutOfRangeIdsWriteNothing) {
    for (int k = 0; k < PkWnd::MAX; ++k)
        ASSERT_EQ(PkWnd2::add(0, 0, 10, 10), k);
    EXPECT_EQ(PkWnd2::add(0, 0, 10, 10), -1);
    EXPECT_EQ(PkWnd::add(0, 0, 10, 10), -1);

    // A full window adds nothing, and in particular nothing into the next window's entries.
    for (int k = 0; k < PkWnd::MAX_TEXT; ++k)
        ASSERT_EQ(PkWnd2::addText(3, 0, 0, WHITE, "a"), k);
    EXPECT_EQ(PkWnd::countText(3), 256);
    EXPECT_EQ(PkWnd2::addText(3, 0, 0, WHITE, "b"), -1);
    EXPECT_EQ(PkWnd::addText(3, 0, 0, WHITE, "b"), -1);
    EXPECT_EQ(PkWnd2::addTextChoice(3, "b"), -1);
    EXPECT_EQ(PkWnd::getTextCount(4), 0);
    EXPECT_EQ(PkWnd::getText(4, 0), -1);

    for (int bad : {-1, 256, 100000, -100000}) {
        EXPECT_EQ(PkWnd2::addText(bad, 0, 0, WHITE, "a"), -1);
        EXPECT_EQ(PkWnd::getText(bad, 0), -1);
        EXPECT_EQ(PkWnd::getText(0, bad), -1);
        EXPECT_EQ(PkWnd::getTextCount(bad), 0);
        EXPECT_EQ(PkWnd2::searchTextIndex(bad, 0, 0), -1);
        EXPECT_FALSE(PkW_Text2::isRegion(bad, 0, 0));
        PkWnd::setString(bad, 0, "z");
        PkWnd::setString(3, bad, "z");
        PkWnd::setTextFC(3, bad, 0);
        PkWnd::swapTextColor(bad, 0);
        PkWnd::setY(bad, 1);
        PkWnd2::startCmd(bad);
        PkWnd2::setTextFont(bad, 30);
        PkWnd2::setFrame(bad, 0);
        PkWnd2::_wm_size_main(bad);
        PkWnd2::put(bad);
        PkWnd2::erase(bad);
        PkW_Text2::erase(bad);
        PkW_Text2::setFS(bad, 30);
        PkW_Text2::_wm_size_main(bad);
        PkW_Text::put(bad, 0, 0);
    }
    EXPECT_EQ(windowsInUse(), 256);
    EXPECT_EQ(PkWnd::getTextCount(3), 256);
}

TEST_F(PkWndTest, SettersChangeOneItem) {
    const int n = PkWnd2::add(0, 0, 480, 480);
    PkWnd2::addText(n, 0, 0, WHITE, "AAAA");
    PkWnd2::addText(n, F + 13, 0, WHITE, 0x000099, "BBBB");
    PkWnd::setString(n, 1, "駅");
    EXPECT_EQ(PkW_Text::m_sa[PkWnd::getText(n, 1)], J_String("駅"));
    const std::vector<int8_t> field = {'N', 'a', 'm', 'e', 0, 0, 0, 0};
    PkWnd::setString(n, 0, field);
    EXPECT_EQ(PkW_Text::m_sa[PkWnd::getText(n, 0)].getBytes().size(), 4u);
    PkWnd::setTextFC(n, 1, 0x00FF00);
    PkWnd::setTextBC(n, 1, 0x1000000);
    PkWnd::setTextX(n, 1, 77);
    EXPECT_EQ(fc(n, 1), 0x00FF00);
    EXPECT_EQ(bc(n, 1), 0x1000000);
    EXPECT_EQ(PkW_Text::m_iaX[PkWnd::getText(n, 1)], 77);
    EXPECT_EQ(fc(n, 0), WHITE);
}

TEST_F(PkWndTest, SwappingAnItemWithoutBackgroundKeepsItsSlot) {
    const int n = PkWnd2::add(0, 0, 480, 480);
    PkWnd2::addText(n, 0, 0, WHITE, "ID  "); // no background
    const int t = PkWnd::getText(n, 0);
    PkWnd::swapTextColor(n, 0);
    EXPECT_TRUE(PkW_Text::isUsed(t));
    EXPECT_EQ(bc(n, 0), WHITE);
    // The slot is not handed out again while its foreground reads as none.
    const int other = PkW_Text::add(0, 0, 0, 0, WHITE, -1, "x");
    EXPECT_NE(other, t);
    PkWnd::swapTextColor(n, 0);
    EXPECT_EQ(fc(n, 0), WHITE);
    EXPECT_EQ(bc(n, 0), -1);
}

} // namespace
