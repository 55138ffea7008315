#include "tests/persist/SaveFixture.h"

#include "persist/SaveImage.h"

#include <sys/stat.h>
#include <sys/wait.h>

namespace {

constexpr int64_t kDay = 86400000;

// A file whose terrain cannot be had is refused before anything of the running game changes:
// sizing the terrain would free the running one first.
TEST_F(SaveTest, ATerrainThatCannotBeHadIsRefusedBeforeAnythingChanges) {
    buildGame();
    ASSERT_TRUE(game.saveGame(0));
    const std::vector<int8_t> file = fileBytes("savedata_256.bin");
    // The game played on from there: it is no longer the one in the file.
    game.la[kClock] += kDay;
    game.la[kCash] = 5;
    game.sba[kGameSpeed] = 3;
    game.sdwa[kIncomeDay] = 77;
    const std::vector<int8_t> running = state();
    const std::vector<int16_t> prm = Map::m_aPrm;
    const std::vector<int32_t> mapIdx = W::m_sdwaMapIdx;
    const std::vector<int16_t> blockValue = Block::m_swaValue;

    game.terrainShort = true;
    game.messages.clear();
    EXPECT_FALSE(game.loadGame(1, 0));
    EXPECT_EQ(game.messages.size(), 1u);
    EXPECT_EQ(state(), running);
    EXPECT_EQ(Map::m_aPrm, prm);
    EXPECT_EQ(W::m_sdwaMapIdx, mapIdx);
    EXPECT_EQ(Block::m_swaValue, blockValue);
    EXPECT_EQ(game.renewed, 0);
    EXPECT_EQ(fileBytes("savedata_256.bin"), file) << "the file is kept";

    // With the memory there, the same file loads.
    game.terrainShort = false;
    ASSERT_TRUE(game.loadGame(1, 0));
    EXPECT_EQ(game.la[kClock], 7808400000);
    EXPECT_EQ(game.la[kCash], 123456789);
    EXPECT_EQ(game.sdwa[kIncomeDay], 0);
}

// Two games saving into one folder at once, again and again: each save is made, the file is
// always one of the two games whole, and no temporary file stays behind.
TEST_F(SaveTest, TwoGamesSavingIntoOneFolderAtOnceNeverSpoilTheFile) {
    buildGame();
    game.sba[kSaved] = 2;
    std::vector<int8_t> games[2];
    for (int k = 0; k < 2; k++) {
        game.la[kCash] = 1000 + k;
        games[k] = state();
    }
    ASSERT_NE(games[0], games[1]);
    ASSERT_TRUE(game.saveGame(0));
    ASSERT_EQ(fileBytes("savedata_256.bin"), games[1]);

    constexpr int kSaves = 200;
    pid_t kids[2];
    for (int k = 0; k < 2; k++) {
        kids[k] = ::fork();
        ASSERT_GE(kids[k], 0);
        if (kids[k] == 0) {
            game.la[kCash] = 1000 + k;
            int failed = 0;
            for (int n = 0; n < kSaves; n++)
                failed += !game.saveGame(0);
            ::_exit(failed == 0 ? 0 : 1);
        }
    }
    // Meanwhile the file is read as a loading game reads it.
    int looks = 0, spoilt = 0, running = 2;
    int status[2] = {-1, -1};
    while (running > 0) {
        const std::vector<int8_t> now = fileBytes("savedata_256.bin");
        looks++;
        if (now != games[0] && now != games[1]) {
            SaveImage img;
            ADD_FAILURE() << "look " << looks << ": " << now.size() << " bytes, "
                          << (img.parse(now, SaveImage::RECORDS) == SaveImage::LOADED ? "a game"
                                                                                      : img.why());
            spoilt++;
        }
        for (int k = 0; k < 2; k++)
            if (status[k] == -1 && ::waitpid(kids[k], &status[k], WNOHANG) == kids[k]) running--;
        if (spoilt > 5) break;
    }
    for (int k = 0; k < 2; k++) {
        if (status[k] == -1) ::waitpid(kids[k], &status[k], 0);
        EXPECT_TRUE(WIFEXITED(status[k]) && WEXITSTATUS(status[k]) == 0)
            << "game " << k << ": a save failed";
    }
    EXPECT_GT(looks, 10);
    EXPECT_EQ(strayFiles(), 0);
    // The saved game has the mode of any file the player makes, not a private temporary's.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat("savedata_256.bin", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644 & ~mask);
    const std::vector<int8_t> last = fileBytes("savedata_256.bin");
    EXPECT_TRUE(last == games[0] || last == games[1]);
    game.la[kCash] = 0;
    ASSERT_TRUE(game.loadGame(1, 0));
    EXPECT_GE(game.la[kCash], 1000);
}

} // namespace
