/*
 * Converts text between CP932 and Unicode through iconv, with a converter for each direction that
 * is reused from call to call. The conversions share Converter::run, which stops at the first
 * sequence it cannot convert; the caller then decides whether to put in a replacement character,
 * skip the sequence or give up. Single codes are looked up instead in a table that is filled once
 * through the same converter.
 */
#include "platform/Cp932.h"

#include <cerrno>
#include <iconv.h>
#include <mutex>
#include <vector>

namespace {

// One converter per direction and thread, opened on first use and kept.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts as much as it can; returns the bytes of input consumed. *stop is 0 at the end
    // of the input, EILSEQ at a sequence that cannot be converted, EINVAL at a truncated one.
    size_t run(const char* in, size_t n, std::string& out, int* stop) {
        // Puts the kept converter back to its initial state, so an earlier run that stopped midway
        // has no effect on this one.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in);
        size_t left = n;
        char buf[1024];
        while (true) {
            char* dst = buf;
            size_t room = sizeof buf;
            const size_t r = iconv(m_cd, &src, &left, &dst, &room);
            // Appended before the result is looked at, because iconv may have written characters
            // before it failed.
            out.append(buf, static_cast<size_t>(dst - buf));
            if (r != static_cast<size_t>(-1)) {
                *stop = 0;
                break;
            }
            // The buffer is full; src and left have already moved on, so the next pass continues
            // from there.
            if (errno == E2BIG) continue;
            *stop = errno;
            break;
        }
        return n - left;
    }

private:
    iconv_t m_cd;
};

// A thread has its own converter, as iconv keeps state in the descriptor. Naming the byte order in
// UTF-32LE fixes the layout and keeps a byte order mark out of the output.
Converter& toUtf32Conv() {
    thread_local Converter c("UTF-32LE", "CP932");
    return c;
}
Converter& toUtf8Conv() {
    thread_local Converter c("UTF-8", "CP932");
    return c;
}
Converter& fromUtf8Conv() {
    thread_local Converter c("CP932", "UTF-8");
    return c;
}

// Bytes of the UTF-8 character at s[pos]: its lead byte and the continuation bytes that
// belong to it (a stray byte alone).
size_t utf8Length(std::string_view s, size_t pos) {
    const auto b = static_cast<uint8_t>(s[pos]);
    // A lead byte of 0xE3 wants 3 bytes, while a stray 0x80 to 0xBF counts as 1.
    const size_t want = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    size_t n = 1;
    while (n < want && pos + n < s.size() && (static_cast<uint8_t>(s[pos + n]) & 0xC0) == 0x80)
        ++n;
    return n;
}

// Indexed by the code itself: single bytes at 0 to 255, pairs at lead * 256 + trail. Zero means no
// character.
char32_t g_table[65536];
std::once_flag g_tableOnce;

void buildTable() {
    Converter& c = toUtf32Conv();
    auto convert = [&](const char* bytes, size_t n) -> char32_t {
        std::string out;
        int stop = 0;
        const size_t used = c.run(bytes, n, out, &stop);
        // Accepts exactly one code point from the whole input. A trail byte that is no part of a
        // pair could otherwise convert into something longer or leave a rest.
        if (stop != 0 || used != n || out.size() != 4) return 0;
        const auto* u = reinterpret_cast<const unsigned char*>(out.data());
        // Low byte first: 0x83 0x41 gives A2 30 00 00, which is U+30A2.
        return char32_t{u[0]} | char32_t{u[1]} << 8 | char32_t{u[2]} << 16 | char32_t{u[3]} << 24;
    };
    for (int b = 0; b < 256; ++b) {
        if (Cp932::isLead(static_cast<uint8_t>(b))) continue;
        const char s[1] = {static_cast<char>(b)};
        g_table[b] = convert(s, 1);
    }
    g_table[0] = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!Cp932::isLead(static_cast<uint8_t>(lead))) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const char s[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            g_table[lead << 8 | trail] = convert(s, 2);
        }
    }
}

} // namespace

char32_t Cp932::codeToUnicode(uint16_t code) {
    // Threads that arrive during the first call wait until the table is complete.
    std::call_once(g_tableOnce, buildTable);
    return g_table[code];
}

bool Cp932::toUtf32(std::string_view cp932, std::u32string& out) {
    out.clear();
    Converter& c = toUtf32Conv();
    // Without a converter the loop is skipped, and the result is empty and false.
    bool clean = c.ok();
    std::string bytes;
    size_t pos = 0;
    while (c.ok() && pos < cp932.size()) {
        int stop = 0;
        pos += c.run(cp932.data() + pos, cp932.size() - pos, bytes, &stop);
        if (stop == 0) break;
        // An unreadable character: a lead byte takes its trail byte with it.
        clean = false;
        // U+FFFD in little-endian order. The length is given because the bytes contain zeros.
        bytes.append("\xFD\xFF\x00\x00", 4);
        const bool lead = isLead(static_cast<uint8_t>(cp932[pos]));
        // A lead byte at the very end has no trail byte to take along, so the step is 1 and pos
        // stays within the input.
        pos += (lead && pos + 1 < cp932.size()) ? 2 : 1;
    }
    out.reserve(bytes.size() / 4);
    const auto* u = reinterpret_cast<const unsigned char*>(bytes.data());
    for (size_t i = 0; i + 3 < bytes.size(); i += 4)
        out.push_back(char32_t{u[i]} | char32_t{u[i + 1]} << 8 | char32_t{u[i + 2]} << 16 |
                      char32_t{u[i + 3]} << 24);
    return clean;
}

bool Cp932::toUtf8(std::string_view cp932, std::string& out) {
    out.clear();
    Converter& c = toUtf8Conv();
    bool clean = c.ok();
    size_t pos = 0;
    while (c.ok() && pos < cp932.size()) {
        int stop = 0;
        pos += c.run(cp932.data() + pos, cp932.size() - pos, out, &stop);
        if (stop == 0) break;
        clean = false;
        // U+FFFD as UTF-8.
        out.append("\xEF\xBF\xBD");
        const bool lead = isLead(static_cast<uint8_t>(cp932[pos]));
        pos += (lead && pos + 1 < cp932.size()) ? 2 : 1;
    }
    return clean;
}

std::string Cp932::toUtf8(std::string_view cp932) {
    std::string out;
    toUtf8(cp932, out);
    return out;
}

// All or nothing: on failure out is empty and badOffset holds the byte position where conversion
// stopped.
bool Cp932::fromUtf8(std::string_view utf8, std::string& out, size_t* badOffset) {
    out.clear();
    Converter& c = fromUtf8Conv();
    if (!c.ok()) {
        if (badOffset) *badOffset = 0;
        return false;
    }
    int stop = 0;
    const size_t used = c.run(utf8.data(), utf8.size(), out, &stop);
    if (stop == 0) return true;
    out.clear();
    if (badOffset) *badOffset = used;
    return false;
}

// Leaves out what CP932 cannot hold and counts it. For "a", a 4-byte emoji and "b", the run stops
// at 1, pos moves to 5, and the result is "ab" with 1 dropped. With no converter, the input's byte
// count is returned.
int Cp932::fromUtf8Dropping(std::string_view utf8, std::string& out) {
    out.clear();
    Converter& c = fromUtf8Conv();
    if (!c.ok()) return static_cast<int>(utf8.size());
    int dropped = 0;
    size_t pos = 0;
    while (pos < utf8.size()) {
        int stop = 0;
        pos += c.run(utf8.data() + pos, utf8.size() - pos, out, &stop);
        if (stop == 0) break;
        ++dropped;
        pos += utf8Length(utf8, pos);
    }
    return dropped;
}
