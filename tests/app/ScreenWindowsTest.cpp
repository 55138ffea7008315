/*
 * Builds the game's windows through ScreenWindows and checks the geometry, colours and texts they
 * leave in the window and text stores. The stores are static, so the fixture empties them around
 * each test, makes the windows and then applies the client size and font that the expected numbers
 * depend on. A test goes from a ScreenWindows field to a window number, through item() to a text
 * id, and reads the store arrays at those two indexes. In these arrays Y and W run down the
 * screen, X and V across it.
 */
#include "app/ScreenWindows.h"

#include "runtime/J_String.h"
#include "ui/PkW_Text2.h"
#include "ui/PkWnd2.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using W = int ScreenWindows::*;

// Every window field, so that none can be left out of the checks below.
const W kAllWindows[] = {
    &ScreenWindows::m_iWndBG,
    &ScreenWindows::m_iWndTitleBG,
    &ScreenWindows::m_iWndTitleMenu,
    &ScreenWindows::m_iWndTitleHajime,
    &ScreenWindows::m_iWndTitleSonotaA,
    &ScreenWindows::m_iWndTitleSonotaB,
    &ScreenWindows::m_iWndTitleChoMeshSize,
    &ScreenWindows::m_iWndTitleChoMapSize,
    &ScreenWindows::m_iWndTitleChoTimeScale,
    &ScreenWindows::m_iWndTitleLogin,
    &ScreenWindows::m_iWndCmd,
    &ScreenWindows::m_iWndCRail,
    &ScreenWindows::m_iWndCRSecchi,
    &ScreenWindows::m_iWndCRKouka,
    &ScreenWindows::m_iWndCRKFusetsu,
    &ScreenWindows::m_iWndCStation,
    &ScreenWindows::m_iWndCTrain,
    &ScreenWindows::m_iWndCSignal,
    &ScreenWindows::m_iWndCProp,
    &ScreenWindows::m_iWndCPBuild,
    &ScreenWindows::m_iWndCRoad,
    &ScreenWindows::m_iWndCFunc,
    &ScreenWindows::m_iWndCInfo,
    &ScreenWindows::m_iWndCFCPut,
    &ScreenWindows::m_iWndCFC3D,
    &ScreenWindows::m_iWndCFCBalance,
    &ScreenWindows::m_iWndCFCScreen,
    &ScreenWindows::m_iWndCFCFont,
    &ScreenWindows::m_iWndCFCGrid,
    &ScreenWindows::m_iWndCFCCursor,
    &ScreenWindows::m_iWndCFCEtc,
    &ScreenWindows::m_iWndCFCGround,
    &ScreenWindows::m_iWndCFCInit,
    &ScreenWindows::m_iWndCFCRRate,
    &ScreenWindows::m_iWndCFCSketch,
    &ScreenWindows::m_iWndCFCXML,
    &ScreenWindows::m_iWndCFCDXF,
    &ScreenWindows::m_iWndCFCCSV,
    &ScreenWindows::m_iWndSystem,
    &ScreenWindows::m_iWndAssets,
    &ScreenWindows::m_iWndIncome,
    &ScreenWindows::m_iWndAccount,
    &ScreenWindows::m_iWndFund,
    &ScreenWindows::m_iWndCost,
    &ScreenWindows::m_iWndDate,
    &ScreenWindows::m_iWndTime,
    &ScreenWindows::m_iWndCoordinateM,
    &ScreenWindows::m_iWndCoordinateR,
    &ScreenWindows::m_iWndCoordinateH,
    &ScreenWindows::m_iWndRailTyp,
    &ScreenWindows::m_iWndStationName,
    &ScreenWindows::m_iWndStationCmd,
    &ScreenWindows::m_iWndStationWait,
    &ScreenWindows::m_iWndStationState,
    &ScreenWindows::m_iWndStationNameS,
    &ScreenWindows::m_iWndFormState,
    &ScreenWindows::m_iWndFormAssets,
    &ScreenWindows::m_iWndFormCmd,
    &ScreenWindows::m_iWndFormDia,
    &ScreenWindows::m_iWndPointCmd,
    &ScreenWindows::m_iWndPointDia,
    &ScreenWindows::m_iWndDiaM,
    &ScreenWindows::m_iWndDiaTime,
    &ScreenWindows::m_iWndTrainState,
    &ScreenWindows::m_iWndTrainStateB,
    &ScreenWindows::m_iWndTrainStateC,
    &ScreenWindows::m_iWndTrainPassenger,
    &ScreenWindows::m_iWndDriveStateA,
    &ScreenWindows::m_iWndTrainNameA,
    &ScreenWindows::m_iWndTrainCmd,
    &ScreenWindows::m_iWndTrainPrm,
    &ScreenWindows::m_iWndTravelerCmd,
    &ScreenWindows::m_iWndTravelerPrm,
    &ScreenWindows::m_iWndBuyTrainList,
    &ScreenWindows::m_iWndBuyTrainPrm,
    &ScreenWindows::m_iWndMsg,
    &ScreenWindows::m_iWndYesNo,
    &ScreenWindows::m_iWndEntryMain,
    &ScreenWindows::m_iWndEntryCmd,
    &ScreenWindows::m_iWndRankResultMain,
};

// GoogleTest makes a new fixture object for each test, so sw starts afresh, while the static
// stores would carry over without the init() calls.
class ScreenWindowsTest : public ::testing::Test {
protected:
    // One twelfth of 42 is 3.5 pixels and px() truncates, so px(13) is 45 and not 45.5. Expected
    // positions must go through px() as one total, because a sum of separately truncated parts can
    // come out a pixel short.
    static constexpr int kFont = 42;

    void SetUp() override {
        // Emptying the stores first lets numbering start over, which the check for window 0 relies
        // on.
        PkWnd2::init();
        sw.setScreen();
        // Height comes before width here. The windows already exist at this point, so the tests
        // read positions that belong to this size and font.
        PkWnd2::_wm_size(432, 768, kFont);
    }
    void TearDown() override { PkWnd2::init(); }

    // The text item id of item i of window n.
    static int item(int n, int i) { return PkWnd::getText(n, i); }
    // Gives the encoded bytes, not characters, so that the length equals the number of half-width
    // columns: a kanji counts as two and a space as one.
    static std::string bytes(int id) {
        const auto& b = PkW_Text::m_sa[id].getBytes();
        return std::string(b.begin(), b.end());
    }
    // Pixels of n twelfths of the font.
    static int px(int n) { return n * kFont / 12; }

    ScreenWindows sw;
};

TEST_F(ScreenWindowsTest, FieldsStartUnsetUntilTheScreenIsMade) {
    // SetUp has already filled sw, so the defaults can only be seen on a second object that never
    // had setScreen() called.
    const ScreenWindows fresh;
    for (W w : kAllWindows)
        EXPECT_EQ(fresh.*w, -1);
}

TEST_F(ScreenWindowsTest, EveryWindowIsMadeOnceWithinTheStores) {
    EXPECT_EQ(sw.m_iWndBG, 0);
    std::set<int> ids;
    for (W w : kAllWindows) {
        EXPECT_TRUE(PkWnd::isUsed(sw.*w)) << sw.*w;
        ids.insert(sw.*w);
    }
    // The set drops repeats, so two fields holding the same window number would make it smaller
    // than the table.
    EXPECT_EQ(ids.size(), std::size(kAllWindows));

    int windows = 0, items = 0;
    // Both loops walk the whole stores, not just what the fields reach. A window made but kept in
    // no field would lift the count above 80, the length of kAllWindows, so adding a window means
    // changing the table and this number together.
    for (int n = 0; n < PkWnd::MAX; ++n)
        windows += PkWnd::isUsed(n);
    for (int n = 0; n < PkW_Text::MAX; ++n)
        items += PkW_Text::isUsed(n);
    EXPECT_EQ(windows, 80);
    // Every listed item exists; the rest of the item store is left for the run-time lists.
    EXPECT_EQ(items, 364);
    int listed = 0;
    // Summing by window cross-checks the store: an item that no window lists would leave the sum
    // below the item count, and an item listed twice would push it above.
    for (W w : kAllWindows)
        listed += PkWnd::getTextCount(sw.*w);
    EXPECT_EQ(listed, items);
}

TEST_F(ScreenWindowsTest, TitleWindowFollowsTheClientCentreAndTheFont) {
    const int t = sw.m_iWndTitleBG;
    // The centre of the 432 by 768 client is at 216 down and 384 across. The window starts px(42)
    // = 147 above it and px(54) = 189 to its left, which gives 69 and 195.
    EXPECT_EQ(PkWnd::m_iaY[t], 69);
    EXPECT_EQ(PkWnd::m_iaX[t], 195);
    EXPECT_EQ(PkWnd::m_iaW[t], 336);
    EXPECT_EQ(PkWnd::m_iaV[t], 392);
    // The caption is a field template as every text is, and must not run past the window.
    const int caption = item(t, 1);
    EXPECT_LE(PkW_Text::m_iaX[caption] + PkW_Text::m_iaV[caption], PkWnd::m_iaV[t]);
    EXPECT_EQ(PkW_Text::m_iaBC[caption], 0x1666600);

    // The full-client backdrop and the login band are fractions of the client size.
    EXPECT_EQ(PkWnd::m_iaW[sw.m_iWndBG], 432);
    EXPECT_EQ(PkWnd::m_iaV[sw.m_iWndBG], 768);
    const int login = sw.m_iWndTitleLogin;
    // Vertical values scale by 432/480 and horizontal ones by 768/480, with integer division: 172
    // for the top, 86 for the height and 192 for the offset of item 4. The font size plays no part
    // in these.
    EXPECT_EQ(PkWnd::m_iaY[login], 192 * 432 / 480);
    EXPECT_EQ(PkWnd::m_iaW[login], 96 * 432 / 480);
    EXPECT_EQ(PkW_Text::m_iaX[item(login, 4)], 120 * 768 / 480);
    EXPECT_EQ(bytes(item(login, 5)), std::string(15, ' '));
}

TEST_F(ScreenWindowsTest, MenuRowsStandThirteenTwelfthsApart) {
    const int m = sw.m_iWndCFunc;
    EXPECT_EQ(PkWnd::m_iaY[m], px(13));
    EXPECT_EQ(PkWnd::m_iaX[m], px(28));
    EXPECT_EQ(PkWnd::m_iaW[m], px(107));
    EXPECT_EQ(PkWnd::m_iaV[m], px(76));
    EXPECT_EQ(PkWnd::m_iaC[m], 0x000000);
    EXPECT_EQ(PkWnd2::m_iaF[m], 0xFFFFFF);
    ASSERT_EQ(PkWnd::getTextCount(m), 8);
    // Each offset is truncated from its full number of twelfths, so the steps are uneven: the
    // first rows stand at 7, 52, 98 and 143. Adding px(13) = 45 row by row would give 97 for the
    // third.
    for (int k = 0; k < 8; ++k) {
        const int id = item(m, k);
        EXPECT_EQ(PkW_Text::m_iaY[id], px(2 + 13 * k)) << k;
        EXPECT_EQ(PkW_Text::m_iaX[id], px(2)) << k;
        EXPECT_EQ(PkW_Text::m_iaFC[id], 0xFFFFFF) << k;
        EXPECT_EQ(PkW_Text::m_iaBC[id], 0x000000) << k;
        // Each row is exactly as wide as its 12-column template and one line high.
        EXPECT_EQ(PkW_Text::m_iaV[id], px(6 * 12)) << k;
        EXPECT_EQ(PkW_Text::m_iaW[id], px(12)) << k;
    }
    // Title screen rows are one line apart from the corner, with no frame.
    const int mesh = sw.m_iWndTitleChoMeshSize;
    EXPECT_EQ(PkWnd2::m_iaF[mesh], -1);
    // Item 3 lies three full lines of 42 down, at 126.
    EXPECT_EQ(PkW_Text::m_iaY[item(mesh, 3)], px(36));
    EXPECT_EQ(PkW_Text::m_iaX[item(mesh, 3)], 0);
}

TEST_F(ScreenWindowsTest, PermanentHighlightsAreCreatedSwapped) {
    // fc0 and bc0 are the text and box colours expected of item 0, fc1 the text colour of item 1.
    // The box of item 1 is black in each case, which shows that the swap stops at the first item.
    struct Case {
        W wnd;
        int fc0, bc0, fc1;
    };
    // A swapped item has black text on a box of its own colour: white in the command menus,
    // 0x00FFFF in the two slot palettes.
    const Case cases[] = {
        {&ScreenWindows::m_iWndCmd, 0x000000, 0xFFFFFF, 0xFFFFFF},
        {&ScreenWindows::m_iWndTitleSonotaA, 0x000000, 0xFFFFFF, 0xFFFFFF},
        {&ScreenWindows::m_iWndTrainCmd, 0x000000, 0xFFFFFF, 0xFFFFFF},
        {&ScreenWindows::m_iWndFormCmd, 0x000000, 0xFFFFFF, 0xFFFFFF},
        {&ScreenWindows::m_iWndFormDia, 0x000000, 0x00FFFF, 0xFF00FF},
        {&ScreenWindows::m_iWndPointDia, 0x000000, 0x00FFFF, 0xFF00FF},
        // highlighted only while open
        {&ScreenWindows::m_iWndCRail, 0xFFFFFF, 0x000000, 0xFFFFFF},
        {&ScreenWindows::m_iWndTitleMenu, 0xFFFFFF, 0x000000, 0xFFFFFF},
        {&ScreenWindows::m_iWndYesNo, 0xFFFFFF, 0x000000, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        const int n = sw.*c.wnd;
        EXPECT_EQ(PkW_Text::m_iaFC[item(n, 0)], c.fc0) << n;
        EXPECT_EQ(PkW_Text::m_iaBC[item(n, 0)], c.bc0) << n;
        EXPECT_EQ(PkW_Text::m_iaFC[item(n, 1)], c.fc1) << n;
        EXPECT_EQ(PkW_Text::m_iaBC[item(n, 1)], 0x000000) << n;
    }
    EXPECT_TRUE(PkW_Text::m_sa[item(sw.m_iWndCmd, 1)] == J_String(" 駅 "));

    // The slot kind palette: rows 12 twelfths apart, each kind in its strip colour.
    const int dia = sw.m_iWndFormDia;
    // The first colour only keeps the index equal to the item number. Item 0 is swapped, and the
    // cases above have already checked it.
    const int colours[] = {0x00FFFF, 0xFF00FF, 0xFFFF00, 0xFF9900, 0x00FF00};
    ASSERT_EQ(PkWnd::getTextCount(dia), 5);
    for (int k = 1; k < 5; ++k) {
        EXPECT_EQ(PkW_Text::m_iaFC[item(dia, k)], colours[k]) << k;
        EXPECT_EQ(PkW_Text::m_iaBC[item(dia, k)], 0x000000) << k;
        EXPECT_EQ(PkW_Text::m_iaY[item(dia, k)], px(2 + 12 * k)) << k;
    }
    EXPECT_TRUE(PkW_Text::m_sa[item(dia, 3)] == J_String("５分停車"));
}

TEST_F(ScreenWindowsTest, FundLabelsRunAcrossThePanelAndValuesHaveNoLimit) {
    const int fund = sw.m_iWndFund;
    ASSERT_EQ(PkWnd::getTextCount(fund), 12);
    const char* const words[] = {"現金", "資産", "前月利益", "今月利益", "今月収益", "今月費用"};
    // The first gap is 12 twelfths and the later ones 13, so the rows cannot be computed from one
    // step.
    const int rowY[] = {1, 13, 26, 39, 52, 65};
    for (int r = 0; r < 6; ++r) {
        // Items come in pairs, the label at 2r and its value at 2r + 1, so the last row uses items
        // 10 and 11.
        const int label = item(fund, 2 * r), value = item(fund, 2 * r + 1);
        const J_String& s = PkW_Text::m_sa[label];
        EXPECT_EQ(s.getBytes().size(), 19u) << r;
        EXPECT_TRUE(s.startsWith(words[r])) << r;
        // Only spaces may follow the word. 現金 takes 4 bytes and leaves 15 blanks, 前月利益 takes 8 and
        // leaves 11, so each label covers the same 19 columns.
        const std::string tail = bytes(label).substr(J_String(words[r]).getBytes().size());
        EXPECT_EQ(tail.find_first_not_of(' '), std::string::npos) << r;
        EXPECT_EQ(PkW_Text::m_iaFC[label], 0x2FFFFFF) << r;
        EXPECT_EQ(PkW_Text::m_iaBC[label], 0x3000000) << r;
        EXPECT_EQ(PkW_Text::m_iaY[label], px(rowY[r])) << r;

        EXPECT_TRUE(PkW_Text::m_sa[value].getBytes().empty()) << r;
        EXPECT_EQ(PkW_Text::m_iaV[value], 0) << r; // draws any amount whole
        EXPECT_EQ(PkW_Text::m_iaFC[value], 0x2FFFFFF) << r;
        EXPECT_EQ(PkW_Text::m_iaBC[value], 0x1000000) << r;
        EXPECT_EQ(PkW_Text::m_iaX[value], px(31)) << r;
    }
}

TEST_F(ScreenWindowsTest, FieldTemplatesFixTheWidthOfLaterTexts) {
    // The message shows at most 20 columns.
    const int msg = item(sw.m_iWndMsg, 0);
    // The blanks set the width: 20 columns of half the font, 21 pixels each, make 420.
    EXPECT_EQ(bytes(msg), std::string(20, ' '));
    EXPECT_EQ(PkW_Text::m_iaV[msg], 20 * kFont / 2);
    EXPECT_EQ(PkW_Text::m_iaBC[msg], 0x1666666);
    EXPECT_EQ(PkWnd2::m_iaF[sw.m_iWndMsg], 0x006600);

    // The nickname 16 columns, the comment without a limit.
    EXPECT_EQ(PkW_Text::m_iaV[item(sw.m_iWndEntryMain, 0)], 16 * kFont / 2);
    EXPECT_EQ(PkW_Text::m_iaV[item(sw.m_iWndEntryMain, 1)], 0);

    // Half-width katakana stay one byte each: every mesh size row is 12 columns.
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(PkW_Text::m_sa[item(sw.m_iWndTitleChoMeshSize, k)].getBytes().size(), 12u);
    // The cast matters because 0xD2 held in a signed byte would compare as -46, not 210.
    EXPECT_EQ(
        static_cast<uint8_t>(PkW_Text::m_sa[item(sw.m_iWndTitleChoMeshSize, 0)].getBytes()[0]),
        0xD2); // ﾒ

    // The purchase arrows follow the four settings rows, left then right.
    const int prm = sw.m_iWndBuyTrainPrm;
    // Twelve items come before the arrows, which take 12 to 19, two for each of the four rows.
    ASSERT_EQ(PkWnd::getTextCount(prm), 20);
    EXPECT_TRUE(PkW_Text::m_sa[item(prm, 12)] == J_String("←"));
    EXPECT_TRUE(PkW_Text::m_sa[item(prm, 19)] == J_String("→"));
    EXPECT_EQ(PkW_Text::m_iaY[item(prm, 19)], px(41));
    EXPECT_EQ(PkW_Text::m_iaX[item(prm, 19)], px(84));
    EXPECT_EQ(PkW_Text::m_iaBC[item(prm, 11)], 0x3FFFFFF);
}

TEST_F(ScreenWindowsTest, CountsPanelPairsLabelsWithValues) {
    const int sys = sw.m_iWndSystem;
    // The labels checked here sit at even indexes with their values between them. The unit KB
    // comes last, which makes the count odd.
    ASSERT_EQ(PkWnd::getTextCount(sys), 31);
    EXPECT_TRUE(PkW_Text::m_sa[item(sys, 12)] == J_String("ﾎｰﾑ"));
    EXPECT_TRUE(PkW_Text::m_sa[item(sys, 14)] == J_String("旅人"));
    // Seventh row, counted from 0 as 6: 1 + 78 = 79 twelfths, truncated to 276 pixels.
    EXPECT_EQ(PkW_Text::m_iaY[item(sys, 27)], px(1 + 13 * 6));
    EXPECT_EQ(PkW_Text::m_iaX[item(sys, 27)], px(87));
    EXPECT_TRUE(PkW_Text::m_sa[item(sys, 30)] == J_String("KB"));
    EXPECT_EQ(PkWnd::m_iaC[sys], 0x003366);
    // Centred panels: 59 twelfths left of the centre.
    EXPECT_EQ(PkWnd::m_iaX[sys], 384 - px(59));
}

} // namespace
