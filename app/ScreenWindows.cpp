#include "app/ScreenWindows.h"

#include "runtime/J_String.h"
#include "ui/PkWnd2.h"

#include <initializer_list>
#include <string>

namespace {

constexpr int F(int n) {
    return ScreenWindows::F(n);
}
constexpr int CM(int n) {
    return ScreenWindows::CM(n);
}
constexpr int CP(int n) {
    return ScreenWindows::CP(n);
}

constexpr int kNone = -1;
constexpr int kBlack = 0x000000;
constexpr int kWhite = 0xFFFFFF;
constexpr int kShadow = 0x1000000;    // in a background: a shadow of this colour, no box
constexpr int kUnderline = 0x2000000; // in a foreground: underlined
constexpr int kQuarter = 0x4000000;   // in a window background: only the bottom quarter

// An initial text is the field template: its width is all a later text can show.
J_String blanks(int n) {
    return J_String(std::string(n, ' ').c_str());
}

void text(int w, int y, int x, int fc, int bc, const J_String& s) {
    PkWnd2::addText(w, y, x, fc, bc, s);
}

// Rows of one colour pair at y0, y0 + dy, ...; a permanent highlight shows item 0 swapped.
void rows(int w, int y0, int dy, int x, int fc, int bc, std::initializer_list<const char*> items,
          bool highlight0 = false) {
    int k = 0;
    for (const char* s : items) {
        const bool swapped = highlight0 && k == 0;
        text(w, y0 + dy * k, x, swapped ? bc : fc, swapped ? fc : bc, s);
        ++k;
    }
}

// A menu: black with a white frame, rows 13 twelfths apart.
int menu(int y, int x, int h, int w, std::initializer_list<const char*> items,
         bool highlight0 = false) {
    const int n = PkWnd2::add(y, x, h, w, kBlack);
    PkWnd2::setFrame(n, kWhite);
    rows(n, F(2), 13, F(2), kWhite, kBlack, items, highlight0);
    return n;
}

// The narrower menus of the object panels: rows 12 twelfths apart, item 0 always highlighted.
int panelMenu(int y, int x, int h, int w, std::initializer_list<const char*> items) {
    const int n = PkWnd2::add(y, x, h, w, kBlack);
    PkWnd2::setFrame(n, kWhite);
    rows(n, F(2), 12, F(2), kWhite, kBlack, items, true);
    return n;
}

struct Swatch {
    const char* text;
    int colour;
};

// A palette: each row in its own colour on black; item 0 black on its colour.
int palette(int y, int x, int h, int w, std::initializer_list<Swatch> items) {
    const int n = PkWnd2::add(y, x, h, w, kBlack);
    PkWnd2::setFrame(n, kWhite);
    int k = 0;
    for (const Swatch& s : items) {
        if (k == 0)
            text(n, F(2 + 12 * k), F(2), kBlack, s.colour, s.text);
        else
            text(n, F(2 + 12 * k), F(2), s.colour, kBlack, s.text);
        ++k;
    }
    return n;
}

// A title screen menu: black, no frame, rows one line apart from the top-left corner.
int titleMenu(int y, int x, int h, int w, std::initializer_list<const char*> items,
              bool highlight0 = false) {
    const int n = PkWnd2::add(y, x, h, w, kBlack);
    rows(n, F(0), 12, 0, kWhite, kBlack, items, highlight0);
    return n;
}

// The train speed readout, shared by the selected train and the driven one.
void speedItems(int n) {
    text(n, 0, F(31), kWhite, kShadow, "km/h");
    text(n, 0, F(1), kWhite, kShadow, "999");
    text(n, 0, F(19), kWhite, kShadow, ".");
    text(n, 0, F(25), kWhite, kShadow, "9");
}

} // namespace

void ScreenWindows::setScreen() {
    // First, so that it gets id 0: a choice list id of 0 can then mean "no list".
    m_iWndBG = PkWnd2::add(0, 0, 480, 480, kBlack);
    setScreenTitle();
    setScreenCommands();
    setScreenStatus();
    setScreenObjects();
    setScreenTrains();
    setScreenDialogs();
    setScreenRanking();
}

// The title, the start menus, the new-game settings and the login band.
void ScreenWindows::setScreenTitle() {
    m_iWndTitleBG = PkWnd2::add(CM(42), CM(54), F(96), F(112), kBlack);
    text(m_iWndTitleBG, F(0), F(18), 0x00FF00, kShadow | 0x006600, "線都計画");
    // 18 columns: the caption must stay inside the 112-twelfth window.
    text(m_iWndTitleBG, F(84), F(0), 0xFFFF00, kShadow | 0x666600, "線路を敷き街を育む");

    m_iWndTitleMenu = titleMenu(CM(12), CM(24), F(36), F(48), {"始めから", "続きから", "その他  "});
    m_iWndTitleHajime = titleMenu(CM(12), CM(42), F(36), F(84),
                                  {"シナリオモード", "フリーモード  ", "更地モード    "});
    m_iWndTitleSonotaA =
        titleMenu(CM(12), CM(30), F(36), F(60), {"ログイン  ", "ID新規取得", "サイトへ  "}, true);
    m_iWndTitleSonotaB =
        titleMenu(CM(12), CM(30), F(36), F(60), {"データ送信", "データ受信", "サイトへ  "}, true);
    m_iWndTitleChoMeshSize =
        titleMenu(CM(12), CM(36), F(60), F(108),
                  {"ﾒｯｼｭｻｲｽﾞ 40m", "ﾒｯｼｭｻｲｽﾞ 20m", "ﾒｯｼｭｻｲｽﾞ 10m", "ﾒｯｼｭｻｲｽﾞ  5m", "ﾒｯｼｭｻｲｽﾞ2.5m"});
    m_iWndTitleChoMapSize =
        titleMenu(CM(12), CM(54), F(72), F(108),
                  {"ﾏｯﾌﾟｻｲｽﾞ  256x 256", "ﾏｯﾌﾟｻｲｽﾞ  512x 512", "ﾏｯﾌﾟｻｲｽﾞ 1024x1024",
                   "ﾏｯﾌﾟｻｲｽﾞ 2048x2048", "ﾏｯﾌﾟｻｲｽﾞ 4096x4096", "ﾏｯﾌﾟｻｲｽﾞ 8192x8192"});
    m_iWndTitleChoTimeScale = titleMenu(CM(12), CM(42), F(72), F(84),
                                        {" ﾀｲﾑｽｹｰﾙ 1/32 ", " ﾀｲﾑｽｹｰﾙ 1/16 ", " ﾀｲﾑｽｹｰﾙ 1/ 8 ",
                                         " ﾀｲﾑｽｹｰﾙ 1/ 4 ", " ﾀｲﾑｽｹｰﾙ 1/ 2 ", " ﾀｲﾑｽｹｰﾙ 1/ 1 "});

    // A band from 2/5 to 3/5 of the client height; the two fields are rewritten at each paint.
    const int login = m_iWndTitleLogin = PkWnd2::add(192, 0, 96, 480, 0x000099);
    text(login, 0, 0, kWhite, kNone, "ID  ");
    text(login, 48, 0, kWhite, kNone, "PASS");
    text(login, 0, 96, kWhite, kNone, ":");
    text(login, 48, 96, kWhite, kNone, ":");
    text(login, 0, 120, kWhite, 0x000099, blanks(15));
    text(login, 48, 120, kWhite, 0x000099, blanks(15));
}

// The command bar and every menu opened from it; the bar keeps its item 0 highlighted.
void ScreenWindows::setScreenCommands() {
    m_iWndCmd = menu(F(13), F(2), F(107), F(28),
                     {"線路", " 駅 ", "車両", "信号", "物件", "道路", "機能", "情報"}, true);
    m_iWndCRail =
        menu(F(13), F(29), F(55), F(58), {"接地     ", "高架     ", "盛土/切通", "ﾄﾝﾈﾙ/掘割"});
    m_iWndCRSecchi =
        menu(F(13), F(56), F(55), F(52), {"敷設    ", "撤去    ", "範囲撤去", "種別変更"});
    m_iWndCRKouka =
        menu(F(26), F(56), F(55), F(52), {"敷設    ", "撤去    ", "範囲撤去", "種別変更"});
    m_iWndCRKFusetsu =
        menu(F(0), F(86), F(120), F(34),
             {" 80‰", " 40‰", " 20‰", " 10‰", " 水平", "-10‰", "-20‰", "-40‰", "-80‰"});
    m_iWndCStation = menu(F(26), F(29), F(94), F(64),
                          {"駅舎建設  ", "駅舎撤去  ", "ホーム建設", "ホーム撤去", "操車場建設",
                           "操車場撤去", "待機数一覧"});
    m_iWndCTrain = menu(CM(47), CP(32), F(29), F(28), {"配置", "売却"});
    m_iWndCSignal = menu(F(52), F(29), F(29), F(28), {"設置", "撤去"});
    m_iWndCProp =
        menu(F(65), F(29), F(55), F(52), {"土地購入", "土地売却", "建物建設", "建物撤去"});
    m_iWndCPBuild = menu(F(91), F(80), F(29), F(28), {"住宅", "商業"});
    m_iWndCRoad = menu(F(78), F(29), F(29), F(28), {"建設", "撤去"});
    m_iWndCFunc = menu(F(13), F(28), F(107), F(76),
                       {"データ読込  ", "データ保存  ", "表示/非表示 ", "3D画面設定  ",
                        "収支表示単位", "画面操作設定", "ﾀｲﾄﾙ画面へ  ", "その他      "});
    m_iWndCInfo = menu(F(91), F(29), F(29), F(52), {"財務状況", "システム"});
    m_iWndCFCPut = menu(F(13), F(67), F(106), F(52),
                        {"列車番号", "乗車数  ", "駅名    ", "ダイヤ  ", "グリッド", "閉塞    ",
                         "乗客詳細", "線路種別"});
    m_iWndCFC3D = menu(F(52), F(67), F(29), F(52), {"地形陰影", "建物陰影"});
    m_iWndCFCBalance = menu(F(52), F(103), F(42), F(16), {"日", "月", "期"});
    m_iWndCFCScreen = menu(F(78), F(56), F(42), F(64), {"ﾌｫﾝﾄｻｲｽﾞ  ", "ｸﾞﾘｯﾄﾞ単位", "ｶｰｿﾙ速度  "});
    m_iWndCFCFont = menu(F(78), F(66), F(42), F(16), {"大", "中", "小"});
    m_iWndCFCGrid = menu(F(52), F(48), F(68), F(34), {"10.0m", " 5.0m", " 1.0m", " 0.5m", " 0.1m"});
    m_iWndCFCCursor = menu(F(78), F(18), F(42), F(40), {"標準  ", "高速  ", "超高速"});
    m_iWndCFCEtc = menu(F(13), F(62), F(107), F(58),
                        {"車の運転 ", "地形変更 ", "初期化   ", "ﾘﾌﾚｯｼｭﾚｰﾄ", "下絵表示 ",
                         "地形XML  ", "路線DXF  ", "駅CSV    "});
    m_iWndCFCGround = menu(F(52), F(41), F(55), F(40), {"空き地", "田んぼ", "森林  ", "河川  "});
    m_iWndCFCInit = menu(F(39), F(37), F(29), F(28), {"旅人", "経路"});
    m_iWndCFCRRate = menu(F(26), F(30), F(94), F(34),
                          {"62.5 ", "41.66", "31.25", "25   ", "20.83", "12.5 ", " 8.33"});
    m_iWndCFCSketch =
        menu(F(65), F(11), F(55), F(58), {"画像BMP  ", "軌道XML  ", "水涯線XML", "全て破棄 "});
    m_iWndCFCXML = menu(F(39), F(0), F(81), F(76),
                        {"地形標高読込", "地形標高保存", "標高読込    ", "標高保存    ",
                         "軌道読込    ", "水涯線読込  "});
    m_iWndCFCDXF = menu(F(91), F(41), F(29), F(28), {"読込", "保存"});
    m_iWndCFCCSV = menu(F(91), F(41), F(29), F(28), {"読込", "保存"});
}

// The company panels and the readouts along the screen edges. The number templates are the
// widest values the fields will show.
void ScreenWindows::setScreenStatus() {
    constexpr int kCounts = 0x003366;
    const int sys = m_iWndSystem = PkWnd2::add(F(13), CM(59), F(107), F(118), kCounts);
    const char* const left[] = {"編成", "車両", "ﾚｰﾙ", "分岐", "閉塞", " 駅 ", "ﾎｰﾑ"};
    const char* const right[] = {"旅人", " 車 ", "目的", "乗換", "経路", "交差", "建物"};
    for (int r = 0; r < 7; ++r) {
        text(sys, F(1 + 13 * r), F(1), kWhite, kCounts, left[r]);
        text(sys, F(1 + 13 * r), F(25), kWhite, kCounts, "99999");
    }
    for (int r = 0; r < 7; ++r) {
        text(sys, F(1 + 13 * r), F(63), kWhite, kCounts, right[r]);
        text(sys, F(1 + 13 * r), F(87), kWhite, kCounts, "99999");
    }
    text(sys, F(93), F(1), kWhite, kCounts, "ﾃﾞｰﾀｻｲｽﾞ");
    text(sys, F(93), F(61), kWhite, kCounts, "999,999");
    text(sys, F(93), F(103), kWhite, kCounts, "KB");

    constexpr int kAssets = 0x004422;
    const int as = m_iWndAssets = PkWnd2::add(F(14), CM(59), F(63), F(118), kAssets);
    text(as, F(1), F(1), kWhite, kAssets, "車両");
    text(as, F(1), F(27), kWhite, kAssets, "999,999,999,999");
    text(as, F(13), F(1), kWhite, kAssets, "駅舎･ﾎｰﾑ");
    text(as, F(13), F(51), kWhite, kAssets, "999,999,999");
    text(as, F(25), F(1), kWhite, kAssets, "土地");
    text(as, F(25), F(27), kWhite, kAssets, "999,999,999,999");
    // The last addend is underlined, like the line of a sum.
    text(as, F(37), F(1), kUnderline | kWhite, kShadow | kAssets, "その他");
    text(as, F(37), F(27), kUnderline | kWhite, kShadow | kAssets, "999,999,999,999");
    text(as, F(50), F(1), kWhite, kAssets, "合計");
    text(as, F(50), F(27), kWhite, kAssets, "999,999,999,999");

    constexpr int kIncome = 0x442233;
    const int in = m_iWndIncome = PkWnd2::add(F(79), CM(59), F(40), F(118), kIncome);
    text(in, F(1), F(1), kWhite, kIncome, "益金");
    text(in, F(1), F(27), kWhite, kIncome, "999,999,999,999");
    text(in, F(14), F(1), kUnderline | kWhite, kShadow | kIncome, "損金 ");
    text(in, F(14), F(27), kUnderline | kWhite, kShadow | kIncome, "999,999,999,999");
    text(in, F(27), F(1), kWhite, kIncome, "所得");
    text(in, F(27), F(27), kWhite, kIncome, "999,999,999,999");

    constexpr int kTax = 0x444444;
    const int tax = m_iWndAccount = PkWnd2::add(F(20), CM(58), F(92), F(116), kTax);
    PkWnd2::setFrame(tax, 0xFFFF99);
    text(tax, F(2), F(2), kUnderline | 0xDDFFEE, kShadow | kTax, "固定資産税");
    text(tax, F(14), F(6), 0xDDFFEE, kTax, "999,999,999,999");
    text(tax, F(26), F(6), 0xDDFFEE, kTax, "×1.4%＝");
    text(tax, F(26), F(54), 0xDDFFEE, kTax, "999,999,999");
    text(tax, F(39), F(2), kUnderline | 0xFFDDEE, kShadow | kTax, "法人税");
    text(tax, F(51), F(6), 0xFFDDEE, kTax, "999,999,999,999");
    text(tax, F(63), F(6), 0xFFDDEE, kTax, "× 40%＝");
    text(tax, F(63), F(54), 0xFFDDEE, kTax, "999,999,999");
    text(tax, F(77), F(2), kUnderline | kWhite, kShadow | kTax, "合計");
    text(tax, F(77), F(30), kWhite, kTax, "99,999,999,999");

    // Placed at each paint so that the chosen number of rows shows above the bottom edge. The
    // labels are padded so that their underline runs across the panel; the values are made
    // empty, so that any amount shows whole.
    const int fund = m_iWndFund = PkWnd2::add(0, 0, 0, 0);
    const char* const fundLabels[] = {"現金               ", "資産               ",
                                      "前月利益           ", "今月利益           ",
                                      "今月収益           ", "今月費用           "};
    const int fundY[] = {1, 13, 26, 39, 52, 65};
    for (int r = 0; r < 6; ++r) {
        text(fund, F(fundY[r]), F(1), kUnderline | kWhite, kShadow | kUnderline | kBlack,
             fundLabels[r]);
        text(fund, F(fundY[r]), F(31), kUnderline | kWhite, kShadow | kBlack, "");
    }

    // Placed at each paint, just above the fund panel.
    m_iWndCost = PkWnd2::add(0, F(2), F(12), F(56));
    text(m_iWndCost, 0, F(0), kUnderline | kWhite, kShadow | kBlack, "費用 ");
    text(m_iWndCost, 0, F(26), kUnderline | kWhite, kShadow | kBlack, "99,999,999,999-");

    m_iWndDate = PkWnd2::add(0, 0, 0, 0);
    text(m_iWndDate, 0, 0, kWhite, kShadow | kBlack, "01年 4月 1日 ");
    m_iWndTime = PkWnd2::add(0, F(84), 0, 0);
    text(m_iWndTime, 0, 0, kWhite, kShadow | kBlack, "23:59:59.9");

    // The cursor readouts move with the cursor; the size is only their starting place.
    m_iWndCoordinateM = PkWnd2::add(360, 264, 64, 240);
    text(m_iWndCoordinateM, 0, 0, kWhite, kShadow | kBlack, "(9999,9999)");
    m_iWndCoordinateR = PkWnd2::add(360, 264, 64, 240);
    text(m_iWndCoordinateR, 0, 0, kWhite, kShadow | kBlack, "99999 [999999,999999,99.9]");
    m_iWndCoordinateH = PkWnd2::add(F(92), F(100), F(12), F(24));
    text(m_iWndCoordinateH, 0, 0, 0xFF9999, kShadow | kBlack, "+999");

    constexpr int kCyan = kUnderline | 0x00FFFF;
    const int typ = m_iWndRailTyp = PkWnd2::add(F(12), F(2), F(12), F(56));
    text(typ, 0, F(0), kCyan, kShadow | kBlack, "[*]");
    text(typ, 0, F(18), kCyan, kShadow | kBlack, "[#]");
    text(typ, 0, F(84), kCyan, kShadow | kBlack, " 99,999");
    text(typ, 0, F(36), kCyan, kShadow | kBlack, "超高速");
}

// The station, platform and point panels and the timetable strip beneath them.
void ScreenWindows::setScreenObjects() {
    constexpr int kLabel = 0xFFFFCC;
    constexpr int kAssets = 0x004422;

    m_iWndStationName = PkWnd2::add(F(2), CM(59), F(14), F(118), kWhite);
    PkWnd2::setFrame(m_iWndStationName, 0xCCCCCC);
    text(m_iWndStationName, F(1), F(4), kBlack, kNone, "駅１２３４５６７８");
    m_iWndStationCmd = menu(F(18), CM(59), F(42), F(52), {"待機表示", "資産表示", "駅名変更"});

    const int wait = m_iWndStationWait = PkWnd2::add(F(18), CM(7), F(101), F(67), kAssets);
    for (int y : {1, 13, 26, 38, 51, 63, 76, 88})
        text(wait, F(y), F(1), kWhite, kNone, blanks(11));

    const int st = m_iWndStationState = PkWnd2::add(F(18), CM(4), F(101), F(62), kAssets);
    text(st, F(1), F(2), kLabel, kNone, "先月乗降");
    text(st, F(13), F(6), kWhite, kNone, "         0");
    text(st, F(26), F(2), kLabel, kNone, "今月乗降");
    text(st, F(38), F(6), kWhite, kNone, "         0");
    text(st, F(51), F(2), kLabel, kNone, "取得年月");
    text(st, F(63), F(6), kWhite, kNone, "999年12月");
    text(st, F(76), F(2), kLabel, kNone, "資産価値");
    text(st, F(88), F(0), kWhite, kNone, "99,999,999");

    m_iWndStationNameS = PkWnd2::add(CM(48), CM(6), F(14), F(65), kWhite);
    PkWnd2::setFrame(m_iWndStationNameS, 0xCCCCCC);
    text(m_iWndStationNameS, F(1), F(1), kBlack, kNone, "駅１２３４５６７８");

    const int fs = m_iWndFormState = PkWnd2::add(CM(34), CM(6), F(29), F(65), 0x002244);
    text(fs, F(2), F(2), kLabel, kNone, "99番線");
    text(fs, F(15), F(20), kWhite, kNone, "9999.9m");

    const int fa = m_iWndFormAssets = PkWnd2::add(CM(34), CM(6), F(50), F(65), kAssets);
    text(fa, F(1), F(2), kLabel, kNone, "取得年月");
    text(fa, F(13), F(8), kWhite, kNone, "999年12月");
    text(fa, F(26), F(2), kLabel, kNone, "資産価値");
    text(fa, F(38), F(2), kWhite, kNone, "99,999,999");

    m_iWndFormCmd =
        panelMenu(CM(48), CM(59), F(52), F(52), {"ﾀﾞｲﾔ設定", "ﾀﾞｲﾔ貼付", "ﾀﾞｲﾔｺﾋﾟｰ", "資産表示"});
    // Each slot kind in the colour the strip draws it in.
    m_iWndFormDia = palette(CM(48), CM(59), F(64), F(52),
                            {{"停車　　", 0x00FFFF},
                             {"折り返し", 0xFF00FF},
                             {"15秒停車", 0xFFFF00},
                             {"５分停車", 0xFF9900},
                             {"通過　　", 0x00FF00}});
    m_iWndPointCmd = panelMenu(CM(48), CM(59), F(40), F(52), {"ﾀﾞｲﾔ設定", "ﾀﾞｲﾔ貼付", "ﾀﾞｲﾔｺﾋﾟｰ"});
    m_iWndPointDia =
        palette(CM(48), CM(59), F(28), F(40), {{"直進　", 0x00FFFF}, {"カーブ", 0xFF00FF}});

    // The hour labels start near their columns and are moved onto them when the strip is drawn.
    const int dia = m_iWndDiaM = PkWnd2::add(CP(17), CM(59), F(42), F(118), kBlack);
    const char* const am[] = {"0", "2", "4", "6", "8", "10", "12"};
    const int amX[] = {3, 21, 39, 57, 75, 91, 109};
    for (int k = 0; k < 7; ++k)
        text(dia, F(19), F(amX[k]), kWhite, kBlack, am[k]);
    const char* const pm[] = {"12", "14", "16", "18", "20", "22", "24"};
    const int pmX[] = {1, 19, 37, 55, 73, 91, 109};
    for (int k = 0; k < 7; ++k)
        text(dia, F(34), F(pmX[k]), kWhite, kBlack, pm[k]);

    const int dt = m_iWndDiaTime = PkWnd2::add(CP(18), CM(53), F(4), F(44));
    text(dt, 0, F(0), kWhite, kBlack, "00:00");
    text(dt, 0, F(32), kWhite, kBlack, "-");
    text(dt, 0, F(39), kWhite, kBlack, "00:00");
}

// The selected train's readouts, the train panel and the traveler panel.
void ScreenWindows::setScreenTrains() {
    constexpr int kBand = kQuarter | kWhite; // the train's colour goes into the bottom quarter
    constexpr int kAssets = 0x004422;
    constexpr int kLabel = 0xFFFFCC;

    const int ts = m_iWndTrainState = PkWnd2::add(F(12), F(1), F(12), F(118), kBand);
    text(ts, 0, F(1), kWhite, kShadow | kBlack, "000");
    text(ts, 0, F(25), kWhite, kShadow | kBlack, "10:10発");
    text(ts, 0, F(61), kWhite, kShadow | kBlack, "9,999,999");
    text(ts, 0, F(119), 0xCCFFFF, kShadow | kBlack, "012345678901234567");

    m_iWndTrainStateB = PkWnd2::add(F(107), F(1), F(12), F(56), kBand);
    speedItems(m_iWndTrainStateB);
    m_iWndTrainStateC = PkWnd2::add(F(107), F(22), F(12), F(56));
    text(m_iWndTrainStateC, 0, F(0), kWhite, kShadow | kBlack, "流山おおたかの森");
    m_iWndTrainPassenger = PkWnd2::add(F(24), F(1), F(12), F(118));
    text(m_iWndTrainPassenger, 0, F(1), 0xFFFF00, kShadow | kBlack, blanks(20));
    m_iWndDriveStateA = PkWnd2::add(F(107), F(1), F(12), F(56), kBand);
    speedItems(m_iWndDriveStateA);

    m_iWndTrainNameA = PkWnd2::add(F(25), F(1), F(14), F(118), 0x002244);
    text(m_iWndTrainNameA, F(1), F(4), 0xCCFFFF, 0x002244, "012345678901234567");
    m_iWndTrainCmd =
        menu(F(39), F(1), F(81), F(52),
             {"ロック  ", "前面展望", "後方展望", "方向    ", "撤去    ", "名称変更"}, true);
    const int tp = m_iWndTrainPrm = PkWnd2::add(F(39), F(51), F(55), F(68), kAssets);
    text(tp, F(1), F(2), kLabel, kAssets, "取得年月");
    text(tp, F(13), F(13), kWhite, kAssets, "999年12月");
    text(tp, F(26), F(2), kLabel, kAssets, "資産価値");
    text(tp, F(38), F(1), kWhite, kAssets, "999,999,999");

    m_iWndTravelerCmd = menu(F(26), F(1), F(29), F(52), {"ロック  ", "前面展望"}, true);
    const int pp = m_iWndTravelerPrm = PkWnd2::add(F(26), F(51), F(86), F(68), kAssets);
    text(pp, F(1), F(2), kWhite, kAssets, "(9999,9999)");
    text(pp, F(13), F(2), kWhite, kAssets, "(9999,9999)");
    for (int y : {25, 37, 49, 61, 73})
        text(pp, F(y), F(2), kWhite, kAssets, blanks(11));
}

// Buying a train, the one-line message and the yes/no question.
void ScreenWindows::setScreenDialogs() {
    constexpr int kPanel = 0x000099;
    constexpr int kField = 0x000066;

    const int list = m_iWndBuyTrainList = PkWnd2::add(CM(47), CM(59), F(68), F(118), kPanel);
    PkWnd2::setFrame(list, kWhite);
    for (int k = 0; k < 5; ++k)
        text(list, F(2 + 13 * k), F(2), kWhite, kField, blanks(19));

    const int prm = m_iWndBuyTrainPrm = PkWnd2::add(CM(48), CM(53), F(83), F(106), kPanel);
    PkWnd2::setFrame(prm, kWhite);
    text(prm, F(2), F(2), kWhite, kField, "編成数");
    text(prm, F(15), F(2), 0xFF0000, kField, "色・赤");
    text(prm, F(28), F(2), 0x00FF00, kField, "色・緑");
    text(prm, F(41), F(2), 0x0000FF, kField, "色・青");
    text(prm, F(69), F(8), kWhite, kBlack, " 決 定 ");
    text(prm, F(69), F(58), kWhite, kBlack, " ｷｬﾝｾﾙ ");
    // The cost line stands out: underlined, with a white shadow.
    text(prm, F(55), F(2), 0x2FFFFFF, 0x3FFFFFF, "費用");
    text(prm, F(2), F(65), kWhite, kField, "99");
    text(prm, F(15), F(65), 0xFF0000, kField, "FF");
    text(prm, F(28), F(65), 0x00FF00, kField, "FF");
    text(prm, F(41), F(65), 0x0000FF, kField, "FF");
    text(prm, F(55), F(26), 0x2FFFFFF, 0x3FFFFFF, "9,999,999,999");
    for (int y : {2, 15, 28, 41}) {
        text(prm, F(y), F(48), kWhite, kField, "←");
        text(prm, F(y), F(84), kWhite, kField, "→");
    }

    // 20 blanks: a message shows at most 20 columns.
    m_iWndMsg = PkWnd2::add(CM(10), CM(60), F(16), F(120), 0x003300);
    PkWnd2::setFrame(m_iWndMsg, 0x006600);
    text(m_iWndMsg, F(2), 0, kWhite, kShadow | 0x666666, blanks(20));

    // Placed before each draw at 3/5 of the client height.
    m_iWndYesNo = PkWnd2::add(CP(24), CM(54), F(16), F(108), kBlack);
    PkWnd2::setFrame(m_iWndYesNo, kWhite);
    text(m_iWndYesNo, F(2), F(12), kWhite, kBlack, " はい ");
    text(m_iWndYesNo, F(2), F(60), kWhite, kBlack, "いいえ");
}

// The ranking entry form and the server's reply, each over the whole client area.
void ScreenWindows::setScreenRanking() {
    const int em = m_iWndEntryMain = PkWnd2::add(0, 0, 480, 480, kBlack);
    text(em, 56, 48, kWhite, kNone, "NO-NAME         ");
    // Empty: no width limit, so the comment is drawn whole however long it is.
    text(em, 160, 48, kWhite, kNone, "");
    text(em, 4, 4, kWhite, kNone, "ニックネーム");

    const int ec = m_iWndEntryCmd = PkWnd2::add(0, 0, 480, 480);
    text(ec, 108, 4, kWhite, 0x444444, "コメント");
    text(ec, 376, 4, kWhite, 0x666666, "決定");
    text(ec, 428, 4, kWhite, 0x666666, "ｷｬﾝｾﾙ");

    m_iWndRankResultMain = PkWnd2::add(0, 0, 480, 480, kBlack);
    text(m_iWndRankResultMain, 56, 24, kWhite, kNone, "");
}
