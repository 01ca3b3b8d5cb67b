// A decoded picture: RGBA8888 pixels and a size.
#pragma once

#include "base/Ref.h"

#include <cstddef>
#include <memory>
#include <string>

namespace cocos2d {

class Image : public Ref {
public:
    Image();
    ~Image() override;

    // PNG through libpng; anything else fails with a log line naming the file.
    bool initWithImageFile(const std::string& path);
    bool initWithImageData(const unsigned char* data, ssize_t dataLen);
    // Pixels already in RGBA8888 (tests, render targets).
    bool initWithRawData(const unsigned char* data, ssize_t dataLen, int width, int height);

    unsigned char* getData() { return _data.get(); }
    const unsigned char* getData() const { return _data.get(); }
    ssize_t getDataLen() const { return static_cast<ssize_t>(_dataLen); }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    bool hasAlpha() const { return true; }
    // Writes a PNG (RGBA, or RGB when isToRGB).
    bool saveToFile(const std::string& filename, bool isToRGB = false) const;

    // Larger pictures are refused: no texture of the game comes near, and a damaged header must
    // not make the decoder ask for gigabytes.
    static constexpr int kMaxSide = 8192;

private:
    bool decodePng(const unsigned char* data, size_t dataLen, const std::string& source);

    // Not a vector: a picture is written whole by the decoder, so zero-filling it first is waste.
    std::unique_ptr<unsigned char[]> _data;
    size_t _dataLen = 0;
    int _width = 0;
    int _height = 0;
};

} // namespace cocos2d
