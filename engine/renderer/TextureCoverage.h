// Where a texture's pixels are see-through, so that drawing can skip what cannot change the picture.
//
// Measured from the texture's kept pixels the first time it is asked for, and forgotten when the
// texture is filled again or goes. A texture that OpenGL draws into (a render texture's target) is
// never measured: its kept pixels do not say what it shows.
#pragma once

#include <memory>
#include <vector>

namespace cocos2d {

class Texture2D;

// A rectangle of texels, row 0 at the top, right and bottom excluded.
struct TexelRegion {
    int left = 0, top = 0, right = 0, bottom = 0;
    // Every texel it holds, and every one within a texel of it, is fully opaque.
    bool opaque = false;
};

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
    // Every texel is opaque white (false when not known): whatever a quad samples of it, the default
    // program gives the quad's own colour. Kept like of().
    static bool isPlainWhite(const Texture2D* texture);
    // The texture's parts that are not clear, as rectangles that do not overlap, in bands of
    // kBandRows rows: a texel within one texel of a region's edge may be sampled for a pixel just
    // inside it, so a region counts as opaque only when those texels are opaque too, and what lies
    // outside every region is clear with the same margin. Short clear or opaque runs across a band
    // join the blended parts beside them, so that a band holds few regions. Pictures under 256
    // texels high or wide have thinner bands or shorter runs, down to one texel. None when all is clear
    // or the texture is unknown (see known). Measured once, kept like of().
    static std::shared_ptr<const std::vector<TexelRegion>> regions(const Texture2D* texture);
    static constexpr int kBandRows = 8;
    static constexpr int kMinRun = 8;

    // Its pixels changed or it goes: measured again when next asked.
    static void forget(const Texture2D* texture);
    // OpenGL draws its pixels: unknown from now on.
    static void markDrawnByGL(const Texture2D* texture);
};

} // namespace cocos2d
