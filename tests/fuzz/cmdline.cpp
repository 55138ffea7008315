// The command line is the player's, or a launcher's.
#include "app/CommandLine.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    CommandLine c = parseCommandLine(text);
    if (c.csv.size() > CommandLine::kPathMax || c.dxf.size() > CommandLine::kPathMax ||
        c.xml.size() > CommandLine::kPathMax || c.alpha < 0 || c.alpha > 255)
        __builtin_trap();
    // Refused exactly when a side is outside the sizes a window may have.
    const auto fits = [](int v) {
        return v >= CommandLine::kSizeMin && v <= CommandLine::kSizeMax;
    };
    if (commandLineErrors(c).empty() != (fits(c.width) && fits(c.height))) __builtin_trap();
    std::vector<std::string> args;
    size_t p = 0;
    while (p < text.size()) {
        size_t q = text.find(' ', p);
        if (q == std::string::npos) q = text.size();
        args.push_back(text.substr(p, q - p));
        p = q + 1;
    }
    takeHostOptions(args);
    return 0;
}
