// Placeholder: PNG decoding arrives with the files-and-data work.
#include "platform/Image.h"

namespace cocos2d {

Image::Image() = default;
Image::~Image() = default;

bool Image::initWithImageFile(const std::string& path) {
    CCLOG("Image: cannot decode %s yet", path.c_str());
    return false;
}

bool Image::initWithImageData(const unsigned char*, ssize_t) { return false; }

bool Image::initWithRawData(const unsigned char* data, ssize_t dataLen, int width, int height) {
    if (!data || width <= 0 || height <= 0 || dataLen < static_cast<ssize_t>(width) * height * 4) return false;
    _data.assign(data, data + static_cast<ssize_t>(width) * height * 4);
    _width = width;
    _height = height;
    return true;
}

bool Image::saveToFile(const std::string&, bool) const { return false; }

} // namespace cocos2d
