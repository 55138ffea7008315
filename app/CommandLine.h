#pragma once
#include <string>
#include <vector>

// The window and start-file options of the game's command line.
struct CommandLine {
    static constexpr int kPathMax = 259;
    // Client sizes a window may have, as the headless script's size command takes them.
    static constexpr int kSizeMin = 1, kSizeMax = 8192;

    int width = 768;
    int height = 432;
    bool hasX = false, hasY = false;
    int x = 0, y = 0;
    bool popup = false;        // -p: no frame
    bool tool = false;         // -t: utility window
    int layeredFlags = 0;      // 2 per -a (alpha), 1 per -c (colour key); non-zero = layered
    int alpha = 0;             // -a value, as a byte
    std::string csv, dxf, xml; // -C, -D, -X start files

    bool layered() const { return layeredFlags != 0; }
    bool viewer() const { return !xml.empty(); }
    // A layered window is never a tool window: the layered style replaces it.
    bool toolWindow() const { return tool && !layered(); }
};

// Reads the joined argument text (arguments separated by single blanks, no program name).
CommandLine parseCommandLine(const std::string& text);
// What the game cannot start with: a client size outside kSizeMin ... kSizeMax.
std::vector<std::string> commandLineErrors(const CommandLine& c);

// The host's own long options, taken out before the rest reaches parseCommandLine.
struct HostOptions {
    bool headless = false;
    int frames = -1;                    // --frames N: paint this many frames, then stop
    std::string screenshot;             // --screenshot FILE: the last painted frame
    std::string script;                 // --script FILE
    bool gallery = false;               // --gallery: the window toolkit's showcase
    int days = -1;                      // --days N: run the game N game days and report
    int stage = 0;                      // --stage N: --days runs stage N instead of a free game
    std::string load;                   // --load FILE: a saved game to show
    int view = -1;                      // --view 0|1: overview or plan view
    int zoom = -1;                      // --zoom Z
    int centerRow = -1, centerCol = -1; // --center ROW,COL (meshes)
    std::vector<std::string> errors;
};
HostOptions takeHostOptions(std::vector<std::string>& args);

std::string joinArguments(const std::vector<std::string>& args);
