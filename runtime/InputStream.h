#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A byte stream over a file or over memory. Reads come from the buffer once there is one (a
// memory stream, or a file after _getPtr), otherwise from the file.
//
// A file read the system refuses raises EOFException, as does any read of a file that did not
// open; reading a memory stream without a buffer raises IOException. Reaching the end is not
// an error: read returns the smaller count.
//
// A file is read whole only up to its stream's cap: a larger file, a folder or a device is
// refused (FileRefusedException) before a byte of it is kept, so no file can make the game
// read without end.
class InputStream {
public:
    int m_h = -1;                            // file descriptor, -1 for none
    std::optional<std::vector<int8_t>> m_ca; // the content, none until filled
    size_t m_iPos = 0;                       // read position in m_ca
    bool m_bFile = false;                    // made on a file, even one that failed to open
    int64_t m_iLimit = 0;                    // the most bytes _getPtr takes from the file

    // A memory stream without a buffer.
    InputStream() = default;
    // A memory stream over the bytes.
    explicit InputStream(std::vector<int8_t> bytes) : m_ca(std::move(bytes)) {}
    // A file stream, opened for reading, that reads at most limit bytes whole. A file that
    // cannot be opened still gives a stream; its reads fail.
    static InputStream openFile(const std::string& path, int64_t limit);
    // The whole of a file named by the player, of at most limit bytes. False, with the reason
    // in why, for a file that cannot be read, is no file, or is larger.
    static bool readFile(const std::string& path, int64_t limit, std::vector<int8_t>& out,
                         std::string& why);

    InputStream(const InputStream&) = delete;
    InputStream& operator=(const InputStream&) = delete;
    InputStream(InputStream&& o) noexcept;
    InputStream& operator=(InputStream&& o) noexcept;
    virtual ~InputStream();

    bool isFileMode() const { return m_bFile; }
    bool isOpen() const { return m_h >= 0; }

    // Up to bytes.size() bytes into bytes; the number read (0 for an empty array).
    int read(std::vector<int8_t>& bytes);
    // Up to n bytes into p; the number read.
    size_t read(int8_t* p, size_t n);
    // Two bytes per element, most significant first; the number of bytes read. Elements the
    // data ran out before stay as they were.
    int read(std::vector<int16_t>& values);

    // The whole content. A file is read once, from its start, and kept; a memory stream gives
    // its buffer. A file over the cap, or one that is no file, raises FileRefusedException.
    const std::vector<int8_t>& _getPtr();

    // Closes the file, if any; the buffer stays readable.
    virtual void close();

protected:
    // Takes over the other stream's file and buffer; reading starts at position 0.
    void takeOver(InputStream& o);
};
