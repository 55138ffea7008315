#pragma once
#include <optional>
#include <string>

// The viewer's inbox: other programs of the same user send object lists as datagrams to a
// socket in the user's runtime directory. One datagram is one data block.
class CopyDataSocket {
public:
    static constexpr size_t kMaxBlock = 65536;

    CopyDataSocket() = default;
    ~CopyDataSocket();
    CopyDataSocket(const CopyDataSocket&) = delete;
    CopyDataSocket& operator=(const CopyDataSocket&) = delete;

    // The path programs send to: $XDG_RUNTIME_DIR/sento-viewer.sock, or a private folder in /tmp.
    static std::string defaultPath();

    bool open(const std::string& path = defaultPath());
    void close();
    bool isOpen() const { return m_fd >= 0; }
    const std::string& path() const { return m_path; }

    // The next block waiting, as bytes up to its first zero (no terminator). Blocks from
    // another user, empty ones and ones longer than kMaxBlock are dropped.
    std::optional<std::string> receive();

    // Sends one block (the sento-feed tool). False when nobody listens.
    static bool send(const std::string& path, const std::string& block, std::string* error);

private:
    int m_fd = -1;
    std::string m_path;
};
