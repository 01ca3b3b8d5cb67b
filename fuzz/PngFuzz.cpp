// Fuzzes the PNG decoder; a decoded picture must hold exactly width x height RGBA pixels.
#include "platform/Image.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cocos2d::Image image;
    if (image.initWithImageData(data, static_cast<ssize_t>(size))) {
        if (image.getDataLen() != static_cast<ssize_t>(image.getWidth()) * image.getHeight() * 4) std::abort();
        volatile unsigned char last = image.getData()[image.getDataLen() - 1];
        (void)last;
    }
    return 0;
}
