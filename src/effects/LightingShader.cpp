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

// The cells under the design rectangle [left, right] x [bottom, top].
void markCells(std::vector<bool>& cells, float left, float right, float bottom, float top) {
    if (right < 0.0f || left > kLightWidth || top < 0.0f || bottom > kLightHeight) return;
    const int c0 = std::max(0, static_cast<int>(std::floor(left / kCell)));
    const int c1 = std::min(kCellsAcross - 1, static_cast<int>(std::floor(right / kCell)));
    const int r0 = std::max(0, static_cast<int>(std::floor(bottom / kCell)));
    const int r1 = std::min(kCellsDown - 1, static_cast<int>(std::floor(top / kCell)));
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            cells[static_cast<size_t>(r * kCellsAcross + c)] = true;
}

// Upright, its texture not turned and shown whole: a picture drawn as one quad (a background layer).
bool showsWholePicture(const V2F_C4B_T2F_Quad& q) {
    return q.bl.x == q.tl.x && q.br.x == q.tr.x && q.bl.y == q.br.y && q.tl.y == q.tr.y && q.bl.u == q.tl.u &&
           q.br.u == q.tr.u && q.bl.v == q.br.v && q.tl.v == q.tr.v && std::min(q.bl.u, q.br.u) == 0.0f &&
           std::max(q.bl.u, q.br.u) == 1.0f && std::min(q.bl.v, q.tl.v) == 0.0f && std::max(q.bl.v, q.tl.v) == 1.0f;
}

// The cells that a quad queued so far this frame may reach, the backdrop's (sorted) left out: every
// one when a quad cannot be placed. The frame starts black, and the veil multiplies black into
// black: cells nothing was drawn on need no veil. A whole picture drawn with the default program
// under a blend that keeps the frame where it is clear marks only the cells under its parts that
// are not clear, as the renderer draws it. Quads bound for render textures count too, which only
// costs a cell.
std::vector<bool> drawnCells(const Renderer* renderer, const std::vector<size_t>& backdrop) {
    std::vector<bool> cells(static_cast<size_t>(kCellsAcross * kCellsDown), false);
    const std::vector<V2F_C4B_T2F_Quad>& quads = renderer->getQueuedQuads();
    auto nextBackdrop = backdrop.begin();
    for (const Renderer::QueuedRun& run : renderer->getQueuedRuns()) {
        const bool keepsFrameWhereClear =
            (!run.state || run.state == GLProgramState::getDefault()) &&
            (run.blend.dst == blend::ONE || run.blend.dst == blend::ONE_MINUS_SRC_ALPHA ||
             run.blend.dst == blend::ONE_MINUS_SRC_COLOR);
        std::shared_ptr<const std::vector<TexelRegion>> regions;
        bool measured = false;
        for (size_t i = run.firstQuad; i < run.firstQuad + run.quadCount; ++i) {
            while (nextBackdrop != backdrop.end() && *nextBackdrop < i)
                ++nextBackdrop;
            if (nextBackdrop != backdrop.end() && *nextBackdrop == i) continue;
            const V2F_C4B_T2F_Quad& q = quads[i];
            const float left = std::min({q.bl.x, q.br.x, q.tl.x, q.tr.x});
            const float right = std::max({q.bl.x, q.br.x, q.tl.x, q.tr.x});
            const float bottom = std::min({q.bl.y, q.br.y, q.tl.y, q.tr.y});
            const float top = std::max({q.bl.y, q.br.y, q.tl.y, q.tr.y});
            if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(bottom) || !std::isfinite(top))
                return std::vector<bool>(cells.size(), true);
            if (right < 0.0f || left > kLightWidth || top < 0.0f || bottom > kLightHeight) continue;
            if (keepsFrameWhereClear && run.texture && showsWholePicture(q)) {
                if (!measured) {
                    measured = true;
                    if (TextureCoverage::of(run.texture).known) {
                        regions = TextureCoverage::regions(run.texture);
                        if (!regions) regions = std::make_shared<const std::vector<TexelRegion>>(); // all clear
                    }
                }
                if (regions) {
                    const float w = static_cast<float>(run.texture->getPixelsWide());
                    const float h = static_cast<float>(run.texture->getPixelsHigh());
                    const auto x = [&q](float u) { return q.bl.x + (u - q.bl.u) / (q.br.u - q.bl.u) * (q.br.x - q.bl.x); };
                    const auto y = [&q](float v) { return q.bl.y + (v - q.bl.v) / (q.tl.v - q.bl.v) * (q.tl.y - q.bl.y); };
                    for (const TexelRegion& region : *regions) {
                        const float x0 = x(static_cast<float>(region.left) / w), x1 = x(static_cast<float>(region.right) / w);
                        const float y0 = y(static_cast<float>(region.top) / h), y1 = y(static_cast<float>(region.bottom) / h);
                        markCells(cells, std::min(x0, x1), std::max(x0, x1), std::min(y0, y1), std::max(y0, y1));
                    }
                    continue;
                }
            }
            markCells(cells, left, right, bottom, top);
        }
    }
    return cells;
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

// Darkens through its colour each cell of the backdrop that nothing else is drawn on and no halo
// reaches, as the veil would; marks the others drawn, for the veil to cover.
void lightBackdrop(Renderer* renderer, const std::vector<size_t>& backdrop, const LightFill& fill, bool lightKnown,
                   GLubyte opacity, std::vector<bool>& drawn) {
    const std::vector<V2F_C4B_T2F_Quad>& quads = renderer->getQueuedQuads();
    // The cells a halo may reach, a design pixel around for the texture's filtering: the light
    // differs there from its clear colour.
    std::vector<bool> lit(drawn.size(), false);
    for (const V2F_C4B_T2F_Quad& q : fill.quads)
        markCells(lit, std::min({q.bl.x, q.br.x, q.tl.x, q.tr.x}) - 1.0f, std::max({q.bl.x, q.br.x, q.tl.x, q.tr.x}) + 1.0f,
                  std::min({q.bl.y, q.br.y, q.tl.y, q.tr.y}) - 1.0f, std::max({q.bl.y, q.br.y, q.tl.y, q.tr.y}) + 1.0f);
    // What the veil does to a colour there: premultiplied, the veil's colour is the light times its
    // opacity, and the blend keeps the frame times (light x opacity + 1 - opacity).
    const float o = opacity / 255.0f;
    const float keep[3] = {fill.clearColour.r / 255.0f * o + 1.0f - o, fill.clearColour.g / 255.0f * o + 1.0f - o,
                           fill.clearColour.b / 255.0f * o + 1.0f - o};
    for (size_t index : backdrop) {
        if (index >= quads.size()) continue;
        const V2F_C4B_T2F_Quad& q = quads[index];
        const float x = (q.bl.x + q.br.x) * 0.5f, y = (q.bl.y + q.tl.y) * 0.5f;
        const int c = std::min(kCellsAcross - 1, std::max(0, static_cast<int>(std::floor(x / kCell))));
        const int r = std::min(kCellsDown - 1, std::max(0, static_cast<int>(std::floor(y / kCell))));
        const size_t cell = static_cast<size_t>(r * kCellsAcross + c);
        if (!lightKnown || drawn[cell] || lit[cell]) {
            drawn[cell] = true; // drawn as it is, under the veil
            continue;
        }
        const Color4B was = q.bl.color;
        const auto times = [](GLubyte channel, float by) {
            return static_cast<GLubyte>(std::min(255.0f, std::floor(channel * by + 0.5f)));
        };
        renderer->recolourQueuedQuad(index, Color4B(times(was.r, keep[0]), times(was.g, keep[1]), times(was.b, keep[2]), was.a));
    }
}

} // namespace

void LightingShader::drawPass(Renderer* renderer, Sprite* ambient, float factor) {
    RenderTexture* texture = lightTexture();
    if (!renderer || !texture) return;
    // The backdrop queued for this frame's pass; left as queued, it shows as it would unlit.
    std::vector<size_t> backdrop;
    if (backdropFrame == Director::getInstance()->getTotalFrames()) backdrop.swap(backdropQuads);
    backdropQuads.clear();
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

    // Measured before the light texture's own drawing joins the queue.
    std::vector<bool> drawn = drawnCells(renderer, backdrop);
    lightBackdrop(renderer, backdrop, fill, lightKnown, opacity, drawn);

    // The light texture keeps its pixels from frame to frame: filled again only when they change.
    LightFill& last = lastFill();
    if (!recorded || !(fill == last)) {
        texture->beginWithClear(fill.clearColour.r / 255.0f, fill.clearColour.g / 255.0f,
                                fill.clearColour.b / 255.0f, 1.0f);
        if (drawAmbient) ambient->visit(renderer, Mat4::IDENTITY, 0);
        for (Sprite* halo : halos)
            halo->visit(renderer, centre, 0);
        texture->end();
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
    const unsigned int frame = Director::getInstance()->getTotalFrames();
    if (backdropFrame != frame) backdropQuads.clear();
    backdropFrame = frame;
    // The picture's parts that are not clear (none: it shows nothing), each cut along the cells and
    // only what lies on the screen, the opaque ones apart.
    const std::shared_ptr<const std::vector<TexelRegion>> regions = TextureCoverage::regions(texture);
    if (!regions) return;
    const float w = static_cast<float>(texture->getPixelsWide()), h = static_cast<float>(texture->getPixelsHigh());
    const auto x = [&quad](float u) { return quad.bl.x + (u - quad.bl.u) / (quad.br.u - quad.bl.u) * (quad.br.x - quad.bl.x); };
    const auto y = [&quad](float v) { return quad.bl.y + (v - quad.bl.v) / (quad.tl.v - quad.bl.v) * (quad.tl.y - quad.bl.y); };
    std::vector<V2F_C4B_T2F_Quad> opaque, blended;
    for (const TexelRegion& region : *regions) {
        const float x0 = x(static_cast<float>(region.left) / w), x1 = x(static_cast<float>(region.right) / w);
        const float y0 = y(static_cast<float>(region.top) / h), y1 = y(static_cast<float>(region.bottom) / h);
        const float left = std::max(std::min(x0, x1), 0.0f), right = std::min(std::max(x0, x1), static_cast<float>(kLightWidth));
        const float bottom = std::max(std::min(y0, y1), 0.0f), top = std::min(std::max(y0, y1), static_cast<float>(kLightHeight));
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
    size_t next = renderer->getQueuedQuads().size();
    renderer->addOpaqueQuads(texture, blend, opaque.data(), opaque.size());
    renderer->addQuads(texture, blend, blended.data(), blended.size(), state);
    for (size_t i = 0; i < opaque.size() + blended.size(); ++i)
        backdropQuads.push_back(next++);
}
