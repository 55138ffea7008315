#pragma once
#include <cstdint>
#include <string>
#include <vector>

// An OpenGL compatibility context without a window (Mesa's surfaceless platform and a pbuffer),
// for the headless host, tests and benchmarks.
class EglContext {
public:
    EglContext() = default;
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    bool create(int width, int height, std::string* error);
    bool resize(int width, int height);
    bool makeCurrent();
    bool isValid() const { return m_ctx != nullptr; }
    int width() const { return m_w; }
    int height() const { return m_h; }

    // The back buffer as 0x00RRGGBB pixels, top row first.
    std::vector<uint32_t> readPixels() const;

private:
    void* m_dpy = nullptr;
    void* m_cfg = nullptr;
    void* m_ctx = nullptr;
    void* m_surf = nullptr;
    int m_w = 0, m_h = 0;
};
