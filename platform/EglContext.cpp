/*
 * Sets up off-screen desktop OpenGL through EGL: a display is picked, create builds a config and
 * context on it, and resize supplies the pbuffer that makeCurrent binds. The context has to exist
 * before resize or makeCurrent can work; both return false without one. readPixels reads from
 * whichever context is current on the calling thread, so makeCurrent comes first when several are
 * in use.
 */
#include "platform/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <cstring>

namespace {

EGLDisplay openDisplay() {
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // Without a display this asks for the client extensions, and the answer is null where EGL has
    // none, hence the check of ext before strstr.
    const char* ext = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (getPlatformDisplay && ext && std::strstr(ext, "EGL_MESA_platform_surfaceless")) {
        EGLDisplay d =
            getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (d != EGL_NO_DISPLAY) return d;
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

} // namespace

EglContext::~EglContext() {
    if (!m_dpy) return;
    eglMakeCurrent(m_dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_surf) eglDestroySurface(m_dpy, m_surf);
    if (m_ctx) eglDestroyContext(m_dpy, m_ctx);
    // The display stays initialised: it is shared by every context of the process, and
    // terminating it unloads the driver under whoever still uses it.
}

bool EglContext::create(int width, int height, std::string* error) {
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    EGLDisplay dpy = openDisplay();
    if (dpy == EGL_NO_DISPLAY || !eglInitialize(dpy, nullptr, nullptr))
        return fail("no EGL display");
    // Stored before the later steps can fail, so that the destructor can clean up after a
    // half-finished create.
    m_dpy = dpy;
    const EGLint attrs[] = {EGL_SURFACE_TYPE,
                            EGL_PBUFFER_BIT,
                            EGL_RED_SIZE,
                            8,
                            EGL_GREEN_SIZE,
                            8,
                            EGL_BLUE_SIZE,
                            8,
                            EGL_DEPTH_SIZE,
                            16,
                            EGL_RENDERABLE_TYPE,
                            EGL_OPENGL_BIT,
                            EGL_NONE};
    EGLConfig cfg;
    EGLint n = 0;
    if (!eglChooseConfig(dpy, attrs, &cfg, 1, &n) || n < 1)
        return fail("no EGL config for desktop OpenGL");
    m_cfg = cfg;
    // EGL starts each thread on OpenGL ES, so desktop OpenGL has to be chosen before
    // eglCreateContext.
    if (!eglBindAPI(EGL_OPENGL_API)) return fail("EGL cannot bind desktop OpenGL");
    EGLContext ctx = eglCreateContext(dpy, cfg, EGL_NO_CONTEXT, nullptr);
    if (ctx == EGL_NO_CONTEXT) return fail("cannot create an OpenGL context");
    m_ctx = ctx;
    if (!resize(width, height)) return fail("cannot create the off-screen surface");
    return true;
}

bool EglContext::resize(int width, int height) {
    if (!m_ctx) return false;
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    if (m_surf && width == m_w && height == m_h) return makeCurrent();
    // A surface that is still current is only marked for deletion, so it is released first.
    eglMakeCurrent(m_dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_surf) eglDestroySurface(m_dpy, m_surf);
    const EGLint pb[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    m_surf = eglCreatePbufferSurface(m_dpy, m_cfg, pb);
    if (m_surf == EGL_NO_SURFACE) {
        m_surf = nullptr;
        return false;
    }
    m_w = width;
    m_h = height;
    return makeCurrent();
}

bool EglContext::makeCurrent() {
    return m_ctx && m_surf && eglMakeCurrent(m_dpy, m_surf, m_surf, m_ctx);
}

std::vector<uint32_t> EglContext::readPixels() const {
    std::vector<uint32_t> out(static_cast<size_t>(m_w) * m_h);
    if (!m_ctx || out.empty()) return out;
    std::vector<uint8_t> rgba(out.size() * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_w, m_h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // OpenGL delivers the bottom row first, so rows are flipped: with m_h = 4, output row 0 comes
    // from row 3. Bytes 12 34 56 (hex) become 0x00123456; alpha is dropped.
    for (int y = 0; y < m_h; ++y) {
        const uint8_t* src = rgba.data() + static_cast<size_t>(m_h - 1 - y) * m_w * 4;
        uint32_t* dst = out.data() + static_cast<size_t>(y) * m_w;
        for (int x = 0; x < m_w; ++x)
            dst[x] =
                (uint32_t(src[x * 4]) << 16) | (uint32_t(src[x * 4 + 1]) << 8) | src[x * 4 + 2];
    }
    return out;
}
