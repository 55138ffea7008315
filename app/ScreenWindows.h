#pragma once

// The windows of the game's screens: one id field per window, all created once at boot by
// setScreen and kept until the program ends. The controller inherits the fields and decides in
// each paint which windows to draw.
class ScreenWindows {
public:
    // Encoded layout values: n twelfths of the font size, n twelfths before the centre of the
    // client area, n twelfths after it. A plain n is n/480 of the client height or width.
    static constexpr int F(int n) { return 0x2000 + n; }
    static constexpr int CM(int n) { return 0x7000 + n; }
    static constexpr int CP(int n) { return 0x6000 + n; }

    // ---- title and setup screens ----
    int m_iWndBG = -1; // the full-client backdrop; created first, so always id 0
    int m_iWndTitleBG = -1;
    int m_iWndTitleMenu = -1;
    int m_iWndTitleHajime = -1;
    int m_iWndTitleSonotaA = -1;
    int m_iWndTitleSonotaB = -1;
    int m_iWndTitleChoMeshSize = -1;
    int m_iWndTitleChoMapSize = -1;
    int m_iWndTitleChoTimeScale = -1;
    int m_iWndTitleLogin = -1;

    // ---- command bar and its sub-menus ----
    int m_iWndCmd = -1;
    int m_iWndCRail = -1;
    int m_iWndCRSecchi = -1;
    int m_iWndCRKouka = -1;
    int m_iWndCRKFusetsu = -1; // grades
    int m_iWndCStation = -1;
    int m_iWndCTrain = -1;
    int m_iWndCSignal = -1;
    int m_iWndCProp = -1;
    int m_iWndCPBuild = -1;
    int m_iWndCRoad = -1;
    int m_iWndCFunc = -1;
    int m_iWndCInfo = -1;
    int m_iWndCFCPut = -1;
    int m_iWndCFC3D = -1;
    int m_iWndCFCBalance = -1;
    int m_iWndCFCScreen = -1;
    int m_iWndCFCFont = -1;
    int m_iWndCFCGrid = -1;
    int m_iWndCFCCursor = -1;
    int m_iWndCFCEtc = -1;
    int m_iWndCFCGround = -1;
    int m_iWndCFCInit = -1;
    int m_iWndCFCRRate = -1;
    int m_iWndCFCSketch = -1;
    int m_iWndCFCXML = -1;
    int m_iWndCFCDXF = -1;
    int m_iWndCFCCSV = -1;

    // ---- company panels and status readouts ----
    int m_iWndSystem = -1; // counts
    int m_iWndAssets = -1;
    int m_iWndIncome = -1;
    int m_iWndAccount = -1; // tax
    int m_iWndFund = -1;    // y set at each paint
    int m_iWndCost = -1;    // y set at each paint
    int m_iWndDate = -1;
    int m_iWndTime = -1;
    int m_iWndCoordinateM = -1;
    int m_iWndCoordinateR = -1;
    int m_iWndCoordinateH = -1;
    int m_iWndRailTyp = -1;

    // ---- station, platform and point panels, timetable strip ----
    int m_iWndStationName = -1;
    int m_iWndStationCmd = -1;
    int m_iWndStationWait = -1;
    int m_iWndStationState = -1;
    int m_iWndStationNameS = -1;
    int m_iWndFormState = -1;
    int m_iWndFormAssets = -1;
    int m_iWndFormCmd = -1;
    int m_iWndFormDia = -1; // slot kind palette
    int m_iWndPointCmd = -1;
    int m_iWndPointDia = -1;
    int m_iWndDiaM = -1;    // laid out with the medium font whatever the font setting
    int m_iWndDiaTime = -1; // likewise

    // ---- train readouts, train and traveler panels ----
    int m_iWndTrainState = -1;
    int m_iWndTrainStateB = -1;
    int m_iWndTrainStateC = -1;
    int m_iWndTrainPassenger = -1;
    int m_iWndDriveStateA = -1;
    int m_iWndTrainNameA = -1;
    int m_iWndTrainCmd = -1;
    int m_iWndTrainPrm = -1;
    int m_iWndTravelerCmd = -1;
    int m_iWndTravelerPrm = -1;

    // ---- purchase, message, yes/no ----
    int m_iWndBuyTrainList = -1;
    int m_iWndBuyTrainPrm = -1;
    int m_iWndMsg = -1;
    int m_iWndYesNo = -1; // y set before each draw

    // ---- ranking entry and result ----
    int m_iWndEntryMain = -1;
    int m_iWndEntryCmd = -1;
    int m_iWndRankResultMain = -1;

    // Creates every window above with its items, m_iWndBG first. Called once, on a toolkit
    // that has been initialised and holds no windows yet.
    void setScreen();

private:
    void setScreenTitle();
    void setScreenCommands();
    void setScreenStatus();
    void setScreenObjects();
    void setScreenTrains();
    void setScreenDialogs();
    void setScreenRanking();
};
