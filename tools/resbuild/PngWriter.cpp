// PNG encoding through libpng into memory.
#include "PngWriter.h"

#include <png.h>

namespace resbuild {

namespace {
// libpng delivers the encoded data in pieces. The io pointer is the string handed to
// png_set_write_fn, so appending keeps them in order.
void appendBytes(png_structp png, png_bytep data, png_size_t len) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), len);
}
// Given null instead, libpng would install its own flush, which takes the io pointer for a FILE.
void noFlush(png_structp) {}
} // namespace

std::string PngWriter::encode(const Canvas& canvas) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return {};
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this setjmp, so a failure in a later call also
    // frees both structs and returns the empty string.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return {};
    }
    png_set_write_fn(png, &out, appendBytes, noFlush);
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, png_uint_32(canvas.width()), png_uint_32(canvas.height()), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const auto& px = canvas.pixels();
    // Rows go in from the top, each width * 4 bytes long.
    for (int y = 0; y < canvas.height(); ++y)
        png_write_row(png, const_cast<png_bytep>(px.data() + size_t(y) * canvas.width() * 4));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace resbuild
