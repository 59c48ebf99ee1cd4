#pragma once

// PNG files for screenshots (and for tests that read them back).
#include <cstdint>
#include <string>
#include <vector>

struct FImageRGBA8
{
    int Width = 0;
    int Height = 0;
    // Rows top to bottom, 4 bytes per pixel.
    std::vector<uint8_t> Pixels;

    const uint8_t* At(int X, int Y) const { return &Pixels[(static_cast<size_t>(Y) * Width + X) * 4]; }
};

// Writes an 8-bit RGB(A) PNG, creating missing parent directories; false with a message on failure.
bool WritePng(const std::string& Path, const FImageRGBA8& Image, bool bWithAlpha, std::string& OutError);
// Reads any 8-bit or 16-bit PNG as RGBA8.
bool ReadPng(const std::string& Path, FImageRGBA8& OutImage, std::string& OutError);
