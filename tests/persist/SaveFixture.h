/*
 * Gives save tests a ready controller and a small, complete town to store and load. The controller
 * hands out its own words, colours and login fields, and records what the save code reports back.
 * Around each test the process-wide stores are emptied, the words are bound to the controller's
 * arrays and the process moves into a private temporary directory, because the save code uses
 * plain relative file names. A test then builds the town, saves it, may wipe memory as a restart
 * would, loads, and compares either the file or the bytes a save would produce.
 */
#pragma once
#include <gtest/gtest.h>

#include "passengers/Destination.h"
#include "passengers/Route.h"
#include "passengers/Transfer.h"
#include "passengers/Traveler.h"
#include "persist/MainCanvasSave.h"
#include "platform/SecretStore.h"
#include "rail/Bunki.h"
#include "rail/FoBuild.h"
#include "rail/Form.h"
#include "rail/Heisoku.h"
#include "rail/MainCanvasRail.h"
#include "rail/Rail.h"
#include "rail/StBuild.h"
#include "rail/Station.h"
#include "runtime/MainCanvasMath.h"
#include "runtime/PkJLib.h"
#include "runtime/Sub.h"
#include "runtime/Words.h"
#include "trains/Train.h"
#include "trains/Train_rs.h"
#include "world/Block.h"
#include "world/Building.h"
#include "world/Crossing.h"
#include "world/MainCanvasCity.h"
#include "world/MainCanvasWorld.h"
#include "world/Map.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

using W = MainCanvasWorld;

// The saving half of a controller: its own words, colours and login fields, and the
// messages it was asked to show.
class SaveGame : public MainCanvasSave {
public:
    int8_t sba[kSbaLength] = {};
    int16_t swa[kSwaLength] = {};
    int32_t sdwa[kSdwaLength] = {};
    int64_t la[kLaLength] = {};
    std::vector<int> buyTrainClr = std::vector<int>(47, 0);
    std::vector<int8_t> loginId = std::vector<int8_t>(15, 0);
    std::vector<int8_t> loginPass = std::vector<int8_t>(15, 0);
    std::vector<std::string> messages;
    // Counts calls of renewAfterLoad; a successful load of a game is expected to make exactly one.
    int renewed = 0;
    bool terrainShort = false; // the memory for a new terrain cannot be had

    // Hands out pointers to the controller's own vectors, so what a load writes through them shows
    // up directly in these fields.
    SaveFields getSaveFields() override { return {&buyTrainClr, &loginId, &loginPass}; }
    void putMsg(const J_String& text, int) override {
        // Kept as raw bytes, so that a test can compare a message with the getBytes result of the
        // expected text.
        const std::vector<int8_t> b = text.getBytes();
        messages.emplace_back(b.begin(), b.end());
    }
    void renewAfterLoad() override { renewed++; }
    bool canSizeMap(int my, int mx, int blocks) override {
        return !terrainShort && MainCanvasSave::canSizeMap(my, mx, blocks);
    }
};

// Every store empty, the words bound, and a working directory of its own for the two files.
class SaveTest : public ::testing::Test {
protected:
    SaveGame game;
    std::filesystem::path oldDir, dir;

    void SetUp() override {
        oldDir = std::filesystem::current_path();
        // mkdtemp overwrites the six X characters in place, so this must be a writable array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/sento_persist_XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
        std::filesystem::current_path(dir);
        // With the service off, passwords stay in the store's copy inside this process; reset then
        // drops one left by an earlier test.
        SecretStore::setServiceEnabled(false);
        SecretStore::reset();
        Sub::create(game.sba, game.swa, game.sdwa, game.la);
        resetStores();
        words::setDefaults(game.sba, game.swa);
        game.sba[kTimeScale] = 1;
        game.sba[kFramePeriod] = 16;
    }
    void TearDown() override {
        resetStores();
        // Leave the directory before deleting it: the next SetUp asks for the current path, which
        // fails when that directory is gone.
        std::filesystem::current_path(oldDir);
        std::filesystem::remove_all(dir);
        SecretStore::reset();
    }

    // The stores are static and outlive a fixture, so without this a test would start with the
    // rails, trains and travelers of the one before.
    static void resetStores() {
        Sub::reset();
        MainCanvasMath::RND_reset();
        W::reset();
        MainCanvasRail::resetRail();
        Train::reset();
        Train_rs::reset();
        Traveler::reset();
        Destination::reset();
        Transfer::reset();
        Route::reset();
    }

    // A fresh program: empty stores and words at their defaults.
    void forgetGame() {
        // Login fields, messages and the renew count are left alone. The words are zeroed before
        // the defaults go in, so no value of the old game can pass for a loaded one.
        resetStores();
        for (auto& w : game.sba)
            w = 0;
        for (auto& w : game.swa)
            w = 0;
        for (auto& w : game.sdwa)
            w = 0;
        for (auto& w : game.la)
            w = 0;
        words::setDefaults(game.sba, game.swa);
        game.buyTrainClr.assign(47, 0);
    }

    // Lays one rail and returns its index, negative on failure. Dividing by the common divisor
    // gives the smallest whole step along the line, and each end is probed four steps inward. From
    // (5000, 3000) to (4400, 3600) a divisor of 600 gives the step (-1, 1), so the near probe is
    // at (4996, 3004) and the far one at (4404, 3596). The ends must differ, or there is no
    // direction.
    static int32_t lay(int spd, int32_t fy, int32_t fx, int32_t ty, int32_t tx) {
        const int32_t g = PkJLib::getGCD(ty - fy, tx - fx);
        const int32_t dy = (ty - fy) / g, dx = (tx - fx) / g;
        const int h = PkJLib::getAngleYX360(ty - fy, tx - fx);
        if (Bunki::isSet(0, fy, fx, h, fy + 4 * dy, fx + 4 * dx))
            MainCanvasRail::addPoint(0, fy, fx, h, 1);
        // Seen from the far end the line runs the opposite way; the remainder keeps the angle
        // below 360, so 270 becomes 90.
        const int h2 = (h + 180) % 360;
        if (Bunki::isSet(0, ty, tx, h2, ty - 4 * dy, tx - 4 * dx))
            MainCanvasRail::addPoint(0, ty, tx, h2, 1);
        const int32_t m = Heisoku::addRail(0, spd, 0, fy, fx, 0, ty, tx);
        Heisoku::checkSignalAntennaHeisoku(0, fy, fx);
        Heisoku::checkSignalAntennaHeisoku(0, ty, tx);
        return m;
    }

    // A 64 x 64 town of 10 m meshes: sea, heights, a road cross with houses and offices, a
    // line with a branch, two stations, a train on the line and travelers on their way.
    void buildGame() {
        // A failed ASSERT in here ends only this method, and the calling test carries on.
        W::setMeshSize(100);
        ASSERT_TRUE(W::setMapSize(64, 64));
        W::setMapTypAll(Map::TYP_FIELD);
        // The sea strip is 4, 5 or 6 meshes wide by turns, which gives an uneven coast.
        for (int y = 0; y < 64; y++)
            for (int x = 0; x < 4 + y % 3; x++)
                W::setMapTyp(y, x, Map::TYP_SEA);
        for (int g = 0; g <= 64; g++)
            Map::setSLv(g, 40, 80 + g);
        for (int i = 8; i < 60; i++) {
            W::createRoad(20, i);
            W::createRoad(i, 30);
        }
        // The offset x % 12 runs 10, 0, 2, 4, 6, 8, 10, 0, 2, so several building types end up in
        // the save.
        for (int x = 10; x < 28; x += 2) {
            ASSERT_GE(MainCanvasCity::constructBuilding(22, x, Map::TYP_HOUSE1 + x % 12, -1), 0);
            ASSERT_GE(MainCanvasCity::constructBuilding(18, x, Map::TYP_OFFICE1 + x % 12, 0), 0);
        }
        ASSERT_GE(lay(12, 5000, 800, 5000, 6000), 0);
        // The branch starts at x 3000, inside the first line's span of 800 to 6000.
        ASSERT_GE(lay(4, 5000, 3000, 4400, 3600), 0);
        const int32_t pa = Heisoku::addFoBuild(false, 0, 5000, 1200, 0, 5000, 2000, -1, -1, 15);
        const int32_t pb = Heisoku::addFoBuild(false, 0, 5000, 4400, 0, 5000, 5200, -1, -1, 15);
        ASSERT_GE(pa, 0);
        ASSERT_GE(pb, 0);
        const int32_t st = Form::getSt(FoBuild::m_fo[static_cast<size_t>(pa)]);
        Station::setName(st, J_String("東駅"));
        StBuild::add(49, 16, st, 15);
        const int ti = Train::add(0, 2, 2, 15);
        ASSERT_GE(ti, 0);
        ASSERT_TRUE(Train::setRail(ti, 0, 5000, 3000, 0, 1));
        Train::setName(ti, "急行");
        // Each block gets a different value, so a value restored to the wrong block would show.
        for (int b = 0; b < Block::size(); b++)
            Block::setLandValue(b, 2 * b);
        // Built from the bottom up, because each level stores the index of the one below: route,
        // leg, trip, traveler. The leg's coordinates are the mesh numbers times 100, so mesh (22,
        // 10) is (2200, 1000).
        const int32_t r = Route::add(22, 10, 22, 16);
        const int32_t t =
            Transfer::add(Transfer::WALK, 2200, 1000, 2200, 1600, std::vector<int32_t>{r});
        const int32_t d = Destination::add(22, 10, 22, 16, std::vector<int32_t>{t});
        ASSERT_GE(d, 0);
        // As trip planning does: the trip joins the ring of its starting block.
        Block::addDestinationH(22 / Map::m_bms, 10 / Map::m_bms, d);
        ASSERT_GE(Traveler::add(d, 5, 3), 0);
        ASSERT_GE(Traveler::add(d, -40, 2), 0);
        // Larger than 32 bits can hold, so it survives only if the whole 64-bit word is stored.
        game.la[kClock] = 7808400000;
        game.la[kCash] = 123456789;
        game.la[kBestResultSent] = 777;
        game.sdwa[kIncomeMonth] = 4321;
        game.sba[kGameSpeed] = 8;
        game.sba[kPause] = 3;
        for (int i = 0; i < 47; i++)
            game.buyTrainClr[static_cast<size_t>(i)] = 0x10101 * i;
    }

    static std::vector<int8_t> fileBytes(const std::string& name) {
        // A missing file gives an empty vector, just as an empty file does. The extra parentheses
        // stop the compiler from reading the next line as a function declaration.
        std::ifstream f(name, std::ios::binary);
        std::vector<char> c((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        return std::vector<int8_t>(c.begin(), c.end());
    }
    // Files in the working directory other than the two the game keeps.
    static int strayFiles() {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator("."))
            n += e.path().filename() != "savedata_0.bin" &&
                 e.path().filename() != "savedata_256.bin";
        return n;
    }
    static void writeFile(const std::string& name, const std::vector<int8_t>& b) {
        // The stream closes on return, so the bytes are in the file before a test loads it.
        std::ofstream f(name, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    // What a save would write now.
    std::vector<int8_t> state() {
        int64_t size = 0;
        return game.makeSaveBytes(size);
    }
};
