#pragma once
#include <cstdint>
#include <vector>

#include "economy/TradeCommands.h"
#include "runtime/J_String.h"

// The company's money: the one booking path, the fund and cost readouts, prices, land and
// train trade, the asset accounts, the equity ratio and capital states, the stage goal and
// the periodic bookings. The controller inherits it and supplies the hooks at the end.
//
// The figures live in the settings words (runtime/Words.h), read through Sub. The day, month
// and year income and expense words are 32-bit; their true values are kept here in 64 bits,
// and the words get the values saturated to 32 bits. A word written from outside (a new game
// clears them, a load restores them) is taken over as the new value.
class MainCanvasEconomy {
public:
    static constexpr int kAccounts = 12; // m_sdwa[0 ... 11]
    static constexpr int64_t kStageGoal = 1000000;
    static constexpr int64_t kPlaceTrainCost = 500;
    static constexpr int64_t kRoadCost = 3000; // on top of the cell's price
    static constexpr int64_t kRemoveRoadCost = 1000;

    enum class Wnd { Fund, Cost };

    int m_iCapitalState = 0; // 0 ... 4 by the equity ratio, 5 bankrupt, 6 announced
    int64_t m_lAssetsT = 0;  // book value of the trains
    int64_t m_sqwCost = -1;  // cost of the command being prepared, -1 none

    virtual ~MainCanvasEconomy() = default;

    // ---- booking ----
    // Every movement of cash: positive amounts count as income, negative ones as expense.
    void addFund(int64_t l);
    void setFund(int64_t cash);
    // Fund readout, stage goal, capital state.
    void setFund();
    // Cash plus assets covers the cost; else "資金が足りません".
    bool checkCost(int64_t cost);
    // The same without a word to the player.
    static bool canAfford(int64_t cost);
    void buyAssetsL(int64_t value);
    // The 64-bit value of income or expense word i (0 ... 11).
    int64_t getAccount(int i);

    // ---- figures ----
    static int64_t getAssets();
    static int32_t getEquityRatio();
    static int32_t getCapitalState();
    // The fiscal year's income so far: revenue minus losses.
    static int64_t getYearIncome();
    // Fixed-asset tax on the assets plus corporation tax on a positive income.
    static int64_t getTax();
    // The trains' book value as the store holds them (start of a game, after a load).
    void renewAssetsT();
    // Start of a game or after a load: capital state 0 (re-evaluated at the next refresh),
    // no pending cost, the trains' book value recomputed.
    void initEconomy();

    // ---- readouts ----
    void putBalanceName();
    void setWndCost(int64_t n);

    // ---- prices ----
    static int64_t getConstructionCost(int tp);
    static int64_t getPrice(int my, int mx);

    // ---- land ----
    // Land under new track: cells (my, mx pairs) that are not roads become track land (dug
    // track when dug) and are paid for. No funds check.
    std::vector<int32_t> buyTochi(const std::vector<int32_t>& cells, bool dug);
    // Walks the mesh rectangle (y, x) ... (w, v) both inclusive for the map's region marks
    // (MainCanvasWorld::m_sbaSelectRegion). mode >= -1 prices the cells that may be bought
    // (turning them into type mode when mode >= 0); -10 < mode < -1 prices company land at
    // its land value (making it vacant land when mode is -3). m_sqwCost gets the price; the
    // result is the summed land value.
    int64_t selectRegionLand(int y, int x, int w, int v, int mode);

    // ---- the commands of land, buildings, roads and trains (records in TradeCommands.h) ----
    // Every cell that is not the company's, track land or a station building, at its price
    // (the land value to the land account, what stood there written off); it becomes company
    // land. "資金不足です" when cash and assets do not cover it.
    CommandResult buyLand(const LandRect& a, CmdMode m);
    // Every cell of company land, for 95 % of its land value; it becomes vacant land.
    CommandResult sellLand(const LandRect& a, CmdMode m);
    // The construction cost of the type, and the cell's price unless the company's own
    // building stands there. No funds check, no account.
    CommandResult buildOwnBuilding(const OwnBuilding& a, CmdMode m);
    // A tenth of the construction cost of the company's own building on the cell.
    CommandResult removeOwnBuilding(const MeshAt& a, CmdMode m);
    // A road on any cell but a road or a station building, for its price and 3000.
    CommandResult buildRoad(const MeshAt& a, CmdMode m);
    // A road cell back to vacant land, 1000.
    CommandResult removeRoad(const MeshAt& a, CmdMode m);
    // The type's price per car, when cash and assets cover it ("資金不足です"), the car store
    // can take the cars and the list number is free; an unknown type or car count cannot be
    // bought at all.
    CommandResult buyTrain_main(const TrainPurchase& a, CmdMode m);
    // For 80 % of the train's book value.
    CommandResult sellTrain(const TrainSale& a, CmdMode m);
    // A bought train that is not on the track, onto the track: 500.
    CommandResult placeTrain(const TrainPlacing& a, CmdMode m);
    // Taken off the track, charged.
    void removeTrainFromRail(int t);

    // ---- periodic bookings ----
    // Day's end: counters moved, trains' day income cleared, station upkeep charged.
    void closeDay();
    // Month's end, ym the month that ended: depreciation, month-end values, counters moved,
    // trains' month income cleared, interest on debt, stations' monthly traffic moved.
    void closeMonth(int ym);
    // Fiscal year's end (after March): counters moved, trains' year income cleared, the
    // income and tax struck (putStatus, putAccount), the year's accounts cleared, and
    // bankruptcy when insolvent with a loss. Returns the income.
    int64_t closeFiscalYear();
    // Two months later.
    void payTax();
    // Train running costs owed in whole money units.
    void chargeRunningCost();
    // A fare: cash, income counters and revenue.
    void addFare(int64_t fare);

    // Year-end panels. The controller overrides them to write the assets, income and tax
    // windows; each returns its figure.
    virtual int64_t putStatus() { return getYearIncome(); }
    virtual int64_t putAccount() { return getTax(); }

    // ---- what only the controller can do ----
    virtual void putMsg(const J_String& text, int t) = 0;
    virtual int getYM() const = 0;
    // Item of the fund or cost readout; fc < 0 keeps the colour.
    virtual void setEconomyText(Wnd w, int item, const J_String& text, int fc) = 0;
    // The controller is in play (state 15).
    virtual bool isPlayState() const = 0;
    // The stage is cleared: state 16.
    virtual void enterStageClear() = 0;

private:
    int64_t m_laAccount[kAccounts] = {};

    void syncAccounts();
    void writeAccounts();
    void shiftAccounts(int current); // 0 day, 1 month, 2 year
    void book(int first, int64_t amount);
    void checkCapitalState();
};
