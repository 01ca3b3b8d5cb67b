// PNG decoding and encoding through libpng. Every colour type, bit depth and interlacing is
// converted to 8-bit RGBA so the texture code sees one format.
#include "platform/Image.h"

#include "base/Data.h"
#include "platform/FileUtils.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace cocos2d {

namespace {

// A read position over bytes owned by the caller, which must outlive the decode. pos never passes
// size.
struct PngSource {
    const unsigned char* data;
    size_t size;
    size_t pos;
};

// A fixed buffer, so the error path allocates nothing and the text is still there after the
// longjmp.
struct PngErrorState {
    char message[128];
};

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // Written as a subtraction so it cannot wrap: with size 100 and pos 90, a request for 20
    // exceeds the 10 left. png_error does not return, so the copy is not reached.
    if (length > source->size - source->pos) png_error(png, "file truncated");
    std::memcpy(out, source->data + source->pos, length);
    source->pos += length;
}

// libpng requires that an error handler not return; this one keeps the message, cut to 127
// characters, and jumps to the setjmp in decodePng.
[[noreturn]] void onPngError(png_structp png, png_const_charp message) {
    auto* state = static_cast<PngErrorState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof(state->message), "%s", message ? message : "unknown error");
    png_longjmp(png, 1);
}

// Warnings are dropped and decoding goes on; a null handler would bring back libpng's printing to
// stderr.
void onPngWarning(png_structp, png_const_charp) {}

// What the decoder fills; allocated before setjmp so nothing it owns is lost across a longjmp.
struct PngDecodeState {
    std::unique_ptr<unsigned char[]> pixels;
    std::vector<png_bytep> rows;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
};

} // namespace

Image::Image() = default;
Image::~Image() = default;

bool Image::initWithImageFile(const std::string& path) {
    Data data = FileUtils::getInstance()->getDataFromFile(path);
    if (data.isNull()) {
        CCLOG("Image: cannot read %s", path.c_str());
        return false;
    }
    return decodePng(data.getBytes(), static_cast<size_t>(data.getSize()), path);
}

bool Image::initWithImageData(const unsigned char* data, ssize_t dataLen) {
    if (!data || dataLen <= 0) {
        CCLOG("Image: no picture data");
        return false;
    }
    return decodePng(data, static_cast<size_t>(dataLen), "(picture in memory)");
}

// The members are replaced only after the whole picture has been decoded, so a failure that
// returns false leaves the previous picture in place.
bool Image::decodePng(const unsigned char* data, size_t dataLen, const std::string& source) {
    // The length is tested first because png_sig_cmp reads eight bytes. They are not consumed:
    // libpng reads the signature again from position 0.
    if (dataLen < 8 || png_sig_cmp(data, 0, 8) != 0) {
        CCLOG("Image: %s is not a PNG picture", source.c_str());
        return false;
    }
    PngErrorState errorState{};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &errorState, onPngError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(png ? &png : nullptr, nullptr, nullptr);
        CCLOG("Image: out of memory decoding %s", source.c_str());
        return false;
    }
    PngSource input{data, dataLen, 0};
    auto state = std::make_unique<PngDecodeState>();

    // Returns zero when set up, and nonzero when a libpng error below jumps back. The objects used
    // after the jump were created above this line.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        CCLOG("Image: %s is a damaged PNG picture: %s", source.c_str(), errorState.message);
        return false;
    }
    png_set_read_fn(png, &input, readFromMemory);
    // Must precede png_read_info, which rejects a header beyond the limits. The largest picture,
    // 8192x8192, takes 256 MiB as RGBA.
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_read_info(png, info);

    int bitDepth = 0;
    int colorType = 0;
    png_get_IHDR(png, info, &state->width, &state->height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    const bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // From here each source form is brought to four 8-bit channels. A 4-bit grey picture without
    // transparency is widened to 8 bits, spread to RGB and given 0xff as alpha; a palette with
    // tRNS becomes RGB and takes its alpha from that chunk, so it gets no filler.
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (hasTransparency) png_set_tRNS_to_alpha(png);
    if (bitDepth == 16) png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !hasTransparency) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Comes after all the conversions, so that the row size asked for next describes the converted
    // pixels.
    png_read_update_info(png, info);

    const size_t rowBytes = png_get_rowbytes(png, info);
    // The buffer and getData's readers count on four bytes a pixel without padding: 100 pixels
    // make 400 bytes. Any other size goes through the error path above.
    if (rowBytes != static_cast<size_t>(state->width) * 4) png_error(png, "unexpected pixel layout");
    state->pixels.reset(new unsigned char[rowBytes * state->height]);
    state->rows.resize(state->height);
    // All rows point into one block, top row first, so the finished picture is contiguous.
    for (png_uint_32 y = 0; y < state->height; ++y) state->rows[y] = state->pixels.get() + rowBytes * y;
    png_read_image(png, state->rows.data());
    png_destroy_read_struct(&png, &info, nullptr);

    _data = std::move(state->pixels);
    _dataLen = rowBytes * state->height;
    _width = static_cast<int>(state->width);
    _height = static_cast<int>(state->height);
    return true;
}

bool Image::initWithRawData(const unsigned char* data, ssize_t dataLen, int width, int height) {
    // Widened before multiplying, so large sides do not overflow int. A 2x2 picture needs 16
    // bytes; surplus bytes are ignored, and a refusal leaves the current picture as it was.
    if (!data || width <= 0 || height <= 0 || dataLen < static_cast<ssize_t>(width) * height * 4) return false;
    _dataLen = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    _data.reset(new unsigned char[_dataLen]);
    std::memcpy(_data.get(), data, _dataLen);
    _width = width;
    _height = height;
    return true;
}

bool Image::saveToFile(const std::string& filename, bool isToRGB) const {
    if (!_data || _width <= 0 || _height <= 0) {
        CCLOG("Image: nothing to save to %s", filename.c_str());
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(_width);
    image.height = static_cast<png_uint_32>(_height);
    const unsigned char* pixels = _data.get();
    std::vector<unsigned char> rgb;
    if (isToRGB) {
        const size_t count = static_cast<size_t>(_width) * static_cast<size_t>(_height);
        rgb.resize(count * 3);
        // Alpha is dropped, not blended: pixel 2 copies bytes 8 to 10 to bytes 6 to 8.
        for (size_t i = 0; i < count; ++i) std::memcpy(&rgb[i * 3], pixels + i * 4, 3);
        pixels = rgb.data();
        image.format = PNG_FORMAT_RGB;
    } else {
        image.format = PNG_FORMAT_RGBA;
    }
    // The zero stride tells libpng that the rows are packed without gaps, which holds for both
    // buffers.
    if (!png_image_write_to_file(&image, filename.c_str(), 0, pixels, 0, nullptr)) {
        CCLOG("Image: cannot write %s: %s", filename.c_str(), image.message);
        png_image_free(&image);
        return false;
    }
    return true;
}

} // namespace cocos2d
