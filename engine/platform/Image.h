// A decoded picture: RGBA8888 pixels and a size.
#pragma once

#include "base/Ref.h"

#include <string>
#include <vector>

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

    unsigned char* getData() { return _data.empty() ? nullptr : _data.data(); }
    const unsigned char* getData() const { return _data.empty() ? nullptr : _data.data(); }
    ssize_t getDataLen() const { return static_cast<ssize_t>(_data.size()); }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    bool hasAlpha() const { return true; }
    // Writes a PNG (RGBA, or RGB when isToRGB).
    bool saveToFile(const std::string& filename, bool isToRGB = false) const;

private:
    std::vector<unsigned char> _data;
    int _width = 0;
    int _height = 0;
};

} // namespace cocos2d
