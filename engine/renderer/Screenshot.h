// Reading the drawn frame back: for screenshots and for render tests that check pixels.
#pragma once

#include <functional>
#include <string>

namespace cocos2d {

class Image;

namespace utils {

// The current frame buffer as an RGBA image, row 0 at the top; null without a window.
// Autoreleased.
Image* captureFramebuffer();

// After the next frame is drawn, writes it to a PNG file (a relative name goes into the writable
// folder) and calls afterCaptured with the result and the path. Without a window or renderer the
// callback reports failure at once.
void captureScreen(const std::function<void(bool, const std::string&)>& afterCaptured,
                   const std::string& filename);

} // namespace utils
} // namespace cocos2d
