/*
 * Exercises file-backed streams end to end: location strings become paths, streams are opened on
 * them, and what was read, written or refused is compared with real files on disk. Scratchpad
 * paths are relative, so the tests depend on the fixture having changed the working directory,
 * while resource and program paths come from folder settings the fixture makes and later clears.
 * Failures reach the tests as exceptions from reads, as the error flag of output streams, or as
 * messages caught in a static list. Those settings and that list outlive a single test object,
 * hence the resetting on both sides of a test.
 */
#include "runtime/Connector.h"
#include "runtime/DataInputStream.h"
#include "runtime/DataOutputStream.h"
#include "runtime/EOFException.h"
#include "runtime/FileRefusedException.h"
#include "runtime/InputStream.h"
#include "runtime/MainCanvasFile.h"
#include "runtime/OutputStream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<int8_t>;

// A fresh working directory for every test, with a resource folder and a program folder.
class StreamFileTest : public ::testing::Test {
protected:
    // m_old is the directory the process was in before the test. TearDown goes back there before
    // it deletes m_dir, so the next test does not start in a folder that no longer exists.
    fs::path m_dir, m_old;

    void SetUp() override {
        // mkdtemp replaces the X's in place, so the template has to be a writable array;
        // afterwards tmpl holds the name of the folder made.
        char tmpl[] = "/tmp/sento-stream-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        m_old = fs::current_path();
        fs::current_path(m_dir);
        fs::create_directories(m_dir / "res");
        fs::create_directories(m_dir / "prog" / "plugin");
        Connector::setResourceDir((m_dir / "res").string());
        MainCanvasFile::setProgramDir((m_dir / "prog").string());
        s_messages.clear();
        Connector::setMessageBox(&record);
    }
    void TearDown() override {
        Connector::setMessageBox(nullptr);
        Connector::setResourceDir("");
        MainCanvasFile::setProgramDir("");
        fs::current_path(m_old);
        fs::remove_all(m_dir);
    }

    // Static because record() is handed over as a plain function pointer and has no object to
    // store into. It therefore keeps its contents between tests until SetUp clears it.
    static inline std::vector<std::string> s_messages;
    static void record(const char* text) { s_messages.emplace_back(text); }

    // Creates or truncates the file. The temporary stream is destroyed at the end of the
    // statement, so the bytes are written out by the time put() returns.
    static void put(const fs::path& p, const Bytes& b) {
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    // A file that cannot be opened gives an empty result, the same as an empty file, so callers
    // compare with non-empty content.
    static Bytes get(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        return Bytes(s.begin(), s.end());
    }
    // i * 7 alone repeats every 256 bytes, so swapped or doubled blocks would go unnoticed. The i
    // / 251 term shifts each round: byte 0 is 0, byte 256 is 1, and byte 4096 is 16.
    static Bytes pattern(size_t n) {
        Bytes b(n);
        for (size_t i = 0; i < n; ++i)
            b[i] = static_cast<int8_t>(i * 7 + i / 251);
        return b;
    }
};

TEST_F(StreamFileTest, LocationsNameTheirFiles) {
    struct Case {
        const char* location;
        std::string path;
    };
    // An empty path stands for a refused location. The part after "pos=" must be a number, the
    // scratchpad must be 0, and a resource may neither climb out with ".." nor start with a
    // further slash, which would make it absolute.
    const std::string res = (m_dir / "res").string();
    const Case cases[] = {
        {"scratchpad:///0;pos=0", "savedata_0.bin"},
        {"scratchpad:///0;pos=256", "savedata_256.bin"},
        {"resource:///road_h.bmp", res + "/road_h.bmp"},
        {"resource:///sub/t.bmp", res + "/sub/t.bmp"},
        {"scratchpad:///0;pos=", ""},
        {"scratchpad:///0;pos=../x", ""},
        {"scratchpad:///1;pos=0", ""},
        {"resource:///", ""},
        {"resource:///../savedata_0.bin", ""},
        {"resource:////etc/passwd", ""},
        {"http://localhost/", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Connector::toPath(c.location), c.path) << c.location;
}

TEST_F(StreamFileTest, MissingScratchpadFileStartsAsOneZeroByte) {
    ASSERT_FALSE(fs::exists("savedata_256.bin"));
    DataInputStream dis = Connector::openDataInputStream("scratchpad:///0;pos=256", 1 << 20);
    EXPECT_TRUE(dis.isOpen());
    // This zero is really in the file. The next one is only the answer past the end, and isShort()
    // is what tells the two apart.
    EXPECT_EQ(dis.readByte(), 0);
    EXPECT_FALSE(dis.isShort());
    EXPECT_EQ(dis.readByte(), 0);
    EXPECT_TRUE(dis.isShort());
    dis.close();
    // Opening for reading has a side effect here: the one-byte file now exists on disk, not just
    // in the stream.
    EXPECT_EQ(get("savedata_256.bin"), Bytes{0});
}

TEST_F(StreamFileTest, AnUnreadableSaveIsNeverReplaced) {
    // A folder where the file should be: it opens, but no read succeeds.
    fs::create_directory("savedata_256.bin");
    // The marker lies inside the folder, so it would vanish if the open took the failing read for
    // a missing save and put a new file there.
    fs::path marker = fs::path("savedata_256.bin") / "keep";
    put(marker, {1});
    DataInputStream dis = Connector::openDataInputStream("scratchpad:///0;pos=256", 1 << 20);
    std::vector<int8_t> b(1);
    EXPECT_THROW(dis.read(b), EOFException);
    EXPECT_TRUE(fs::exists(marker));
}

TEST_F(StreamFileTest, WrittenGameReadsBackWhole) {
    const Bytes big = pattern(150000); // more than one gathering buffer
    {
        DataOutputStream dos = Connector::openDataOutputStream("scratchpad:///0;pos=256");
        dos.writeInt(0x01020304);
        dos.write(big);
        dos.writeLong(-1);
        EXPECT_TRUE(dos.flush());
        dos.close();
        // Asked after close(), so that a failure while writing out the last gathered bytes would
        // show as well.
        EXPECT_FALSE(dos.checkError());
        EXPECT_FALSE(dos.isOpen());
    }
    // An int of 4 bytes, the array without any length prefix, and a long of 8 bytes: 150012 in
    // all.
    EXPECT_EQ(fs::file_size("savedata_256.bin"), 4 + big.size() + 8);
    EXPECT_EQ(MainCanvasFile::m_GetFileSize("savedata_256.bin"), 4 + 150000 + 8);

    DataInputStream dis = Connector::openDataInputStream("scratchpad:///0;pos=256", 1 << 20);
    EXPECT_EQ(dis.readInt(), 0x01020304);
    Bytes back(big.size());
    EXPECT_EQ(dis.read(back), static_cast<int>(big.size()));
    EXPECT_EQ(back, big);
    // The long comes out right only if the array read before it took exactly 150000 bytes. Ending
    // precisely at the end of the file does not count as short.
    EXPECT_EQ(dis.readLong(), -1);
    EXPECT_FALSE(dis.isShort());
    EXPECT_TRUE(s_messages.empty());

    // A new save replaces the old one.
    DataOutputStream again = Connector::openDataOutputStream("scratchpad:///0;pos=256");
    again.writeByte(5);
    again.close();
    // One byte instead of 150012: opening for writing truncates, it does not just overwrite the
    // front.
    EXPECT_EQ(get("savedata_256.bin"), Bytes{5});
}

TEST_F(StreamFileTest, GetPtrReadsTheWholeFileOnceInPieces) {
    // The sizes sit on and beside multiples of 4096, where a loop reading in blocks could lose or
    // repeat bytes; 0 and 1 are the smallest contents. For the empty file the read below gets
    // nothing and must not throw.
    for (size_t n :
         {size_t{0}, size_t{1}, size_t{4095}, size_t{4096}, size_t{8192}, size_t{10001}}) {
        const Bytes b = pattern(n);
        put(m_dir / "res" / "f.bin", b);
        InputStream is = Connector::openInputStream("resource:///f.bin");
        ASSERT_TRUE(is.isOpen());
        Bytes first(3);
        is.read(first); // a read beforehand does not shorten the content
        EXPECT_EQ(is._getPtr(), b) << n;
        // Kept: the file changing afterwards does not change it.
        put(m_dir / "res" / "f.bin", {9});
        // The file now holds one byte, yet the second call still answers with n bytes, so the
        // content is kept after the first whole read.
        EXPECT_EQ(is._getPtr().size(), n);
        // A DataInputStream over it reads the buffer from the start.
        DataInputStream dis(is);
        // Shorter contents could not fill four bytes. The expected bytes are the file's first
        // four, although three had already been read through the original stream.
        if (n >= 4) {
            Bytes four(4);
            EXPECT_EQ(dis.read(four), 4);
            EXPECT_EQ(four, Bytes(b.begin(), b.begin() + 4));
        }
    }
}

// Nothing is read whole past its cap: not a file that is too long (however sparse), not a
// device that never ends, not a pipe that goes on, not a folder.
TEST_F(StreamFileTest, WholeReadsAreRefusedPastTheirCap) {
    put("ten.bin", pattern(10));
    put("sparse.bin", {});
    // Extends the empty file to 5 GiB (5368709120 bytes) without storing data, so reading it whole
    // would need that much memory while the disk use stays small. The 64-bit operand is needed
    // because 5 << 30 overflows an int.
    ASSERT_EQ(::truncate("sparse.bin", int64_t{5} << 30), 0);
    fs::create_directory("folder");
    // A pipe holding 8 KiB whose writer is gone, by a name a reader can open.
    const Bytes piped = pattern(8192);
    int pipeFd = -1;
    // Fills a new pipe and closes the writing end, so a reader meets the end after 8192 bytes
    // instead of waiting for more. The reading end has to stay open, since the /proc name stands
    // for that descriptor; the previous one is closed on each call. An empty string reports
    // failure, because a fatal assertion cannot be used in a lambda that returns a value.
    const auto fillPipe = [&] {
        int fds[2];
        if (::pipe(fds) != 0) return std::string();
        const bool ok = ::write(fds[1], piped.data(), piped.size()) == 8192;
        ::close(fds[1]);
        if (pipeFd >= 0) ::close(pipeFd);
        pipeFd = fds[0];
        return ok ? "/proc/self/fd/" + std::to_string(pipeFd) : std::string();
    };
    const std::string pipe = fillPipe();
    ASSERT_FALSE(pipe.empty());
    struct Case {
        std::string path;
        int64_t limit;
        const char* refusal; // nullptr: read whole
    };
    // The cap is inclusive: 10 bytes pass a cap of 10 and fail one of 9. A regular file is refused
    // by its size, which the message names. A pipe has no size to ask for, so only the cap
    // appears. The device's cap is 1 TiB, so it must be turned away for its kind and not by
    // counting bytes.
    const Case cases[] = {
        {"ten.bin", 10, nullptr},
        {"ten.bin", 9, "10 bytes, more than the 9 bytes it may hold"},
        {"sparse.bin", 1 << 20, "5368709120 bytes, more than the 1048576 bytes it may hold"},
        {"/dev/zero", int64_t{1} << 40, "a device, not a file"},
        {"folder", 1 << 20, "a folder, not a file"},
        {pipe, 4096, "more than the 4096 bytes it may hold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Opening succeeds in every case; the refusal comes only when the whole content is asked
        // for.
        InputStream is = InputStream::openFile(c.path, c.limit);
        ASSERT_TRUE(is.isOpen());
        if (!c.refusal) {
            EXPECT_EQ(is._getPtr(), pattern(10));
            continue;
        }
        try {
            is._getPtr();
            ADD_FAILURE() << "read whole";
        } catch (const FileRefusedException& e) {
            EXPECT_EQ(e.why(), c.refusal);
        }
    }
    // The same through the player's file names and the scratchpad.
    Bytes out;
    std::string why;
    // A new pipe is needed, as reading from the earlier one has used up some of its bytes. Its
    // 8192 bytes exactly meet the cap.
    EXPECT_TRUE(InputStream::readFile(fillPipe(), 8192, out, why)) << why;
    EXPECT_EQ(out, piped);
    ::close(pipeFd);
    EXPECT_FALSE(InputStream::readFile("/dev/zero", 1 << 20, out, why));
    EXPECT_EQ(why, "a device, not a file");
    // out still held the 8192 piped bytes, so a refused read has to empty it and not leave old
    // content behind.
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(InputStream::readFile("nothing-here", 1 << 20, out, why));
    EXPECT_EQ(why, "No such file or directory");
    // The save's name is now a link, so the kind must be judged from what the link leads to.
    fs::create_symlink("/dev/zero", "savedata_256.bin");
    DataInputStream dis = Connector::openDataInputStream("scratchpad:///0;pos=256", 1 << 20);
    EXPECT_THROW(dis._getPtr(), FileRefusedException);
    // One byte over the image limit. The resource opener takes no cap argument, so this limit has
    // to come from its own side.
    fs::resize_file("sparse.bin", BMP::MAX_FILE_BYTES + 1);
    fs::rename("sparse.bin", m_dir / "res" / "big.bmp");
    InputStream image = Connector::openInputStream("resource:///big.bmp");
    EXPECT_THROW(image._getPtr(), FileRefusedException);
    fs::rename(m_dir / "res" / "big.bmp", "sparse.bin");
    fs::rename("sparse.bin", "savedata_0.bin");
    DataInputStream stat = Connector::openDataInputStream("scratchpad:///0;pos=0", 4096);
    EXPECT_THROW(stat._getPtr(), FileRefusedException);
}

TEST_F(StreamFileTest, MissingResourceFailsOnlyWhenRead) {
    InputStream is = Connector::openInputStream("resource:///nothing.bmp");
    // The stream remembers that it was meant for a file even though none is open. That is why
    // reads throw EOFException here, while a memory stream without a buffer throws IOException.
    EXPECT_TRUE(is.isFileMode());
    EXPECT_FALSE(is.isOpen());
    Bytes b(4);
    EXPECT_THROW(is.read(b), EOFException);
    EXPECT_THROW(is._getPtr(), EOFException);
    InputStream outside = Connector::openInputStream("resource:///../savedata_0.bin");
    EXPECT_THROW(outside._getPtr(), EOFException);
}

TEST_F(StreamFileTest, SaveThatCannotBeCreatedTellsThePlayerAndWritesNothing) {
    fs::create_directory("savedata_0.bin"); // no file can be made there
    DataOutputStream dos = Connector::openDataOutputStream("scratchpad:///0;pos=0");
    ASSERT_EQ(s_messages.size(), 1u);
    // rfind with position 0 tests for a prefix, so the result 0 means the message starts with this
    // text. 21 is EISDIR on Linux, as a folder holds the name. The size check after it demands
    // further text behind the number.
    EXPECT_EQ(s_messages[0].rfind("ファイル savedata.bin のオープンに失敗しました\nErrNo=21\n", 0),
              0u)
        << s_messages[0];
    EXPECT_GT(s_messages[0].size(),
              std::string("ファイル savedata.bin のオープンに失敗しました\nErrNo=21\n").size());
    // Writing to a stream that failed to open must not throw; the failure is kept for
    // checkError().
    dos.writeInt(1);
    dos.close();
    EXPECT_TRUE(dos.checkError());
    EXPECT_TRUE(fs::is_directory("savedata_0.bin"));
}

TEST_F(StreamFileTest, AFullDiskShowsAsAnError) {
    // /dev/full can be opened normally but fails each write with ENOSPC. The error can therefore
    // appear only once the ten gathered bytes are handed to the system.
    OutputStream os = OutputStream::createFile("/dev/full");
    ASSERT_TRUE(os.isOpen());
    os.write(pattern(10));
    EXPECT_FALSE(os.checkError()); // still gathered
    EXPECT_FALSE(os.flush());
    EXPECT_TRUE(os.checkError());
    EXPECT_EQ(os.m_iErrNo, ENOSPC);
}

TEST_F(StreamFileTest, CreateFileOpensOnlyExistingFilesBesideTheProgram) {
    put(m_dir / "prog" / "plugin" / "list.txt", {'a', 'b'});
    put(m_dir / "outside.txt", {'x'});
    // A backslash counts as a folder separator. The result is a plain file descriptor, which is
    // why read, write and close work on it directly.
    const int h = MainCanvasFile::m_CreateFile("plugin\\list.txt", MainCanvasFile::GENERIC_READ);
    ASSERT_NE(h, MainCanvasFile::INVALID_HANDLE_VALUE);
    EXPECT_EQ(MainCanvasFile::m_GetFileSize(h), 2);
    char c[2];
    EXPECT_EQ(::read(h, c, 2), 2);
    EXPECT_EQ(c[1], 'b');
    ::close(h);

    // outside.txt does exist, so the two paths with ".." are refused for where they lead and not
    // because nothing is there. The others are a missing file, a folder, an absolute path and an
    // empty name.
    for (const char* bad : {"plugin/none.txt", "plugin", "../outside.txt",
                            "plugin/../../outside.txt", "/etc/hostname", ""})
        EXPECT_EQ(MainCanvasFile::m_CreateFile(bad, MainCanvasFile::GENERIC_READ),
                  MainCanvasFile::INVALID_HANDLE_VALUE)
            << bad;
    EXPECT_EQ(MainCanvasFile::m_CreateFile(nullptr, 0), MainCanvasFile::INVALID_HANDLE_VALUE);
    EXPECT_FALSE(fs::exists(m_dir / "prog" / "plugin" / "none.txt"));

    // Writing keeps the file's other bytes.
    const int w = MainCanvasFile::m_CreateFile("plugin/list.txt", MainCanvasFile::GENERIC_WRITE);
    ASSERT_GE(w, 0);
    EXPECT_EQ(::write(w, "z", 1), 1);
    ::close(w);
    // Only the first byte changed from 'a' to 'z', so opening for writing starts at offset 0 and
    // does not truncate.
    EXPECT_EQ(get(m_dir / "prog" / "plugin" / "list.txt"), (Bytes{'z', 'b'}));

    EXPECT_EQ(MainCanvasFile::m_GetFileSize("no-such-file"), -1);
    EXPECT_EQ(MainCanvasFile::m_GetFileSize(-1), -1);
}

} // namespace
