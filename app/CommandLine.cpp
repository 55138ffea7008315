/*
 * Turns the program's arguments into two sets of options, in two passes. takeHostOptions goes
 * first: it lifts the long "--" options out of the argument list and leaves the rest for
 * joinArguments, whose single string parseCommandLine then scans byte by byte for one-letter
 * options. The scanning helpers share one index, passed by reference, which moves past whatever
 * they read. Sizes out of range and bad long options come back as lists of messages, while unknown
 * single letters are ignored.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

// A decimal integer with an optional sign, up to the first non-digit. A sign not followed by a
// digit is left where it is: it may begin the next option.
int readNumber(const std::string& s, size_t& i) {
    // Without digits the result is 0 and i stays put, so "-w 800" gives width 0: the value has to
    // follow its letter directly.
    bool neg = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+') && i + 1 < s.size() &&
        isDigit(static_cast<unsigned char>(s[i + 1]))) {
        neg = s[i] == '-';
        ++i;
    }
    long long v = 0;
    while (i < s.size() && isDigit(static_cast<unsigned char>(s[i]))) {
        // Once v has reached INT_MAX it stops growing but the digits are still consumed, so long
        // long cannot overflow and no leftover digit is scanned again. "99999999999" stops at
        // 9999999999 and is then clamped to 2147483647.
        if (v < INT_MAX) v = v * 10 + (s[i] - '0');
        ++i;
    }
    if (v > INT_MAX) v = INT_MAX;
    return static_cast<int>(neg ? -v : v);
}

// A path runs to the first blank or control byte; longer than 259 bytes it is cut, and the
// rest of it is passed over so that it cannot be read as options.
std::string readPath(const std::string& s, size_t& i) {
    size_t start = i;
    while (i < s.size() && static_cast<unsigned char>(s[i]) > 32)
        ++i;
    size_t len = i - start;
    if (len > CommandLine::kPathMax) len = CommandLine::kPathMax;
    return s.substr(start, len);
}

// The whole text as a decimal number within lo ... hi.
bool wholeNumber(const std::string& v, long lo, long hi, long& out) {
    // strtol would skip leading blanks and accept a '+', so the first character is checked here. A
    // lone '-' gets past this test but fails below, where *end is still '-'.
    if (v.empty() || !(isDigit(static_cast<unsigned char>(v[0])) || v[0] == '-')) return false;
    // strtol sets errno on overflow but does not clear it on success, so an older error would
    // otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    const long n = std::strtol(v.c_str(), &end, 10);
    if (errno != 0 || *end || n < lo || n > hi) return false;
    out = n;
    return true;
}

} // namespace

CommandLine parseCommandLine(const std::string& s) {
    CommandLine c;
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] != '-') {
            ++i;
            continue;
        }
        if (i + 1 >= s.size()) break;
        char letter = s[i + 1];
        i += 2;
        switch (letter) {
        case 'w':
            c.width = readNumber(s, i);
            break;
        case 'h':
            c.height = readNumber(s, i);
            break;
        case 'x':
            c.x = readNumber(s, i);
            // Needed because 0 and negative positions are valid values and cannot stand for a
            // missing option.
            c.hasX = true;
            break;
        case 'y':
            c.y = readNumber(s, i);
            c.hasY = true;
            break;
        case 'p':
            c.popup = true;
            break;
        case 't':
            c.tool = true;
            break;
        case 'a':
            // Only a digit starts a value here, so a sign leaves the default 128. The value keeps
            // its low byte: "-a300" gives 300 & 255 = 44.
            c.alpha = (i < s.size() && isDigit(static_cast<unsigned char>(s[i])))
                          ? (readNumber(s, i) & 255)
                          : 128;
            c.layeredFlags |= 2;
            break;
        case 'c':
            c.layeredFlags |= 1;
            break;
        case 'C':
            c.csv = readPath(s, i);
            break;
        case 'D':
            c.dxf = readPath(s, i);
            break;
        case 'X':
            c.xml = readPath(s, i);
            break;
        default:
            break; // unknown letters are passed over
        }
    }
    return c;
}

std::vector<std::string> commandLineErrors(const CommandLine& c) {
    std::vector<std::string> errors;
    const auto size = [&](const char* option, const char* what, int v) {
        if (v < CommandLine::kSizeMin || v > CommandLine::kSizeMax)
            errors.push_back(std::string(option) + " takes a " + what + " from " +
                             std::to_string(CommandLine::kSizeMin) + " to " +
                             std::to_string(CommandLine::kSizeMax) + ", not " + std::to_string(v));
    };
    size("-w", "width", c.width);
    size("-h", "height", c.height);
    return errors;
}

std::string joinArguments(const std::vector<std::string>& args) {
    std::string out;
    for (size_t k = 0; k < args.size(); ++k) {
        if (k) out += ' ';
        out += args[k];
    }
    return out;
}

HostOptions takeHostOptions(std::vector<std::string>& args) {
    HostOptions h;
    std::vector<std::string> rest;
    // "--name=VALUE" or "--name VALUE"; an empty value is none.
    auto value = [&](size_t& k, const std::string& name, const std::string& arg) -> std::string {
        // Only the first '=' splits, so a value may contain more of them. Without one the next
        // argument is taken whatever it looks like, and ++k on the caller's index keeps the main
        // loop from reading it again.
        auto eq = arg.find('=');
        std::string v;
        if (eq != std::string::npos)
            v = arg.substr(eq + 1);
        else if (k + 1 < args.size())
            v = args[++k];
        if (v.empty()) h.errors.push_back(name + " needs a value");
        return v;
    };
    // A decimal option value within lo ... hi; anything else is reported and leaves out alone.
    auto number = [&](size_t& k, const std::string& name, const std::string& arg, long lo, long hi,
                      const char* what, int& out) {
        const std::string v = value(k, name, arg);
        long n = 0;
        if (v.empty()) return; // reported already
        if (!wholeNumber(v, lo, hi, n))
            h.errors.push_back(name + " takes " + what);
        else
            out = static_cast<int>(n);
    };
    for (size_t k = 0; k < args.size(); ++k) {
        const std::string& a = args[k];
        std::string name = a.substr(0, a.find('='));
        if (name == "--headless") {
            h.headless = true;
        } else if (name == "--frames") {
            number(k, name, a, 0, 100000000, "a whole number", h.frames);
        } else if (name == "--days") {
            number(k, name, a, 0, 100000, "a whole number", h.days);
        } else if (name == "--stage") {
            number(k, name, a, 1, 127, "a number from 1 to 127", h.stage);
        } else if (name == "--load") {
            h.load = value(k, name, a);
        } else if (name == "--view") {
            number(k, name, a, 0, 1, "a number from 0 to 1", h.view);
        } else if (name == "--zoom") {
            number(k, name, a, 0, 32767, "a number from 0 to 32767", h.zoom);
        } else if (name == "--center") {
            const std::string v = value(k, name, a);
            const size_t comma = v.find(',');
            const long most = CommandLine::kSizeMax - 1;
            long r = -1, c = -1;
            // An empty value was already reported by value(), hence the first test. The part after
            // the first comma must be a number in full, so "1,2,3" fails on "2,3".
            if (!v.empty() &&
                (comma == std::string::npos || !wholeNumber(v.substr(0, comma), 0, most, r) ||
                 !wholeNumber(v.substr(comma + 1), 0, most, c)))
                h.errors.push_back("--center takes ROW,COL (meshes, 0 to " + std::to_string(most) +
                                   ")");
            h.centerRow = static_cast<int>(r);
            h.centerCol = static_cast<int>(c);
        } else if (name == "--gallery") {
            h.gallery = true;
        } else if (name == "--screenshot") {
            h.screenshot = value(k, name, a);
        } else if (name == "--script") {
            h.script = value(k, name, a);
        } else if (a.rfind("--", 0) == 0 && a.size() > 2) {
            h.errors.push_back("unknown option " + a);
        } else {
            rest.push_back(a);
        }
    }
    // Assigned only after the loop, because a refers into args while it runs. Short options, plain
    // words and a lone "--" remain, in their original order.
    args = rest;
    return h;
}
