/*
 * Keeps the company's money and carries out the commands that spend or earn it: land, trains, own
 * buildings and roads. Cash movements go through addFund, which books the amount in the day, month
 * and year counters, changes the cash, redraws the readouts and checks the stage goal and the
 * capital state. The books in Sub::m_la are shared with the rest of the program. Assets are read
 * from the month-end copies that closeMonth makes, so a purchase lowers the cash at once but
 * counts as an asset only after the next month closes. The closing methods shift their period's
 * counters before they book new charges.
 */
#include "economy/MainCanvasEconomy.h"

#include "rail/Heisoku.h"
#include "rail/Rail.h"
#include "rail/StBuild.h"
#include "rail/Station.h"
#include "runtime/MainCanvasText.h"
#include "runtime/MsgText.h"
#include "runtime/PkJLib.h"
#include "runtime/Sub.h"
#include "runtime/Words.h"
#include "trains/Train.h"
#include "trains/Train_rs.h"
#include "world/Building.h"
#include "world/MainCanvasCity.h"
#include "world/MainCanvasWorld.h"
#include "world/Map.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int kWhite = 0x2FFFFFF; // underlined, as the readout items are made
constexpr int kRed = 0x2FF3333;
constexpr int64_t kI64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t kI64Min = std::numeric_limits<int64_t>::min();

// Money never wraps: past the 64-bit range an amount stays at its end.
constexpr auto add64 = PkJLib::satAdd;
constexpr auto sub64 = PkJLib::satSub;
constexpr auto mul64 = PkJLib::satMul;
// Clamps instead of wrapping: 3000000000 becomes 2147483647.
int32_t sat32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

J_String fund(int64_t v) {
    return MainCanvasText::LongToFundString(v, 14);
}

// 0 day, 1 month, 2 fiscal year (any other value reads as the year).
int balanceUnit() {
    // Without settings the balance is shown by day.
    const int u = Sub::m_sba ? Sub::m_sba[kBalancePeriod] : 0;
    return u == 0 || u == 1 ? u : 2;
}

J_String pad19(const char* s) {
    J_String t(s);
    // The width is counted in bytes, not characters, and longer text is returned uncut.
    while (t.getBytes().size() < 19)
        t += " ";
    return t;
}

// Indexed by capital state 0 to 4. State 5 has no text, and checkCapitalState returns before it
// could be used as an index.
const char* const kCapitalMsg[5] = {"自己資本比率30%以上", "自己資本比率30%未満",
                                    "自己資本比率20%未満", "自己資本比率10%未満", "債務超過！！！"};

} // namespace

// ---- the 64-bit counters ----

void MainCanvasEconomy::syncAccounts() {
    // The 64-bit counters shadow the 32-bit array. Where the array is not the clamped form of the
    // counter, it was changed from outside and wins. A counter of 3000000000 against a stored
    // 2147483647 agrees and keeps its full value; against a stored 500 it becomes 500.
    if (!Sub::m_sdwa) return;
    for (int i = 0; i < kAccounts; i++)
        if (sat32(m_laAccount[i]) != Sub::m_sdwa[i]) m_laAccount[i] = Sub::m_sdwa[i];
}

void MainCanvasEconomy::writeAccounts() {
    if (!Sub::m_sdwa) return;
    for (int i = 0; i < kAccounts; i++)
        Sub::m_sdwa[i] = sat32(m_laAccount[i]);
}

// Relies on the day, month and year counters lying next to each other, with first being the day.
void MainCanvasEconomy::book(int first, int64_t amount) {
    for (int i = first; i < first + 3; i++)
        m_laAccount[i] = add64(m_laAccount[i], amount);
}

// current: 0 day, 1 month, 2 year.
void MainCanvasEconomy::shiftAccounts(int current) {
    // Syncing first picks up changes made in the 32-bit array. The write at the end is just as
    // needed: without it the next sync would find the old figures there and undo the shift.
    syncAccounts();
    m_laAccount[kIncomePrevDay + current] = m_laAccount[kIncomeDay + current];
    m_laAccount[kIncomeDay + current] = 0;
    m_laAccount[kExpensePrevDay + current] = m_laAccount[kExpenseDay + current];
    m_laAccount[kExpenseDay + current] = 0;
    writeAccounts();
}

int64_t MainCanvasEconomy::getAccount(int i) {
    // An index out of range reads as 0.
    if (i < 0 || i >= kAccounts) return 0;
    syncAccounts();
    return m_laAccount[i];
}

// ---- booking ----

void MainCanvasEconomy::addFund(int64_t l) {
    syncAccounts();
    // Expenses are kept as positive amounts. The lowest 64-bit value has no positive counterpart,
    // so it is booked as the highest.
    if (l < 0)
        book(kExpenseDay, l == kI64Min ? kI64Max : -l);
    else
        book(kIncomeDay, l);
    // Must come before setFund, which syncs again and would otherwise take back the old 32-bit
    // figures.
    writeAccounts();
    setFund(add64(Sub::m_la[kCash], l));
}

// Replaces the cash without booking income or expense; addFund does that before it calls here.
void MainCanvasEconomy::setFund(int64_t cash) {
    Sub::m_la[kCash] = cash;
    setFund();
}

// Redraws the fund window from the current figures, then checks whether they clear the stage or
// change the capital state. The values take the odd items, next to the names putBalanceName puts
// on the even ones.
void MainCanvasEconomy::setFund() {
    syncAccounts();
    const int64_t cash = Sub::m_la[kCash];
    const int64_t assets = getAssets();
    setEconomyText(Wnd::Fund, 1, fund(cash), cash < 0 ? kRed : kWhite);
    setEconomyText(Wnd::Fund, 3, fund(assets), kWhite);
    const int u = balanceUnit();
    const int64_t before = sub64(m_laAccount[kIncomePrevDay + u], m_laAccount[kExpensePrevDay + u]);
    const int64_t now = sub64(m_laAccount[kIncomeDay + u], m_laAccount[kExpenseDay + u]);
    setEconomyText(Wnd::Fund, 5, fund(before), before < 0 ? kRed : kWhite);
    setEconomyText(Wnd::Fund, 7, fund(now), now < 0 ? kRed : kWhite);
    setEconomyText(Wnd::Fund, 9, fund(m_laAccount[kIncomeDay + u]), kWhite);
    setEconomyText(Wnd::Fund, 11, fund(m_laAccount[kExpenseDay + u]), kWhite);

    const int stage = Sub::m_sba[kStage];
    // The goal counts cash and assets together, and stage 0 has none.
    if (isPlayState() && stage > 0 && add64(cash, assets) >= kStageGoal) {
        J_String msg("ステージ");
        msg += stage;
        msg += "クリア！";
        putMsg(msg, -1);
        // Keeps the highest stage cleared: clearing stage 2 after stage 4 leaves 4.
        Sub::m_sba[kStageCleared] =
            static_cast<int8_t>(std::max<int>(Sub::m_sba[kStageCleared], stage));
        enterStageClear();
        return;
    }
    checkCapitalState();
}

// A bankruptcy once declared is not undone by a later booking: only a new game clears it.
void MainCanvasEconomy::checkCapitalState() {
    // A message appears only when the state changes, in either direction, not at each booking.
    if (m_iCapitalState >= 5) return;
    const int s = getCapitalState();
    if (s == m_iCapitalState) return;
    m_iCapitalState = s;
    putMsg(kCapitalMsg[s], 3000);
}

bool MainCanvasEconomy::canAfford(int64_t cost) {
    // Assets count as well as cash, so a purchase may push the cash below zero: cash 100 and
    // assets 500 cover a cost of 550 and leave -450.
    return add64(Sub::m_la[kCash], getAssets()) >= cost;
}

bool MainCanvasEconomy::checkCost(int64_t cost) {
    if (canAfford(cost)) return true;
    putMsg("資金が足りません", 2000);
    return false;
}

// Moves money into land: the land book rises by what the cash loses, so no loss is recorded.
void MainCanvasEconomy::buyAssetsL(int64_t value) {
    Sub::m_la[kLandValue] = add64(Sub::m_la[kLandValue], value);
    addFund(value == kI64Min ? kI64Max : -value);
}

void MainCanvasEconomy::initEconomy() {
    m_iCapitalState = 0;
    m_sqwCost = -1;
    syncAccounts();
    // The train total is otherwise kept as a running sum, so it is rebuilt from the trains here.
    renewAssetsT();
}

// ---- figures ----

int64_t MainCanvasEconomy::getAssets() {
    const int64_t* la = Sub::m_la;
    return add64(add64(la[kTrainBookLast], la[kStationBookLast]),
                 add64(la[kLandValueLast], la[kStructureBookLast]));
}

// Cash of zero or more counts as 100. With assets of 1000 and cash of -750 the ratio is 250 * 100
// / 1000 = 25.
int32_t MainCanvasEconomy::getEquityRatio() {
    const int64_t cash = Sub::m_la[kCash];
    if (cash >= 0) return 100;
    const int64_t a = getAssets();
    if (a == 0) return 0;
    // 128 bits, because the sum times 100 can exceed 64 bits.
    const __int128 r = (static_cast<__int128>(a) + cash) * 100 / a;
    return static_cast<int32_t>(std::clamp<__int128>(r, std::numeric_limits<int32_t>::min(),
                                                     std::numeric_limits<int32_t>::max()));
}

int32_t MainCanvasEconomy::getCapitalState() {
    const int64_t cash = Sub::m_la[kCash];
    const int64_t a = getAssets();
    // Debt larger than the assets is state 4 whatever the ratio. This also catches negative cash
    // with no assets, where the ratio reads 0.
    if (static_cast<__int128>(a) + cash < 0) return 4;
    // Ten percent steps: a ratio of 25 gives state 1, 15 gives 2, 5 gives 3, and 30 or more gives
    // 0.
    return std::max(0, 3 - getEquityRatio() / 10);
}

// Negative when the year's deductible losses exceed its taxable income.
int64_t MainCanvasEconomy::getYearIncome() {
    return sub64(Sub::m_la[kTaxableIncome], Sub::m_la[kDeductibleLoss]);
}

int64_t MainCanvasEconomy::getTax() {
    // The tax is 1.4 percent of the assets plus 40 percent of the profit, and a loss counts as no
    // profit. Assets of 100000 and a profit of 5000 give 1400 + 2000 = 3400. Multiplying before
    // dividing keeps the fraction.
    const int64_t fixedAsset = mul64(getAssets(), 14) / 1000;
    const int64_t corporation = mul64(std::max<int64_t>(0, getYearIncome()), 4) / 10;
    return add64(fixedAsset, corporation);
}

void MainCanvasEconomy::renewAssetsT() {
    const int ym = getYM();
    int64_t v = 0;
    for (int i = 0; i < Train::size(); i++)
        if (Train::isValid(i)) v = add64(v, Train::getValue(i, ym));
    m_lAssetsT = v;
}

// ---- readouts ----

void MainCanvasEconomy::putBalanceName() {
    static const char* const names[3][4] = {
        {"前日利益", "本日利益", "本日収益", "本日費用"},
        {"前月利益", "今月利益", "今月収益", "今月費用"},
        {"前期利益", "今期利益", "今期収益", "今期費用"},
    };
    const int u = balanceUnit();
    // Rows 0 to 3 land on items 4, 6, 8 and 10.
    for (int r = 0; r < 4; r++)
        setEconomyText(Wnd::Fund, 4 + 2 * r, pad19(names[u][r]), -1);
}

void MainCanvasEconomy::setWndCost(int64_t n) {
    // A negative amount stands for no price, like the default cost of a command, and shows as
    // asterisks.
    if (n < 0) {
        setEconomyText(Wnd::Cost, 1, J_String(" *,***,***,***-"), -1);
        return;
    }
    J_String s = MainCanvasText::LongToFundString(n, 14);
    s += "-";
    setEconomyText(Wnd::Cost, 1, s, -1);
}

// ---- prices ----

int64_t MainCanvasEconomy::getConstructionCost(int tp) {
    // The level is the type's distance from the base of its group, so 27 taken as a house or 39 as
    // an office is level 3 and costs 4 * 4 * 500 = 8000. Other types give -1.
    int level;
    if (Map::isHouse(tp))
        level = tp - 24;
    else if (Map::isOffice(tp))
        level = tp - 36;
    else
        return -1;
    return Sub::pow_2(level - 1) * (level + 1) * 500;
}

int64_t MainCanvasEconomy::getPrice(int my, int mx) {
    const int t = Map::getTyp(my, mx);
    // Cells off the map, company land and track cost nothing.
    if (t < 0 || t == Map::TYP_BOUGHT || t == Map::TYP_TRACK) return 0;
    const int64_t lv = MainCanvasWorld::getLandValue_myx(my, mx);
    if (t == Map::TYP_FOREST) return lv + 100;
    // A building is paid for along with its land: a land value of 500 under a building of 8000
    // makes 8500.
    if (Map::isHouse(t) || Map::isOffice(t)) return lv + getConstructionCost(t);
    return lv;
}

// ---- land ----

std::vector<int32_t> MainCanvasEconomy::buyTochi(const std::vector<int32_t>& cells, bool dug) {
    for (size_t i = 0; i + 1 < cells.size(); i += 2) {
        const int my = cells[i], mx = cells[i + 1];
        if (!Map::isMesh(my, mx) || Map::isRoad(my, mx)) continue;
        // Both figures are read before the type changes, since getPrice gives 0 for a track cell.
        const int64_t p = getPrice(my, mx);
        const int64_t lv = MainCanvasWorld::getLandValue_myx(my, mx);
        // Bare track land points at no platform piece (0 would be piece 0), as after a load.
        if (dug)
            MainCanvasWorld::setMapTyp(my, mx, Map::TYP_DUG);
        else
            MainCanvasWorld::setMapTyp(my, mx, Map::TYP_TRACK, -1);
        if (p != 0) {
            // Only the land value stays on the books; what was paid beyond it is a deductible
            // loss. A price of 8500 with a land value of 500 books 500 and writes off 8000.
            Sub::m_la[kLandValue] = add64(Sub::m_la[kLandValue], lv);
            Sub::m_la[kDeductibleLoss] = add64(Sub::m_la[kDeductibleLoss], p - lv);
            addFund(-p);
        }
    }
    return cells;
}

namespace {

struct LandWalk {
    int64_t price = 0; // what the walked cells cost (company land: its land value)
    int64_t value = 0; // their summed land value
};

// The cells from (y, x) to (w, v), both inclusive, in the direction of travel; marks, when
// given, are set on the cells the mode takes (see selectRegionLand).
LandWalk walkLand(int y, int x, int w, int v, int mode, std::vector<int8_t>* marks) {
    LandWalk r;
    // The loops test for the end after handling a cell, so a single cell works and either corner
    // may come first.
    const int dy = w >= y ? 1 : -1, dx = v >= x ? 1 : -1;
    for (int my = y;; my += dy) {
        for (int mx = x;; mx += dx) {
            if (Map::isMesh(my, mx)) {
                const int t = Map::getTyp(my, mx);
                // Marks lie row by row across the map width.
                const size_t m = static_cast<size_t>(my) * static_cast<size_t>(Map::m_mx) +
                                 static_cast<size_t>(mx);
                const int64_t lv = MainCanvasWorld::getLandValue_myx(my, mx);
                if (mode >= -1 && t != Map::TYP_BOUGHT && t != Map::TYP_TRACK &&
                    t != Map::TYP_STATION) {
                    if (marks && m < marks->size()) (*marks)[m] = 1;
                    // Priced before the type is set, because company land has a price of 0.
                    r.price = add64(r.price, MainCanvasEconomy::getPrice(my, mx));
                    r.value = add64(r.value, lv);
                    if (mode >= 0) MainCanvasWorld::setMapTyp(my, mx, mode);
                } else if (mode < -1 && mode > -10 && t == Map::TYP_BOUGHT) {
                    if (marks && m < marks->size()) (*marks)[m] = 1;
                    r.price = add64(r.price, lv);
                    r.value = add64(r.value, lv);
                    if (mode == -3) MainCanvasWorld::setMapTyp(my, mx, Map::TYP_VACANT);
                }
            }
            if (mx == v) break;
        }
        if (my == w) break;
    }
    return r;
}

const char* const kShortOfFunds = "資金不足です";

// Whether Train::add would find the list number free and a slot for it.
bool trainSlotFree(int position) {
    if (position < 0 || position >= Train::m_max || Train::toIndex(position) >= 0) return false;
    int n = 0;
    // Finds the first free slot. If all are in use, n ends at the list's size, which is still fine
    // while it is below the maximum.
    while (n < Train::size() && Train::isValid(n))
        n++;
    return n < Train::m_max;
}

// Whether Train::setRail would put train t there: on track, into a block section nobody
// else holds.
bool trainFits(int t, int32_t z, int32_t y, int32_t x, int32_t w, int32_t v) {
    if (!Train::isValid(t)) return false;
    const int32_t rb = Rail::getRB_rzyxwv(z, y, x, w, v);
    if (rb < 0) return false;
    const int32_t s = Rail::getHS(rb);
    if (!Heisoku::isValid(s)) return false;
    const int32_t holder = Heisoku::getTI(s);
    // A negative holder means the section is free, and a train may stay in the section it already
    // holds.
    return holder < 0 || holder == t;
}

} // namespace

int64_t MainCanvasEconomy::selectRegionLand(int y, int x, int w, int v, int mode) {
    std::vector<int8_t>& marks = MainCanvasWorld::m_sbaSelectRegion;
    // Clears the last selection, so the marks show this walk alone.
    std::fill(marks.begin(), marks.end(), 0);
    const LandWalk r = walkLand(y, x, w, v, mode, &marks);
    // The price is left in m_sqwCost, while the return value is the land value; the two differ
    // where forest or buildings are included.
    m_sqwCost = r.price;
    return r.value;
}

CommandResult MainCanvasEconomy::buyLand(const LandRect& a, CmdMode m) {
    CommandResult r;
    // This walk only measures. The one after the estimate changes the cells and gives the amounts
    // that are booked.
    const int64_t price = walkLand(a.fy, a.fx, a.ty, a.tx, -1, nullptr).price;
    if (price <= 0) return r;
    r.ok = true;
    r.cost = price;
    if (!canAfford(price)) r.msg = kShortOfFunds;
    if (m == CmdMode::Estimate) return r;
    r.msg = nullptr;
    const LandWalk w = walkLand(a.fy, a.fx, a.ty, a.tx, Map::TYP_BOUGHT, nullptr);
    Sub::m_la[kLandValue] = add64(Sub::m_la[kLandValue], w.value);
    // What buildings and forest added to the price does not stay on the books as land.
    Sub::m_la[kDeductibleLoss] = add64(Sub::m_la[kDeductibleLoss], sub64(w.price, w.value));
    addFund(w.price == kI64Min ? kI64Max : -w.price);
    r.cost = w.price;
    return r;
}

CommandResult MainCanvasEconomy::sellLand(const LandRect& a, CmdMode m) {
    CommandResult r;
    const int64_t value = walkLand(a.fy, a.fx, a.ty, a.tx, -2, nullptr).value;
    if (value <= 0) return r;
    r.ok = true;
    // Land sells at 95 percent, and the negative cost stands for money coming in. Land worth 1000
    // gives -950.
    r.cost = -(mul64(value, 95) / 100);
    if (m == CmdMode::Estimate) return r;
    const int64_t v = walkLand(a.fy, a.fx, a.ty, a.tx, -3, nullptr).value;
    const int64_t proceeds = mul64(v, 95) / 100;
    Sub::m_la[kLandValue] = sub64(Sub::m_la[kLandValue], v);
    // The full value leaves the land book, so the 5 percent not received is written off: 50 in
    // that example.
    Sub::m_la[kDeductibleLoss] = add64(Sub::m_la[kDeductibleLoss], sub64(v, proceeds));
    addFund(proceeds);
    r.cost = -proceeds;
    return r;
}

// ---- trains ----

CommandResult MainCanvasEconomy::buyTrain_main(const TrainPurchase& a, CmdMode m) {
    CommandResult r;
    // These checks refuse an execute as well as an estimate. From the funds check on, a refusal
    // still carries the price.
    if (!Train::isSpec(a.type) || a.cars < 1 || a.cars > Train_rs::MAX_COMPOSE) {
        r.msg = MsgText::kNoSuchTrain;
        return r;
    }
    r.cost = Train::getPrice(a.type) * a.cars;
    if (!canAfford(r.cost)) {
        r.msg = kShortOfFunds;
        return r;
    }
    if (!Train_rs::canAdd(a.cars)) {
        r.msg = MsgText::kCarsFull;
        return r;
    }
    if (!trainSlotFree(a.position)) {
        r.msg = MsgText::kTrainsFull;
        return r;
    }
    r.ok = true;
    if (m == CmdMode::Estimate) return r;
    // Paid only for a train that exists.
    r.made = Train::add(a.position, a.type, a.cars, getYM());
    if (r.made < 0) {
        r.ok = false;
        r.cost = -1;
        r.msg = MsgText::kTrainsFull;
        return r;
    }
    // The new train joins the running total at its full price.
    m_lAssetsT = add64(m_lAssetsT, r.cost);
    addFund(-r.cost);
    return r;
}

CommandResult MainCanvasEconomy::sellTrain(const TrainSale& a, CmdMode m) {
    CommandResult r;
    if (!Train::isValid(a.train)) return r;
    const int64_t v = Train::getValue(a.train, getYM());
    // A train sells at 80 percent of its present value: one worth 1000 brings 800, takes 1000 off
    // the train total and writes off 200.
    const int64_t proceeds = v * 8 / 10;
    r.ok = true;
    r.cost = -proceeds;
    if (m == CmdMode::Estimate) return r;
    m_lAssetsT = sub64(m_lAssetsT, v);
    addFund(proceeds);
    Sub::m_la[kDeductibleLoss] = add64(Sub::m_la[kDeductibleLoss], v - proceeds);
    // Comes last, as the value had to be read while the train was still there.
    Train::sell(a.train);
    return r;
}

CommandResult MainCanvasEconomy::placeTrain(const TrainPlacing& a, CmdMode m) {
    CommandResult r;
    if (!Train::isNonPlacement(a.train) || !trainFits(a.train, a.z, a.y, a.x, a.w, a.v)) {
        r.msg = MsgText::kCannotPlace;
        return r;
    }
    r.ok = true;
    r.cost = kPlaceTrainCost;
    if (m == CmdMode::Estimate) return r;
    // Has the final say, and the fee is booked only after it succeeds.
    if (!Train::setRail(a.train, a.z, a.y, a.x, a.w, a.v)) {
        r.ok = false;
        r.cost = -1;
        r.msg = MsgText::kCannotPlace;
        return r;
    }
    r.made = a.train;
    addFund(-kPlaceTrainCost);
    return r;
}

void MainCanvasEconomy::removeTrainFromRail(int t) {
    // A train that is not on the track costs nothing. Taking one off costs the same fee as placing
    // it.
    if (!Train::isArrange(t)) return;
    Train::setNonPlacement(t);
    addFund(-kPlaceTrainCost);
}

// ---- the company's own buildings ----

CommandResult MainCanvasEconomy::buildOwnBuilding(const OwnBuilding& a, CmdMode m) {
    CommandResult r;
    int64_t cost = getConstructionCost(a.type);
    // The land and what stands on it are added unless the cell is already owned. The test for a
    // negative cost keeps an unsupported type at -1; adding a land price would make it look
    // buildable.
    if (cost >= 0 && !Building::isOwner(a.my, a.mx)) cost = add64(cost, getPrice(a.my, a.mx));
    r.cost = cost;
    if (cost <= 0) return r;
    r.ok = true;
    if (m == CmdMode::Estimate) return r;
    addFund(-cost);
    r.made = MainCanvasCity::constructBuilding(a.my, a.mx, a.type, 0);
    return r;
}

CommandResult MainCanvasEconomy::removeOwnBuilding(const MeshAt& a, CmdMode m) {
    CommandResult r;
    const int b = Building::searchIndex(a.my, a.mx);
    // Owner 0 is the company, the same number buildOwnBuilding passes on. Removal costs a tenth of
    // the construction cost, such as 800 for 8000; if the building is not the company's, the cost
    // stays -1.
    if (b >= 0 && static_cast<size_t>(b) < Building::m_owner.size() &&
        Building::m_owner[static_cast<size_t>(b)] == 0)
        r.cost = getConstructionCost(Building::m_type[static_cast<size_t>(b)]) / 10;
    if (r.cost <= 0) return r;
    r.ok = true;
    if (m == CmdMode::Estimate) return r;
    addFund(-r.cost);
    Building::remove(a.my, a.mx);
    // The cell turns vacant, not bought, so getPrice charges its land value again.
    MainCanvasWorld::setMapTyp(a.my, a.mx, Map::TYP_VACANT);
    MainCanvasWorld::clearGroundID(a.my, a.mx);
    return r;
}

// ---- roads ----

CommandResult MainCanvasEconomy::buildRoad(const MeshAt& a, CmdMode m) {
    CommandResult r;
    if (!Map::isMesh(a.my, a.mx) || Map::isRoad(a.my, a.mx) ||
        Map::getTyp(a.my, a.mx) == Map::TYP_STATION)
        return r;
    r.ok = true;
    // On land the company already owns the price is 0 and only the road fee remains.
    r.cost = add64(getPrice(a.my, a.mx), kRoadCost);
    if (m == CmdMode::Estimate) return r;
    r.made = MainCanvasWorld::createRoad(a.my, a.mx);
    addFund(-r.cost);
    return r;
}

CommandResult MainCanvasEconomy::removeRoad(const MeshAt& a, CmdMode m) {
    CommandResult r;
    if (!Map::isMesh(a.my, a.mx) || !Map::isRoad(a.my, a.mx)) return r;
    r.ok = true;
    r.cost = kRemoveRoadCost;
    if (m == CmdMode::Estimate) return r;
    MainCanvasWorld::eraseRoad(a.my, a.mx);
    addFund(-r.cost);
    return r;
}

// ---- periodic bookings ----

void MainCanvasEconomy::closeDay() {
    // Shifted first, so the upkeep below counts as an expense of the new day.
    shiftAccounts(0);
    std::fill(Train::m_IncomeD.begin(), Train::m_IncomeD.end(), 0);
    // Upkeep is 20 per station that is not a yard, 2 per yard and 30 per station building. With 3,
    // 5 and 2 of them it comes to 60 + 10 + 60 = 130.
    const int64_t upkeep[3] = {int64_t{20} * Station::countNoYard(),
                               int64_t{2} * Station::countYard(), int64_t{30} * StBuild::count()};
    for (int64_t c : upkeep) {
        addFund(-c);
        Sub::m_la[kDeductibleLoss] = add64(Sub::m_la[kDeductibleLoss], c);
    }
}

void MainCanvasEconomy::closeMonth(int ym) {
    int64_t* la = Sub::m_la;
    for (int i = 0; i < Train::size(); i++) {
        if (!Train::isValid(i)) continue;
        // Depreciation is the value lost between this month and the next. It lowers the book value
        // and the taxable profit but takes no cash.
        const int64_t dep = Train::getValue(i, ym) - Train::getValue(i, ym + 1);
        m_lAssetsT = sub64(m_lAssetsT, dep);
        la[kDeductibleLoss] = add64(la[kDeductibleLoss], dep);
    }
    for (int s = 0; s < Station::size(); s++) {
        if (!Station::isValid(s)) continue;
        const int64_t dep = Station::getValue(s, ym) - Station::getValue(s, ym + 1);
        la[kStationBook] = sub64(la[kStationBook], dep);
        la[kDeductibleLoss] = add64(la[kDeductibleLoss], dep);
    }
    // Copied after the depreciation, so that getAssets works with the reduced values until the
    // next close.
    la[kTrainBookLast] = m_lAssetsT;
    la[kStationBookLast] = la[kStationBook];
    la[kLandValueLast] = la[kLandValue];
    la[kStructureBookLast] = la[kStructureBook];
    shiftAccounts(1);
    std::fill(Train::m_IncomeM.begin(), Train::m_IncomeM.end(), 0);
    if (la[kCash] < 0) {
        // Interest on debt is 1 percent, booked into the new month because the counters have
        // already shifted. Cash of -5000 gives -50, and subtracting that raises the deductible
        // loss by 50. A debt under 100 rounds to 0.
        const int64_t i = la[kCash] / 100;
        addFund(i);
        la[kDeductibleLoss] = sub64(la[kDeductibleLoss], i);
    }
    Station::nextMonth();
}

int64_t MainCanvasEconomy::closeFiscalYear() {
    shiftAccounts(2);
    std::fill(Train::m_IncomeY.begin(), Train::m_IncomeY.end(), 0);
    // The status and the tax are worked out before the two yearly totals are cleared, because
    // getTax reads them through getYearIncome.
    const int64_t r = putStatus();
    Sub::m_la[kTax] = putAccount();
    Sub::m_la[kTaxableIncome] = 0;
    Sub::m_la[kDeductibleLoss] = 0;
    // Bankruptcy needs both: debts above the assets as last checked, and a negative result from
    // putStatus. State 5 then stays until initEconomy.
    if (m_iCapitalState == 4 && r < 0) m_iCapitalState = 5;
    return r;
}

void MainCanvasEconomy::payTax() {
    // The amount set at the fiscal year's close. It is not cleared here, so this must run once per
    // close.
    const int64_t tax = Sub::m_la[kTax];
    addFund(tax == kI64Min ? kI64Max : -tax);
    setFund();
}

void MainCanvasEconomy::chargeRunningCost() {
    int64_t* la = Sub::m_la;
    // The running cost is gathered in fine units, 300000 to one unit of money, and the rest is
    // carried over: 750000 owed charges 2 and leaves 150000.
    const int64_t c = la[kRunningCostOwed] / 300000;
    addFund(-c);
    la[kDeductibleLoss] = add64(la[kDeductibleLoss], c);
    la[kRunningCostOwed] %= 300000;
}

void MainCanvasEconomy::addFare(int64_t fare) {
    addFund(fare);
    // Fares are taxable, unlike the proceeds of land and train sales, which pass through addFund
    // alone.
    Sub::m_la[kTaxableIncome] = add64(Sub::m_la[kTaxableIncome], fare);
}
