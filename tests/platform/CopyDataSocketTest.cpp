/*
 * Runs a sender and a receiver of text blocks through one local socket inside a single process.
 * Each test opens a receiver on its own path, pushes blocks to that path with the static send,
 * then polls receive. An empty queue yields no value instead of waiting, so blocks must be sent
 * before they are read.
 */
#include "platform/CopyDataSocket.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace {

std::string socketPath(const char* name) {
    // The process id keeps test runs going on side by side from sharing a socket path.
    return (std::filesystem::temp_directory_path() /
            (std::string(name) + "-" + std::to_string(::getpid()) + ".sock"))
        .string();
}

} // namespace

TEST(CopyDataSocket, BlocksArriveWholeAndInOrder) {
    CopyDataSocket s;
    std::string path = socketPath("sento-feed");
    ASSERT_TRUE(s.open(path));
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits, leaving permissions: read and write for the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    EXPECT_FALSE(s.receive().has_value());
    std::string err;
    ASSERT_TRUE(CopyDataSocket::send(path, "p=3;100;200;5;90,t=0", &err)) << err;
    ASSERT_TRUE(CopyDataSocket::send(path, "t=5", &err)) << err;
    auto a = s.receive();
    auto b = s.receive();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a, "p=3;100;200;5;90,t=0");
    EXPECT_EQ(*b, "t=5");
    EXPECT_FALSE(s.receive().has_value());
}

TEST(CopyDataSocket, RefusesWhatItCannotCarry) {
    std::string err;
    EXPECT_FALSE(CopyDataSocket::send(socketPath("sento-nobody"), "t=1", &err));
    EXPECT_FALSE(err.empty());

    CopyDataSocket s;
    std::string path = socketPath("sento-big");
    ASSERT_TRUE(s.open(path));
    // The limit is exclusive: a block of exactly kMaxBlock bytes is already refused.
    EXPECT_FALSE(CopyDataSocket::send(path, std::string(CopyDataSocket::kMaxBlock, 'x'), &err));
    // bytes after a zero are not part of the block; an empty block is dropped
    ASSERT_TRUE(CopyDataSocket::send(path, std::string("t=1\0junk", 8), &err));
    ASSERT_TRUE(CopyDataSocket::send(path, "", &err));
    auto a = s.receive();
    ASSERT_TRUE(a);
    EXPECT_EQ(*a, "t=1");
    EXPECT_FALSE(s.receive().has_value());
    s.close();
    EXPECT_FALSE(std::filesystem::exists(path));
}
