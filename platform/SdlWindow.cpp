/*
 * Puts the finished 32-bit picture on the screen and turns SDL2 events into HostEvent records.
 * initVideo has to run before create; poll and present then work on the window and context that
 * create left behind. Whether m_gl is set decides the path: with a context the picture goes
 * through a texture onto a quad, without one it is blitted to SDL's window surface. The 3D calls
 * prepareGL and swapGL do nothing without a context.
 */
#include "platform/SdlWindow.h"

#include "platform/ScanCode.h"

#include <SDL2/SDL.h>
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>

#include <cstdio>

// The texture belongs to the context, so it goes first, with the context made current, then the
// context, then the window. SDL counts the starts of a subsystem, so the last line gives back one
// start.
SdlWindow::~SdlWindow() {
    if (m_gl) {
        if (m_tex) {
            SDL_GL_MakeCurrent(m_win, m_gl);
            glDeleteTextures(1, &m_tex);
        }
        SDL_GL_DeleteContext(m_gl);
    }
    if (m_win) SDL_DestroyWindow(m_win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::initVideo(std::string* error) {
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    // Input methods that can show the text being composed in their own window then send no editing
    // events; poll still passes such events on for the others.
    SDL_SetHint(SDL_HINT_IME_INTERNAL_EDITING, "1");
    // A close request of the window is the window's event alone: the quit SDL would add for the
    // last window would end the game past its save question.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    return true;
}

// Asks for the first display only. On failure w and h keep what the caller put there.
bool SdlWindow::displayBounds(int& w, int& h) {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(0, &r) != 0) return false;
    w = r.w;
    h = r.h;
    return true;
}

bool SdlWindow::create(const Options& o, std::string* error) {
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    // Borderless replaces the resizable flag instead of joining it, while utility is added to
    // whichever was chosen.
    if (o.borderless) flags = SDL_WINDOW_BORDERLESS;
    if (o.utility) flags |= SDL_WINDOW_UTILITY;
    // The attributes only count for windows and contexts made after them, so they come before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    m_win = SDL_CreateWindow(o.title.c_str(), o.x, o.y, o.w, o.h, flags | SDL_WINDOW_OPENGL);
    if (m_win) m_gl = SDL_GL_CreateContext(m_win);
    // m_gl is null both when the window failed and when only the context did, so one test leads
    // both cases to the second attempt.
    if (!m_gl) {
        // No OpenGL: the 3D views stay blank, everything else works.
        std::fprintf(stderr, "sento: no OpenGL context (%s); 3D views disabled\n", SDL_GetError());
        if (m_win) SDL_DestroyWindow(m_win);
        // A fresh window without the OpenGL flag is needed because present then draws through the
        // window surface, which SDL does not allow together with GL on one window.
        m_win = SDL_CreateWindow(o.title.c_str(), o.x, o.y, o.w, o.h, flags);
    }
    if (!m_win) {
        if (error) *error = SDL_GetError();
        return false;
    }
    if (m_gl) {
        SDL_GL_MakeCurrent(m_win, m_gl);
        // Swaps do not wait for the screen's refresh, so present and swapGL do not hold up the
        // game for it.
        SDL_GL_SetSwapInterval(0);
    }
    if (!o.iconBmp.empty()) {
        // An icon that cannot be loaded is passed over silently. SDL keeps its own copy of the
        // picture, so the surface is freed at once.
        if (SDL_Surface* icon = SDL_LoadBMP(o.iconBmp.c_str())) {
            SDL_SetWindowIcon(m_win, icon);
            SDL_FreeSurface(icon);
        }
    }
    // SDL wants 0 to 1: alpha 204 becomes 204 / 255 = 0.8. A desktop that refuses costs a message,
    // not the window.
    if (o.opacity && SDL_SetWindowOpacity(m_win, o.alpha / 255.0f) != 0)
        std::fprintf(stderr, "sento: window opacity not available here (%s)\n", SDL_GetError());
    if (o.colorKey)
        std::fprintf(stderr, "sento: colour-key transparency is not available on this desktop\n");
    // SDL may have text input on as soon as video starts; here it stays off until textInputOn asks
    // for it.
    SDL_StopTextInput();
    return true;
}

// With a context this is the drawable's size in pixels, the unit glViewport takes; otherwise it is
// the window's size.
void SdlWindow::clientSize(int& w, int& h) const {
    if (m_gl)
        SDL_GL_GetDrawableSize(m_win, &w, &h);
    else
        SDL_GetWindowSize(m_win, &w, &h);
}

// A break only leaves the switch, so an event without a meaning here is dropped and the loop takes
// the next one. After false, e may still hold parts of a dropped event, so only the result tells
// whether e counts.
bool SdlWindow::poll(HostEvent& e) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        e = HostEvent{};
        switch (ev.type) {
        case SDL_QUIT:
            e.type = HostEvent::Close;
            return true;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_CLOSE) {
                e.type = HostEvent::Close;
                return true;
            }
            if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                e.type = HostEvent::Resize;
                // Taken from clientSize and not from the event, so that the reported size is in
                // the same unit present draws in.
                clientSize(e.w, e.h);
                return true;
            }
            if (ev.window.event == SDL_WINDOWEVENT_EXPOSED) {
                e.type = HostEvent::Expose;
                return true;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            e.type = ev.type == SDL_KEYDOWN ? HostEvent::KeyDown : HostEvent::KeyUp;
            e.scan = scanIndexOfSdl(ev.key.keysym.scancode);
            e.repeat = ev.key.repeat != 0;
            // Index 0 stands for a key without a scan code; such keys never reach the caller.
            if (e.scan == 0) break;
            return true;
        case SDL_MOUSEMOTION:
            e.type = HostEvent::MouseMove;
            e.x = ev.motion.x;
            e.y = ev.motion.y;
            // A set of bits: 1 left, 2 right, 16 middle. Left and middle held together give 17.
            e.buttons = ((ev.motion.state & SDL_BUTTON_LMASK) ? 1 : 0) |
                        ((ev.motion.state & SDL_BUTTON_RMASK) ? 2 : 0) |
                        ((ev.motion.state & SDL_BUTTON_MMASK) ? 16 : 0);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            e.type = ev.type == SDL_MOUSEBUTTONDOWN ? HostEvent::ButtonDown : HostEvent::ButtonUp;
            // A number, not a bit as in the motion case: SDL counts middle as 2 and right as 3,
            // here right is 2 and middle 3. Further buttons become 0 and are dropped below.
            e.button = ev.button.button == SDL_BUTTON_LEFT     ? 1
                       : ev.button.button == SDL_BUTTON_RIGHT  ? 2
                       : ev.button.button == SDL_BUTTON_MIDDLE ? 3
                                                               : 0;
            e.x = ev.button.x;
            e.y = ev.button.y;
            if (e.button == 0) break;
            return true;
        case SDL_MOUSEWHEEL: {
            int d = ev.wheel.y;
            // With the direction flipped SDL reports the opposite sign, so y = 1 becomes -1 here.
            // A purely sideways turn still arrives, with wheel 0.
            if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) d = -d;
            e.type = HostEvent::Wheel;
            e.wheel = d;
            return true;
        }
        case SDL_TEXTINPUT:
            e.type = HostEvent::TextInput;
            e.text = ev.text.text;
            return true;
        case SDL_TEXTEDITING:
            e.type = HostEvent::TextEditing;
            e.text = ev.edit.text;
            return true;
        default:
            break;
        }
    }
    return false;
}

// Pixels are words of the form 0x00RRGGBB, and stride counts pixels, not bytes; it may be larger
// than width.
void SdlWindow::present(const uint32_t* pixels, int width, int height, int stride) {
    if (!m_win) return;
    if (!m_gl) {
        // Fetched anew on each call, because a resize makes the earlier surface invalid.
        SDL_Surface* s = SDL_GetWindowSurface(m_win);
        if (!s) return;
        // Wraps the caller's pixels without copying them, and the blit only reads them, which is
        // why the const can be cast away. SDL counts the pitch in bytes: a stride of 768 is 3072.
        SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint32_t*>(pixels), width, height, 32, stride * 4, SDL_PIXELFORMAT_RGB888);
        if (src) {
            SDL_BlitSurface(src, nullptr, s, nullptr);
            SDL_FreeSurface(src);
        }
        SDL_UpdateWindowSurface(m_win);
        return;
    }
    SDL_GL_MakeCurrent(m_win, m_gl);
    int cw, ch;
    clientSize(cw, ch);
    if (!m_tex) glGenTextures(1, &m_tex);
    glBindTexture(GL_TEXTURE_2D, m_tex);
    // Tells GL how far apart the rows start, so that a stride wider than the picture does not
    // shear it.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, stride);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Storage is allocated only when the size changes; m_texW and m_texH start at 0, so the first
    // picture comes through here. The parameters stay with the texture, and without the NEAREST
    // minifying filter GL would expect mipmaps and not draw it.
    if (m_texW != width || m_texH != height) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // BGRA with the reversed packed type reads each word by value as blue in the lowest byte,
        // whatever the machine's byte order.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, width, height, 0, GL_BGRA,
                     GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
        m_texW = width;
        m_texH = height;
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                        pixels);
    }
    // Back to the default, or a later upload elsewhere would read its rows with this stride.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glViewport(0, 0, cw, ch);
    // Both matrices are pushed here and popped after the quad, so the 3D drawing finds its
    // projection and view unchanged. The viewport is not put back; prepareGL sets its own.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit is one pixel with y running down, so the picture lands unscaled at the top left. A
    // picture 768 wide in a drawable of 1000 leaves 232 columns untouched.
    glOrtho(0, cw, ch, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glColor3f(1, 1, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2i(0, 0);
    glTexCoord2f(1, 0);
    glVertex2i(width, 0);
    glTexCoord2f(1, 1);
    glVertex2i(width, height);
    glTexCoord2f(0, 1);
    glVertex2i(0, height);
    glEnd();
    glPopAttrib();
    // The matrix mode is not among the saved attributes, so it is chosen before each pop. It ends
    // on the model view, the matrix prepareGL's glLoadIdentity is meant to reset.
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    SDL_GL_SwapWindow(m_win);
}

void SdlWindow::textInputOn(int x, int y, int w, int h) {
    SDL_Rect r{x, y, w, h};
    // The rectangle goes in before input starts, so the input method knows from the beginning
    // where to put its window.
    SDL_SetTextInputRect(&r);
    SDL_StartTextInput();
}

void SdlWindow::textInputOff() {
    SDL_StopTextInput();
}

void SdlWindow::prepareGL(int width, int height) {
    if (!m_gl) return;
    SDL_GL_MakeCurrent(m_win, m_gl);
    glViewport(0, 0, width, height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
}

void SdlWindow::swapGL() {
    if (m_gl) SDL_GL_SwapWindow(m_win);
}

void SdlWindow::beep() {
    std::fputc('\a', stderr);
}

// Collects waiting events into SDL's queue without taking them out; poll hands them over later.
void SdlWindow::pump() {
    SDL_PumpEvents();
}
