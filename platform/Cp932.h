#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Code page 932, the game's text encoding, against Unicode. Everything goes through the
// system's "CP932" converter (not "SHIFT_JIS", which disagrees on 5C, 7E and 81 60).
class Cp932 {
public:
    // 0x81-0x9F and 0xE0-0xFC start a two-byte character.
    static bool isLead(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

    // A character code (a single byte, or lead * 256 + trail) as a code point; 0 when the
    // code is no character of the code page.
    static char32_t codeToUnicode(uint16_t code);

    // Unreadable bytes become U+FFFD; the result says whether there were none.
    static bool toUtf32(std::string_view cp932, std::u32string& out);
    static bool toUtf8(std::string_view cp932, std::string& out);
    static std::string toUtf8(std::string_view cp932);

    // Strict: false when the text holds a character without a CP932 form, or is no valid
    // UTF-8; out is then left empty and *badOffset (if given) is the byte offset of the first
    // refused character.
    static bool fromUtf8(std::string_view utf8, std::string& out, size_t* badOffset = nullptr);
    // Leaves the refused characters out; returns how many there were.
    static int fromUtf8Dropping(std::string_view utf8, std::string& out);
};
