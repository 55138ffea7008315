#include "runtime/InputStream.h"

#include "runtime/EOFException.h"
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

} // namespace

InputStream InputStream::openFile(const std::string& path) {
    InputStream s;
    s.m_bFile = true;
    s.m_h = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    return s;
}

InputStream::InputStream(InputStream&& o) noexcept
    : m_h(o.m_h), m_ca(std::move(o.m_ca)), m_iPos(o.m_iPos), m_bFile(o.m_bFile) {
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
    struct stat st {};
    if (::fstat(m_h, &st) != 0) throw EOFException();
    std::vector<int8_t> all;
    // Sized by what the file holds now; pieces go on past that if it has grown meanwhile.
    all.reserve(st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0);
    constexpr size_t kPiece = 4096;
    int8_t piece[kPiece];
    off_t at = 0;
    for (;;) {
        ssize_t r;
        do
            r = ::pread(m_h, piece, kPiece, at);
        while (r < 0 && errno == EINTR);
        if (r < 0) throw EOFException();
        all.insert(all.end(), piece, piece + r);
        at += r;
        if (static_cast<size_t>(r) < kPiece) break;
    }
    m_ca = std::move(all);
    m_iPos = 0;
    return *m_ca;
}

void InputStream::close() {
    if (m_h >= 0) ::close(m_h);
    m_h = -1;
}
