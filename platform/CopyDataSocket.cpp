/*
 * Carries text blocks between processes over a Unix datagram socket, with both the receiving and
 * the sending end here. The receiver binds a path with open(), polls receive() without blocking,
 * and removes the path again in close(). The sender opens a socket for a single datagram and
 * closes it. A block travels with a trailing zero byte, and the receiver accepts it by the
 * sender's user id as reported by the kernel.
 */
#include "platform/CopyDataSocket.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

bool fillAddress(const std::string& path, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    // The path must be shorter than the field, so that the zeroed address still ends it with a
    // zero byte.
    if (path.empty() || path.size() >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size());
    return true;
}

} // namespace

CopyDataSocket::~CopyDataSocket() {
    close();
}

std::string CopyDataSocket::defaultPath() {
    const char* run = std::getenv("XDG_RUNTIME_DIR");
    if (run && *run) return std::string(run) + "/sento-viewer.sock";
    std::string dir = "/tmp/sento-" + std::to_string(getuid());
    ::mkdir(dir.c_str(), 0700);
    return dir + "/sento-viewer.sock";
}

bool CopyDataSocket::open(const std::string& path) {
    close();
    sockaddr_un addr;
    if (!fillAddress(path, addr)) return false;
    int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    int on = 1;
    // The kernel then tells us who sent each datagram.
    ::setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof on);
    ::unlink(path.c_str());
    // The mask makes bind create the socket file with mode 0600 from the start. It applies to the
    // whole process, so it is put back right after.
    mode_t old = ::umask(0177);
    int rc = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::umask(old);
    if (rc != 0) {
        ::close(fd);
        return false;
    }
    ::chmod(path.c_str(), 0600);
    // Set after bind has succeeded, so a failed open leaves the object closed and close() unlinks
    // a path this object bound.
    m_fd = fd;
    m_path = path;
    return true;
}

void CopyDataSocket::close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        ::unlink(m_path.c_str());
    }
    m_fd = -1;
    m_path.clear();
}

std::optional<std::string> CopyDataSocket::receive() {
    if (m_fd < 0) return std::nullopt;
    // One byte over the limit: a 65537-byte datagram arrives whole and fails the size test, a
    // longer one sets MSG_TRUNC.
    std::vector<char> buf(kMaxBlock + 1);
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
    for (;;) {
        // Rebuilt on each pass because recvmsg overwrites the control length and the flags.
        iovec iov{buf.data(), buf.size()};
        msghdr msg{};
        msg.msg_iov = &iov;
        msg.msg_iovlen = 1;
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
        ssize_t n = ::recvmsg(m_fd, &msg, MSG_DONTWAIT);
        if (n < 0) return std::nullopt; // nothing waiting (or an error: same for the caller)
        // Stays false when no credentials came along, so such a datagram is skipped.
        bool fromUs = false;
        for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS) {
                ucred cred;
                std::memcpy(&cred, CMSG_DATA(c), sizeof cred);
                fromUs = cred.uid == getuid();
            }
        }
        if (!fromUs || (msg.msg_flags & MSG_TRUNC) || n == 0 || static_cast<size_t>(n) > kMaxBlock)
            continue;
        size_t len = ::strnlen(buf.data(), static_cast<size_t>(n));
        if (len == 0) continue;
        return std::string(buf.data(), len);
    }
}

bool CopyDataSocket::send(const std::string& path, const std::string& block, std::string* error) {
    sockaddr_un addr;
    if (!fillAddress(path, addr)) {
        if (error) *error = "bad socket path";
        return false;
    }
    // Leaves room for the zero byte: 65535 bytes of text make a datagram of 65536, the most
    // receive() takes.
    if (block.size() > kMaxBlock - 1) {
        if (error) *error = "block too long";
        return false;
    }
    int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    std::string data = block;
    data.push_back('\0');
    ssize_t n =
        ::sendto(fd, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    // Saved before close, which may change errno.
    int err = errno;
    ::close(fd);
    if (n != static_cast<ssize_t>(data.size())) {
        if (error) *error = path + ": " + std::strerror(err);
        return false;
    }
    return true;
}
