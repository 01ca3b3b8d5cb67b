// A picture ready to draw: premultiplied RGBA pixels kept in memory, uploaded to OpenGL the first
// time it is drawn in a window.
//
// Headless runs never upload; sizes and pixels work all the same. Filtering is nearest-neighbour
// unless setAntiAliasTexParameters asks for linear: every picture of the game is pixel art drawn
// scaled up by whole factors, where linear filtering would only blur.
#pragma once

#include "base/Ref.h"
#include "math/Geometry.h"

#include <vector>

namespace cocos2d {

class Image;

class Texture2D : public Ref {
public:
    // Every texture is stored as RGBA8888; the other formats are accepted and stored the same way.
    enum class PixelFormat { AUTO, RGBA8888, RGB888, RGBA4444, RGB565, A8, DEFAULT = AUTO };

    Texture2D();
    ~Texture2D() override;

    // Copies the image's pixels (straight alpha) and premultiplies them.
    bool initWithImage(Image* image);
    // width x height RGBA8888 pixels with straight alpha.
    bool initWithData(const unsigned char* rgba, int width, int height);

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    Size getContentSize() const { return Size(static_cast<float>(_width), static_cast<float>(_height)); }
    Size getContentSizeInPixels() const { return getContentSize(); }
    bool hasPremultipliedAlpha() const { return true; }
    // The premultiplied pixels, row 0 at the top.
    const std::vector<unsigned char>& getPixels() const { return _pixels; }

    // Nearest-neighbour filtering (the default).
    void setAliasTexParameters();
    // Linear filtering.
    void setAntiAliasTexParameters();
    bool isAntiAliased() const { return _antiAlias; }

    // The OpenGL texture, uploaded now if this context has not got it yet; 0 without a context.
    unsigned int getName();

private:
    void applyFilter();

    std::vector<unsigned char> _pixels;
    int _width = 0;
    int _height = 0;
    bool _antiAlias = false;
    unsigned int _name = 0;
    unsigned int _contextGeneration = 0;
};

} // namespace cocos2d
