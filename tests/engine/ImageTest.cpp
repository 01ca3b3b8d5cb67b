// PNG decoding into RGBA8888 for every colour type, depth and interlacing; saving and reloading;
// clean failures on anything that is not a sound PNG.
#include "support/TempFolder.h"
#include "cocos2d.h"

#include <gtest/gtest.h>
#include <png.h>

#include <vector>

// Pictures are described as packed rows, encoded in memory by libpng through encodePng and handed
// to Image, whose pixels are then compared byte by byte with hand-written RGBA. No sample files
// are needed, and each case shows its input beside its expected output. A second test goes through
// the disk and the FileUtils search path. The last one damages encoded data and expects loading to
// return false.
USING_NS_CC;

namespace {

using Bytes = std::vector<unsigned char>;

// The cases fill this by position, so the order of the fields matters. The trailing fields have
// defaults and are given only for palettes and transparent greys.
struct PngSpec {
    int width;
    int height;
    int colorType;
    int bitDepth;
    bool interlaced;
    Bytes rows; // packed rows as the PNG stores them
    std::vector<png_color> palette = {};
    Bytes paletteAlpha = {};
    bool greyTransparent = false;
    png_uint_16 transparentGrey = 0;
};

// libpng hands over its output in several pieces, so each is appended. The vector is the pointer
// that encodePng gave to png_set_write_fn.
void appendToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

Bytes encodePng(const PngSpec& spec) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendToVector, nullptr);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colorType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!spec.palette.empty())
        png_set_PLTE(png, info, spec.palette.data(), static_cast<int>(spec.palette.size()));
    // May be shorter than the palette: entries without an alpha are opaque, so {128} makes only
    // colour 0 half transparent.
    if (!spec.paletteAlpha.empty())
        png_set_tRNS(png, info, spec.paletteAlpha.data(), static_cast<int>(spec.paletteAlpha.size()), nullptr);
    if (spec.greyTransparent) {
        png_color_16 grey{};
        grey.gray = spec.transparentGrey;
        png_set_tRNS(png, info, nullptr, 0, &grey);
    }
    png_write_info(png, info);
    // The row length is derived from the data, so the bytes must divide evenly among the rows: 9 x
    // 9 RGBA gives 324 / 9 = 36.
    const size_t rowBytes = spec.rows.size() / static_cast<size_t>(spec.height);
    std::vector<png_bytep> rows;
    for (int y = 0; y < spec.height; ++y) rows.push_back(const_cast<png_bytep>(spec.rows.data() + rowBytes * y));
    // Takes whole rows even for an interlaced picture; libpng splits them into the Adam7 passes
    // itself.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes pixelsOf(const Image& image) { return Bytes(image.getData(), image.getData() + image.getDataLen()); }

TEST(ImageTest, EveryPngKindDecodesToRgba) {
    // A 9 x 9 picture uses every pass of the interlacing.
    Bytes rgba9;
    // Red equals the pixel's index, 0 to 80, so a pixel that a pass puts in the wrong place shows
    // up. Other channels may wrap at 256: pixel 40 is 40, 215, 120, 24.
    for (int i = 0; i < 9 * 9; ++i)
        rgba9.insert(rgba9.end(), {static_cast<unsigned char>(i), static_cast<unsigned char>(255 - i),
                                   static_cast<unsigned char>(i * 3), static_cast<unsigned char>(i * 7)});
    const struct {
        const char* name;
        PngSpec spec;
        // Four bytes a pixel whatever the source. 0xa0 starts with the bits 101, giving white,
        // black, white; 0x10 holds the palette indices 1 and 0; the 16-bit sample 0x8080 becomes
        // 128.
        Bytes expected;
    } cases[] = {
        {"RGBA", {2, 1, PNG_COLOR_TYPE_RGBA, 8, false, {1, 2, 3, 4, 250, 251, 252, 0}},
         {1, 2, 3, 4, 250, 251, 252, 0}},
        {"RGB", {2, 1, PNG_COLOR_TYPE_RGB, 8, false, {1, 2, 3, 200, 201, 202}}, {1, 2, 3, 255, 200, 201, 202, 255}},
        {"grey", {2, 1, PNG_COLOR_TYPE_GRAY, 8, false, {7, 240}}, {7, 7, 7, 255, 240, 240, 240, 255}},
        {"grey and alpha", {2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {7, 9, 240, 0}}, {7, 7, 7, 9, 240, 240, 240, 0}},
        {"1-bit grey", {3, 1, PNG_COLOR_TYPE_GRAY, 1, false, {0xa0}}, {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255}},
        {"grey with a transparent shade", {2, 1, PNG_COLOR_TYPE_GRAY, 8, false, {0, 90}, {}, {}, true, 0},
         {0, 0, 0, 0, 90, 90, 90, 255}},
        {"palette with transparency",
         {3, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {1, 0, 2}, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, {128}},
         {0, 255, 0, 255, 255, 0, 0, 128, 0, 0, 255, 255}},
        {"4-bit palette", {2, 1, PNG_COLOR_TYPE_PALETTE, 4, false, {0x10}, {{10, 20, 30}, {40, 50, 60}}},
         {40, 50, 60, 255, 10, 20, 30, 255}},
        {"16-bit RGB", {2, 1, PNG_COLOR_TYPE_RGB, 16, false, {0xff, 0xff, 0, 0, 0x80, 0x80, 0, 0, 0x80, 0x80, 0xff, 0xff}},
         {255, 0, 128, 255, 0, 128, 255, 255}},
        {"16-bit grey and alpha", {1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, {0x80, 0x80, 0xff, 0xff}},
         {128, 128, 128, 255}},
        {"interlaced RGBA", {9, 9, PNG_COLOR_TYPE_RGBA, 8, true, rgba9}, rgba9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes png = encodePng(c.spec);
        Image* image = new Image();
        ASSERT_TRUE(image->initWithImageData(png.data(), static_cast<ssize_t>(png.size())));
        EXPECT_EQ(image->getWidth(), c.spec.width);
        EXPECT_EQ(image->getHeight(), c.spec.height);
        EXPECT_EQ(pixelsOf(*image), c.expected);
        image->release();
    }
}

TEST(ImageTest, SavedPicturesLoadBackByName) {
    TempFolder folder;
    // Two bytes more than a 2 x 2 RGBA picture needs; only the first 16 may come back.
    const Bytes pixels{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 170, 180};
    Image source;
    ASSERT_TRUE(source.initWithRawData(pixels.data(), 16, 2, 2));
    ASSERT_TRUE(source.saveToFile(folder.path() + "shot.png"));
    ASSERT_TRUE(source.saveToFile(folder.path() + "shot-rgb.png", true));

    FileUtils::getInstance()->addSearchPath(folder.path());
    Image again;
    ASSERT_TRUE(again.initWithImageFile("shot.png"));
    EXPECT_EQ(pixelsOf(again), Bytes(pixels.begin(), pixels.begin() + 16));
    Image rgb;
    ASSERT_TRUE(rgb.initWithImageFile(folder.path() + "shot-rgb.png"));
    // The file saved with true carries no alpha, so it reads back as 255 while the colours are
    // unchanged.
    EXPECT_EQ(pixelsOf(rgb), (Bytes{10, 20, 30, 255, 50, 60, 70, 255, 90, 100, 110, 255, 130, 140, 150, 255}));
    // Drops the shared FileUtils along with the search path added above, so that later tests do
    // not look in the temporary folder.
    FileUtils::destroyInstance();

    EXPECT_FALSE(source.saveToFile(folder.path() + "missing/folder/x.png"));
}

TEST(ImageTest, AnythingElseFailsCleanly) {
    Bytes good = encodePng({4, 4, PNG_COLOR_TYPE_RGB, 8, false, Bytes(48, 77)});
    Bytes truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    Bytes badHeaderCrc = good;
    // Byte 20 comes after the 8-byte signature, the chunk's 4-byte length and type and the 4-byte
    // width, so it is the top byte of the height.
    badHeaderCrc[20] ^= 0x01; // inside IHDR: its CRC no longer matches
    // kMaxSide + 1 one-bit pixels, rounded up to whole bytes, take (kMaxSide + 8) / 8 bytes.
    Bytes tooWide = encodePng({Image::kMaxSide + 1, 1, PNG_COLOR_TYPE_GRAY, 1, false, Bytes((Image::kMaxSide + 8) / 8, 0)});
    const struct {
        const char* name;
        Bytes data;
    } cases[] = {
        {"JPEG", {0xff, 0xd8, 0xff, 0xe0, 0, 0x10, 'J', 'F', 'I', 'F', 0}},
        {"signature only", Bytes(good.begin(), good.begin() + 8)},
        {"truncated", truncated},
        {"damaged header", badHeaderCrc},
        {"too wide", tooWide},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image image;
        // A refusal must also be logged, so an empty stderr fails the case.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(image.initWithImageData(c.data.data(), static_cast<ssize_t>(c.data.size())));
        EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
    }
    Image image;
    EXPECT_FALSE(image.initWithImageData(nullptr, 0));
    EXPECT_FALSE(image.initWithImageFile("no-such-picture.png"));
}

} // namespace
