/*
 * Moves 8-bit RGBA pictures between memory and PNG files through libpng's png_image interface, and
 * passes its messages on in the caller's error text.
 */
#include "engine/backends/sdl/PngFile.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace vornith::engine::sdl {

bool WritePng(const std::string& path, const RgbaImage& image, std::string& error) {
    // The buffer must hold exactly width * height * 4 bytes, 24 for a 3 by 2 picture: libpng gets
    // a bare pointer and would read past the end of a shorter one.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        error = "no picture to write";
        return false;
    }
    png_image encoder;
    std::memset(&encoder, 0, sizeof encoder);
    encoder.version = PNG_IMAGE_VERSION;
    encoder.width = static_cast<png_uint_32>(image.width);
    encoder.height = static_cast<png_uint_32>(image.height);
    encoder.format = PNG_FORMAT_RGBA;
    const std::string partial = path + ".partial";
    if (!png_image_write_to_file(&encoder, partial.c_str(), 0, image.pixels.data(), 0, nullptr)) {
        error = std::string("cannot write ") + partial + ": " + encoder.message;
        std::remove(partial.c_str());
        return false;
    }
    std::error_code ec;
    // The finished file takes the target's name only now, so a failed encode leaves whatever was
    // at path as it was.
    std::filesystem::rename(partial, path, ec);
    if (ec) {
        std::remove(partial.c_str());
        error = "cannot move the picture to " + path + ": " + ec.message();
        return false;
    }
    return true;
}

bool ReadPng(const std::string& path, RgbaImage& image, std::string& error) {
    png_image decoder;
    std::memset(&decoder, 0, sizeof decoder);
    decoder.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&decoder, path.c_str())) {
        error = std::string("cannot read ") + path + ": " + decoder.message;
        return false;
    }
    decoder.format = PNG_FORMAT_RGBA;
    image.width = static_cast<int>(decoder.width);
    image.height = static_cast<int>(decoder.height);
    // PNG_IMAGE_SIZE depends on the format, so RGBA has to be chosen first. The caller's width,
    // height and pixels are already overwritten if decoding then fails.
    image.pixels.assign(PNG_IMAGE_SIZE(decoder), 0);
    if (!png_image_finish_read(&decoder, nullptr, image.pixels.data(), 0, nullptr)) {
        error = std::string("cannot decode ") + path + ": " + decoder.message;
        png_image_free(&decoder);
        return false;
    }
    return true;
}

}  // namespace vornith::engine::sdl
