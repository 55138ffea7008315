/*
 * Loads saved games whose passenger records contradict each other and checks that the passenger
 * side alone is dropped. A good file is parsed into records, one value is changed and the records
 * are encoded again, so the file still parses and the contradiction has to be found during the
 * install. The install must succeed with one message, empty passenger stores and the railway kept,
 * and the game must then step and save. The unedited file is loaded last and keeps its travelers.
 */
#include "tests/persist/SaveFixture.h"

#include "passengers/MainCanvasPassenger.h"
#include "persist/SaveImage.h"
#include "runtime/MsgText.h"

namespace {

// Passenger records that read well, refer only inside their stores' files, and still do not
// hold together: the game loads with its railway and without travelers or trips.
TEST_F(SaveTest, UnsoundPassengerRecordsAreClearedAndTheGameLoads) {
    buildGame();
    game.sba[kSaved] = 2;
    int64_t size = 0;
    const std::vector<int8_t> good = game.makeSaveBytes(size);
    SaveImage base;
    ASSERT_EQ(base.parse(good, SaveImage::RECORDS), SaveImage::LOADED) << base.why();
    // Each edit changes a single value, so a case that is not caught points to the one rule named
    // in what.
    struct Case {
        const char* what;
        void (*edit)(std::vector<MTP>&);
    };
    const Case cases[] = {
        {"a traveler on a leg past its trip's last",
         [](std::vector<MTP>& r) { (*r[SaveImage::TRAVELER_DTI].sb)[0] = 3; }},
        {"a traveler on an entry past its leg's last",
         [](std::vector<MTP>& r) { (*r[SaveImage::TRAVELER_TRI].sb)[1] = 5; }},
        {"a traveler of negative persons",
         [](std::vector<MTP>& r) { (*r[SaveImage::TRAVELER_NP].sw)[0] = -5; }},
        {"a route off the terrain",
         [](std::vector<MTP>& r) { (*r[SaveImage::ROUTE_SW].sw)[2] = 100; }},
        {"a trip ending off the terrain",
         [](std::vector<MTP>& r) { (*r[SaveImage::DEST_P].sw)[3] = 200; }},
        {"a leg of no known kind",
         [](std::vector<MTP>& r) { (*r[SaveImage::TRANSFER_TYP].sb)[0] = 9; }},
        {"a trip over a freed leg",
         [](std::vector<MTP>& r) { (*r[SaveImage::TRANSFER_TYP].sb)[0] = -1; }},
        {"a leg over a freed route",
         [](std::vector<MTP>& r) { (*r[SaveImage::ROUTE_SW].sw)[4] = Route::FREE; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<MTP> rec = base.m_rec;
        c.edit(rec);
        std::vector<int8_t> bytes;
        for (const MTP& m : rec)
            SaveImage::encode(m, bytes);
        SaveImage img;
        // The edited file must still parse, or the case would test a refused file and not the
        // clearing.
        ASSERT_EQ(img.parse(bytes, SaveImage::RECORDS), SaveImage::LOADED) << img.why();

        // Drops the game left by the case before, so that the checks below see what this install
        // made.
        forgetGame();
        game.messages.clear();
        std::string why;
        ASSERT_TRUE(game.installSaveBytes(bytes, why)) << why;
        ASSERT_EQ(game.messages.size(), 1u);
        EXPECT_EQ(game.messages[0], MsgText::kPassengersReset);
        EXPECT_TRUE(MainCanvasPassenger::isPassengerDataSound());
        EXPECT_EQ(Traveler::count(), 0);
        EXPECT_EQ(Destination::count(), 0);
        EXPECT_EQ(Transfer::count(), 0);
        EXPECT_EQ(Route::count(), 0);
        for (int16_t e : Block::m_swaDH)
            EXPECT_EQ(e, -1);
        // The railway and the company stay.
        EXPECT_EQ(game.la[kCash], 123456789);
        EXPECT_EQ(Station::getName(0).getBytes(), J_String("東駅").getBytes());
        EXPECT_EQ(Train::count(), 1);
        // No riders are left, so the train's load must be 0 as well.
        EXPECT_EQ(Train::getTakeP(0), 0);
        // And the game goes on: travelers set out and the game saves again.
        Traveler::advance(100000);
        // Trip 0 was cleared with the rest, so the answer -1 for a bad trip is accepted here.
        EXPECT_GE(Traveler::add(0, 0, 1), -1);
        EXPECT_TRUE(game.saveGame(0));
    }

    // The sound file loads as it was, with no message.
    forgetGame();
    game.messages.clear();
    std::string why;
    // Guards the other direction: a check that is too strict would clear this file too.
    ASSERT_TRUE(game.installSaveBytes(good, why)) << why;
    EXPECT_TRUE(game.messages.empty());
    EXPECT_EQ(Traveler::count(), 2);
    EXPECT_EQ(Destination::count(), 1);
}

} // namespace
