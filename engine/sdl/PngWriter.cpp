/*
 * Saves a picture in two layers: WriteRgba checks the size, owns the file and removes it on
 * failure, while WriteFile drives libpng. Errors inside libpng reach OnPngError, which stores the
 * message and jumps back into WriteFile, so that they come out as a plain false.
 */
#include "engine/sdl/PngWriter.h"

#include <csetjmp>
#include <cstdio>
#include <filesystem>

#include <png.h>

namespace engine::sdl {

namespace {

constexpr int kBytesPerPixel = 4;
constexpr int kBitDepth = 8;

void OnPngError(png_structp png, png_const_charp message) {
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    if (error) *error = message ? message : "libpng error";
    // libpng does not expect an error handler to return, so control leaves by jumping to the
    // setjmp in WriteFile.
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// The libpng part, kept free of objects with destructors so the error jump skips nothing.
bool WriteFile(std::FILE* file, int width, int height, const std::uint8_t* rgba, std::string* error) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, error, OnPngError, OnPngWarning);
    if (!png) {
        *error = "cannot start libpng";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        *error = "cannot start libpng";
        return false;
    }
    // setjmp gives 0 at first and 1 when OnPngError jumps back; the structs are then freed here,
    // and the caller still closes the file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), kBitDepth,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t stride = static_cast<size_t>(width) * kBytesPerPixel;
    for (int y = 0; y < height; ++y) png_write_row(png, const_cast<png_bytep>(rgba + stride * static_cast<size_t>(y)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool PngWriter::WriteRgba(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                          std::string& error) {
    // The sign is tested first, as a negative size would turn into a huge one in the cast.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * kBytesPerPixel) {
        error = "picture size does not match its pixels";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = "cannot open " + path + " for writing";
        return false;
    }
    bool ok = WriteFile(file, width, height, rgba.data(), &error);
    // Closing flushes buffered bytes and so can fail too; an earlier libpng message is kept.
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        error = "cannot finish writing " + path;
    }
    if (!ok) {
        std::error_code ec;
        // The error_code form reports failure without throwing, and the first reason stays in
        // error.
        std::filesystem::remove(path, ec);
        if (error.empty()) error = "cannot write " + path;
    }
    return ok;
}

} // namespace engine::sdl
