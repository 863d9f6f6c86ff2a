#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Reads the 8-bit RGB and RGBA PNG files the game's screenshots are, with their own inflater, so
// tests need no image library. Throws std::runtime_error naming the file on anything else.
struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows from the top

    static PngImage Read(const std::string& file);
    // Pixel from the lower left corner, as the engine counts screen pixels.
    const uint8_t* AtScreen(int x, int y) const {
        return &rgba[(static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) +
                      static_cast<size_t>(x)) *
                     4];
    }
};
