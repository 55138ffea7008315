/*
 * Checks whole saves and loads of the fixture's town, from an undisturbed restart to damaged
 * files, a full disk and a killed process. The tests rest on two comparisons: the bytes a save
 * would write now, and a snapshot of the data that loading has to rebuild. A refused load must
 * leave both unchanged, while a good one must reproduce them. Damage is made at two levels, in the
 * bytes of the finished file and in decoded records that are encoded again. Two tests fork, so
 * that a limit or a kill strikes only a child working in the same directory.
 */
#include "tests/persist/SaveFixture.h"

#include "persist/SaveImage.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>

namespace {

// What loading rebuilds rather than reads, kept to compare after a load.
struct Derived {
    // The vectors are copies, so a snapshot stays valid after the stores are reset or loaded over.
    std::vector<int16_t> prm;
    std::vector<int32_t> mapIdx;
    std::vector<int16_t> blockValue, ringH, ringO;
    std::vector<int16_t> afb;
    std::vector<int32_t> passengers;
    int travelers = 0, waiting = 0;
    bool operator==(const Derived&) const = default;
};

// Must be called while the game of interest is in memory. For the passengers only the number
// aboard each train is kept, in train order.
Derived derived() {
    Derived d;
    d.prm = Map::m_aPrm;
    d.mapIdx = W::m_sdwaMapIdx;
    d.blockValue = Block::m_swaValue;
    d.ringH = Block::m_swaDH;
    d.ringO = Block::m_swaDO;
    d.afb = Form::m_afb;
    for (int ti = 0; ti < Train::size(); ti++)
        d.passengers.push_back(static_cast<int32_t>(Traveler::getTakeTrainList(ti).size()));
    d.travelers = Traveler::count();
    return d;
}

// The full round trip: save, wipe, load, compare, and save again. The last step catches a field
// that loads without error but comes back with another value.
TEST_F(SaveTest, SavedGameContinuesExactlyAfterARestart) {
    buildGame();
    ASSERT_TRUE(game.saveGame(0));
    // Taken before the wipe, since afterwards the stores no longer hold the rebuilt data.
    const Derived was = derived();
    const std::vector<int8_t> file = fileBytes("savedata_256.bin");
    EXPECT_EQ(game.m_iFileSize, static_cast<int64_t>(file.size()));
    EXPECT_EQ(game.sba[kSaved], 2);
    EXPECT_FALSE(std::filesystem::exists("savedata_256.bin.tmp"));

    forgetGame();
    // A first argument of 1 asks for the whole game; 0, used in other tests, reads just what the
    // title needs.
    ASSERT_TRUE(game.loadGame(1, 0)) << (game.messages.empty() ? "" : game.messages.back());
    EXPECT_TRUE(game.messages.empty());
    EXPECT_EQ(game.renewed, 1);
    EXPECT_EQ(game.la[kCash], 123456789);
    EXPECT_EQ(game.la[kBestResultSent], 777) << "restored with the other words";
    // The town was saved with 3 in this word and comes back with 1.
    EXPECT_EQ(game.sba[kPause], 1) << "only the player's stop survives a load";
    EXPECT_EQ(game.buyTrainClr[46], 0x10101 * 46);
    EXPECT_EQ(game.m_iFileSize, static_cast<int64_t>(file.size()));
    const Derived now = derived();
    // Compared one by one rather than as a whole, so a failure names the part that differs.
    EXPECT_EQ(now.prm, was.prm);
    EXPECT_EQ(now.mapIdx, was.mapIdx);
    EXPECT_EQ(now.blockValue, was.blockValue);
    EXPECT_EQ(now.ringH, was.ringH);
    EXPECT_EQ(now.ringO, was.ringO);
    EXPECT_EQ(now.afb, was.afb);
    EXPECT_EQ(now.passengers, was.passengers);
    EXPECT_EQ(now.travelers, was.travelers);
    EXPECT_EQ(Station::getName(0).getBytes(), J_String("東駅").getBytes());
    // Saved again, the loaded game gives the very bytes of the file.
    game.sba[kPause] = 3;
    // Pause had to go back to 3 first: the 1 left by the load would differ from the stored byte.
    EXPECT_EQ(state(), file);
    ASSERT_TRUE(game.saveGame(0));
    EXPECT_EQ(fileBytes("savedata_256.bin"), file);
}

// Saving must not alter anything that is itself saved, or the second file would differ from the
// first.
TEST_F(SaveTest, SavingTwiceGivesIdenticalBytes) {
    buildGame();
    ASSERT_TRUE(game.saveGame(0));
    const std::vector<int8_t> first = fileBytes("savedata_256.bin");
    ASSERT_TRUE(game.saveGame(0));
    EXPECT_EQ(fileBytes("savedata_256.bin"), first);
    // The packed copies of terrain types and block levels are needed only while a save is put
    // together, so both must be empty afterwards.
    EXPECT_TRUE(Map::m_aTyC.empty() && Block::m_swLVC.empty()) << "terrain copies released";
}

// Pins the layout to fixed offsets. The name takes bytes 0 to 8, its closing zero byte 9, the size
// bytes 10 to 13 and the 24 settings bytes 14 to 37, so the second record starts at 38.
TEST_F(SaveTest, FirstRecordIsTheSettingsBytes) {
    buildGame();
    ASSERT_TRUE(game.saveGame(0));
    const std::vector<int8_t> f = fileBytes("savedata_256.bin");
    ASSERT_GT(f.size(), 38u);
    const std::string name(f.begin(), f.begin() + 9);
    EXPECT_EQ(name, "m_sba.bin");
    EXPECT_EQ(f[9], 0);
    EXPECT_EQ(std::vector<int8_t>(f.begin() + 10, f.begin() + 14),
              (std::vector<int8_t>{0, 0, 0, 24}));
    EXPECT_EQ(f[14], 2);
    EXPECT_EQ(f[14 + kGameSpeed], 8);
    // The next record follows at once: the 16-bit words, big-endian.
    const std::string next(f.begin() + 38, f.begin() + 48);
    EXPECT_EQ(next, "m_swa.bin" + std::string(1, '\0'));
    // Twenty bytes are ten 16-bit words. They start at byte 52, so bytes 52 and 53 together are
    // the first word, 64.
    EXPECT_EQ(std::vector<int8_t>(f.begin() + 48, f.begin() + 52),
              (std::vector<int8_t>{0, 0, 0, 20}));
    EXPECT_EQ(f[52], 0);
    EXPECT_EQ(f[53], 64) << "map rows";
}

// Walks the file record by record. Each decode moves pos on to the next record and returns the
// bytes it used, so at the end pos must equal the file length and the sum the size the save
// reported.
TEST_F(SaveTest, RecordsHoldTheirNamesAndSizesInTableOrder) {
    buildGame();
    ASSERT_TRUE(game.saveGame(0));
    const std::vector<int8_t> f = fileBytes("savedata_256.bin");
    size_t pos = 0;
    int64_t sum = 0;
    const std::vector<MTP> live = game.getSaveAry();
    // A new record changes this count, and also the 111 in the loop that collects size offsets
    // further down.
    ASSERT_EQ(live.size(), 111u);
    for (int no = 0; no < SaveImage::RECORDS; no++) {
        // The empty record supplies the element type, which decode needs to turn the stored bytes
        // into values.
        MTP rec = SaveImage::makeRecord(no);
        std::string name;
        const int64_t r = SaveImage::decode(f.data(), f.size(), pos, rec, name);
        ASSERT_GT(r, 0) << no;
        EXPECT_EQ(name, SaveImage::s_table[no].name);
        EXPECT_EQ(rec.elementSize(), SaveImage::s_table[no].elem);
        EXPECT_EQ(rec.elementSize(), live[static_cast<size_t>(no)].elementSize()) << name;
        sum += r;
    }
    EXPECT_EQ(pos, f.size());
    EXPECT_EQ(sum, game.m_iFileSize);
}

TEST_F(SaveTest, TitleReadTakesOnlyTheSettingsBytes) {
    buildGame();
    ASSERT_TRUE(game.saveGame(0));
    const std::vector<int8_t> whole = state();
    // The words now differ from the file, so it shows which of them the title read replaces.
    game.sba[kGameSpeed] = 3;
    game.la[kCash] = 5;
    game.la[kBestResultSent] = 99;
    const int rails = Rail::count();
    // The title read returns false even though a good save is there, because no game was loaded.
    EXPECT_FALSE(game.loadGame(0, 0));
    EXPECT_EQ(game.sba[kGameSpeed], 8);
    EXPECT_EQ(game.la[kCash], 5) << "other words unchanged";
    // Neither the 99 set above nor the 777 in the file: the title read clears this word.
    EXPECT_EQ(game.la[kBestResultSent], 0);
    EXPECT_EQ(Rail::count(), rails);
    EXPECT_TRUE(game.messages.empty());
}

// The steps build on each other: no files, then settings without a game, then a request to
// continue.
TEST_F(SaveTest, NothingSavedYet) {
    // No settings file at all: it is created as one zero byte and the game file is not opened.
    EXPECT_FALSE(game.loadGame(1, 0));
    // The load returns false but leaves this file behind, so the next call starts from a different
    // state.
    EXPECT_EQ(fileBytes("savedata_0.bin"), (std::vector<int8_t>{0}));
    EXPECT_FALSE(std::filesystem::exists("savedata_256.bin"));
    // Settings saved, no game: the title read finds an empty file and says nothing.
    ASSERT_TRUE(game.saveStat());
    game.la[kBestResultSent] = 9;
    EXPECT_FALSE(game.loadGame(0, 0));
    // One zero byte decodes as a record with an empty name, which ends the data without being an
    // error.
    EXPECT_EQ(fileBytes("savedata_256.bin"), (std::vector<int8_t>{0}));
    EXPECT_EQ(game.la[kBestResultSent], 0);
    EXPECT_TRUE(game.messages.empty());
    // Asked to continue, the player is told there is nothing.
    EXPECT_FALSE(game.loadGame(1, 0));
    ASSERT_EQ(game.messages.size(), 1u);
    const std::vector<int8_t> text = J_String("データがありません").getBytes();
    EXPECT_EQ(game.messages[0], std::string(text.begin(), text.end()));
}

// Follows the password through three stages: saved, read back after the fields are cleared, and
// read from a file that still contains it.
TEST_F(SaveTest, SettingsFileKeepsThePasswordOutOfTheFile) {
    game.loginId = {'a', 'b', 'c', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    game.loginPass = {'s', 'e', 'c', 'r', 'e', 't', 0, 0, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(game.saveStat());
    std::vector<int8_t> f = fileBytes("savedata_0.bin");
    // One leading byte, 15 for the id and 15 for the password make 31. The id fills bytes 1 to 15,
    // and bytes 16 to 30 must be zero.
    ASSERT_EQ(f.size(), 31u);
    EXPECT_EQ(f[0], 1);
    EXPECT_EQ(std::vector<int8_t>(f.begin() + 1, f.begin() + 16), game.loginId);
    EXPECT_EQ(std::vector<int8_t>(f.begin() + 16, f.end()), std::vector<int8_t>(15, 0));

    // The next start reads it back: the password comes from the secret store's copy.
    const std::vector<int8_t> id = game.loginId, pass = game.loginPass;
    // Both fields are cleared, so the values compared below can only come from the load: the id
    // from the file, the password from the store.
    game.loginPass.assign(15, 0);
    game.loginId.assign(15, 0);
    EXPECT_FALSE(game.loadGame(0, 0));
    EXPECT_EQ(game.loginId, id);
    EXPECT_EQ(game.loginPass, pass);

    // An older file with the password in the clear: it is read, and the file scrubbed.
    f[16] = 'p';
    f[17] = 'w';
    f.resize(40, 7); // bytes after the fields are ignored
    writeFile("savedata_0.bin", f);
    EXPECT_FALSE(game.loadGame(0, 0));
    // The password found in the file wins over the one the store still had from the save above.
    EXPECT_EQ(game.loginPass[0], 'p');
    EXPECT_EQ(game.loginPass[1], 'w');
    const std::vector<int8_t> scrubbed = fileBytes("savedata_0.bin");
    // Loading itself rewrote the file: the nine extra bytes are gone and the password bytes are
    // zero again.
    ASSERT_EQ(scrubbed.size(), 31u);
    EXPECT_EQ(std::vector<int8_t>(scrubbed.begin() + 16, scrubbed.end()),
              std::vector<int8_t>(15, 0));
    // The password was moved into the store before it left the file, so it is not lost.
    EXPECT_EQ(SecretStore::lookup(game.loginId)[0], 'p');
}

TEST_F(SaveTest, FailedSaveKeepsThePreviousOneAndTellsThePlayer) {
    buildGame();
    ASSERT_TRUE(game.saveGame(0));
    const std::vector<int8_t> good = fileBytes("savedata_256.bin");
    // Makes the new game differ from the file, so an overwritten save could not pass for the old
    // one.
    game.la[kCash] = 1;
    // The disk takes no file as long as the game, so the write fails half way: in a child,
    // whose limit goes with it.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // By default this signal ends the process; ignored, the write past the limit returns an
        // error that the save code can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        // The hard limit is lowered too, and an ordinary process cannot raise that again, which is
        // why this runs in a child.
        const rlimit small{1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &small);
        // Cleared in the child's copy of memory, so the checks below see only what this failing
        // save does.
        game.sba[kSaved] = 0;
        game.messages.clear();
        const bool saved = game.saveGame(0);
        // no save was made, and the player was told
        ::_exit(!saved && game.sba[kSaved] == 0 && !game.messages.empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    // A failed EXPECT in the child would not reach the parent, so the outcome travels as the exit
    // status. The child leaves through _exit, which skips exit handlers and does not write
    // inherited output buffers a second time.
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(fileBytes("savedata_256.bin"), good);
    EXPECT_EQ(strayFiles(), 0) << "the temporary file is removed";
}

// Refused files: the message, the file left as it is, the running game untouched.
TEST_F(SaveTest, DamagedFilesAreRefusedAndChangeNothing) {
    buildGame();
    ASSERT_TRUE(game.saveGame(0));
    const std::vector<int8_t> good = fileBytes("savedata_256.bin");
    const std::vector<int8_t> running = state();
    const Derived was = derived();

    // Offsets of the records' size fields, to damage the structure on purpose.
    std::vector<size_t> sizeAt;
    // The size field follows the name and its closing zero. For the first record that is 0 + 9 + 1
    // = 10.
    for (size_t pos = 0, no = 0; no < 111; no++) {
        MTP rec = SaveImage::makeRecord(static_cast<int>(no));
        std::string name;
        const size_t start = pos;
        ASSERT_GT(SaveImage::decode(good.data(), good.size(), pos, rec, name), 0);
        sizeAt.push_back(start + name.size() + 1);
    }
    // Writes the value high byte first, with shifts of 24, 16, 8 and 0, as the file stores its
    // sizes.
    const auto setInt = [](std::vector<int8_t>& b, size_t at, uint32_t v) {
        for (int k = 0; k < 4; k++)
            b[at + static_cast<size_t>(k)] = static_cast<int8_t>(v >> (24 - 8 * k));
    };
    // Each byte must pass through uint8_t: a stored 128 is -128 as int8_t, and widening that
    // directly would set all the higher bits.
    const auto sizeOf = [&](int no) {
        uint32_t v = 0;
        for (int k = 0; k < 4; k++)
            v = v << 8 | static_cast<uint8_t>(
                             good[sizeAt[static_cast<size_t>(no)] + static_cast<size_t>(k)]);
        return v;
    };
    struct Case {
        const char* what;
        std::vector<int8_t> bytes;
    };
    std::vector<Case> cases;
    // Cuts in four places: one byte short, in the middle, at 60 inside the data of the second
    // record (52 to 71), and at 20 inside that of the first (14 to 37).
    for (size_t cut : {good.size() - 1, good.size() / 2, size_t{60}, size_t{20}})
        cases.push_back({"cut short",
                         std::vector<int8_t>(good.begin(), good.begin() + static_cast<long>(cut))});
    {
        Case c{"trailing bytes", good};
        c.bytes.push_back(1);
        cases.push_back(c);
    }
    {
        Case c{"a wrong name", good};
        // One byte before the size is the closing zero, two before is the last character of the
        // name. The length stays the same, so only the name is wrong.
        c.bytes[sizeAt[50] - 2] = 'X';
        cases.push_back(c);
    }
    {
        Case c{"a negative size", good};
        setInt(c.bytes, sizeAt[30], 0x80000000u);
        cases.push_back(c);
    }
    {
        Case c{"a size beyond the file", good};
        // A multiple of 16, so it is whole elements for every element type and only the length can
        // be refused.
        setInt(c.bytes, sizeAt[100], 0x7FFFFFF0u);
        cases.push_back(c);
    }
    {
        Case c{"a size that is not whole elements", good};
        // Two bytes fewer leave half of a 32-bit element at the end.
        setInt(c.bytes, sizeAt[SaveImage::RAIL_FY], sizeOf(SaveImage::RAIL_FY) - 2);
        cases.push_back(c);
    }
    {
        Case c{"a terrain larger than its types", good};
        // The offset is 53, the low byte of the first word. The terrain then claims 65 rows while
        // the stored types still cover 64.
        c.bytes[14 + 24 + 14 + 1] = 65; // m_swa[0] = 65
        cases.push_back(c);
    }
    {
        Case c{"a mesh size of 0", good};
        // Bytes 12 and 13 of this record's data are word 6, and both must be zero to make the word
        // 0.
        c.bytes[52 + 12] = 0;
        c.bytes[52 + 13] = 0;
        cases.push_back(c);
    }
    {
        // Train 0's leading car becomes car 500 of 2.
        Case c{"a reference out of range", good};
        // The data starts four bytes after the size field begins. The two bytes written there are
        // 0x01F4, which is 500.
        const size_t at = sizeAt[SaveImage::TRAIN_RS] + 4;
        c.bytes[at] = 0x01;
        c.bytes[at + 1] = static_cast<int8_t>(0xF4);
        cases.push_back(c);
    }
    // The fixed seed gives the same 5000 bytes on each run. The top eight bits are used, since the
    // low bits of such a generator repeat after short cycles.
    cases.push_back({"random bytes", [] {
                         std::vector<int8_t> r(5000);
                         uint32_t s = 12345;
                         for (auto& b : r)
                             b = static_cast<int8_t>((s = s * 1103515245u + 12345u) >> 24);
                         return r;
                     }()});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("savedata_256.bin", c.bytes);
        // Emptied for each case, so that exactly one message per refusal can be checked.
        game.messages.clear();
        EXPECT_FALSE(game.loadGame(1, 0));
        EXPECT_EQ(game.messages.size(), 1u);
        EXPECT_EQ(state(), running);
        EXPECT_EQ(derived(), was);
        EXPECT_EQ(fileBytes("savedata_256.bin"), c.bytes) << "the unreadable save is kept";
    }
}

// Records that read well but do not fit together.
TEST_F(SaveTest, StoresThatDisagreeAreRefused) {
    buildGame();
    // Set by hand to the value saveGame leaves, because the bytes are made here without calling
    // it.
    game.sba[kSaved] = 2;
    int64_t size = 0;
    const std::vector<int8_t> good = game.makeSaveBytes(size);
    SaveImage base;
    // The unedited records must be accepted first; otherwise a refusal below would prove nothing
    // about the edit.
    ASSERT_EQ(base.parse(good, SaveImage::RECORDS), SaveImage::LOADED) << base.why();
    struct Case {
        const char* what;
        // A plain function pointer, so an edit cannot capture variables and works only on the
        // records passed in.
        void (*edit)(std::vector<MTP>&);
    };
    const Case cases[] = {
        {"a track array one short",
         [](std::vector<MTP>& r) { r[SaveImage::RAIL_HS].sw->pop_back(); }},
        {"station names not 18 bytes each",
         [](std::vector<MTP>& r) { r[SaveImage::STATION_NAME].sb->push_back(0); }},
        {"a platform day cut", [](std::vector<MTP>& r) { r[SaveImage::FORM_DD].sb->resize(10); }},
        {"car points not two per car",
         [](std::vector<MTP>& r) { r[SaveImage::RS_AY].sdw->push_back(0); }},
        {"block data for another terrain",
         [](std::vector<MTP>& r) {
             *r[SaveImage::BLOCK_LVC].sw = PkJLib::compressSW(std::vector<int16_t>(5));
         }},
        {"a section naming a missing train",
         [](std::vector<MTP>& r) { (*r[SaveImage::HEISOKU_TI].sw)[0] = 9; }},
        {"a building off the terrain",
         [](std::vector<MTP>& r) { (*r[SaveImage::BUILDING_MY].sw)[0] = 64; }},
        {"a traveler on a missing trip",
         [](std::vector<MTP>& r) { (*r[SaveImage::TRAVELER_DI].sw)[0] = 1; }},
        {"a trip over a missing leg",
         [](std::vector<MTP>& r) {
             // Eight leg slots for every four words of DEST_P, filled with -1. Slot 0 then names
             // leg 50, while the town has a single one.
             std::vector<int16_t> legs(r[SaveImage::DEST_P].sw->size() / 4 * 8, -1);
             legs[0] = 50;
             *r[SaveImage::DEST_C].sw = PkJLib::compressSW(legs);
         }},
        {"a terrain type unknown",
         [](std::vector<MTP>& r) {
             // The count of 4096 fits the terrain, so only the value 90 gives a reason to refuse.
             std::vector<int8_t> t(64 * 64, 4);
             t[100] = 90;
             *r[SaveImage::MAP_TYC].sb = PkJLib::compressSB(t);
         }},
        {"colours missing",
         [](std::vector<MTP>& r) { r[SaveImage::BUY_TRAIN_CLR].sdw->resize(40); }},
    };
    for (const Case& c : cases) {
        std::vector<MTP> rec = base.m_rec;
        c.edit(rec);
        // Encoding again writes matching names and sizes, so each record reads well alone and only
        // the checks between stores can object.
        std::vector<int8_t> bytes;
        for (const MTP& m : rec)
            SaveImage::encode(m, bytes);
        SaveImage img;
        EXPECT_EQ(img.parse(bytes, SaveImage::RECORDS), SaveImage::BROKEN) << c.what;
        EXPECT_FALSE(img.why().empty()) << c.what;
        const std::vector<int8_t> running = state();
        std::string why;
        // The same bytes go through the installing path as well, which must refuse before it
        // touches the running game.
        EXPECT_FALSE(game.installSaveBytes(bytes, why)) << c.what;
        EXPECT_EQ(state(), running) << c.what;
    }
}

// Flips anywhere: the file is refused with nothing changed, or it is a sound game and loads.
TEST_F(SaveTest, BitFlipsAnywhereNeverBreakTheGame) {
    buildGame();
    ASSERT_TRUE(game.saveGame(0));
    const std::vector<int8_t> good = fileBytes("savedata_256.bin");
    // A fixed seed makes a failing flip repeatable. The first step gives 1873839200, whose
    // remainder by 8 is 0, so the first flip hits bit 0.
    uint32_t s = 99;
    for (int k = 0; k < 60; k++) {
        std::vector<int8_t> b = good;
        s = s * 1103515245u + 12345u;
        const size_t at = (s >> 8) % b.size();
        b[at] = static_cast<int8_t>(b[at] ^ (1 << (s % 8)));
        writeFile("savedata_256.bin", b);
        const std::vector<int8_t> running = state();
        game.messages.clear();
        // Both outcomes are allowed, since a flip in, say, the cash amount is still a valid game.
        // Only a refusal has to leave the state as it was.
        if (!game.loadGame(1, 0)) {
            EXPECT_EQ(state(), running) << "flip at " << at;
            EXPECT_EQ(game.messages.size(), 1u);
        }
        // Whatever was installed must run its rebuild again without fault.
        ASSERT_TRUE(game.saveGame(0));
        // Goes back to the undamaged game, so flips do not add up from round to round.
        writeFile("savedata_256.bin", good);
        ASSERT_TRUE(game.loadGame(1, 0));
    }
}

// A save stopped at any moment leaves a file that loads: the old one or the new one.
TEST_F(SaveTest, KillingASaveNeverLeavesABrokenFile) {
    // Bytes are compared with both possible results, so a mixture of old and new fails even if it
    // could be read.
    buildGame();
    ASSERT_TRUE(game.saveGame(0));
    const std::vector<int8_t> oldBytes = fileBytes("savedata_256.bin");
    game.la[kCash] = 42;
    // Taken after the cash change and before the forks, so each child saves exactly this state.
    const std::vector<int8_t> newBytes = state();
    for (int k = 0; k < 24; k++) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child never leaves this loop, so it cannot run on into the parent's checks; only
            // the kill ends it.
            for (;;)
                game.saveGame(0);
        }
        ::usleep(static_cast<useconds_t>(200 + k * 700));
        ::kill(pid, SIGKILL);
        // The child must be gone before the file is read, or it could still be replacing it. The
        // delays run from 200 to 16300 microseconds, so the kills land at different points of a
        // save.
        int status = 0;
        ::waitpid(pid, &status, 0);
        const std::vector<int8_t> now = fileBytes("savedata_256.bin");
        EXPECT_TRUE(now == oldBytes || now == newBytes) << "kill " << k << ": " << now.size();
        SaveImage img;
        EXPECT_EQ(img.parse(now, SaveImage::RECORDS), SaveImage::LOADED) << img.why();
    }
}

} // namespace
