#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vornith::engine::sdl {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // rows from the top, 4 bytes per pixel
};

// Writes 8-bit RGBA rows (top row first) as PNG. The file appears whole or not at all.
// On failure returns false and says why in error.
bool WritePng(const std::string& path, const RgbaImage& image, std::string& error);
// Reads any 8-bit PNG as RGBA.
bool ReadPng(const std::string& path, RgbaImage& image, std::string& error);

}  // namespace vornith::engine::sdl
