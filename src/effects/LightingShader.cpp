// Room light lists and the lighting pass.
#include "effects/LightingShader.h"

#include "effects/LightSource.h"
#include "renderer/GLContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

// The cells that a quad queued so far this frame may reach (every one when a quad cannot be
// placed). The frame starts black, and the veil multiplies black into black: cells nothing was
// drawn on need no veil. Quads bound for render textures count too, which only costs a cell.
std::vector<bool> drawnCells(const Renderer* renderer) {
    std::vector<bool> cells(static_cast<size_t>(kCellsAcross * kCellsDown), false);
    for (const V2F_C4B_T2F_Quad& q : renderer->getQueuedQuads()) {
        const float left = std::min({q.bl.x, q.br.x, q.tl.x, q.tr.x});
        const float right = std::max({q.bl.x, q.br.x, q.tl.x, q.tr.x});
        const float bottom = std::min({q.bl.y, q.br.y, q.tl.y, q.tr.y});
        const float top = std::max({q.bl.y, q.br.y, q.tl.y, q.tr.y});
        if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(bottom) || !std::isfinite(top))
            return std::vector<bool>(cells.size(), true);
        if (right < 0.0f || left > kLightWidth || top < 0.0f || bottom > kLightHeight) continue;
        const int c0 = std::max(0, static_cast<int>(std::floor(left / kCell)));
        const int c1 = std::min(kCellsAcross - 1, static_cast<int>(std::floor(right / kCell)));
        const int r0 = std::max(0, static_cast<int>(std::floor(bottom / kCell)));
        const int r1 = std::min(kCellsDown - 1, static_cast<int>(std::floor(top / kCell)));
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                cells[static_cast<size_t>(r * kCellsAcross + c)] = true;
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

} // namespace

void LightingShader::drawPass(Renderer* renderer, Sprite* ambient, float factor) {
    RenderTexture* texture = lightTexture();
    if (!renderer || !texture) return;
    // Premultiplied, a veil of opacity 0 is a colour of zero: every pixel stays as it was.
    const GLubyte opacity = veilOpacity(factor);
    if (opacity == 0) return;
    // Measured before the light texture's own drawing joins the queue.
    const std::vector<bool> drawn = drawnCells(renderer);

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
    for (LightSource* light : lights) {
        if (!light->enabled || !light->halo->isVisible()) continue;
        Sprite* halo = light->halo;
        if (!recordable(halo)) {
            recorded = false;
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
