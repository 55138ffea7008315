#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A byte stream into a file or into memory. In memory mode the bytes are appended to m_ca.
//
// File writes are gathered and handed to the system in large pieces (when the gathering
// buffer fills, and at flush, close and destruction), so that writing a game number by number
// stays cheap. Every failure is remembered: checkError() tells a caller whether all the bytes
// it wrote really reached the file. A stream whose file did not open writes nothing and
// reports an error.
class OutputStream {
public:
    int m_h = -1;             // file descriptor, -1 for none
    std::vector<int8_t> m_ca; // memory mode: the bytes written so far
    bool m_bFile = false;     // made on a file, even one that failed to open
    int m_iErrNo = 0;         // the system's error number of the first failure, 0 if none

    // A memory stream.
    OutputStream() = default;
    // A file stream on a file created anew (an existing one is replaced). m_iErrNo tells why
    // the file did not open.
    static OutputStream createFile(const std::string& path);

    OutputStream(const OutputStream&) = delete;
    OutputStream& operator=(const OutputStream&) = delete;
    OutputStream(OutputStream&& o) noexcept;
    OutputStream& operator=(OutputStream&& o) noexcept;
    virtual ~OutputStream();

    bool isFileMode() const { return m_bFile; }
    bool isOpen() const { return m_h >= 0; }

    void write(const std::vector<int8_t>& bytes);
    // len bytes from off; nothing when len <= 0. A range that does not lie in the array
    // writes nothing and counts as a failure.
    void write(const std::vector<int8_t>& bytes, int64_t off, int64_t len);
    void write(const int8_t* p, size_t n);
    // Every element, most significant byte first.
    void write(const std::vector<int16_t>& values);

    // Hands the gathered bytes to the system and waits until the file holds them on disk.
    // False when anything written so far failed.
    bool flush();
    // True when some write, flush or close failed (or the file never opened).
    bool checkError() const { return m_bError; }

    // Does nothing: the file stays open (a DataOutputStream closes it).
    virtual void close() {}

protected:
    bool m_bError = false;
    std::vector<int8_t> m_pending; // file mode: bytes not yet handed to the system

    void fail(int err);
    bool drain();
    // Gathered bytes out, then the file closed and forgotten.
    void closeFile();
    void takeOver(OutputStream& o);
};
