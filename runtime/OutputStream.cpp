/*
 * Writes bytes to a file descriptor or appends them to a vector, as m_bFile decides. The write
 * overloads end in the pointer form, which in file mode gathers bytes in m_pending until drain
 * hands them to the system. Failures are recorded through fail and stay recorded, so a caller can
 * write a whole series and check once at the end. An error from the final close shows only after
 * closeFile has run.
 */
#include "runtime/OutputStream.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A threshold, not a limit: one large write may take the buffer past it before drain empties it.
constexpr size_t kGather = 64 * 1024;

} // namespace

OutputStream OutputStream::createFile(const std::string& path) {
    OutputStream s;
    s.m_bFile = true;
    s.m_h = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (s.m_h < 0) s.fail(errno);
    return s;
}

OutputStream::OutputStream(OutputStream&& o) noexcept {
    takeOver(o);
}

OutputStream& OutputStream::operator=(OutputStream&& o) noexcept {
    if (this != &o) {
        // The current file must be drained and closed first; takeOver overwrites m_h and
        // m_pending, which would lose the bytes and leak the descriptor.
        closeFile();
        takeOver(o);
    }
    return *this;
}

OutputStream::~OutputStream() {
    closeFile();
}

void OutputStream::takeOver(OutputStream& o) {
    m_h = o.m_h;
    m_ca = std::move(o.m_ca);
    m_bFile = o.m_bFile;
    m_iErrNo = o.m_iErrNo;
    m_bError = o.m_bError;
    m_pending = std::move(o.m_pending);
    // With no descriptor and nothing pending, the destructor of o neither writes nor closes the
    // file that now belongs to this stream.
    o.m_h = -1;
    o.m_ca.clear();
    o.m_pending.clear();
}

void OutputStream::fail(int err) {
    // Later failures often follow from the first, so only the first error number is kept.
    if (!m_bError) m_iErrNo = err;
    m_bError = true;
}

void OutputStream::write(const int8_t* p, size_t n) {
    if (n == 0) return;
    if (!m_bFile) {
        m_ca.insert(m_ca.end(), p, p + n);
        return;
    }
    if (m_h < 0) {
        fail(EBADF);
        return;
    }
    m_pending.insert(m_pending.end(), p, p + n);
    if (m_pending.size() >= kGather) drain();
}

void OutputStream::write(const std::vector<int8_t>& bytes) {
    write(bytes.data(), bytes.size());
}

void OutputStream::write(const std::vector<int8_t>& bytes, int64_t off, int64_t len) {
    if (len <= 0) return;
    // Comparing len with the room behind off avoids forming off + len, which could overflow.
    if (off < 0 || static_cast<uint64_t>(off) > bytes.size() ||
        static_cast<uint64_t>(len) > bytes.size() - static_cast<uint64_t>(off)) {
        fail(EINVAL);
        return;
    }
    write(bytes.data() + off, static_cast<size_t>(len));
}

void OutputStream::write(const std::vector<int16_t>& values) {
    std::vector<int8_t> raw(values.size() * 2);
    for (size_t i = 0; i < values.size(); ++i) {
        const auto v = static_cast<uint16_t>(values[i]);
        // The high byte goes first whatever the machine's byte order: 0x1234 is written as 0x12,
        // 0x34.
        raw[2 * i] = static_cast<int8_t>(v >> 8);
        raw[2 * i + 1] = static_cast<int8_t>(v & 0xFF);
    }
    write(raw.data(), raw.size());
}

bool OutputStream::drain() {
    if (m_h < 0) {
        if (!m_pending.empty()) fail(EBADF);
        m_pending.clear();
        return !m_bError;
    }
    size_t done = 0;
    while (done < m_pending.size()) {
        // The system may take fewer bytes than offered, so done advances by what it took and the
        // loop offers the rest. An interrupted call is repeated and is no failure.
        const ssize_t r = ::write(m_h, m_pending.data() + done, m_pending.size() - done);
        if (r < 0) {
            if (errno == EINTR) continue;
            fail(errno);
            break;
        }
        done += static_cast<size_t>(r);
    }
    // Cleared after a failure too: the unwritten rest is dropped, not tried again by a later
    // drain.
    m_pending.clear();
    return !m_bError;
}

bool OutputStream::flush() {
    if (!m_bFile) return !m_bError;
    drain();
    if (m_h >= 0 && ::fsync(m_h) != 0) fail(errno);
    return !m_bError;
}

void OutputStream::closeFile() {
    if (m_bFile) drain();
    if (m_h >= 0 && ::close(m_h) != 0) fail(errno);
    // Forgotten even when close failed, so a second call, such as the destructor's, closes
    // nothing.
    m_h = -1;
}
