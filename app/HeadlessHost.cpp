/*
 * Runs the game without a visible window, on a virtual clock that moves only as steps are taken.
 * Once start() has created the controller, the input methods hand events to dispatchHostEvent, and
 * step() advances time, runs the timer and delivers a pending paint. Painting comes back through
 * present() or swapGL(), which both leave the picture in m_frame for pixel() and screenshot().
 * runScript drives all this from text, one command a line, while runDays and showSave also set the
 * controller's fields directly through g_mcp.
 */
#include "app/HeadlessHost.h"

#include "app/CommandLine.h"
#include "app/Host.h"
#include "app/MainCanvas.h"
#include "persist/SaveImage.h"
#include "platform/Clock.h"
#include "platform/HostEvent.h"
#include "platform/Png.h"
#include "runtime/InputStream.h"

#include <GL/gl.h>

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace {

// Adding 256 sets apart keys that share a low code: enter is 0x1C and kpenter 256 + 0x1C = 284,
// just as kp7 and home share 0x47.
struct KeyName {
    const char* name;
    int index;
};

// Names a script may use instead of scan indices.
constexpr KeyName kKeyNames[] = {
    {"esc", 0x01},          {"backspace", 0x0E},
    {"tab", 0x0F},          {"enter", 0x1C},
    {"lctrl", 0x1D},        {"lshift", 0x2A},
    {"rshift", 0x36},       {"lalt", 0x38},
    {"space", 0x39},        {"f1", 0x3B},
    {"f2", 0x3C},           {"f3", 0x3D},
    {"f4", 0x3E},           {"f5", 0x3F},
    {"f6", 0x40},           {"f7", 0x41},
    {"f8", 0x42},           {"f9", 0x43},
    {"f10", 0x44},          {"f11", 0x57},
    {"f12", 0x58},          {"kp0", 0x52},
    {"kp1", 0x4F},          {"kp2", 0x50},
    {"kp3", 0x51},          {"kp4", 0x4B},
    {"kp5", 0x4C},          {"kp6", 0x4D},
    {"kp7", 0x47},          {"kp8", 0x48},
    {"kp9", 0x49},          {"kp*", 0x37},
    {"kp-", 0x4A},          {"kp+", 0x4E},
    {"kp/", 256 + 0x35},    {"kpenter", 256 + 0x1C},
    {"home", 256 + 0x47},   {"up", 256 + 0x48},
    {"pageup", 256 + 0x49}, {"left", 256 + 0x4B},
    {"right", 256 + 0x4D},  {"end", 256 + 0x4F},
    {"down", 256 + 0x50},   {"pagedown", 256 + 0x51},
    {"insert", 256 + 0x52}, {"delete", 256 + 0x53},
};

// Runs parallel to kLetterCodes, so both must keep the same order and length: 'a' is at position
// 10 and takes the eleventh code, 0x1E.
constexpr const char* kLetters = "qwertyuiopasdfghjklzxcvbnm";
constexpr int kLetterCodes[] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18,
                                0x19, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25,
                                0x26, 0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32};

int keyOfName(const std::string& s) {
    for (const KeyName& k : kKeyNames)
        if (s == k.name) return k.index;
    if (s.size() == 1) {
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s[0])));
        if (c >= '1' && c <= '9') return 0x02 + (c - '1');
        if (c == '0') return 0x0B;
        for (int k = 0; kLetters[k]; ++k)
            if (kLetters[k] == c) return kLetterCodes[k];
    }
    // Reached only by text that is neither a name nor a single letter or digit, so "7" is the
    // digit key, 0x02 + 6 = 0x08, while "0x07" is scan index 7. Base 0 also reads a leading 0 as
    // octal. The result must lie within 1 ... 511.
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 0);
    if (!s.empty() && *end == 0 && v > 0 && v < 512) return static_cast<int>(v);
    return -1;
}

bool readInt(std::istringstream& in, int& v) {
    return static_cast<bool>(in >> v);
}

std::string restOf(std::istringstream& in) {
    std::string rest;
    std::getline(in, rest);
    // Only leading blanks go; trailing ones stay part of the text, so "text  hi " types "hi ".
    size_t a = rest.find_first_not_of(" \t");
    return a == std::string::npos ? std::string() : rest.substr(a);
}

int buttonOfName(const std::string& s) {
    if (s == "left") return 1;
    if (s == "right") return 2;
    if (s == "middle") return 3;
    return 0;
}

} // namespace

HeadlessHost::~HeadlessHost() {
    // The window handle and the clock are reset only if this host started and destroyController
    // reports success; otherwise they may belong to another host's running game.
    if (m_started && destroyController(this)) {
        g_hWnd = nullptr;
        Clock::useReal();
    }
}

bool HeadlessHost::start(int width, int height, std::string* error) {
    // Another host's game is left alone, its clock included.
    if (g_mcp && !ownsController(this)) {
        if (error) *error = "another game is already running in this process";
        return false;
    }
    if (width < CommandLine::kSizeMin || width > CommandLine::kSizeMax ||
        height < CommandLine::kSizeMin || height > CommandLine::kSizeMax) {
        if (error)
            *error = "a client area of " + std::to_string(width) + " x " + std::to_string(height) +
                     " pixels; each side is 1 to 8192";
        return false;
    }
    // Switched before Create is sent, so whatever the controller reads from the clock while it is
    // being built is already virtual time.
    Clock::useVirtual(1000);
    std::string glError;
    // A missing OpenGL does not stop the start: error then holds a message although the result is
    // true, so callers must judge by the return value. prepareGL and swapGL do nothing without a
    // valid context.
    if (!m_egl.create(width, height, &glError) && error)
        *error = "no OpenGL (" + glError + "); 3D drawing disabled";
    if (WndProc(this, Msg::Create, 0, 0) < 0) return false;
    m_started = true;
    resize(width, height);
    return true;
}

void HeadlessHost::prepareGL(int width, int height) {
    if (!m_egl.isValid()) return;
    m_egl.resize(width, height);
    glViewport(0, 0, width, height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
}

void HeadlessHost::swapGL() {
    if (!m_egl.isValid()) return;
    // Waits until the drawing commands have completed before the pixels are read back.
    glFinish();
    m_frame = m_egl.readPixels();
    m_fw = m_egl.width();
    m_fh = m_egl.height();
    m_lastGL = true;
    ++m_paints;
}

void HeadlessHost::present(const uint32_t* pixels, int width, int height, int stride) {
    // The frame is stored without row padding, whatever stride the source has, and pixel() and
    // screenshot() rely on that. With width 3 and stride 4, row 1 is read from offset 4 and stored
    // at offset 3.
    m_frame.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        std::copy(pixels + static_cast<size_t>(y) * stride,
                  pixels + static_cast<size_t>(y) * stride + width,
                  m_frame.begin() + static_cast<ptrdiff_t>(y) * width);
    m_fw = width;
    m_fh = height;
    m_lastGL = false;
    ++m_paints;
}

void HeadlessHost::step() {
    if (!m_started) return;
    Clock::advance(1);
    if (g_mcp) g_mcp->wm_timer();
    if (m_invalid) {
        // Cleared before the paint, not after, so a repaint requested while painting is kept for
        // the next step.
        m_invalid = false;
        WndProc(this, Msg::Paint, 0, 0);
    }
}

void HeadlessHost::runMs(int ms) {
    for (int k = 0; k < ms && !m_destroyed; ++k)
        step();
}

void HeadlessHost::runFrames(int n) {
    // Counted in 64 bits so that a large n cannot overflow. The budget of 10000 steps a frame ends
    // the loop when the game has stopped painting: runFrames(2) gives up after 20000 steps, or 20
    // virtual seconds.
    const int64_t target = int64_t{m_paints} + n;
    const int64_t ticks = int64_t{n} * 10000;
    for (int64_t k = 0; m_paints < target && !m_destroyed && k < ticks; ++k)
        step();
}

// Like the other input methods, this delivers the event at once but lets no time pass. The caller
// has to run steps afterwards for the timer to act on it.
void HeadlessHost::keyDown(int scanIndex) {
    HostEvent e;
    e.type = HostEvent::KeyDown;
    e.scan = scanIndex;
    dispatchHostEvent(this, e);
}

void HeadlessHost::keyUp(int scanIndex) {
    HostEvent e;
    e.type = HostEvent::KeyUp;
    e.scan = scanIndex;
    dispatchHostEvent(this, e);
}

void HeadlessHost::mouseMove(int x, int y) {
    HostEvent e;
    e.type = HostEvent::MouseMove;
    e.x = x;
    e.y = y;
    e.buttons = m_buttons;
    dispatchHostEvent(this, e);
}

void HeadlessHost::mouseButton(int button, bool down) {
    // Button 1 maps to bit 1, button 2 to bit 2 and any other to bit 16. The held set is kept for
    // later mouseMove events: left and right down give 3, and releasing left leaves 2. The button
    // event itself carries no position, so move the mouse first.
    const int mask = button == 1 ? 1 : button == 2 ? 2 : 16;
    m_buttons = down ? (m_buttons | mask) : (m_buttons & ~mask);
    HostEvent e;
    e.type = down ? HostEvent::ButtonDown : HostEvent::ButtonUp;
    e.button = button;
    dispatchHostEvent(this, e);
}

void HeadlessHost::wheel(int notches) {
    HostEvent e;
    e.type = HostEvent::Wheel;
    e.wheel = notches;
    dispatchHostEvent(this, e);
}

void HeadlessHost::textInput(const std::string& utf8) {
    HostEvent e;
    e.type = HostEvent::TextInput;
    e.text = utf8;
    dispatchHostEvent(this, e);
}

void HeadlessHost::textEditing(const std::string& utf8) {
    HostEvent e;
    e.type = HostEvent::TextEditing;
    e.text = utf8;
    dispatchHostEvent(this, e);
}

void HeadlessHost::copyData(const std::string& block) {
    // The pointer is borrowed from the caller's string and is good only during this call.
    WndProc(this, Msg::CopyData, 0, reinterpret_cast<intptr_t>(block.c_str()));
}

void HeadlessHost::resize(int width, int height) {
    // Stored before the event goes out, so that code handling the resize already finds the new
    // size in the host.
    m_w = width;
    m_h = height;
    HostEvent e;
    e.type = HostEvent::Resize;
    e.w = width;
    e.h = height;
    dispatchHostEvent(this, e);
}

void HeadlessHost::close() {
    HostEvent e;
    e.type = HostEvent::Close;
    dispatchHostEvent(this, e);
}

uint32_t HeadlessHost::pixel(int x, int y) const {
    // Coordinates are checked against the size of the last painted frame, which can differ from
    // m_w and m_h until a paint follows a resize.
    if (x < 0 || y < 0 || x >= m_fw || y >= m_fh) return 0;
    return m_frame[static_cast<size_t>(y) * m_fw + x];
}

bool HeadlessHost::screenshot(const std::string& path, std::string* error) const {
    if (m_frame.empty()) {
        if (error) *error = "nothing was painted yet";
        return false;
    }
    return writePng(path, m_frame.data(), m_fw, m_fh, m_fw, error);
}

bool HeadlessHost::runScriptFile(const std::string& path, std::string* error) {
    std::vector<int8_t> bytes;
    std::string why;
    if (!InputStream::readFile(path, SCRIPT_MAX_BYTES, bytes, why)) {
        if (error) *error = path + ": cannot read the script: " + why;
        return false;
    }
    return runScript(std::string(bytes.begin(), bytes.end()), error);
}

bool HeadlessHost::runScript(const std::string& text, std::string* error) {
    std::istringstream lines(text);
    std::string line;
    int no = 0;
    // Always returns false, so "return bad(...)" both reports and ends the script. Commands on
    // earlier lines have taken effect by then.
    auto bad = [&](const std::string& why) {
        if (error) *error = "script line " + std::to_string(no) + ": " + why;
        return false;
    };
    while (std::getline(lines, line)) {
        ++no;
        // getline cuts at the line feed only, so a script with CR LF endings would otherwise carry
        // the CR into names and text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t a = line.find_first_not_of(" \t");
        if (a == std::string::npos || line[a] == '#') continue;
        std::istringstream in(line.substr(a));
        std::string cmd;
        in >> cmd;
        int v = 0, v2 = 0;
        if (cmd == "wait") {
            if (!readInt(in, v) || v < 0) return bad("wait takes milliseconds");
            runMs(v);
        } else if (cmd == "frames") {
            if (!readInt(in, v) || v < 0) return bad("frames takes a count");
            runFrames(v);
        } else if (cmd == "key") {
            std::string what, name;
            in >> what >> name;
            // "key down" alone presses the down arrow; "key down X" holds X.
            if (name.empty()) {
                name = what;
                what = "press";
            }
            int k = keyOfName(name);
            if (k < 0) return bad("unknown key '" + name + "'");
            if (what == "down") {
                keyDown(k);
            } else if (what == "up") {
                keyUp(k);
            } else {
                // Any first word other than down or up ends here as a press. The key is held for
                // 50 virtual milliseconds, so the timer runs while it is down.
                keyDown(k);
                runMs(50);
                keyUp(k);
            }
            // One step after the event lets the timer see it, and a pending repaint run, before
            // the next command. The other input commands do the same.
            runMs(1);
        } else if (cmd == "mouse") {
            std::string what;
            in >> what;
            if (what == "move") {
                if (!readInt(in, v) || !readInt(in, v2)) return bad("mouse move takes x y");
                mouseMove(v, v2);
            } else if (what == "down" || what == "up" || what == "click") {
                std::string b;
                in >> b;
                int button = buttonOfName(b);
                if (!button) return bad("mouse buttons are left, right, middle");
                if (what == "click") {
                    mouseButton(button, true);
                    runMs(50);
                    mouseButton(button, false);
                } else {
                    mouseButton(button, what == "down");
                }
            } else {
                return bad("mouse move|down|up|click");
            }
            runMs(1);
        } else if (cmd == "wheel") {
            if (!readInt(in, v)) return bad("wheel takes notches");
            wheel(v);
            runMs(1);
        } else if (cmd == "text") {
            textInput(restOf(in));
            runMs(1);
        } else if (cmd == "edit") {
            textEditing(restOf(in));
            runMs(1);
        } else if (cmd == "copydata") {
            copyData(restOf(in));
            runMs(1);
        } else if (cmd == "size") {
            if (!readInt(in, v) || !readInt(in, v2) || v < CommandLine::kSizeMin ||
                v2 < CommandLine::kSizeMin || v > CommandLine::kSizeMax ||
                v2 > CommandLine::kSizeMax)
                return bad("size takes width height");
            resize(v, v2);
            runMs(1);
        } else if (cmd == "screenshot") {
            std::string path = restOf(in);
            std::string why;
            if (path.empty()) return bad("screenshot takes a file name");
            if (!screenshot(path, &why)) return bad(why);
        } else if (cmd == "close") {
            close();
            runMs(1);
        } else {
            return bad("unknown command '" + cmd + "'");
        }
    }
    return true;
}

double HeadlessHost::runDays(int days, int stage) {
    if (!m_started) return 0;
    MainCanvas* mc = g_mcp;
    runMs(50); // booted
    // State 15 is what both attempts aim for. A stage above 0 is tried first; if the state is
    // still not 15 after that, or no stage was asked for, the block below sets up a 256 by 256 map
    // instead.
    if (mc->m_iState != 15 && stage > 0) {
        mc->startScenario(stage);
        runMs(50); // the map, its railway and the lead-in
    }
    if (mc->m_iState != 15) {
        mc->m_sba[kTimeScale] = 6;
        mc->setMeshSize(100);
        mc->setMapSize(256, 256);
        mc->m_iState = 14;
        runMs(50);
    }
    // Taken from the real clock, since the result is the computing time spent and not the game
    // time covered.
    const double t0 = Clock::realMs();
    // The clock counts milliseconds, 86400000 to a day. The cast comes before the product because
    // 25 days, 2160000000 ms, already exceed a 32-bit int.
    const int64_t end = mc->m_la[kClock] + int64_t(days) * 86400000;
    while (mc->m_la[kClock] < end && mc->m_iCapitalState < 6) {
        // Each call is given an eighth of what remains, so the amounts shrink as the end comes
        // near. A result of 0 means no progress; after one paint the call is repeated, and a
        // second 0 ends the run instead of looping forever.
        const int64_t done = mc->nextFrame((end - mc->m_la[kClock]) / 8, true);
        if (done == 0) {
            WndProc(this, Msg::Paint, 0, 0); // a pending repaint holds the step
            if (mc->nextFrame((end - mc->m_la[kClock]) / 8, true) == 0) break;
        }
    }
    return Clock::realMs() - t0;
}

bool HeadlessHost::showSave(const std::string& path, int view, int zoom, int row, int col,
                            std::string* why) {
    if (!m_started) {
        if (why) *why = "no game is running";
        return false;
    }
    MainCanvas* mc = g_mcp;
    runMs(50); // booted
    std::vector<int8_t> bytes;
    std::string reason;
    if (!InputStream::readFile(path, SaveImage::maxFileBytes(), bytes, reason)) {
        if (why) *why = path + ": cannot read the saved game: " + reason;
        return false;
    }
    if (!mc->installSaveBytes(bytes, reason)) {
        if (why) *why = path + ": " + reason;
        return false;
    }
    // The overrides follow the install so that the saved values do not replace them. A negative
    // argument leaves what the save holds.
    if (view >= 0) mc->m_sba[kViewMode] = static_cast<int8_t>(view);
    // Applies to the saved mode as well as to the argument: 2 and above fall back to 1.
    if (mc->m_sba[kViewMode] >= 2) mc->m_sba[kViewMode] = 1;
    if (zoom >= 0) mc->m_swa[kZoom] = static_cast<int16_t>(zoom);
    // Both coordinates are needed, or the saved position stays. With a mesh size of 100, row 120
    // puts the centre at 12000 and its fine value at 12000000; ms is 64 bits wide so that the fine
    // product is not computed in int.
    if (row >= 0 && col >= 0) {
        const int64_t ms = mc->m_swa[kMeshSize];
        mc->m_swa[kCursorRow] = static_cast<int16_t>(row);
        mc->m_swa[kCursorCol] = static_cast<int16_t>(col);
        mc->m_sdwa[kViewCentreY] = mc->m_sdwa[kTrackCursorY] = static_cast<int32_t>(row * ms);
        mc->m_sdwa[kViewCentreX] = mc->m_sdwa[kTrackCursorX] = static_cast<int32_t>(col * ms);
        mc->m_la[kViewCentreFineY] = mc->m_la[kCursorFineY] = row * ms * 1000;
        mc->m_la[kViewCentreFineX] = mc->m_la[kCursorFineX] = col * ms * 1000;
    }
    mc->m_sba[kPause] = 1; // a picture, not a game: the clock stands still
    mc->m_iState = 15;
    mc->wm_size();
    mc->renewBlockSize(0);
    mc->putDT();
    mc->m_bRepaint = true;
    // Lets the new state reach m_frame, where screenshot() finds it. The result is true even if
    // the step budget ran out first.
    runFrames(2);
    return true;
}
