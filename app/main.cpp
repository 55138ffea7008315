/*
 * Checks the command line, then hands control to a headless run or to the window loop. Errors from
 * the host options and the game's own arguments are gathered in one list, and a non-empty list
 * ends the program with 2 before either host starts. A headless run loads, scripts, runs days,
 * runs frames and takes the screenshot in that order, so the picture shows the result of the
 * earlier steps.
 */
#include "app/Checksum.h"
#include "app/CommandLine.h"
#include "app/HeadlessHost.h"
#include "app/Host.h"
#include "app/MainCanvas.h"
#include "app/WindowHost.h"
#include "platform/MessageBox.h"
#include "runtime/Connector.h"
#include "runtime/PkJLib.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// sento.sh starts the game in its data folder; paths the player typed stay relative to where
// the player was.
std::string callerPath(const std::string& p) {
    const char* dir = std::getenv("SENTO_CALLER_DIR");
    // Empty and absolute paths pass through unchanged, and so does every path when the variable is
    // unset or empty.
    if (p.empty() || p[0] == '/' || !dir || !*dir) return p;
    return std::string(dir) + "/" + p;
}

int runHeadless(const CommandLine& cl, const HostOptions& ho) {
    g_sCSV = cl.csv;
    g_sDXF = cl.dxf;
    g_sXML = cl.xml;
    HeadlessHost host;
    std::string note;
    const bool started = host.start(cl.width, cl.height, &note);
    // The note is printed whether or not the start succeeded, so a run can carry on after one.
    if (!note.empty()) std::fprintf(stderr, "sento: %s\n", note.c_str());
    if (!started) return 1;
    if (!ho.load.empty()) {
        std::string error;
        if (!host.showSave(callerPath(ho.load), ho.view, ho.zoom, ho.centerRow, ho.centerCol,
                           &error)) {
            std::fprintf(stderr, "sento: %s\n", error.c_str());
            return 1;
        }
    }
    if (!ho.script.empty()) {
        std::string error;
        if (!host.runScriptFile(callerPath(ho.script), &error)) {
            std::fprintf(stderr, "sento: %s\n", error.c_str());
            return 1;
        }
    }
    // A negative count means no day run was asked for; 0 still prints the state line, with 0.0 in
    // place of a division by zero.
    if (ho.days >= 0) {
        const double ms = host.runDays(ho.days, ho.stage);
        MainCanvas& mc = *g_mcp;
        std::printf("time %lld cash %lld checksum %016llx ms/day %.3f\n",
                    static_cast<long long>(mc.m_la[kClock]), static_cast<long long>(mc.m_la[kCash]),
                    static_cast<unsigned long long>(stateChecksum(mc)),
                    ho.days > 0 ? ms / ho.days : 0.0);
    }
    // The 60 default frames run only when no frames, script, days or load were given. A screenshot
    // alone does not count, so it still gets them.
    if (ho.frames >= 0)
        host.runFrames(ho.frames);
    else if (ho.script.empty() && ho.days < 0 && ho.load.empty())
        host.runFrames(60);
    if (!ho.screenshot.empty()) {
        std::string error;
        if (!host.screenshot(callerPath(ho.screenshot), &error)) {
            std::fprintf(stderr, "sento: screenshot: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    PkJLib::m_pfnMessageBox = showMessageBox;
    Connector::setMessageBox(&showMessageBox);
    std::vector<std::string> args(argv + 1, argv + argc);
    HostOptions ho = takeHostOptions(args);
    CommandLine cl = parseCommandLine(joinArguments(args));
    for (const std::string& e : commandLineErrors(cl))
        ho.errors.push_back(e);
    if (!ho.errors.empty()) {
        for (const auto& e : ho.errors)
            std::fprintf(stderr, "sento: %s\n", e.c_str());
        return 2;
    }
    MainCanvas::s_bGallery = ho.gallery;
    if (ho.headless) return runHeadless(cl, ho);
    return runWindowed(cl);
}
