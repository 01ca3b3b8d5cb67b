// Where a texture's pixels are see-through, so that drawing can skip what cannot change the picture.
//
// Measured from the texture's kept pixels the first time it is asked for, and forgotten when the
// texture is filled again or goes. A texture that OpenGL draws into (a render texture's target) is
// never measured: its kept pixels do not say what it shows.
#pragma once

namespace cocos2d {

class Texture2D;

struct TextureCoverage {
    bool known = false;
    // The smallest rectangle of texels holding every one that is not fully clear, row 0 at the top,
    // right and bottom excluded (empty: all clear).
    int visibleLeft = 0, visibleTop = 0, visibleRight = 0, visibleBottom = 0;
    // The longest run of rows fully opaque across the whole width, bottom excluded (empty: none).
    int opaqueTop = 0, opaqueBottom = 0;

    // The coverage of the texture, measured now if it has not been yet.
    static TextureCoverage of(const Texture2D* texture);
    // Every texel of [left, right) x [top, bottom) (row 0 at the top, within the texture) is fully
    // opaque; false when not known. Kept for each rectangle asked about (the frames of a sheet).
    static bool isOpaque(const Texture2D* texture, int left, int top, int right, int bottom);
    // Its pixels changed or it goes: measured again when next asked.
    static void forget(const Texture2D* texture);
    // OpenGL draws its pixels: unknown from now on.
    static void markDrawnByGL(const Texture2D* texture);
};

} // namespace cocos2d
