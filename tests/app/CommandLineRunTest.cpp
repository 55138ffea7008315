// The game started with command lines and files it cannot use: it says why on stderr and ends
// with a non-zero exit, at once, whatever the file is.
#include "app/HeadlessHost.h"
#include "app/Host.h"
#include "app/MainCanvas.h"
#include "persist/SaveImage.h"

#include "PlayFixture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct GameRun {
    int status = -1; // the exit code, -1 when it did not end by itself
    std::string err;
};

// Runs the game with the arguments; killed when it has not ended within a minute.
GameRun runGame(const std::vector<std::string>& args) {
    const char* bin = std::getenv("SENTO_BINARY_DIR");
    const std::string exe = std::string(bin ? bin : "..") + "/app/sento";
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 2);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    ::close(fds[1]);
    GameRun r;
    if (spawned != 0) {
        ::close(fds[0]);
        r.err = "cannot start " + exe;
        return r;
    }
    const auto nowMs = [] {
        timespec t{};
        ::clock_gettime(CLOCK_MONOTONIC, &t);
        return int64_t{t.tv_sec} * 1000 + t.tv_nsec / 1000000;
    };
    const int64_t deadline = nowMs() + 60000;
    char buf[4096];
    for (;;) {
        const int64_t left = deadline - nowMs();
        pollfd p{fds[0], POLLIN, 0};
        if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) == 0) {
            ::kill(pid, SIGKILL);
            break;
        }
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        r.err.append(buf, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    int st = 0;
    ::waitpid(pid, &st, 0);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

void sparse(const char* name, int64_t size) {
    std::ofstream(name).close();
    ASSERT_EQ(::truncate(name, size), 0);
}

} // namespace

TEST(CommandLineRun, UnusableOptionsAndFilesEndTheGameWithAMessage) {
    TempDir dir;
    std::filesystem::create_directory("folder");
    sparse("huge.bin", SaveImage::maxFileBytes() + 1);
    sparse("huge.txt", 2 << 20);
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {{"--headless", "--load", "/dev/zero"},
         1,
         "/dev/zero: cannot read the saved game: a device"},
        {{"--headless", "--load", "folder"}, 1, "folder: cannot read the saved game: a folder"},
        {{"--headless", "--load", "huge.bin"}, 1, "bytes, more than the"},
        {{"--headless", "--load", "missing.bin"}, 1, "missing.bin: cannot read the saved game"},
        {{"--headless", "--script", "/dev/zero"}, 1, "/dev/zero: cannot read the script: a device"},
        {{"--headless", "--script", "folder"}, 1, "folder: cannot read the script: a folder"},
        {{"--headless", "--script", "huge.txt"}, 1, "more than the 1048576 bytes"},
        {{"--headless", "--load="}, 2, "sento: --load needs a value"},
        {{"--headless", "--script="}, 2, "sento: --script needs a value"},
        {{"--headless", "-w8193"}, 2, "sento: -w takes a width from 1 to 8192, not 8193"},
        {{"--headless", "-h0"}, 2, "sento: -h takes a height from 1 to 8192, not 0"},
        {{"-w100000", "-h100000"}, 2, "sento: -w takes a width from 1 to 8192, not 100000"},
    };
    for (const Case& k : cases) {
        const GameRun r = runGame(k.args);
        EXPECT_EQ(r.status, k.status) << k.args.back() << "\n" << r.err;
        EXPECT_NE(r.err.find(k.message), std::string::npos) << k.args.back() << "\n" << r.err;
    }
}

// --frames N allows 10000 ticks a frame: past 214748 frames that budget no longer fits an int,
// and the run still ends when the window does.
TEST(CommandLineRun, AFrameCountPastAnIntOfTicksRunsUntilTheWindowCloses) {
    TempDir dir;
    HeadlessHost host;
    ASSERT_TRUE(host.start(320, 240));
    host.runDays(0);
    ASSERT_EQ(g_mcp->m_iState, 15);
    host.close();         // the save question
    host.keyDown(kEnter); // held: the first frames answer yes
    host.runFrames(1000000);
    EXPECT_TRUE(host.closed());
    EXPECT_TRUE(std::filesystem::exists("savedata_256.bin"));
}
