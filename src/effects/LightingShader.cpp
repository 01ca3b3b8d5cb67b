// Room light lists and the lighting pass.
#include "effects/LightingShader.h"

#include "effects/LightSource.h"
#include "renderer/GLContext.h"
#include "renderer/TextureCoverage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

USING_NS_CC;

namespace {

const int kLightWidth = 480;
const int kLightHeight = 270;

// Light positions count from the screen's centre, where the game's root layer sits.
Mat4 fromScreenCentre() {
    return Mat4::translation(kLightWidth * 0.5f, kLightHeight * 0.5f);
}

} // namespace

bool LightingShader::passEnabled = false;
float LightingShader::fadeFactor = 1.0f;

void LightingShader::resetPass() {
    passEnabled = false;
    fadeFactor = 1.0f;
}

LightingShader* LightingShader::create() {
    auto* shader = new (std::nothrow) LightingShader();
    if (shader && shader->init()) {
        shader->autorelease();
        return shader;
    }
    delete shader;
    return nullptr;
}

bool LightingShader::init() {
    return lightTexture() != nullptr;
}

RenderTexture* LightingShader::lightTexture() {
    static RenderTexture* texture = [] {
        RenderTexture* made = RenderTexture::create(kLightWidth, kLightHeight, Texture2D::PixelFormat::RGBA8888);
        if (made) {
            made->retain(); // for the life of the process
            made->setKeepMatrix(true);
        }
        return made;
    }();
    return texture;
}

void LightingShader::addLight(LightSource* light) {
    if (light && !hasLight(light)) lights.push_back(light);
}

void LightingShader::removeLight(LightSource* light) {
    auto found = std::find(lights.begin(), lights.end(), light);
    if (found != lights.end()) lights.erase(found);
}

bool LightingShader::hasLight(const LightSource* light) const {
    return std::find(lights.begin(), lights.end(), light) != lights.end();
}

GLubyte LightingShader::veilOpacity(float factor) const {
    return LightSource::clampOpacity((255.0f - intensity * 255.0f) * factor);
}

namespace {

// The picture under a quad is one opaque colour: every texel of the texture is (r, g, b, 255), and
// so the quad shows exactly its vertex colour.
bool isPlainOpaqueWhite(Texture2D* texture) {
    if (!texture) return false;
    const std::vector<unsigned char>& pixels = texture->getPixels();
    // Small pictures only: it is asked every frame.
    if (pixels.empty() || pixels.size() > 64 * 64 * 4) return false;
    return std::all_of(pixels.begin(), pixels.end(), [](unsigned char c) { return c == 255; });
}

// The default program's drawing darkened by the light texture as the veil darkens the frame: the
// quad's colour times its texel, times (light x veil + 1 - veil), where the light is the texel of
// the light texture under the fragment's design position (nearest, as the veil reads it).
const char* const kLitVertex = R"(#version 120
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
varying vec2 v_lightCoord;
uniform vec2 u_lightScale;
void main() {
    gl_Position = CC_PMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
    v_lightCoord = a_position.xy * u_lightScale;
}
)";

const char* const kLitFragment = R"(#version 120
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
varying vec2 v_lightCoord;
uniform sampler2D u_light;
uniform float u_veil;
void main() {
    vec3 light = texture2D(u_light, v_lightCoord).rgb * u_veil + (1.0 - u_veil);
    gl_FragColor = v_fragmentColor * texture2D(CC_Texture0, v_texCoord) * vec4(light, 1.0);
}
)";

// The lit program's state for the veil's opacity over the light texture; null when the program
// cannot be built (the veil then covers the halos' cells as it always did).
GLProgramState* litState(Texture2D* light, GLubyte opacity) {
    static GLProgramState* state = [] {
        GLProgram* program = GLProgram::createWithByteArrays(kLitVertex, kLitFragment);
        GLProgramState* made = program ? GLProgramState::create(program) : nullptr;
        if (made) {
            made->retain(); // for the life of the process
            made->setScalesWithColour(true);
            made->setUniformVec2("u_lightScale", Vec2(1.0f / kLightWidth, 1.0f / kLightHeight));
        }
        return made;
    }();
    if (!state || !light) return nullptr;
    state->setUniformTexture("u_light", light);
    state->setUniformFloat("u_veil", opacity / 255.0f);
    return state;
}

// What went into the light texture last: drawn again only when something of it changed.
struct LightFill {
    unsigned int context = 0;
    Color4B clearColour;
    std::vector<Texture2D*> textures;
    std::vector<BlendFunc> blends;
    std::vector<V2F_C4B_T2F_Quad> quads;

    bool operator==(const LightFill& other) const {
        return context == other.context && std::memcmp(&clearColour, &other.clearColour, sizeof clearColour) == 0 &&
               textures == other.textures && blends == other.blends && quads.size() == other.quads.size() &&
               (quads.empty() ||
                std::memcmp(quads.data(), other.quads.data(), quads.size() * sizeof(V2F_C4B_T2F_Quad)) == 0);
    }
};

LightFill& lastFill() {
    static auto* fill = new LightFill();
    return *fill;
}

// A plain sprite (no children, the default program) whose quad the fill can record.
bool recordable(Sprite* sprite) {
    return sprite->getChildrenCount() == 0 &&
           (!sprite->getGLProgramState() || sprite->getGLProgramState() == GLProgramState::getDefault());
}

// Whether a quad can leave a mark on the light texture: not wholly outside it, and not clear
// (premultiplied, a colour of zero adds nothing under a blend that keeps the frame where the
// source is clear).
bool marksTexture(const V2F_C4B_T2F_Quad& q, const BlendFunc& blend) {
    const float left = std::min({q.bl.x, q.br.x, q.tl.x, q.tr.x});
    const float right = std::max({q.bl.x, q.br.x, q.tl.x, q.tr.x});
    const float bottom = std::min({q.bl.y, q.br.y, q.tl.y, q.tr.y});
    const float top = std::max({q.bl.y, q.br.y, q.tl.y, q.tr.y});
    if (right <= 0.0f || left >= kLightWidth || top <= 0.0f || bottom >= kLightHeight) return false;
    const bool clear = q.bl.color == Color4B(0, 0, 0, 0) && q.br.color == q.bl.color && q.tl.color == q.bl.color &&
                       q.tr.color == q.bl.color;
    const bool keepsFrame = blend.dst == blend::ONE || blend.dst == blend::ONE_MINUS_SRC_ALPHA;
    return !(clear && keepsFrame);
}

// The screen in cells of kCell x kCell design pixels, for where the frame has been drawn on.
const int kCell = 16;
const int kCellsAcross = (kLightWidth + kCell - 1) / kCell;
const int kCellsDown = (kLightHeight + kCell - 1) / kCell;

// Upright, its texture not turned and shown whole: a picture drawn as one quad (a background layer).
// Upright, its texture not turned.
bool upright(const V2F_C4B_T2F_Quad& q) {
    return q.bl.x == q.tl.x && q.br.x == q.tr.x && q.bl.y == q.br.y && q.tl.y == q.tr.y && q.bl.u == q.tl.u &&
           q.br.u == q.tr.u && q.bl.v == q.br.v && q.tl.v == q.tr.v;
}

bool showsWholePicture(const V2F_C4B_T2F_Quad& q) {
    return upright(q) && std::min(q.bl.u, q.br.u) == 0.0f && std::max(q.bl.u, q.br.u) == 1.0f &&
           std::min(q.bl.v, q.tl.v) == 0.0f && std::max(q.bl.v, q.tl.v) == 1.0f;
}

// Where a region of the picture a whole-picture quad shows lies, in design pixels.
struct DesignBox {
    float left, right, bottom, top;
};
DesignBox regionBox(const V2F_C4B_T2F_Quad& q, const TexelRegion& region, const Texture2D* texture) {
    const float w = static_cast<float>(texture->getPixelsWide()), h = static_cast<float>(texture->getPixelsHigh());
    const auto x = [&q](float u) { return q.bl.x + (u - q.bl.u) / (q.br.u - q.bl.u) * (q.br.x - q.bl.x); };
    const auto y = [&q](float v) { return q.bl.y + (v - q.bl.v) / (q.tl.v - q.bl.v) * (q.tl.y - q.bl.y); };
    const float x0 = x(static_cast<float>(region.left) / w), x1 = x(static_cast<float>(region.right) / w);
    const float y0 = y(static_cast<float>(region.top) / h), y1 = y(static_cast<float>(region.bottom) / h);
    return {std::min(x0, x1), std::max(x0, x1), std::min(y0, y1), std::max(y0, y1)};
}

// The part of an upright quad between design x0..x1 and y0..y1, its texture coordinates following.
V2F_C4B_T2F_Quad partOf(const V2F_C4B_T2F_Quad& q, float x0, float x1, float y0, float y1) {
    const auto u = [&q](float x) { return q.bl.u + (x - q.bl.x) / (q.br.x - q.bl.x) * (q.br.u - q.bl.u); };
    const auto v = [&q](float y) { return q.bl.v + (y - q.bl.y) / (q.tl.y - q.bl.y) * (q.tl.v - q.bl.v); };
    V2F_C4B_T2F_Quad out = q;
    out.bl.x = out.tl.x = x0;
    out.br.x = out.tr.x = x1;
    out.bl.y = out.br.y = y0;
    out.tl.y = out.tr.y = y1;
    out.bl.u = out.tl.u = u(x0);
    out.br.u = out.tr.u = u(x1);
    out.bl.v = out.br.v = v(y0);
    out.tl.v = out.tr.v = v(y1);
    return out;
}

// Cell rectangles: columns c0..c1, rows r0..r1, both ends included.
struct CellRect {
    int c0, c1, r0, r1;
};

// The cells under the design rectangle [left, right) x [bottom, top) (a part cut along the cells
// lies on one); false when none is on screen.
bool cellsUnder(float left, float right, float bottom, float top, CellRect& out) {
    if (right <= 0.0f || left >= kLightWidth || top <= 0.0f || bottom >= kLightHeight) return false;
    const int c0 = std::max(0, static_cast<int>(std::floor(left / kCell)));
    const int r0 = std::max(0, static_cast<int>(std::floor(bottom / kCell)));
    out = {c0, std::max(c0, std::min(kCellsAcross - 1, static_cast<int>(std::ceil(right / kCell)) - 1)), r0,
           std::max(r0, std::min(kCellsDown - 1, static_cast<int>(std::ceil(top / kCell)) - 1))};
    return true;
}

void mark(std::vector<bool>& cells, const CellRect& r) {
    for (int row = r.r0; row <= r.r1; ++row)
        for (int c = r.c0; c <= r.c1; ++c)
            cells[static_cast<size_t>(row * kCellsAcross + c)] = true;
}

bool touches(const std::vector<bool>& cells, const CellRect& r) {
    for (int row = r.r0; row <= r.r1; ++row)
        for (int c = r.c0; c <= r.c1; ++c)
            if (cells[static_cast<size_t>(row * kCellsAcross + c)]) return true;
    return false;
}

// Whether the quads of a run leave on the frame what the veil would leave, drawn with their colours
// darkened as the veil darkens: the default program (the colour multiplies the texture), under a
// blend whose factors do not depend on colours, so what the quad leaves scales with its colour.
bool tintable(const Renderer::QueuedRun& run) {
    const auto alphaOnly = [](GLenum f) {
        return f == blend::ZERO || f == blend::ONE || f == blend::SRC_ALPHA || f == blend::ONE_MINUS_SRC_ALPHA;
    };
    return (!run.state || run.state == GLProgramState::getDefault()) && alphaOnly(run.blend.src) &&
           alphaOnly(run.blend.dst);
}

// How a quad can be cut along the cells, its parts keeping the pixels it draws: an upright one
// whose texture is not turned, anywhere; a turned one (any parallelogram) only when it shows a whole
// picture whose rim is clear, as its parts are upright and reach past it where it is turned, and
// there sample only that rim (textures clamp to their edges). Of one colour, both.
enum class CutKind { None, Upright, Turned };

CutKind cutKind(const V2F_C4B_T2F_Quad& q, Texture2D* texture) {
    if (!(q.bl.color == q.br.color && q.bl.color == q.tl.color && q.bl.color == q.tr.color)) return CutKind::None;
    if (upright(q) && q.bl.x != q.br.x && q.bl.y != q.tl.y) return CutKind::Upright;
    if (!texture) return CutKind::None;
    const auto near = [](float a, float b) { return std::fabs(a - b) <= 1.0e-3f * std::max(1.0f, std::fabs(a)); };
    const bool parallelogram = near(q.bl.x + q.tr.x, q.br.x + q.tl.x) && near(q.bl.y + q.tr.y, q.br.y + q.tl.y) &&
                               q.bl.u + q.tr.u == q.br.u + q.tl.u && q.bl.v + q.tr.v == q.br.v + q.tl.v;
    const float area = (q.br.x - q.bl.x) * (q.tl.y - q.bl.y) - (q.br.y - q.bl.y) * (q.tl.x - q.bl.x);
    const auto corner = [](float t) { return t == 0.0f || t == 1.0f; };
    const bool whole = corner(q.bl.u) && corner(q.br.u) && corner(q.tl.u) && corner(q.bl.v) && corner(q.br.v) &&
                       corner(q.tl.v) && q.bl.u != q.tr.u && q.bl.v != q.tr.v;
    if (!parallelogram || !whole || std::fabs(area) < 1.0e-3f) return CutKind::None;
    const TextureCoverage coverage = TextureCoverage::of(texture);
    const bool rimClear = coverage.known && coverage.visibleLeft > 0 && coverage.visibleTop > 0 &&
                          coverage.visibleRight < static_cast<int>(texture->getPixelsWide()) &&
                          coverage.visibleBottom < static_cast<int>(texture->getPixelsHigh());
    return rimClear ? CutKind::Turned : CutKind::None;
}

// The upright rectangle x0..x1, y0..y1 of a turned quad's plane, its texture coordinates where the
// quad's would be there.
V2F_C4B_T2F_Quad turnedPartOf(const V2F_C4B_T2F_Quad& q, float x0, float x1, float y0, float y1) {
    const float ax = q.br.x - q.bl.x, ay = q.br.y - q.bl.y, bx = q.tl.x - q.bl.x, by = q.tl.y - q.bl.y;
    const float det = ax * by - ay * bx;
    const auto corner = [&](float x, float y) {
        const float px = x - q.bl.x, py = y - q.bl.y;
        const float s = (px * by - py * bx) / det, t = (ax * py - ay * px) / det;
        V2F_C4B_T2F out = q.bl;
        out.x = x;
        out.y = y;
        out.u = q.bl.u + s * (q.br.u - q.bl.u) + t * (q.tl.u - q.bl.u);
        out.v = q.bl.v + s * (q.br.v - q.bl.v) + t * (q.tl.v - q.bl.v);
        return out;
    };
    return {corner(x0, y0), corner(x1, y0), corner(x0, y1), corner(x1, y1)};
}

bool cellOn(const std::vector<bool>& cells, int column, int row) {
    return cells[static_cast<size_t>(row * kCellsAcross + column)];
}

// Where the pass must lay its veil, the room's quads darkened through their colours elsewhere.
//
// The frame starts black, and the veil multiplies black into black: cells nothing was drawn on
// need no veil. Where no halo reaches, the light texture holds one colour, so the veil multiplies
// every pixel there by the same factors: a quad drawn with its colour multiplied by them leaves the
// very same pixels, when everything else drawn on its cells is darkened so too. So the quads the
// map queued (after `firstQuad`, in the target the veil goes to) that can be darkened so are
// darkened where they touch no halo's cell nor a cell of a quad that cannot: the veil covers the
// cells of the others (whole pictures only where they are not clear) and the halos' cells drawn
// on. A darkened quad that shares cells with them is cut along the cells, its parts there left as
// they are; one that cannot be cut is veiled whole, and its cells with it. With `lightKnown` false
// (a light the pass cannot place) nothing is darkened. Every cell when a quad cannot be placed.
//
// With `litState` (the program that darkens each pixel by the light texture as the veil would), a
// darkened quad's parts on the halos' cells are drawn through it instead of being veiled there: the
// veil then covers only the cells of the quads that cannot be darkened so, and the halos' light
// costs the quads drawn there a second texture read rather than a screen of blended pixels.
std::vector<bool> veilCells(Renderer* renderer, size_t firstQuad, const std::vector<V2F_C4B_T2F_Quad>& haloQuads,
                            const std::vector<Texture2D*>& haloTextures, const std::vector<BlendFunc>& haloBlends,
                            bool lightKnown, const float keep[3], GLProgramState* litState) {
    std::vector<bool> veiled(static_cast<size_t>(kCellsAcross * kCellsDown), false);
    const std::vector<Renderer::QueuedRun> runs = renderer->getQueuedRuns();
    // Quads queued before the last custom command may have gone to another target.
    size_t sameTarget = firstQuad;
    for (const Renderer::QueuedRun& run : runs)
        if (run.custom) sameTarget = std::max(sameTarget, run.firstQuad);

    // Each quad's cells: a few rectangles (the parts of a whole picture that are not clear), with
    // the design box each was found from.
    std::vector<CellRect> rects;
    std::vector<DesignBox> boxes;
    // Whether the part of a rectangle replaces the frame's pixels, as an opaque region of a
    // picture drawn opaque does: its parts may be drawn without blending.
    std::vector<bool> opaqueBoxes;
    struct Candidate {
        size_t quad, firstRect, rectCount;
        CutKind cut;
    };
    std::vector<Candidate> candidates;
    const std::vector<V2F_C4B_T2F_Quad>& quads = renderer->getQueuedQuads();
    for (const Renderer::QueuedRun& run : runs) {
        if (run.custom) continue;
        const bool keepsFrameWhereClear =
            (!run.state || run.state == GLProgramState::getDefault()) &&
            (run.blend.dst == blend::ONE || run.blend.dst == blend::ONE_MINUS_SRC_ALPHA ||
             run.blend.dst == blend::ONE_MINUS_SRC_COLOR);
        const bool darkens = lightKnown && tintable(run);
        const bool replaces = (!run.state || run.state == GLProgramState::getDefault()) &&
                              (run.blend.src == blend::ONE || run.blend.src == blend::SRC_ALPHA) &&
                              run.blend.dst == blend::ONE_MINUS_SRC_ALPHA;
        std::shared_ptr<const std::vector<TexelRegion>> regions;
        bool measured = false;
        for (size_t i = run.firstQuad; i < run.firstQuad + run.quadCount; ++i) {
            const V2F_C4B_T2F_Quad& q = quads[i];
            const float left = std::min({q.bl.x, q.br.x, q.tl.x, q.tr.x});
            const float right = std::max({q.bl.x, q.br.x, q.tl.x, q.tr.x});
            const float bottom = std::min({q.bl.y, q.br.y, q.tl.y, q.tr.y});
            const float top = std::max({q.bl.y, q.br.y, q.tl.y, q.tr.y});
            if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(bottom) || !std::isfinite(top)) {
                return std::vector<bool>(veiled.size(), true);
            }
            const size_t first = rects.size();
            CellRect r{};
            const bool whole = keepsFrameWhereClear && run.texture && showsWholePicture(q);
            if (whole && !measured) {
                measured = true;
                if (TextureCoverage::of(run.texture).known) {
                    regions = TextureCoverage::regions(run.texture);
                    if (!regions) regions = std::make_shared<const std::vector<TexelRegion>>(); // all clear
                }
            }
            if (whole && regions) {
                for (const TexelRegion& region : *regions) {
                    const DesignBox box = regionBox(q, region, run.texture);
                    if (!cellsUnder(box.left, box.right, box.bottom, box.top, r)) continue;
                    rects.push_back(r);
                    boxes.push_back(box);
                    opaqueBoxes.push_back(replaces && region.opaque && q.bl.color.a == 255);
                }
            } else if (cellsUnder(left, right, bottom, top, r)) {
                rects.push_back(r);
                boxes.push_back({left, right, bottom, top});
                opaqueBoxes.push_back(false);
            }
            if (rects.size() == first) continue; // nothing on the screen
            if (darkens && i >= sameTarget) {
                candidates.push_back({i, first, rects.size() - first, cutKind(q, run.texture)});
            } else {
                for (size_t k = first; k < rects.size(); ++k)
                    mark(veiled, rects[k]);
            }
        }
    }
    if (candidates.empty()) return veiled;

    // The cells a halo may reach, a design pixel around for the texture's filtering: a whole
    // picture only where it is not clear (a round glow leaves the corners of its square alone).
    std::vector<bool> lit(veiled.size(), false);
    for (size_t h = 0; h < haloQuads.size(); ++h) {
        const V2F_C4B_T2F_Quad& q = haloQuads[h];
        Texture2D* texture = h < haloTextures.size() ? haloTextures[h] : nullptr;
        const BlendFunc blend = h < haloBlends.size() ? haloBlends[h] : BlendFunc::ALPHA_PREMULTIPLIED;
        const bool keepsFrameWhereClear =
            blend.dst == blend::ONE || blend.dst == blend::ONE_MINUS_SRC_ALPHA || blend.dst == blend::ONE_MINUS_SRC_COLOR;
        std::vector<DesignBox> reach;
        if (texture && keepsFrameWhereClear && showsWholePicture(q) && TextureCoverage::of(texture).known) {
            if (const auto regions = TextureCoverage::regions(texture))
                for (const TexelRegion& region : *regions)
                    reach.push_back(regionBox(q, region, texture));
        } else {
            reach.push_back({std::min({q.bl.x, q.br.x, q.tl.x, q.tr.x}), std::max({q.bl.x, q.br.x, q.tl.x, q.tr.x}),
                             std::min({q.bl.y, q.br.y, q.tl.y, q.tr.y}), std::max({q.bl.y, q.br.y, q.tl.y, q.tr.y})});
        }
        for (const DesignBox& box : reach) {
            CellRect r{};
            if (cellsUnder(box.left - 1.0f, box.right + 1.0f, box.bottom - 1.0f, box.top + 1.0f, r)) mark(lit, r);
        }
    }
    // A candidate on a veiled or lit cell: one that can be cut keeps its parts on the lit cells as
    // they are, and those cells take the veil; one that cannot is veiled whole, its cells with it.
    // Until no cell changes.
    std::vector<bool> whole(candidates.size(), false);
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t k = 0; k < candidates.size(); ++k) {
            if (whole[k]) continue;
            const Candidate& c = candidates[k];
            bool blocked = false;
            for (size_t j = c.firstRect; j < c.firstRect + c.rectCount && !blocked; ++j)
                blocked = touches(veiled, rects[j]) || (!litState && touches(lit, rects[j]));
            if (!blocked) continue;
            if (c.cut == CutKind::None) {
                whole[k] = true;
                changed = true;
                for (size_t j = c.firstRect; j < c.firstRect + c.rectCount; ++j)
                    mark(veiled, rects[j]);
                continue;
            }
            if (litState) continue; // its parts on the halos' cells are drawn lit
            for (size_t j = c.firstRect; j < c.firstRect + c.rectCount; ++j)
                for (int row = rects[j].r0; row <= rects[j].r1; ++row)
                    for (int col = rects[j].c0; col <= rects[j].c1; ++col) {
                        const size_t cell = static_cast<size_t>(row * kCellsAcross + col);
                        if (!lit[cell] || veiled[cell]) continue;
                        veiled[cell] = true;
                        changed = true;
                    }
        }
    }
    // How a cell's part of a darkened quad is drawn: left as it is under the veil, through the lit
    // program, or darkened through its colour.
    enum class Way { Veiled, Lit, Tinted };
    const auto way = [&](int col, int row) {
        if (cellOn(veiled, col, row)) return Way::Veiled;
        return litState && cellOn(lit, col, row) ? Way::Lit : Way::Tinted;
    };
    std::vector<Renderer::QuadParts> cuts;
    for (size_t k = 0; k < candidates.size(); ++k) {
        if (whole[k]) continue;
        const Candidate& c = candidates[k];
        bool anyVeiled = false, anyLit = false, allVeiled = true;
        for (size_t j = c.firstRect; j < c.firstRect + c.rectCount; ++j)
            for (int row = rects[j].r0; row <= rects[j].r1; ++row)
                for (int col = rects[j].c0; col <= rects[j].c1; ++col) {
                    const Way w = way(col, row);
                    anyVeiled = anyVeiled || w == Way::Veiled;
                    anyLit = anyLit || w == Way::Lit;
                    allVeiled = allVeiled && w == Way::Veiled;
                }
        if (!anyVeiled && !anyLit) {
            renderer->tintQueuedQuad(c.quad, keep[0], keep[1], keep[2]);
            continue;
        }
        if (allVeiled) continue;
        const V2F_C4B_T2F_Quad& q = quads[c.quad];
        // On no veiled cell, one that cannot be cut is drawn lit whole: the lit program darkens
        // every pixel as the veil would, halo or not.
        if (!anyVeiled && c.cut == CutKind::None) {
            Renderer::QuadParts lit{c.quad, {q}, 0, litState, {true}};
            cuts.push_back(std::move(lit));
            continue;
        }
        // Along each row of cells, a part a run of cells drawn one way long.
        std::vector<V2F_C4B_T2F_Quad> opaqueParts, blendedParts;
        std::vector<bool> opaqueLit, blendedLit;
        for (size_t j = c.firstRect; j < c.firstRect + c.rectCount; ++j) {
            const CellRect& r = rects[j];
            const DesignBox& box = boxes[j];
            for (int row = r.r0; row <= r.r1; ++row) {
                const float y0 = std::max(box.bottom, static_cast<float>(row * kCell));
                const float y1 = std::min(box.top, static_cast<float>((row + 1) * kCell));
                for (int col = r.c0; col <= r.c1;) {
                    const Way w = way(col, row);
                    const int from = col;
                    while (col <= r.c1 && way(col, row) == w)
                        ++col;
                    const float x0 = std::max(box.left, static_cast<float>(from * kCell));
                    const float x1 = std::min(box.right, static_cast<float>(col * kCell));
                    if (x0 >= x1 || y0 >= y1) continue;
                    V2F_C4B_T2F_Quad part =
                        c.cut == CutKind::Upright ? partOf(q, x0, x1, y0, y1) : turnedPartOf(q, x0, x1, y0, y1);
                    if (w == Way::Tinted) Renderer::tint(part, keep[0], keep[1], keep[2]);
                    (opaqueBoxes[j] ? opaqueParts : blendedParts).push_back(part);
                    (opaqueBoxes[j] ? opaqueLit : blendedLit).push_back(w == Way::Lit);
                }
            }
        }
        Renderer::QuadParts cut{c.quad, std::move(opaqueParts), 0, litState, std::move(opaqueLit)};
        cut.opaqueParts = cut.parts.size();
        cut.parts.insert(cut.parts.end(), blendedParts.begin(), blendedParts.end());
        cut.inOtherState.insert(cut.inOtherState.end(), blendedLit.begin(), blendedLit.end());
        cuts.push_back(std::move(cut));
    }
    renderer->replaceQueuedQuads(cuts);
    return veiled;
}

} // namespace

void LightingShader::drawPass(Renderer* renderer, Sprite* ambient, float factor, size_t firstQuad) {
    RenderTexture* texture = lightTexture();
    if (!renderer || !texture) return;
    // Premultiplied, a veil of opacity 0 is a colour of zero: every pixel stays as it was.
    const GLubyte opacity = veilOpacity(factor);
    if (opacity == 0) return;

    // What the light texture is to hold: the ambient colour, then the halos.
    LightFill fill;
    fill.context = GLContext::current();
    fill.clearColour = Color4B(0, 0, 0, 255);
    bool drawAmbient = false;
    if (ambient) {
        ambient->setColor(color);
        // An opaque white picture over the whole texture, drawn over black, leaves the texture its
        // tint exactly: the clear gives the same pixels without a pass over them.
        const Rect area = ambient->getBoundingBox();
        if (ambient->isVisible() && recordable(ambient) && ambient->getDisplayedOpacity() == 255 &&
            ambient->getBlendFunc() == BlendFunc::ALPHA_PREMULTIPLIED && area.getMinX() <= 0.0f &&
            area.getMinY() <= 0.0f && area.getMaxX() >= kLightWidth && area.getMaxY() >= kLightHeight &&
            isPlainOpaqueWhite(ambient->getTexture())) {
            const Color3B tint = ambient->getDisplayedColor();
            fill.clearColour = Color4B(tint.r, tint.g, tint.b, 255);
        } else {
            drawAmbient = true;
        }
    }
    const Mat4 centre = fromScreenCentre();
    std::vector<Sprite*> halos;
    // Without a window nothing is kept: the queue stays what it always was.
    bool recorded = !drawAmbient && fill.context != 0;
    // The light texture holds its clear colour wherever no recorded halo reaches.
    bool lightKnown = !drawAmbient;
    for (LightSource* light : lights) {
        if (!light->enabled || !light->halo->isVisible()) continue;
        Sprite* halo = light->halo;
        if (!recordable(halo)) {
            recorded = false;
            lightKnown = false;
            halos.push_back(halo);
            continue;
        }
        const V2F_C4B_T2F_Quad quad = halo->makeQuad(centre * halo->getNodeToParentTransform());
        if (!marksTexture(quad, halo->getBlendFunc())) continue;
        halos.push_back(halo);
        fill.textures.push_back(halo->getTexture());
        fill.blends.push_back(halo->getBlendFunc());
        fill.quads.push_back(quad);
    }

    // What the veil does to a colour where no halo reaches: premultiplied, the veil's colour is the
    // light times its opacity, and the blend keeps the frame times (light x opacity + 1 - opacity).
    const float o = opacity / 255.0f;
    const float keep[3] = {fill.clearColour.r / 255.0f * o + 1.0f - o, fill.clearColour.g / 255.0f * o + 1.0f - o,
                           fill.clearColour.b / 255.0f * o + 1.0f - o};
    // Measured before the light texture's own drawing joins the queue. Without a window the queue
    // stays what it always was.
    GLProgramState* lit = fill.context != 0 && lightKnown ? litState(texture->getSprite()->getTexture(), opacity)
                                                          : nullptr;
    const std::vector<bool> drawn =
        veilCells(renderer, firstQuad, fill.quads, fill.textures, fill.blends, lightKnown, keep, lit);

    // The light texture keeps its pixels from frame to frame: filled again only when they change,
    // and then before the room, whose lit quads read it.
    LightFill& last = lastFill();
    if (!recorded || !(fill == last)) {
        const size_t before = renderer->getQueuedRuns().size();
        size_t room = before;
        if (lit) {
            const std::vector<Renderer::QueuedRun> runs = renderer->getQueuedRuns();
            for (room = 0; room < runs.size() && runs[room].firstQuad < firstQuad; ++room) {
            }
        }
        texture->beginWithClear(fill.clearColour.r / 255.0f, fill.clearColour.g / 255.0f,
                                fill.clearColour.b / 255.0f, 1.0f);
        if (drawAmbient) ambient->visit(renderer, Mat4::IDENTITY, 0);
        for (Sprite* halo : halos)
            halo->visit(renderer, centre, 0);
        texture->end();
        if (room < before) renderer->moveQueuedRuns(before, renderer->getQueuedRuns().size(), room);
        if (recorded)
            last = std::move(fill);
        else
            last = LightFill();
    }

    // Where the texture is white the room keeps its colours; elsewhere it is multiplied toward
    // the texture as far as the veil's opacity goes.
    Sprite* veil = texture->getSprite();
    veil->setBlendFunc({blend::DST_COLOR, blend::ONE_MINUS_SRC_ALPHA});
    veil->setPosition(kLightWidth * 0.5f, kLightHeight * 0.5f);
    veil->setOpacity(opacity);
    if (std::all_of(drawn.begin(), drawn.end(), [](bool cell) { return cell; })) {
        veil->visit(renderer, Mat4::IDENTITY, 0);
        return;
    }
    // Only over the cells drawn on, in runs along each row. The cells' edges fall on whole design
    // pixels, so each screen pixel still samples the texel it did under the whole veil.
    const V2F_C4B_T2F_Quad whole = veil->makeQuad(veil->getNodeToParentTransform());
    std::vector<V2F_C4B_T2F_Quad> parts;
    for (int r = 0; r < kCellsDown; ++r)
        for (int c = 0; c < kCellsAcross;) {
            if (!drawn[static_cast<size_t>(r * kCellsAcross + c)]) {
                ++c;
                continue;
            }
            const int first = c;
            while (c < kCellsAcross && drawn[static_cast<size_t>(r * kCellsAcross + c)])
                ++c;
            parts.push_back(partOf(whole, static_cast<float>(first * kCell),
                                   static_cast<float>(std::min(c * kCell, kLightWidth)),
                                   static_cast<float>(r * kCell),
                                   static_cast<float>(std::min((r + 1) * kCell, kLightHeight))));
        }
    if (!parts.empty())
        renderer->addQuads(veil->getTexture(), veil->getBlendFunc(), parts.data(), parts.size(),
                           veil->getGLProgramState());
}

void LightingShader::queueBackdrop(Renderer* renderer, Texture2D* texture, const BlendFunc& blend,
                                   const V2F_C4B_T2F_Quad& quad, GLProgramState* state) {
    if (!renderer || !texture) return;
    const bool defaultProgram = !state || state == GLProgramState::getDefault();
    const bool sameColour = std::memcmp(&quad.bl.color, &quad.br.color, sizeof(Color4B)) == 0 &&
                            std::memcmp(&quad.bl.color, &quad.tl.color, sizeof(Color4B)) == 0 &&
                            std::memcmp(&quad.bl.color, &quad.tr.color, sizeof(Color4B)) == 0;
    const bool replaces = blend.dst == blend::ONE_MINUS_SRC_ALPHA && (blend.src == blend::ONE || blend.src == blend::SRC_ALPHA);
    const bool known = TextureCoverage::of(texture).known;
    if (!defaultProgram || !sameColour || quad.bl.color.a != 255 || !replaces || !known || !showsWholePicture(quad) ||
        quad.bl.x >= quad.br.x || quad.bl.y >= quad.tl.y) {
        renderer->addQuads(texture, blend, &quad, 1, state);
        return;
    }
    // The picture's parts that are not clear (none: it shows nothing), each cut along the cells and
    // only what lies on the screen, the opaque ones apart.
    const std::shared_ptr<const std::vector<TexelRegion>> regions = TextureCoverage::regions(texture);
    if (!regions) return;
    std::vector<V2F_C4B_T2F_Quad> opaque, blended;
    for (const TexelRegion& region : *regions) {
        const DesignBox box = regionBox(quad, region, texture);
        const float left = std::max(box.left, 0.0f), right = std::min(box.right, static_cast<float>(kLightWidth));
        const float bottom = std::max(box.bottom, 0.0f), top = std::min(box.top, static_cast<float>(kLightHeight));
        std::vector<V2F_C4B_T2F_Quad>& parts = region.opaque ? opaque : blended;
        for (float b = bottom; b < top;) {
            const float t = std::min(top, (std::floor(b / kCell) + 1.0f) * kCell);
            for (float l = left; l < right;) {
                const float r = std::min(right, (std::floor(l / kCell) + 1.0f) * kCell);
                parts.push_back(partOf(quad, l, r, b, t));
                l = r;
            }
            b = t;
        }
    }
    renderer->addOpaqueQuads(texture, blend, opaque.data(), opaque.size());
    renderer->addQuads(texture, blend, blended.data(), blended.size(), state);
}
