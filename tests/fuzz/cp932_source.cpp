// cp932_source IN OUT: copies a UTF-8 C++ source, writing the characters of its plain narrow
// string and character literals as octal escapes of their code page 932 bytes. Compiled, the
// copy holds the bytes g++ makes of the original with -fexec-charset=CP932, an option clang
// does not have. Comments, prefixed literals (u8, u, U, L) and the rest of the code are copied
// as they are; a line directive keeps diagnostics pointing at the original.
#include <iconv.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

bool identChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool digit(char c) {
    return c >= '0' && c <= '9';
}

size_t utf8Length(unsigned char c) {
    return c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
}

class Converter {
public:
    Converter() : m_cd(iconv_open("CP932", "UTF-8")) {}
    ~Converter() {
        if (m_cd != reinterpret_cast<iconv_t>(-1)) iconv_close(m_cd);
    }
    bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // One UTF-8 character as octal escapes of its CP932 bytes; false when it has none.
    bool escape(const std::string& ch, std::string& out) {
        char in[8], res[8];
        ch.copy(in, ch.size());
        char* ip = in;
        char* op = res;
        size_t il = ch.size(), ol = sizeof res;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(m_cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1) || il != 0) return false;
        for (char* p = res; p < op; p++) {
            char e[8];
            std::snprintf(e, sizeof e, "\\%03o", static_cast<unsigned char>(*p));
            out += e;
        }
        return true;
    }

private:
    iconv_t m_cd;
};

// The encoding prefix (u8, u, U, L) and raw mark (R) of the literal whose quote is at i,
// read from the identifier right before it; anything else there is no prefix.
void prefixOf(const std::string& s, size_t i, bool& encoded, bool& raw) {
    size_t b = i;
    while (b > 0 && identChar(s[b - 1]))
        b--;
    std::string word = s.substr(b, i - b);
    raw = s[i] == '"' && !word.empty() && word.back() == 'R';
    if (raw) word.pop_back();
    encoded = word == "u8" || word == "u" || word == "U" || word == "L";
    if (!encoded && !word.empty()) raw = false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: cp932_source IN OUT\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cp932_source: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Converter conv;
    if (!conv.ok()) {
        std::fprintf(stderr, "cp932_source: no CP932 converter\n");
        return 1;
    }
    std::string out = "#line 1 \"" + std::string(argv[1]) + "\"\n";
    out.reserve(s.size() * 2);
    int line = 1;
    const auto fail = [&](const char* why) {
        std::fprintf(stderr, "%s:%d: %s\n", argv[1], line, why);
        return 1;
    };
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '\n') line++;
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
            const size_t e = s.find('\n', i);
            const size_t end = e == std::string::npos ? s.size() : e;
            out.append(s, i, end - i);
            i = end;
            continue;
        }
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            const size_t e = s.find("*/", i + 2);
            const size_t end = e == std::string::npos ? s.size() : e + 2;
            for (size_t k = i; k < end; k++)
                line += s[k] == '\n';
            out.append(s, i, end - i);
            i = end;
            continue;
        }
        if (c == '\'' && i > 0 && identChar(s[i - 1])) {
            // A digit separator inside a number is no literal.
            size_t b = i;
            while (b > 0 && (identChar(s[b - 1]) || s[b - 1] == '\'' || s[b - 1] == '.'))
                b--;
            if (digit(s[b]) || (s[b] == '.' && b + 1 < s.size() && digit(s[b + 1]))) {
                out += c;
                i++;
                continue;
            }
        }
        if (c != '"' && c != '\'') {
            out += c;
            i++;
            continue;
        }
        bool keep = false, raw = false;
        prefixOf(s, i, keep, raw);
        if (raw && c == '"') {
            // R"delim( ... )delim": copied whole; a character that would need converting is
            // refused rather than copied wrong.
            const size_t open = s.find('(', i);
            if (open == std::string::npos) return fail("raw string without '('");
            const std::string close = ")" + s.substr(i + 1, open - i - 1) + "\"";
            const size_t e = s.find(close, open);
            if (e == std::string::npos) return fail("raw string without its end");
            const size_t end = e + close.size();
            for (size_t k = i; k < end; k++) {
                line += s[k] == '\n';
                if (!keep && static_cast<unsigned char>(s[k]) >= 0x80)
                    return fail("a raw string with game text cannot be converted");
            }
            out.append(s, i, end - i);
            i = end;
            continue;
        }
        // A quoted literal up to its unescaped closing quote.
        out += c;
        i++;
        while (i < s.size() && s[i] != c) {
            if (s[i] == '\n') return fail("literal without its end");
            if (s[i] == '\\' && i + 1 < s.size()) {
                out.append(s, i, 2);
                i += 2;
                continue;
            }
            const auto u = static_cast<unsigned char>(s[i]);
            if (u < 0x80 || keep) {
                out += s[i];
                i++;
                continue;
            }
            const size_t n = utf8Length(u);
            if (!conv.escape(s.substr(i, n), out))
                return fail("a character with no code page 932 form");
            i += n;
        }
        if (i < s.size()) out += s[i++];
    }
    std::ofstream o(argv[2], std::ios::binary | std::ios::trunc);
    o << out;
    return o ? 0 : 1;
}
