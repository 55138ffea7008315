/*
 * Lets tests run the real money model without a game around it. Ledger overrides the model's hooks
 * and stores what passes through them, while a test steers the model by setting playing and ym.
 * EconomyTest adds a Ledger to the train fixture and resets the city before and after each test,
 * as city data outlives the fixture object.
 */
#pragma once
#include "tests/trains/TrainFixture.h"

#include "economy/MainCanvasEconomy.h"
#include "runtime/MainCanvasText.h"
#include "world/Building.h"
#include "world/MainCanvasCity.h"

#include <map>
#include <string>
#include <utility>

// The money model with the controller's side recorded: messages, readout items and the play
// state.
class Ledger : public MainCanvasEconomy {
public:
    std::vector<std::pair<J_String, int>> msgs;
    std::map<std::pair<int, int>, J_String> items; // (window, item) -> text
    std::map<std::pair<int, int>, int> colours;
    bool playing = true;
    bool cleared = false;
    int ym = 15;

    void putMsg(const J_String& text, int t) override { msgs.emplace_back(text, t); }
    int getYM() const override { return ym; }
    void setEconomyText(Wnd w, int item, const J_String& text, int fc) override {
        items[{static_cast<int>(w), item}] = text;
        // A negative colour keeps the one recorded before, so fundColour may return the colour of
        // an earlier call.
        if (fc >= 0) colours[{static_cast<int>(w), item}] = fc;
    }
    bool isPlayState() const override { return playing; }
    void enterStageClear() override { cleared = true; }

    // Reading through operator[] inserts a default entry for an item not yet written, so these
    // readers cannot be const.
    J_String fundItem(int item) { return items[{0, item}]; }
    int fundColour(int item) { return colours[{0, item}]; }
    J_String costItem() { return items[{1, 1}]; }
    J_String lastMsg() const { return msgs.empty() ? J_String() : msgs.back().first; }
};

class EconomyTest : public TrainTest {
protected:
    Ledger e;

    void SetUp() override {
        TrainTest::SetUp();
        MainCanvasCity::reset();
    }
    void TearDown() override {
        MainCanvasCity::reset();
        TrainTest::TearDown();
    }

    // Month-end values as the closing leaves them.
    void assets(int64_t trains, int64_t stations, int64_t land, int64_t track) {
        // Equity ratio and spending limit follow these month-end words, not the running books, so
        // setting them is enough to change either.
        la[kTrainBookLast] = trains;
        la[kStationBookLast] = stations;
        la[kLandValueLast] = land;
        la[kStructureBookLast] = track;
    }
    static J_String fundText(int64_t v) { return MainCanvasText::LongToFundString(v, 14); }
};
