#pragma once
#include "platform/HostEvent.h"
#include "platform/HostWindow.h"

#include <cstdint>
#include <string>

struct SDL_Window;

// The game's one top-level window: SDL2 with an OpenGL 2.1 compatibility context. Without GL
// the 2D picture still reaches the screen through SDL's window surface.
class SdlWindow : public HostWindow {
public:
    struct Options {
        std::string title; // UTF-8
        int x = 0, y = 0, w = 768, h = 432;
        bool borderless = false;
        bool utility = false;
        bool opacity = false;
        int alpha = 255;
        bool colorKey = false;
        std::string iconBmp;
    };

    SdlWindow() = default;
    ~SdlWindow() override;

    // Starts SDL's video; false when there is no display.
    static bool initVideo(std::string* error);
    static bool displayBounds(int& w, int& h);

    bool create(const Options& o, std::string* error);
    bool hasGL() const { return m_gl != nullptr; }
    void clientSize(int& w, int& h) const;

    // The next pending event; false when none is waiting.
    bool poll(HostEvent& e);

    void present(const uint32_t* pixels, int width, int height, int stride) override;
    void invalidate() override { m_invalid = true; }
    bool takeInvalid() {
        bool b = m_invalid;
        m_invalid = false;
        return b;
    }
    void destroy() override { m_destroyed = true; }
    bool destroyed() const { return m_destroyed; }
    void textInputOn(int x, int y, int w, int h) override;
    void textInputOff() override;
    void prepareGL(int width, int height) override;
    void swapGL() override;
    void beep() override;
    void pump() override;

private:
    SDL_Window* m_win = nullptr;
    void* m_gl = nullptr;
    unsigned m_tex = 0;
    int m_texW = 0, m_texH = 0;
    bool m_invalid = true;
    bool m_destroyed = false;
};
