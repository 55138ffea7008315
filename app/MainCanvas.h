#pragma once
#include "app/ScreenWindows.h"
#include "construct/MainCanvasBuild.h"
#include "economy/MainCanvasEconomy.h"
#include "passengers/MainCanvasPassenger.h"
#include "persist/MainCanvasSave.h"
#include "rail/MainCanvasRail.h"
#include "runtime/J_String.h"
#include "runtime/MainCanvasFile.h"
#include "runtime/MainCanvasMath.h"
#include "runtime/MainCanvasText.h"
#include "runtime/Words.h"
#include "trains/MainCanvasMove.h"
#include "ui/Canvas.h"
#include "ui/DJFont.h"
#include "ui/PkGrph.h"
#include "views/MainCanvasMap.h"
#include "world/MainCanvasCity.h"
#include "world/MainCanvasGen.h"
#include "world/MainCanvasWorld.h"

#include <cstdint>
#include <memory>
#include <vector>

class ToolkitGallery;

// The one game controller. The host writes input into its fields, calls wm_timer about every
// millisecond, paint when a repaint was asked for, wm_size on a resize and wm_destroy when the
// window is asked to close.
class MainCanvas : public Canvas,
                   public ScreenWindows,
                   public MainCanvasWorld,
                   public MainCanvasGen,
                   public MainCanvasCity,
                   public MainCanvasRail,
                   public MainCanvasMap,
                   public MainCanvasEconomy,
                   public MainCanvasMove,
                   public MainCanvasSave,
                   public MainCanvasBuild,
                   public MainCanvasPassenger,
                   public MainCanvasFile,
                   public MainCanvasText,
                   public MainCanvasMath {
public:
    // ---- game keys ----
    static constexpr int kGameKeys = 20;
    static int m_iaKA[kGameKeys];       // key-state bits of each game key
    static int8_t m_sbaKey[kGameKeys];  // last scan: 0 nothing, 1 pressed, 2 repeat
    static int16_t m_swaKey[kGameKeys]; // ms held (> 0) or since release (<= 0)

    // text entry: 0 none, 1 requested (initial text in m_sIME), 2 box open, 3 text delivered
    static int m_b2IME;
    static J_String m_sIME;

    // ---- settings and state words, shared with Sub (names in runtime/Words.h) ----
    int8_t m_sba[kSbaLength] = {};
    int16_t m_swa[kSwaLength] = {};
    int32_t m_sdwa[kSdwaLength] = {};
    int64_t m_la[kLaLength] = {};
    int64_t m_lMCZ = 0; // camera height

    // ---- state and modes ----
    int m_iState = 0;
    bool m_bCmd = false;
    bool m_bCursorM = false, m_bCursorR = false, m_bCursorMap = false;
    bool m_bWndChoice = false;
    std::vector<int> m_iaChoiceWnd;
    bool m_bYesNo = false;
    int m_iYesNoY = 0;
    bool m_bAnyKey = false;
    bool m_bPutDateTime = false;
    int m_iMsgWait = 0;
    int m_iAccountWait = 0;
    bool m_bAccount = false, m_bCStatus = false, m_bCSystem = false;
    int m_iIdx = 0;
    bool m_bRailTyp = false;
    bool m_bCCost = false;
    int m_iTrainIdx = -1;
    int m_iWndChoice = 0;
    int m_iWaitPassenger = 0;
    int m_iBeforeMonth = 0;
    int m_iBuyTrainS = 0, m_iBuyTrainC = 0, m_iBuyTrainCom = 0;
    int m_iTrainC = 0, m_iTrainS = 0;
    bool m_bCRail = false, m_bTrain = false, m_bBunkiCmd = false;

    // ---- viewer ----
    bool m_b3DView = false;
    int m_i3DView = 0;
    std::vector<int32_t> m_swa3DView; // object drawn on each mesh, + 1 (0 none)

    // ---- written by the host ----
    int m_iPutChar = 0;
    int m_iMouseX = 0, m_iMouseY = 0;
    int m_iMouseL = 0, m_iMouseR = 0, m_iMouseM = 0;
    int m_iMouseWheel = 0;
    bool m_bMouseMove = false;
    bool m_bForceNextFrame = false;
    bool m_bRepaint = false;
    J_String m_sCopyData;

    // ---- mouse press record ----
    int m_iMouseLY = 0, m_iMouseLX = 0;
    int m_iMouseLRCY = 0, m_iMouseLRCX = 0;
    int64_t m_lMouseLMY = 0, m_lMouseLMX = 0, m_lMouseLMCY = 0, m_lMouseLMCX = 0;
    bool m_bMouseClick = false;

    // ---- frame and paint ----
    uint32_t m_dwCount = 0;
    bool m_bWM_TIMER = false;
    bool m_bNextFrame = false;
    bool m_bWaitNF = false;
    uint32_t m_dwPaintTime = 0;
    uint32_t m_dwLastRefresh = 0;
    int m_iNextCount = 0;
    int m_iVA = 0;
    bool m_bOutOfMemory = false;

    // ---- fonts and drawing ----
    DJFont m_fontM, m_fontS, m_fontT;
    PkGrph m_tug;

    // ---- login, start files, purchase colours ----
    std::vector<int8_t> LoginID, LoginPass; // 15 bytes each, zero padded
    J_String m_sNickName;
    bool m_bLogin = false;
    J_String m_sCSV, m_sDXF, m_sXML;
    std::vector<int> BuyTrainClr;

    // Started with --gallery: the window toolkit's showcase instead of the game.
    static bool s_bGallery;
    std::unique_ptr<ToolkitGallery> m_gallery;

    MainCanvas();
    ~MainCanvas() override;

    // ---- host interface ----
    void setStartFile(const J_String& csv, const J_String& dxf, const J_String& xml);
    void wm_timer();
    void paint(Graphics& g);
    void prePaint();
    void wm_size();
    bool wm_destroy();
    void processIMEEvent(const char* text) override;

    // ---- boot and keys ----
    void boot();
    void initKey();
    int m_scanKey(int ms);

    // ---- screen ----
    bool initFont();
    const DJFont& getDJFont() const;
    const DJFont& getDJFontBig() const { return getDJFont(); }
    const DJFont& getDJFontSmall() const;
    int getFontSize() const { return getDJFont().getHeight(); }
    int getFontSizeBig() const { return getFontSize(); }
    int getFontSizeSmall() const { return getDJFontSmall().getHeight(); }
    void setFontStandard();
    void setFontSmall();
    int getTextWidth() const;
    void putMsg(const J_String& text, int t) override;
    using MainCanvasMove::advanceTrain;
    void putMsg(const char* text, int t) { putMsg(J_String(text), t); }
    void startWndYesNo();
    void createChoiceWnd(int y, int x);

    // ---- input readers ----
    bool isMouseClickL() const;
    bool isDismissingInput() const;
    int checkWndKey(int iWnd, bool dia);
    int checkYesNoKey(int iWnd, bool bSub);
    bool isShift() const;

    // ======== play input: cursors, lists, timetable keys, function keys (begin) ========
    int m_iVV = 0, m_iVH = 0, m_iVR = 0; // rider's eye height, sideways offset, heading offset
    int m_iTrainView = 0;                // riding a train: 1 front, 2 rear, < 0 suspended
    int m_iBuyTrainP = 0;                // purchase settings row: 0 cars, 1-3 colour, 4, 5 buttons
    int m_iDiaPos = 0;                   // timetable cursor slot
    int m_iDiaPF = -1;                   // first slot of the open selection, -1 none
    int m_iDiaPS = 1;                    // period of the selection
    int m_iWndTrainList = -1;            // made at run time by createTrainList, -1 none

    // Game key k pressed in this scan; pressed or repeating; held down.
    static bool isKeyPress(int k) { return m_sbaKey[k] == 1; }
    static bool isKeyPressOrRepeat(int k) { return (m_sbaKey[k] & 3) != 0; }
    static bool isKeyHeld(int k) { return m_swaKey[k] > 0; }
    // Steps of direction key k (0 up, 1 down, 2 left, 3 right) in this frame of ms.
    int getCursorAmount(int k, int ms) const;
    // Select (game key 4 or a left click, which it consumes) and cancel.
    bool isSelect();
    bool isCancel() const;
    // A press of the middle button not yet acted on; acting on it is taking it.
    bool takeMiddleButton();
    // renewBlockSize until the view changes; a notch steps with the zoom level.
    void zoomIn(bool notch);
    void zoomOut(bool notch);
    // Every pending wheel notch: game speed with Shift, zoom without.
    void useWheel();

    int checkCursorKeyS(int ms);
    int checkCursorKeyM(int ms);
    int checkCursorKeyR(int ms);
    void checkFunctionKey(int ms);
    int checkArrowKey();
    int checkTrainListKey();
    int checkBuyTrainListKey();
    int checkBuyTrainPrmKey();
    int checkDiaKey(int iWnd);
    int getDiaPos_Mouse() const;
    void changeStop();
    void upSpeed();
    void downSpeed();
    void setArrowPoint();
    static int getMaxCompose();

    // The train list window and its rows.
    void createTrainList();
    void putTrainList();

    // View modes as far as the flat views go: the view key toggles the overview and the plan
    // view; the heading's vector for the cursors of the 3D modes.
    void change3D();
    void to2DH();
    void to2D();
    float get3DVY() const;
    float get3DVX() const;
    // ======== play input (end) ========

    // ---- starting a game ----
    void startGame(int bNet);
    void startGame_main1();
    void startGame_main2();
    bool m_bNewGame = false; // startGame_main1 made the game that startGame_main2 opens
    void startScenario(int st);
    // The track, platforms, two station buildings and the train a stage starts with.
    void layStarterRailway(const MainCanvasGen::RailPlan& plan);

    // ---- what later parts of the game provide; today they fail as their callers expect ----
    SaveFields getSaveFields() override { return {&BuyTrainClr, &LoginID, &LoginPass}; }
    uint64_t getStateChecksum() override;
    bool auth();
    void sendRank();
    // Sizing a new terrain also restarts the progress count of map building.
    bool setMapSize(int my, int mx) override;
    using MainCanvasWorld::setMeshSize;
    // The one controller, for the hooks of the stores.
    static MainCanvas* s_instance;

    // ---- game time ----
    int m_iBeforeSecond = 0, m_iBeforeMinute = 0, m_iBeforeHour = 0, m_iBeforeDay = 0;
    int m_iBeforeYear = 0;
    // driving a car over the map
    bool m_bDrive = false;
    int m_iDriveAN = 0, m_iDriveHandle = 0, m_iDriveSpeed = 0, m_iDriveMaxSpeed = 0;
    void drive(int64_t a);
    int getDiaTime() const;
    int64_t getDiaRecordTime() const;
    int64_t getHour(int64_t ams = 0) const;
    int getYM() const override;
    void callNextFrame(int iMS);
    int64_t nextFrame(int64_t ft, bool bNoPaint);
    void periodicWork(int hourOfDay);
    int m_iLastPeriodHour = -1; // the hour of day the last two-hourly work was given
    bool putDT();
    J_String getTimeString(int64_t t) const;
    J_String getDateTime();
    void initTimeScale();

    // Called while a long step runs inside one tick, so that the screen keeps showing progress.
    using ProgressPaint = void (*)();
    static ProgressPaint s_progressPaint;
    void paintProgress();

    // What train movement asks of the controller.
    int getSelectedTrain() const override { return m_iTrainIdx; }
    void openTrainPanel(int ti) override;
    void setTrainCaption(int fo) override;
    void bookRunningCost() override { chargeRunningCost(); }
    uint32_t getRealTimeMs() const override;
    uint32_t getLastRefreshMs() const override { return m_dwPaintTime; }
    bool m_bNoPaintStep = false; // the running step was asked not to wait for paints
    void requestRepaint() override { m_bRepaint = true; }
    bool m_bTrainCmd = false;
    bool m_bPutTrainStC = false;

    // What the money model asks of the screen.
    void setEconomyText(Wnd w, int item, const J_String& text, int fc) override;
    bool isPlayState() const override { return m_iState == 15; }
    void enterStageClear() override;

    // ---- the commands at the cursors (MainCanvas_commands.cpp) ----
    // Each fills its command's record from the first point (m_iFZ, m_iFY, m_iFX), the rail
    // cursor, the mesh cursor, the candidate list and the command state, runs the command and
    // keeps what the play dispatch and the map read: the pending cost m_sqwCost, the preview
    // end m_iNZ, m_iNY, m_iNX, the first point moving on after a build.
    // Track from the first point toward the rail cursor: s = 0 previews it (the cursor height
    // goes to its end), s = 1 lays it, pays for it and moves first point, cursor and view on
    // by the laid vector.
    void extendRail(int s, int typ);
    void constructRail();
    // The importers' piece: laid with its land, no track cost; no first point afterwards.
    void constructRail(int typ, int spd, int32_t fz, int32_t fy, int32_t fx, int32_t tz, int32_t ty,
                       int32_t tx);
    void constructMorido();
    void constructTunnel();
    // The select key of 1011, 1111, 1211, 1311: the preview again, then the build when it
    // costs something and the money covers it. Whether track was laid.
    bool selectTrack();
    // The map's preview hook: track kinds 0 - 2 preview the extension, mesh kinds walk their
    // region.
    static void gesturePreview(int kind);
    // The region walk of the mesh gestures: land modes price (and change) land, -10 prices
    // track land at the removal cost, below -10 gathers the editable terrain into
    // m_iaMeshList. Marks in MainCanvasWorld::m_sbaSelectRegion, m_sqwCost the price; the
    // summed land value.
    int64_t selectRegion(int32_t y, int32_t x, int32_t w, int32_t v, int mode);
    using MainCanvasBuild::getRailListM;
    using MainCanvasBuild::getRailListR;
    using MainCanvasBuild::getRailListRA;
    std::vector<int32_t> getRailListR(bool be);
    std::vector<int32_t> getRailListRA(bool be);
    std::vector<int32_t> getRailListM(bool be);
    std::vector<int32_t> getRailListM(bool be, bool range);
    // The segments of m_iaRailList.
    void removeRail();
    void changeRail();
    void renewCostForm(bool yard);
    // The piece, or -1 when no station can take it.
    int32_t constructFoBuild(bool yard);
    // 2021 / 2041: the piece, or -1 (refused, "駅数の上限です" when no station could take it).
    int32_t selectFoBuild(bool yard);
    void renewCostRForm();
    void removeFoBuild();
    // 2031 / 2051: whether a piece was removed.
    bool selectRemoveFoBuild();
    using MainCanvasBuild::constructStation;
    // On the mesh cursor's cell: the building, -1 when no station can take it.
    int32_t constructStation();
    // 2000: whether the mesh cursor's cell may take a station building and the money covers
    // it; m_sqwCost the cost the question shows (-1 on a cell that cannot take one).
    bool askStation();
    // 2001, answered yes: the building, or -1 with "駅数の上限です".
    int32_t confirmStation();
    // 2010: whether a station building stands under the mesh cursor (m_sqwCost 1000, else -1).
    bool askRemoveStBuild();
    void removeStBuild();
    // 4000 / 4010 on the first track through the rail cursor point; false where there is none.
    bool selectSignal(bool erase);
    using MainCanvasEconomy::buyTochi;
    // The land rectangle from the first corner to the mesh cursor.
    void buyTochi();
    void sellTochi();
    void renewCostBuildProp(int type);
    void buildProp(int type);
    void renewCostRemoveProp();
    void removeProp();
    using MainCanvasWorld::createRoad;
    using MainCanvasWorld::eraseRoad;
    // The road commands at the mesh cursor, at the cost the cursor showed.
    void createRoad();
    void eraseRoad();
    // The type, car count and list position chosen in the purchase windows; on a refusal
    // its message is shown.
    bool buyTrain();

    // Out of memory in a tick: the message box, then the program ends cleanly.
    void outOfMemory();

private:
    void frameBody(int ft);
    void stateTitle();
    void stateMode();
    void stateSonotaA();
    void stateLogin();
    void stateSonotaB();
    void stateStageList();
    void stateMeshSize();
    void stateMapSize();
    void stateTimeScale();
    void stateStageCleared();
    void stateRankEntry();
    void stateRankResult();
    void statePlay(int ft);
    void backToModeMenu(int menu);
    void viewerMouse();
    void paintState();
    void paintTitleBackdrop();
    void paintLoginFields();
    void paintPlay();
    void setCursorNameField(int item, const std::vector<int8_t>& value, bool masked);
    void yesNoHighlight(bool on);
};
