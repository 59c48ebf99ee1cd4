/*
 * Writes RGBA8 images to PNG row by row through libpng and reads PNGs back into the same layout.
 * WritePng checks the image, makes the folder, opens the file and allocates the row buffer before
 * EncodeRows runs, so that those resources outlive a libpng error jump. ReadPng uses libpng's
 * simplified API, which reports errors by return value instead.
 */
#include "Renderer/PngFile.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace
{
struct FFileCloser
{
    // unique_ptr skips its deleter for a null pointer, so a failed fopen never gets here.
    void operator()(FILE* F) const { std::fclose(F); }
};
using FFilePtr = std::unique_ptr<FILE, FFileCloser>;
}

namespace
{
// Kept free of objects with destructors: libpng reports errors by longjmp.
bool EncodeRows(FILE* File, const FImageRGBA8& Image, bool bWithAlpha, uint8_t* Row)
{
    png_structp Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop Info = Png ? png_create_info_struct(Png) : nullptr;
    // Info is null when either creation failed, so one test covers both.
    if (!Info)
    {
        png_destroy_write_struct(&Png, nullptr);
        return false;
    }
    // Later libpng errors jump back here with a nonzero result. Png and Info do not change after
    // this point, so their values are still good for the cleanup.
    if (setjmp(png_jmpbuf(Png)))
    {
        png_destroy_write_struct(&Png, &Info);
        return false;
    }
    png_init_io(Png, File);
    // Screenshots favour speed over size: they are written during play.
    png_set_compression_level(Png, 3);
    png_set_IHDR(Png, Info, static_cast<png_uint_32>(Image.Width), static_cast<png_uint_32>(Image.Height), 8,
                 bWithAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(Png, Info);
    for (int Y = 0; Y < Image.Height; ++Y)
    {
        const uint8_t* Src = Image.At(0, Y);
        if (bWithAlpha)
        {
            std::memcpy(Row, Src, static_cast<size_t>(Image.Width) * 4);
        }
        else
        {
            for (int X = 0; X < Image.Width; ++X)
            {
                // Drops the alpha byte: pixel 2 moves from source bytes 8..10 to row bytes 6..8.
                std::memcpy(&Row[static_cast<size_t>(X) * 3], Src + static_cast<size_t>(X) * 4, 3);
            }
        }
        png_write_row(Png, Row);
    }
    png_write_end(Png, nullptr);
    png_destroy_write_struct(&Png, &Info);
    return true;
}
}

bool WritePng(const std::string& Path, const FImageRGBA8& Image, bool bWithAlpha, std::string& OutError)
{
    // EncodeRows indexes Pixels by these dimensions without checking, so the size must match
    // exactly: 2 x 3 pixels need 24 bytes. Widening before the multiplication avoids int overflow.
    if (Image.Width <= 0 || Image.Height <= 0 ||
        Image.Pixels.size() != static_cast<size_t>(Image.Width) * Image.Height * 4)
    {
        OutError = "empty or malformed image";
        return false;
    }
    std::error_code Ec;
    const std::filesystem::path Parent = std::filesystem::path(Path).parent_path();
    if (!Parent.empty())
    {
        // Ec selects the overload that does not throw; if the folder could not be made, fopen
        // fails below and reports it.
        std::filesystem::create_directories(Parent, Ec);
    }
    FFilePtr File(std::fopen(Path.c_str(), "wb"));
    if (!File)
    {
        OutError = "cannot write " + Path + ": " + std::strerror(errno);
        return false;
    }
    // Four bytes per pixel is enough for both formats; RGB rows leave the tail unused.
    std::vector<uint8_t> Row(static_cast<size_t>(Image.Width) * 4);
    // Flushing here brings out write errors such as a full disk, which the closer has no way to
    // return.
    if (!EncodeRows(File.get(), Image, bWithAlpha, Row.data()) || std::fflush(File.get()) != 0)
    {
        OutError = "cannot write " + Path;
        return false;
    }
    return true;
}

bool ReadPng(const std::string& Path, FImageRGBA8& OutImage, std::string& OutError)
{
    png_image Img;
    std::memset(&Img, 0, sizeof(Img));
    Img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&Img, Path.c_str()))
    {
        OutError = "cannot read " + Path + ": " + Img.message;
        return false;
    }
    // The format must be set between the two read calls: it asks for conversion to RGBA, with
    // opaque alpha where the file has none, and PNG_IMAGE_SIZE depends on it.
    Img.format = PNG_FORMAT_RGBA;
    OutImage.Width = static_cast<int>(Img.width);
    OutImage.Height = static_cast<int>(Img.height);
    OutImage.Pixels.assign(PNG_IMAGE_SIZE(Img), 0);
    // A stride of 0 means tightly packed rows. If decoding fails, OutImage has already been
    // resized.
    if (!png_image_finish_read(&Img, nullptr, OutImage.Pixels.data(), 0, nullptr))
    {
        OutError = "cannot decode " + Path + ": " + Img.message;
        png_image_free(&Img);
        return false;
    }
    return true;
}
