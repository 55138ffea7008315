#pragma once

class J_String;

class Integer {
public:
    // Reads the text as the C library's atoi does: leading blanks, an optional sign, then
    // digits up to the first other byte or the end of the text. Too many digits wrap modulo
    // 2^32 instead of overflowing, as the common C libraries end up doing in practice.
    static int parseInt(const J_String& s);
};
