#include "runtime/InputStream.h"

#include "runtime/EOFException.h"
#include "runtime/FileRefusedException.h"
#include "runtime/IOException.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whole pieces until the file ends; -1 when the system refuses.
ssize_t readFully(int fd, int8_t* p, size_t n) {
    size_t got = 0;
    while (got < n) {
        const ssize_t r = ::read(fd, p + got, n - got);
        if (r < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (r == 0) break;
        got += static_cast<size_t>(r);
    }
    return static_cast<ssize_t>(got);
}

std::string tooLarge(int64_t size, int64_t limit) {
    return (size >= 0 ? std::to_string(size) + " bytes, more than the "
                      : std::string("more than the ")) +
           std::to_string(limit) + " bytes it may hold";
}

// The whole of fd: a plain file from its start, in pieces of 4096 bytes until one comes back
// shorter, or a pipe until it ends. What is no file, or holds more than limit bytes, is refused
// before it is kept; a pipe is cut off as soon as it passes the limit.
std::vector<int8_t> readCapped(int fd, int64_t limit) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw EOFException();
    if (S_ISDIR(st.st_mode)) throw FileRefusedException("a folder, not a file");
    const bool plain = S_ISREG(st.st_mode);
    if (!plain && !S_ISFIFO(st.st_mode)) throw FileRefusedException("a device, not a file");
    if (plain && st.st_size > limit) throw FileRefusedException(tooLarge(st.st_size, limit));
    std::vector<int8_t> all;
    // Sized by what the file holds now; pieces go on past that if it has grown meanwhile.
    all.reserve(plain ? static_cast<size_t>(st.st_size) : 0);
    constexpr size_t kPiece = 4096;
    int8_t piece[kPiece];
    off_t at = 0;
    for (;;) {
        ssize_t r;
        do
            r = plain ? ::pread(fd, piece, kPiece, at) : ::read(fd, piece, kPiece);
        while (r < 0 && errno == EINTR);
        if (r < 0) throw EOFException();
        if (static_cast<int64_t>(all.size()) + r > limit)
            throw FileRefusedException(tooLarge(-1, limit));
        all.insert(all.end(), piece, piece + r);
        at += r;
        if (plain ? static_cast<size_t>(r) < kPiece : r == 0) break;
    }
    return all;
}

} // namespace

InputStream InputStream::openFile(const std::string& path, int64_t limit) {
    InputStream s;
    s.m_bFile = true;
    s.m_iLimit = limit;
    s.m_h = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    return s;
}

bool InputStream::readFile(const std::string& path, int64_t limit, std::vector<int8_t>& out,
                           std::string& why) {
    // A pipe's writer may never come: opening does not wait for one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    try {
        out = readCapped(fd, limit);
    } catch (const FileRefusedException& e) {
        why = e.why();
    } catch (const EOFException&) {
        why = std::string("cannot be read (") + std::strerror(errno) + ")";
    }
    ::close(fd);
    if (why.empty()) return true;
    out.clear();
    return false;
}

InputStream::InputStream(InputStream&& o) noexcept
    : m_h(o.m_h), m_ca(std::move(o.m_ca)), m_iPos(o.m_iPos), m_bFile(o.m_bFile),
      m_iLimit(o.m_iLimit) {
    o.m_h = -1;
    o.m_ca.reset();
    o.m_iPos = 0;
}

InputStream& InputStream::operator=(InputStream&& o) noexcept {
    if (this != &o) {
        close();
        m_h = o.m_h;
        m_ca = std::move(o.m_ca);
        m_iPos = o.m_iPos;
        m_bFile = o.m_bFile;
        m_iLimit = o.m_iLimit;
        o.m_h = -1;
        o.m_ca.reset();
        o.m_iPos = 0;
    }
    return *this;
}

InputStream::~InputStream() {
    if (m_h >= 0) ::close(m_h);
}

void InputStream::takeOver(InputStream& o) {
    if (this == &o) {
        m_iPos = 0;
        return;
    }
    close();
    m_h = o.m_h;
    m_ca = std::move(o.m_ca);
    m_bFile = o.m_bFile;
    m_iLimit = o.m_iLimit;
    m_iPos = 0;
    o.m_h = -1;
    o.m_ca.reset();
    o.m_iPos = 0;
}

size_t InputStream::read(int8_t* p, size_t n) {
    if (n == 0) return 0;
    if (m_ca) {
        const std::vector<int8_t>& b = *m_ca;
        const size_t left = m_iPos < b.size() ? b.size() - m_iPos : 0;
        const size_t k = std::min(n, left);
        if (k > 0) std::memcpy(p, b.data() + m_iPos, k);
        m_iPos += k;
        return k;
    }
    if (!m_bFile) throw IOException();
    if (m_h < 0) throw EOFException();
    const ssize_t r = readFully(m_h, p, n);
    if (r < 0) throw EOFException();
    return static_cast<size_t>(r);
}

int InputStream::read(std::vector<int8_t>& bytes) {
    // An int counts what one call returns; larger arrays are filled up to that.
    const size_t n = std::min<size_t>(bytes.size(), INT32_MAX);
    return static_cast<int>(read(bytes.data(), n));
}

int InputStream::read(std::vector<int16_t>& values) {
    const size_t n = std::min<size_t>(values.size(), INT32_MAX / 2);
    std::vector<int8_t> raw(n * 2);
    const size_t got = read(raw.data(), raw.size());
    for (size_t i = 0; 2 * i + 1 < got; ++i)
        values[i] = static_cast<int16_t>(static_cast<uint8_t>(raw[2 * i]) << 8 |
                                         static_cast<uint8_t>(raw[2 * i + 1]));
    return static_cast<int>(got);
}

const std::vector<int8_t>& InputStream::_getPtr() {
    if (m_ca) return *m_ca;
    if (!m_bFile) throw IOException();
    if (m_h < 0) throw EOFException();
    m_ca = readCapped(m_h, m_iLimit);
    m_iPos = 0;
    return *m_ca;
}

void InputStream::close() {
    if (m_h >= 0) ::close(m_h);
    m_h = -1;
}
