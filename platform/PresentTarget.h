#pragma once
#include <cstdint>

// Where a finished 2D picture goes: the window (a texture draw and a swap) or the headless
// host (kept for screenshots). Pixels are 0x00RRGGBB, rows top to bottom.
class PresentTarget {
public:
    virtual ~PresentTarget() = default;
    virtual void present(const uint32_t* pixels, int width, int height, int stride) = 0;
};
