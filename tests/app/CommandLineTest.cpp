/*
 * Checks how the program's arguments become settings, in two passes. takeHostOptions first takes
 * the double-dash words and their values out of the argument vector and gathers errors.
 * joinArguments then makes one string of what is left, and parseCommandLine reads the one-letter
 * options from it. That parser reports no errors itself: commandLineErrors judges the sizes
 * afterwards.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

TEST(CommandLine, NoOptionsGivesTheDefaultWindow) {
    CommandLine c = parseCommandLine("");
    EXPECT_EQ(c.width, 768);
    EXPECT_EQ(c.height, 432);
    EXPECT_FALSE(c.hasX);
    EXPECT_FALSE(c.hasY);
    EXPECT_FALSE(c.popup);
    EXPECT_FALSE(c.layered());
    EXPECT_FALSE(c.viewer());
}

TEST(CommandLine, Table) {
    struct Case {
        const char* text;
        int w, h, x, y, alpha, flags;
        bool tool, toolWindow, popup;
    };
    // An alpha above 255 keeps its low eight bits, so 300 becomes 44. In the flags, -c adds 1 and
    // -a adds 2, hence 3 for "-a50-c". With "-t -a" tool stays set while toolWindow() turns false.
    const Case cases[] = {
        {"-w1024-h600", 1024, 600, 0, 0, 0, 0, false, false, false},
        {"-w1024 -h600", 1024, 600, 0, 0, 0, 0, false, false, false},
        {"-x-10 -y+20", 768, 432, -10, 20, 0, 0, false, false, false},
        {"-a", 768, 432, 0, 0, 128, 2, false, false, false},
        {"-a200", 768, 432, 0, 0, 200, 2, false, false, false},
        {"-a300", 768, 432, 0, 0, 300 & 255, 2, false, false, false},
        {"-t", 768, 432, 0, 0, 0, 0, true, true, false},
        {"-t -a", 768, 432, 0, 0, 128, 2, true, false, false},
        {"-c", 768, 432, 0, 0, 0, 1, false, false, false},
        {"-a50-c", 768, 432, 0, 0, 50, 3, false, false, false},
        {"-p", 768, 432, 0, 0, 0, 0, false, false, true},
        {"-q -w800 -zz", 800, 432, 0, 0, 0, 0, false, false, false}, // unknown letters skipped
        {"-wabc", 0, 432, 0, 0, 0, 0, false, false, false},          // no digits: 0
        {"w1024", 768, 432, 0, 0, 0, 0, false, false, false},        // no dash, no option
        {"-w99999999999", 2147483647, 432, 0, 0, 0, 0, false, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        CommandLine c = parseCommandLine(k.text);
        EXPECT_EQ(c.width, k.w);
        EXPECT_EQ(c.height, k.h);
        // A position counts only when its option was given; the zeros in the other rows are
        // fillers and are not compared.
        if (c.hasX) {
            EXPECT_EQ(c.x, k.x);
        }
        if (c.hasY) {
            EXPECT_EQ(c.y, k.y);
        }
        EXPECT_EQ(c.alpha, k.alpha);
        EXPECT_EQ(c.layeredFlags, k.flags);
        EXPECT_EQ(c.tool, k.tool);
        EXPECT_EQ(c.toolWindow(), k.toolWindow);
        EXPECT_EQ(c.popup, k.popup);
    }
}

TEST(CommandLine, PathsRunToTheFirstBlankAndAreCut) {
    CommandLine c = parseCommandLine("-Cst.csv -Dtrack.dxf -Xmaps/a-h5.xml -w640");
    EXPECT_EQ(c.csv, "st.csv");
    EXPECT_EQ(c.dxf, "track.dxf");
    EXPECT_EQ(c.xml, "maps/a-h5.xml"); // the -h inside the path is no option
    EXPECT_EQ(c.height, 432);
    EXPECT_EQ(c.width, 640);
    EXPECT_TRUE(c.viewer());

    std::string longPath(400, 'a');
    // No blank stands before -w10, so it belongs to the path: 404 characters run up to the blank,
    // 259 are kept, and reading resumes at -h300.
    c = parseCommandLine("-X" + longPath + "-w10 -h300");
    EXPECT_EQ(c.xml.size(), 259u);
    EXPECT_EQ(c.width, 768); // the rest of the long path is passed over, not read as options
    EXPECT_EQ(c.height, 300);

    // Where char is signed these UTF-8 bytes are negative, so a plain "less than blank" test would
    // end the path at its first byte.
    c = parseCommandLine("-X\xE6\x9D\xB1\xE4\xBA\xAC.xml");
    EXPECT_EQ(c.xml, "\xE6\x9D\xB1\xE4\xBA\xAC.xml"); // bytes above 127 belong to the path
}

TEST(CommandLine, HostOptionsAreTakenOutFirst) {
    // Values come both as the next word and after an equals sign; only -w320 and -h200 remain in
    // args for the second pass.
    std::vector<std::string> args{"--headless", "-w320",    "--screenshot", "shots/a-h5.png",
                                  "--frames=3", "--script", "s.txt",        "-h200"};
    HostOptions h = takeHostOptions(args);
    EXPECT_TRUE(h.errors.empty());
    EXPECT_TRUE(h.headless);
    EXPECT_EQ(h.frames, 3);
    EXPECT_EQ(h.screenshot, "shots/a-h5.png");
    EXPECT_EQ(h.script, "s.txt");
    CommandLine c = parseCommandLine(joinArguments(args));
    EXPECT_EQ(c.width, 320);
    EXPECT_EQ(c.height, 200); // not 5 from the screenshot path

    // One error each: x is no number, --bogus is unknown, and --script has no word after it.
    std::vector<std::string> bad{"--frames", "x", "--bogus", "--script"};
    HostOptions e = takeHostOptions(bad);
    EXPECT_EQ(e.errors.size(), 3u);
}

TEST(CommandLine, WindowSizesAreBoundedAsTheScriptBoundsThem) {
    struct Case {
        const char* text;
        size_t errors;
    };
    // Bad text reaches the check as a number out of range: "-wabc" as 0, "-w99999999999" as
    // 2147483647. Width and height are judged separately, so two bad sizes give two messages.
    const Case cases[] = {
        {"", 0},    {"-w8192 -h1", 0}, {"-w1 -h8192", 0}, {"-w100000 -h100000", 2}, {"-w8193", 1},
        {"-h0", 1}, {"-w-640", 1},     {"-wabc", 1},      {"-w99999999999", 1},
    };
    for (const Case& k : cases) {
        const std::vector<std::string> e = commandLineErrors(parseCommandLine(k.text));
        EXPECT_EQ(e.size(), k.errors) << k.text;
        for (const std::string& m : e)
            EXPECT_NE(m.find("from 1 to 8192"), std::string::npos) << m;
    }
}

TEST(CommandLine, OptionsWithoutAValueAreRefused) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // An empty word counts as no value, and a number must fit and be read to its end: "1e3" is not
    // taken as 1, nor "3,4x" as 3,4.
    const Case cases[] = {
        {{"--load="}, "--load needs a value"},
        {{"--script="}, "--script needs a value"},
        {{"--screenshot="}, "--screenshot needs a value"},
        {{"--load", ""}, "--load needs a value"},
        {{"--frames="}, "--frames needs a value"},
        {{"--center="}, "--center needs a value"},
        {{"--center", "99999999999,1"}, "--center takes ROW,COL"},
        {{"--center", "3,4x"}, "--center takes ROW,COL"},
        {{"--frames", "1e3"}, "--frames takes a whole number"},
    };
    for (const Case& k : cases) {
        // A copy, since takeHostOptions removes words from the vector it is given and the table is
        // const.
        std::vector<std::string> args = k.args;
        const HostOptions h = takeHostOptions(args);
        ASSERT_EQ(h.errors.size(), 1u) << k.args[0];
        // rfind from position 0 can match only at the start, so this tests a prefix and the
        // message may say more after it.
        EXPECT_EQ(h.errors[0].rfind(k.error, 0), 0u) << h.errors[0];
    }
    std::vector<std::string> fine{"--center=12,8191", "--frames", "300000"};
    const HostOptions h = takeHostOptions(fine);
    EXPECT_TRUE(h.errors.empty());
    EXPECT_EQ(h.centerRow, 12);
    EXPECT_EQ(h.centerCol, 8191);
    EXPECT_EQ(h.frames, 300000);
}
