#pragma once
#include <cstdint>
#include <string>

// Writes 0x00RRGGBB pixels (top-down rows) as an RGB PNG. False, with a reason, on failure.
bool writePng(const std::string& path, const uint32_t* pixels, int width, int height, int stride,
              std::string* error = nullptr);
