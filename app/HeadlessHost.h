#pragma once
#include "platform/EglContext.h"
#include "platform/HostWindow.h"

#include <cstdint>
#include <string>
#include <vector>

// The controller without a window: a virtual millisecond clock, input from a script, pictures
// kept in memory and written as PNG. Tests drive the game through it.
class HeadlessHost : public HostWindow {
public:
    HeadlessHost() = default;
    ~HeadlessHost() override;

    // Creates the controller at the given client size (and a GL context when one can be had).
    bool start(int width, int height, std::string* error = nullptr);

    // Runs `ms` ticks of one virtual millisecond each, painting whenever a repaint is asked for.
    void runMs(int ms);
    // Runs until `n` more frames were painted (bounded: at most 10 s of game clock a frame).
    void runFrames(int n);
    // Runs a script (see docs/headless-script.md); false with a message on a bad line.
    bool runScript(const std::string& text, std::string* error);
    // The same from a file of at most SCRIPT_MAX_BYTES; false with a message for a file that
    // cannot be read, is no file or is larger.
    bool runScriptFile(const std::string& path, std::string* error);
    static constexpr int64_t SCRIPT_MAX_BYTES = 1 << 20;

    void keyDown(int scanIndex);
    void keyUp(int scanIndex);
    void mouseMove(int x, int y);
    void mouseButton(int button, bool down);
    void wheel(int notches);
    void textInput(const std::string& utf8);
    void textEditing(const std::string& utf8);
    void copyData(const std::string& block);
    void resize(int width, int height);
    void close();
    // Starts a free game (10 m meshes, 256², 1/32) unless one is running, then runs `days` game
    // days. Returns the wall-clock milliseconds it took.
    double runDays(int days, int stage = 0);
    // Shows a saved game's map: the file's bytes replace the game; view, zoom and centre as
    // given (negative: keep the saved ones). False, with the reason, when it cannot be read
    // (no file, a folder or a device, larger than any saved game) or is no sound game.
    bool showSave(const std::string& path, int view, int zoom, int row, int col, std::string* why);

    bool screenshot(const std::string& path, std::string* error = nullptr) const;
    const std::vector<uint32_t>& frame() const { return m_frame; }
    int frameWidth() const { return m_fw; }
    int frameHeight() const { return m_fh; }
    uint32_t pixel(int x, int y) const;
    int framesPainted() const { return m_paints; }
    bool lastFrameWasGL() const { return m_lastGL; }
    bool hasGL() const { return m_egl.isValid(); }
    bool closed() const { return m_destroyed; }
    bool textInputActive() const { return m_textInput; }

    // HostWindow
    void present(const uint32_t* pixels, int width, int height, int stride) override;
    void invalidate() override { m_invalid = true; }
    void destroy() override { m_destroyed = true; }
    void textInputOn(int, int, int, int) override { m_textInput = true; }
    void textInputOff() override { m_textInput = false; }
    void prepareGL(int width, int height) override;
    void swapGL() override;

private:
    void step();
    EglContext m_egl;
    std::vector<uint32_t> m_frame;
    int m_fw = 0, m_fh = 0;
    int m_w = 0, m_h = 0;
    int m_buttons = 0;
    int m_paints = 0;
    bool m_invalid = true;
    bool m_destroyed = false;
    bool m_textInput = false;
    bool m_lastGL = false;
    bool m_started = false;
};
