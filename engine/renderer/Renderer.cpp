// Quad batching and the frame's GL drawing.
#include "renderer/Renderer.h"

#include "base/Director.h"
#include "platform/GLView.h"
#include "renderer/GLContext.h"
#include "renderer/GLHeaders.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramState.h"
#include "renderer/Texture2D.h"
#include "renderer/CoveredPixels.h"
#include "renderer/TextureCoverage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace cocos2d {

Renderer::Renderer() {
    _projection = Mat4::orthographic(0.0f, 480.0f, 0.0f, 270.0f, -1024.0f, 1024.0f);
    // For measuring: BW_DRAW_HIDDEN=1 draws everything whole, as before the hidden parts were left out.
    if (const char* drawHidden = std::getenv("BW_DRAW_HIDDEN")) _skipsHidden = std::strcmp(drawHidden, "1") != 0;
}

Renderer::~Renderer() {
    releaseQueue();
    CC_SAFE_RELEASE(_whiteTexture);
    if (_contextGeneration != 0 && _contextGeneration == GLContext::current()) {
        GLuint buffers[2] = {_vertexBuffer, _indexBuffer};
        glDeleteBuffers(2, buffers);
    }
}

Texture2D* Renderer::getWhiteTexture() {
    if (!_whiteTexture) {
        const unsigned char white[4] = {255, 255, 255, 255};
        _whiteTexture = new Texture2D();
        _whiteTexture->initWithData(white, 1, 1);
    }
    return _whiteTexture;
}

void Renderer::releaseQueue() {
    for (Command& command : _commands) {
        CC_SAFE_RELEASE(command.texture);
        CC_SAFE_RELEASE(command.state);
    }
    _commands.clear();
    _quads.clear();
    _renderedCommands = _renderedQuads = 0;
}

void Renderer::dropRendered() {
    for (size_t i = 0; i < _renderedCommands && i < _commands.size(); ++i) {
        CC_SAFE_RELEASE(_commands[i].texture);
        CC_SAFE_RELEASE(_commands[i].state);
    }
    _commands.erase(_commands.begin(), _commands.begin() + static_cast<ptrdiff_t>(std::min(
                                                               _renderedCommands, _commands.size())));
    _quads.erase(_quads.begin(),
                 _quads.begin() + static_cast<ptrdiff_t>(std::min(_renderedQuads, _quads.size())));
    for (Command& command : _commands)
        command.firstQuad -= std::min(command.firstQuad, _renderedQuads);
    _renderedCommands = _renderedQuads = 0;
}

void Renderer::clear() {
    dropRendered();
    GLView* view = Director::getInstance()->getOpenGLView();
    const Size design = view ? view->getDesignResolutionSize() : Director::getInstance()->getWinSize();
    _projection = Mat4::orthographic(0.0f, design.width, 0.0f, design.height, -1024.0f, 1024.0f);
    if (!view || !view->isOpenGLReady() || !GLContext::isReady()) return;

    // The frame buffer (bars included) is cleared when the drawing starts, where the frame does
    // not cover it with opaque pixels anyway.
    _clearPending = true;

    // The design area; the frame buffer may be denser than the frame (zoom factor).
    const Size framebuffer = view->getFramebufferSize();
    const Size frame = view->getFrameSize();
    const float sx = frame.width > 0.0f ? framebuffer.width / frame.width : 1.0f;
    const float sy = frame.height > 0.0f ? framebuffer.height / frame.height : 1.0f;
    const Rect& vp = view->getViewPortRect();
    glViewport(static_cast<GLint>(vp.origin.x * sx + 0.5f), static_cast<GLint>(vp.origin.y * sy + 0.5f),
               static_cast<GLsizei>(vp.size.width * sx + 0.5f),
               static_cast<GLsizei>(vp.size.height * sy + 0.5f));
}

void Renderer::clearFrame(bool viewportCovered) {
    if (!_clearPending) return;
    _clearPending = false;
    GLView* view = Director::getInstance()->getOpenGLView();
    if (!view) return;
    const Size size = view->getFramebufferSize();
    const int width = static_cast<int>(size.width), height = static_cast<int>(size.height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glDisable(GL_SCISSOR_TEST);
    if (!viewportCovered) {
        glClear(GL_COLOR_BUFFER_BIT);
        _clearedPixels = static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height);
        return;
    }
    // Only the black bars around the design area, if any.
    GLint vp[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, vp);
    const int bars[4][4] = {
        {0, 0, width, vp[1]},                                    // below
        {0, vp[1] + vp[3], width, height - (vp[1] + vp[3])},     // above
        {0, vp[1], vp[0], vp[3]},                                // left
        {vp[0] + vp[2], vp[1], width - (vp[0] + vp[2]), vp[3]},  // right
    };
    for (const auto& bar : bars) {
        if (bar[2] <= 0 || bar[3] <= 0) continue;
        glEnable(GL_SCISSOR_TEST);
        glScissor(bar[0], bar[1], bar[2], bar[3]);
        glClear(GL_COLOR_BUFFER_BIT);
        _clearedPixels += static_cast<unsigned long long>(bar[2]) * static_cast<unsigned long long>(bar[3]);
    }
    glDisable(GL_SCISSOR_TEST);
}

void Renderer::addQuads(Texture2D* texture, const BlendFunc& blend, const V2F_C4B_T2F_Quad* quads,
                        size_t count, GLProgramState* state) {
    queue(texture, blend, quads, count, state, false);
}

void Renderer::addOpaqueQuads(Texture2D* texture, const BlendFunc& blend, const V2F_C4B_T2F_Quad* quads,
                              size_t count) {
    queue(texture, blend, quads, count, nullptr, true);
}

void Renderer::queue(Texture2D* texture, const BlendFunc& blend, const V2F_C4B_T2F_Quad* quads, size_t count,
                     GLProgramState* state, bool opaque) {
    if (!texture || !quads || count == 0) return;
    if (!state) state = GLProgramState::getDefault();
    // A run already drawn is never extended: it leaves the queue at the next clear.
    if (_commands.size() > _renderedCommands) {
        Command& last = _commands.back();
        if (!last.draw && last.texture == texture && last.blend == blend && last.state == state &&
            last.opaque == opaque) {
            _quads.insert(_quads.end(), quads, quads + count);
            last.quadCount += count;
            return;
        }
    }
    Command command;
    command.texture = texture;
    texture->retain();
    command.blend = blend;
    command.state = state;
    CC_SAFE_RETAIN(state);
    command.firstQuad = _quads.size();
    command.quadCount = count;
    command.opaque = opaque;
    _quads.insert(_quads.end(), quads, quads + count);
    _commands.push_back(std::move(command));
}

std::vector<Renderer::QueuedRun> Renderer::getQueuedRuns() const {
    std::vector<QueuedRun> runs;
    for (size_t c = _renderedCommands; c < _commands.size(); ++c) {
        const Command& command = _commands[c];
        runs.push_back({command.texture, command.blend, command.state, command.firstQuad,
                        command.draw ? 0 : command.quadCount, command.opaque, static_cast<bool>(command.draw)});
    }
    return runs;
}

void Renderer::moveQueuedRuns(size_t first, size_t end, size_t before) {
    const size_t count = _commands.size() - _renderedCommands;
    if (before >= first || first >= end || end > count) return;
    const auto at = [this](size_t run) { return _commands.begin() + static_cast<ptrdiff_t>(_renderedCommands + run); };
    // A custom command keeps counting the quads queued before it in the order drawn.
    const size_t quadsBefore = _commands[_renderedCommands + before].firstQuad;
    for (auto command = at(first); command != at(end); ++command)
        if (command->draw) command->firstQuad = quadsBefore;
    std::rotate(at(before), at(first), at(end));
}

void Renderer::tintQueuedQuad(size_t index, float red, float green, float blue) {
    if (index < _quads.size()) tint(_quads[index], red, green, blue);
}

namespace {

// A quad of a run being rebuilt, and how it is drawn.
struct QueuedPiece {
    V2F_C4B_T2F_Quad quad;
    bool opaque = false;
    GLProgramState* state = nullptr;
};

// The pieces drawn one way, in the order given, as one run.
struct PieceGroup {
    bool opaque = false;
    GLProgramState* state = nullptr;
    std::vector<size_t> pieces;
};

// The pieces of one run in as few groups drawn one way as the picture allows: a piece joins the
// last group drawn its way unless it overlaps something of a later group, which it would then be
// drawn under; otherwise it starts a group of its own. Overlapping pieces keep their order, so the
// frame is the same; pieces side by side (the parts of a layer cut along cells, drawn lit here and
// darkened through their colours there) are drawn in a handful of calls instead of one call each.
// Overlaps are judged on a grid over the pieces' boxes: a piece touching a grid cell that a later
// group has touched counts as overlapping it.
std::vector<PieceGroup> groupPieces(const std::vector<QueuedPiece>& pieces) {
    std::vector<PieceGroup> groups;
    if (pieces.empty()) return groups;
    struct Box {
        float x0, y0, x1, y1;
    };
    const auto boxOf = [](const V2F_C4B_T2F_Quad& q) {
        return Box{std::min({q.bl.x, q.br.x, q.tl.x, q.tr.x}), std::min({q.bl.y, q.br.y, q.tl.y, q.tr.y}),
                   std::max({q.bl.x, q.br.x, q.tl.x, q.tr.x}), std::max({q.bl.y, q.br.y, q.tl.y, q.tr.y})};
    };
    std::vector<Box> boxes;
    boxes.reserve(pieces.size());
    Box all{0, 0, 0, 0};
    bool placed = true; // every box finite
    for (size_t k = 0; k < pieces.size(); ++k) {
        const Box b = boxOf(pieces[k].quad);
        placed = placed && std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) && std::isfinite(b.y1);
        boxes.push_back(b);
        all = k == 0 ? b : Box{std::min(all.x0, b.x0), std::min(all.y0, b.y0), std::max(all.x1, b.x1),
                               std::max(all.y1, b.y1)};
    }
    placed = placed && std::isfinite(all.x1 - all.x0) && std::isfinite(all.y1 - all.y0);
    const auto sameWay = [](const PieceGroup& g, const QueuedPiece& p) {
        return g.opaque == p.opaque && g.state == p.state;
    };
    if (!placed) {
        // Nothing can be judged: the order as it was, a group each time the way changes.
        for (size_t k = 0; k < pieces.size(); ++k) {
            if (groups.empty() || !sameWay(groups.back(), pieces[k]))
                groups.push_back({pieces[k].opaque, pieces[k].state, {}});
            groups.back().pieces.push_back(k);
        }
        return groups;
    }
    // Square grid cells of 16 design pixels or a power of two times that, from a multiple of their
    // side: the edges of parts cut along the lighting's cells fall on the cells' edges. A box covers
    // the cells from the one holding its left (bottom) edge to the one before its right (top) edge
    // when that edge falls on a cell's edge: pieces that only meet there share no pixel.
    constexpr int kGrid = 128;
    float side = 16.0f;
    while ((all.x1 - all.x0) / side > kGrid - 2 || (all.y1 - all.y0) / side > kGrid - 2)
        side *= 2.0f;
    const float originX = std::floor(all.x0 / side) * side, originY = std::floor(all.y0 / side) * side;
    const int columns = std::min(kGrid, static_cast<int>(std::ceil((all.x1 - originX) / side)) + 1);
    const int rows = std::min(kGrid, static_cast<int>(std::ceil((all.y1 - originY) / side)) + 1);
    const auto first = [side](float v, float origin, int count) {
        return std::max(0, std::min(count - 1, static_cast<int>(std::floor((v - origin) / side))));
    };
    const auto last = [side](float v, float origin, int count, int from) {
        return std::max(from, std::min(count - 1, static_cast<int>(std::ceil((v - origin) / side)) - 1));
    };
    // The last group that touched each grid cell, plus one (0: none).
    std::vector<int> lastGroup(static_cast<size_t>(columns * rows), 0);
    for (size_t k = 0; k < pieces.size(); ++k) {
        const Box& b = boxes[k];
        const int c0 = first(b.x0, originX, columns), c1 = last(b.x1, originX, columns, c0);
        const int r0 = first(b.y0, originY, rows), r1 = last(b.y1, originY, rows, r0);
        int latest = 0;
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                latest = std::max(latest, lastGroup[static_cast<size_t>(r * columns + c)]);
        // The last group drawn this way, if nothing after it lies under this piece.
        int into = -1;
        for (int g = static_cast<int>(groups.size()); g-- > 0;) {
            if (!sameWay(groups[static_cast<size_t>(g)], pieces[k])) continue;
            if (g + 1 >= latest) into = g;
            break;
        }
        if (into < 0) {
            groups.push_back({pieces[k].opaque, pieces[k].state, {}});
            into = static_cast<int>(groups.size()) - 1;
        }
        groups[static_cast<size_t>(into)].pieces.push_back(k);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                int& cell = lastGroup[static_cast<size_t>(r * columns + c)];
                cell = std::max(cell, into + 1);
            }
    }
    return groups;
}

} // namespace

void Renderer::replaceQueuedQuads(const std::vector<QuadParts>& replacements) {
    if (replacements.empty()) return;
    std::vector<V2F_C4B_T2F_Quad> quads(_quads.begin(), _quads.begin() + static_cast<ptrdiff_t>(_renderedQuads));
    std::vector<Command> commands;
    commands.reserve(_commands.size() + replacements.size() * 2);
    for (size_t c = 0; c < _renderedCommands; ++c)
        commands.push_back(std::move(_commands[c]));
    // A run taken over as it was, or a part of it; each holds the texture and state once more.
    const auto runLike = [](const Command& of, size_t first, bool opaque, GLProgramState* state) {
        Command run;
        run.texture = of.texture;
        run.blend = of.blend;
        run.state = state;
        CC_SAFE_RETAIN(run.texture);
        CC_SAFE_RETAIN(run.state);
        run.firstQuad = first;
        run.opaque = opaque;
        return run;
    };
    auto next = replacements.begin();
    for (size_t c = _renderedCommands; c < _commands.size(); ++c) {
        Command& command = _commands[c];
        if (command.draw) {
            command.firstQuad = quads.size();
            commands.push_back(std::move(command));
            continue;
        }
        const size_t first = command.firstQuad, end = first + command.quadCount;
        // The run's quads in order, each with how it is drawn: kept, or the parts replacing it.
        std::vector<QueuedPiece> pieces;
        pieces.reserve(command.quadCount);
        for (size_t i = first; i < end; ++i) {
            while (next != replacements.end() && next->index < i)
                ++next;
            if (next == replacements.end() || next->index != i) {
                pieces.push_back({_quads[i], command.opaque, command.state});
                continue;
            }
            for (size_t k = 0; k < next->parts.size(); ++k) {
                const bool other = next->otherState && k < next->inOtherState.size() && next->inOtherState[k];
                pieces.push_back({next->parts[k], command.opaque || k < next->opaqueParts,
                                  other ? next->otherState : command.state});
            }
        }
        std::vector<Command> runs;
        for (const PieceGroup& group : groupPieces(pieces)) {
            Command run = runLike(command, quads.size(), group.opaque, group.state);
            for (size_t k : group.pieces)
                quads.push_back(pieces[k].quad);
            run.quadCount = quads.size() - run.firstQuad;
            runs.push_back(std::move(run));
        }
        for (Command& run : runs) {
            if (run.quadCount == 0) {
                CC_SAFE_RELEASE(run.texture);
                CC_SAFE_RELEASE(run.state);
                continue;
            }
            commands.push_back(std::move(run));
        }
        CC_SAFE_RELEASE(command.texture);
        CC_SAFE_RELEASE(command.state);
    }
    _quads.swap(quads);
    _commands.swap(commands);
}

void Renderer::tint(V2F_C4B_T2F_Quad& q, float red, float green, float blue) {
    const auto times = [](GLubyte channel, float by) {
        return static_cast<GLubyte>(std::min(255.0f, std::max(0.0f, std::floor(channel * by + 0.5f))));
    };
    for (V2F_C4B_T2F* corner : {&q.bl, &q.br, &q.tl, &q.tr}) {
        corner->color.r = times(corner->color.r, red);
        corner->color.g = times(corner->color.g, green);
        corner->color.b = times(corner->color.b, blue);
    }
}

void Renderer::addCustomCommand(const std::function<void(Renderer*)>& draw, Target target) {
    if (!draw) return;
    Command command;
    command.draw = draw;
    command.target = target;
    command.firstQuad = _quads.size();
    _commands.push_back(std::move(command));
}

void Renderer::addAfterRenderCallback(const std::function<void()>& callback) {
    if (callback) _afterRender.push_back(callback);
}

void Renderer::render() {
    // What an earlier render drew is not drawn again.
    if (_renderedCommands > 0) dropRendered();
    _drawCalls = static_cast<unsigned int>(_commands.size());
    _quadCount = static_cast<unsigned int>(_quads.size());
    _filledPixels = _blendedPixels = _clearedPixels = 0;
    GLView* view = Director::getInstance()->getOpenGLView();
    if (view && view->isOpenGLReady() && GLContext::isReady()) {
        if (_skipsHidden) foldDarkOverlays();
        drawWithGL();
    } else {
        // Headless: custom commands still run, so nodes that count their draws behave alike.
        for (Command& command : _commands)
            if (command.draw) command.draw(this);
    }
    _renderedCommands = _commands.size();
    _renderedQuads = _quads.size();
    std::vector<std::function<void()>> callbacks;
    callbacks.swap(_afterRender);
    for (auto& callback : callbacks)
        callback();
}

// --- what GL draws of the queued quads ---------------------------------------------------------------------
//
// The software rasterizer spends nearly all of a frame on pixels, most of them on the parallax
// backgrounds: pictures as large as the screen, opaque in places, clear in others, blended only at
// their edges. So, for the default program and a blend that leaves the frame alone where the source
// is clear, each plain quad (upright, its texture not turned) that shows a whole picture (backgrounds
// and single pictures, not frames of sheets) is drawn as the regions of its picture that are not
// clear (TextureCoverage::regions): a picture clear all over draws nothing, and the opaque regions
// are drawn without blending, which gives the very same pixels (source times one, plus frame times
// zero). The regions keep a margin of one texel, so that no rounding of the texture coordinates can
// move a pixel across their edges. Quads that the default program and their blend draw as nothing at
// all (faded out to opacity 0) are left out. The queue itself (getQueuedQuads, the counters) keeps
// the quads as they were asked for.
//
// Then what is drawn in front hides what is behind: the quads whose pixels come out the same
// whatever was under them (the unblended parts above, and the plain quads of a sheet whose frame is
// fully opaque, drawn with such a blend) cover those pixels. Walking each stretch of runs between two
// custom commands (which may change the target) from the front to the back, every piece is drawn
// only over the box of its pixels that nothing later covers (a scissor), or not at all; and the
// frame's clear is left out where that stretch covers the whole design area.

namespace {

bool sameColour(const Color4B& a, const Color4B& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Upright, texture not turned, one colour: what the cuts below may change.
bool isPlainQuad(const V2F_C4B_T2F_Quad& q) {
    return q.bl.x == q.tl.x && q.br.x == q.tr.x && q.bl.y == q.br.y && q.tl.y == q.tr.y && q.bl.u == q.tl.u &&
           q.br.u == q.tr.u && q.bl.v == q.br.v && q.tl.v == q.tr.v && q.bl.u != q.br.u && q.bl.v != q.tl.v &&
           sameColour(q.bl.color, q.br.color) && sameColour(q.bl.color, q.tl.color) &&
           sameColour(q.bl.color, q.tr.color);
}

// Whether the default program draws the quad as nothing under the blend: its alpha is zero at every
// corner, so the source is clear; and either its colour is zero too (premultiplied), so that any
// source factor gives zero, or the source factor is its alpha (straight colour).
bool drawsNothing(const V2F_C4B_T2F_Quad& q, const BlendFunc& blend) {
    const Color4B* corners[] = {&q.bl.color, &q.br.color, &q.tl.color, &q.tr.color};
    bool zeroColour = true;
    for (const Color4B* c : corners) {
        if (c->a != 0) return false;
        if (c->r != 0 || c->g != 0 || c->b != 0) zeroColour = false;
    }
    if (zeroColour) return blend.dst == blend::ONE || blend.dst == blend::ONE_MINUS_SRC_ALPHA ||
                           blend.dst == blend::ONE_MINUS_SRC_COLOR;
    return (blend.src == blend::SRC_ALPHA || blend.src == blend::ZERO) &&
           (blend.dst == blend::ONE || blend.dst == blend::ONE_MINUS_SRC_ALPHA);
}

// Where a clear source leaves the frame as it was: the destination factor is one then.
bool clearSourceKeepsFrame(const BlendFunc& blend) {
    return blend.dst == blend::ONE || blend.dst == blend::ONE_MINUS_SRC_ALPHA || blend.dst == blend::ONE_MINUS_SRC_COLOR;
}

// Where an opaque source replaces the frame exactly, as drawing without blending does.
bool opaqueSourceReplacesFrame(const BlendFunc& blend) {
    return (blend.src == blend::ONE || blend.src == blend::SRC_ALPHA) && blend.dst == blend::ONE_MINUS_SRC_ALPHA;
}

// One side of a quad: the positions and texture coordinates at its two ends.
struct Side {
    float p0, p1, t0, t1;
    float at(float t) const {
        if (t == t0) return p0;
        if (t == t1) return p1;
        return p0 + (t - t0) * (p1 - p0) / (t1 - t0);
    }
    float low() const { return std::min(t0, t1); }
    float high() const { return std::max(t0, t1); }
};

// The part of the quad between texture coordinates [u0, u1] and [v0, v1] (each within the quad's).
V2F_C4B_T2F_Quad part(const V2F_C4B_T2F_Quad& q, const Side& across, const Side& up, float u0, float u1, float v0,
                      float v1) {
    // Keep the quad's own direction of the texture.
    if (across.t0 > across.t1) std::swap(u0, u1);
    if (up.t0 > up.t1) std::swap(v0, v1);
    V2F_C4B_T2F_Quad out = q;
    const float left = across.at(u0), right = across.at(u1), bottom = up.at(v0), top = up.at(v1);
    out.bl.x = out.tl.x = left;
    out.br.x = out.tr.x = right;
    out.bl.y = out.br.y = bottom;
    out.tl.y = out.tr.y = top;
    out.bl.u = out.tl.u = u0;
    out.br.u = out.tr.u = u1;
    out.bl.v = out.br.v = v0;
    out.tl.v = out.tr.v = v1;
    return out;
}

// What GL draws of the frame: quads with or without blending, in runs (pieces) of one kind.
struct Piece {
    size_t firstQuad = 0;
    size_t quadCount = 0;
    bool opaque = false;
    // Frames of a sheet opaque all over: drawn without blending unless an edge of one of them
    // falls on a pixel's centre, where a rounding may sample the clear texels around the frame
    // (which blending leaves out); told when the stretch is planned.
    bool opaqueFrames = false;
};

// A rectangle (design pixels) whose pixels a piece draws the same whatever was under them.
struct Occluder {
    size_t piece = 0;
    float left = 0.0f, bottom = 0.0f, right = 0.0f, top = 0.0f;
};

Occluder occluderOf(size_t piece, const V2F_C4B_T2F_Quad& q) {
    return {piece, std::min(q.bl.x, q.br.x), std::min(q.bl.y, q.tl.y), std::max(q.bl.x, q.br.x),
            std::max(q.bl.y, q.tl.y)};
}

// The texels a plain quad may sample (row 0 at v = 0) are all opaque. A hair of rounding in the
// texture coordinates is allowed for; pixels that near a frame's edge never count as covered.
bool samplesOnlyOpaque(Texture2D* texture, float u0, float u1, float v0, float v1) {
    const float width = static_cast<float>(texture->getPixelsWide());
    const float height = static_cast<float>(texture->getPixelsHigh());
    const float slack = 1.0f / 1024.0f;
    // Beyond the texture's edges the edge texels are sampled (clamp to edge).
    return TextureCoverage::isOpaque(texture, std::max(0, static_cast<int>(std::floor(u0 * width + slack))),
                                     std::max(0, static_cast<int>(std::floor(v0 * height + slack))),
                                     std::min(static_cast<int>(width), static_cast<int>(std::ceil(u1 * width - slack))),
                                     std::min(static_cast<int>(height), static_cast<int>(std::ceil(v1 * height - slack))));
}

struct Cut {
    std::vector<V2F_C4B_T2F_Quad> quads;
    std::vector<Piece> pieces;
    std::vector<Occluder> occluders; // in the order of their pieces
    size_t runFirstPiece = 0; // a new run never joins the last one's pieces

    // Whether quads are joined (see joinTo), and the texture's size in texels for it.
    bool joining = false;
    float texelsWide = 1.0f, texelsHigh = 1.0f;

    void add(const V2F_C4B_T2F_Quad& quad, bool opaque, bool opaqueFrame = false) {
        if (pieces.size() <= runFirstPiece || pieces.back().opaque != opaque ||
            pieces.back().opaqueFrames != opaqueFrame) {
            pieces.push_back({quads.size(), 1, opaque, opaqueFrame});
            quads.push_back(quad);
            return;
        }
        Piece& piece = pieces.back();
        if (!joining || !joinTo(quads.back(), quad)) {
            ++piece.quadCount;
            quads.push_back(quad);
        }
        // A row of cells, once joined, may continue the row before it.
        if (joining && piece.quadCount >= 2 && joinTo(quads[quads.size() - 2], quads.back())) {
            quads.pop_back();
            --piece.quadCount;
        }
    }

    // The software rasterizer draws a large quad faster than the same pixels in many small ones
    // (the cells the lighting cuts pictures into): a quad that continues the last one, upright, of
    // one colour, sharing its whole right or top side and carrying on its texture coordinates (to
    // within a thousandth of a texel at its far side), is drawn as part of it.
    bool joinTo(V2F_C4B_T2F_Quad& last, const V2F_C4B_T2F_Quad& q) const {
        const auto upright = [](const V2F_C4B_T2F_Quad& r) {
            return r.bl.x == r.tl.x && r.br.x == r.tr.x && r.bl.y == r.br.y && r.tl.y == r.tr.y && r.bl.x < r.br.x &&
                   r.bl.y < r.tl.y;
        };
        const auto oneColour = [](const V2F_C4B_T2F_Quad& r) {
            return sameColour(r.bl.color, r.br.color) && sameColour(r.bl.color, r.tl.color) &&
                   sameColour(r.bl.color, r.tr.color);
        };
        const auto same = [](const V2F_C4B_T2F& a, const V2F_C4B_T2F& b) {
            return a.x == b.x && a.y == b.y && a.u == b.u && a.v == b.v;
        };
        if (!upright(last) || !upright(q) || !oneColour(last) || !oneColour(q) || !sameColour(last.bl.color, q.bl.color))
            return false;
        // How far along its axis an upright side goes from a to b.
        const auto extent = [](const V2F_C4B_T2F& a, const V2F_C4B_T2F& b) { return (b.x - a.x) + (b.y - a.y); };
        // Where last's side from nearA to farA (and its opposite, nearB to farB) meets q's side from
        // fromA to fromB: q joins when those corners are the same and each of last's sides, its
        // texture coordinates carried on, comes to q's far corner (toA, toB); last then reaches there.
        const auto joinSide = [&](V2F_C4B_T2F& farA, V2F_C4B_T2F& farB, const V2F_C4B_T2F& nearA,
                                  const V2F_C4B_T2F& nearB, const V2F_C4B_T2F& fromA, const V2F_C4B_T2F& fromB,
                                  const V2F_C4B_T2F& toA, const V2F_C4B_T2F& toB) {
            const auto carriesOn = [&](const V2F_C4B_T2F& near, const V2F_C4B_T2F& far, const V2F_C4B_T2F& to) {
                const float along = extent(far, to) / extent(near, far);
                const float u = far.u + (far.u - near.u) * along, v = far.v + (far.v - near.v) * along;
                return std::fabs(u - to.u) * texelsWide <= 1.0e-3f && std::fabs(v - to.v) * texelsHigh <= 1.0e-3f;
            };
            if (!same(farA, fromA) || !same(farB, fromB) || !carriesOn(nearA, farA, toA) || !carriesOn(nearB, farB, toB))
                return false;
            farA = toA;
            farB = toB;
            return true;
        };
        return joinSide(last.br, last.tr, last.bl, last.tl, q.bl, q.tl, q.br, q.tr) ||
               joinSide(last.tl, last.tr, last.bl, last.br, q.bl, q.br, q.tl, q.tr);
    }

    // Adds one run's quads; they become pieces from runFirstPiece on.
    // Unless trimming, every quad is drawn whole and blended, as it was queued.
    void addRun(const V2F_C4B_T2F_Quad* runQuads, size_t count, Texture2D* texture, const BlendFunc& blend,
                GLProgramState* state, bool opaqueRun, bool trimming) {
        runFirstPiece = pieces.size();
        joining = trimming;
        texelsWide = static_cast<float>(std::max(1, texture->getPixelsWide()));
        texelsHigh = static_cast<float>(std::max(1, texture->getPixelsHigh()));
        if (!trimming) {
            for (size_t i = 0; i < count; ++i)
                add(runQuads[i], false);
            return;
        }
        // Vouched opaque by whoever queued them: unblended, and each hides what is under it.
        if (opaqueRun) {
            for (size_t i = 0; i < count; ++i) {
                add(runQuads[i], true);
                if (texture->getName() != 0) occluders.push_back(occluderOf(pieces.size() - 1, runQuads[i]));
            }
            return;
        }
        const bool defaultProgram = !state || state == GLProgramState::getDefault();
        const bool cut = defaultProgram && clearSourceKeepsFrame(blend);
        // Measured only when a quad shows the whole picture (backgrounds, single pictures): sheets,
        // drawn a frame at a time, would gain little for the time their measuring takes.
        std::shared_ptr<const std::vector<TexelRegion>> regions;
        bool measured = false;
        const bool mayReplace = opaqueSourceReplacesFrame(blend);
        const float width = static_cast<float>(texture->getPixelsWide());
        const float height = static_cast<float>(texture->getPixelsHigh());
        for (size_t i = 0; i < count; ++i) {
            const V2F_C4B_T2F_Quad& q = runQuads[i];
            // A faded-out overlay, a light column before it shows: the frame stays as it was.
            if (defaultProgram && drawsNothing(q, blend)) continue;
            if (!cut || !isPlainQuad(q)) {
                add(q, false);
                continue;
            }
            const Side across{q.bl.x, q.br.x, q.bl.u, q.br.u};
            const Side up{q.bl.y, q.tl.y, q.bl.v, q.tl.v};
            if (across.low() != 0.0f || across.high() != 1.0f || up.low() != 0.0f || up.high() != 1.0f) {
                // A frame of a sheet (a tile, say) that is opaque all over hides what is under it,
                // and may replace those pixels as drawing it without blending does.
                const bool opaque = mayReplace && q.bl.color.a == 255 && !texture->isAntiAliased() &&
                                    texture->getName() != 0 &&
                                    samplesOnlyOpaque(texture, across.low(), across.high(), up.low(), up.high());
                add(q, false, opaque);
                if (opaque) occluders.push_back(occluderOf(pieces.size() - 1, q));
                continue;
            }
            if (!measured) {
                regions = TextureCoverage::regions(texture);
                measured = true;
            }
            if (!regions) {
                add(q, false);
                continue;
            }
            // Each region of the picture that is not clear, the opaque ones first: they do not
            // overlap, so their order does not change the pixels, and one quad makes two pieces.
            const bool replaces = mayReplace && q.bl.color.a == 255;
            for (int pass = replaces ? 0 : 1; pass < 2; ++pass) {
                const bool opaquePass = pass == 0;
                for (const TexelRegion& region : *regions) {
                    if (replaces && region.opaque != opaquePass) continue;
                    const V2F_C4B_T2F_Quad piece =
                        part(q, across, up, static_cast<float>(region.left) / width,
                             static_cast<float>(region.right) / width, static_cast<float>(region.top) / height,
                             static_cast<float>(region.bottom) / height);
                    add(piece, opaquePass);
                    if (opaquePass && texture->getName() != 0) occluders.push_back(occluderOf(pieces.size() - 1, piece));
                }
            }
        }
    }
};

// How a quad drawn in the window before a dark overlay takes the overlay's darkening, which
// multiplies the frame's colours by one factor: through its colour (a program whose output scales
// with the colour, as the default one's, which multiplies the texture, under a blend whose factors do not depend on colours, leaves a
// frame that scales with the colour and with what was under it); left alone (a blend that
// multiplies the frame by what it draws, such as the lighting's veil: what it leaves scales with
// what was under it); or not at all.
enum class Darkening { Tinted, Scales, Blocks };

Darkening darkeningOf(const BlendFunc& blend, bool scalesWithColour) {
    const auto alphaOnly = [](GLenum f) {
        return f == blend::ZERO || f == blend::ONE || f == blend::SRC_ALPHA || f == blend::ONE_MINUS_SRC_ALPHA;
    };
    if ((blend.src == blend::DST_COLOR || blend.src == blend::ZERO) &&
        (alphaOnly(blend.dst) || blend.dst == blend::SRC_COLOR))
        return Darkening::Scales;
    if (scalesWithColour && alphaOnly(blend.src) && alphaOnly(blend.dst)) return Darkening::Tinted;
    return Darkening::Blocks;
}

// Reused from frame to frame; only drawing on the GL thread touches them.
Cut& frameCut() {
    static auto* cut = new Cut();
    return *cut;
}

std::vector<std::pair<size_t, size_t>>& runPieceRanges() {
    static auto* ranges = new std::vector<std::pair<size_t, size_t>>();
    return *ranges;
}

// How each piece is drawn: the bands of its target's pixels (from the viewport's corner) it may
// change that later pieces leave uncovered, each drawn through a scissor, unless the one band is
// the whole box; left out when there is none.
struct PieceDraw {
    std::vector<PixelBox> bands;
    bool scissored = false;
};

// At most this many bands a piece (a large one around a covered core in up to four parts), and only
// covered gaps of this many rows between them: each band or part draws the piece's quads once more.
constexpr int kMaxBands = 3;
constexpr int kMinBandGap = 8;

std::vector<PieceDraw>& pieceDraws() {
    static auto* draws = new std::vector<PieceDraw>();
    return *draws;
}

CoveredPixels& coveredPixels() {
    static auto* covered = new CoveredPixels();
    return *covered;
}

// Design positions to pixels of the viewport, from its bottom-left corner.
struct ToPixels {
    Mat4 projection;
    float width = 0.0f, height = 0.0f;
    Vec2 operator()(float x, float y) const {
        const Vec2 clip = projection.transformPoint(Vec2(x, y));
        return Vec2((clip.x + 1.0f) * 0.5f * width, (clip.y + 1.0f) * 0.5f * height);
    }
};

// The pixels a quad may touch (every one whose centre it could hold), and those it fills (whose
// centres it holds), for the counters.
void quadBoxes(const ToPixels& toPixels, const V2F_C4B_T2F_Quad& q, PixelBox& touched, PixelBox& filled) {
    const Vec2 corners[4] = {toPixels(q.bl.x, q.bl.y), toPixels(q.br.x, q.br.y), toPixels(q.tl.x, q.tl.y),
                             toPixels(q.tr.x, q.tr.y)};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    // Not a number: it may touch anything. Far outside: as far as the box arithmetic goes.
    if (std::isnan(x0) || std::isnan(x1) || std::isnan(y0) || std::isnan(y1)) {
        touched = {-(1 << 30), -(1 << 30), 1 << 30, 1 << 30};
        filled = PixelBox();
        return;
    }
    const float limit = 1.0e8f;
    x0 = std::max(-limit, std::min(x0, limit));
    x1 = std::max(-limit, std::min(x1, limit));
    y0 = std::max(-limit, std::min(y0, limit));
    y1 = std::max(-limit, std::min(y1, limit));
    touched = {static_cast<int>(std::floor(x0 - 0.5f)), static_cast<int>(std::floor(y0 - 0.5f)),
               static_cast<int>(std::ceil(x1 - 0.5f)) + 1, static_cast<int>(std::ceil(y1 - 0.5f)) + 1};
    filled = {static_cast<int>(std::ceil(x0 - 0.5f)), static_cast<int>(std::ceil(y0 - 0.5f)),
              static_cast<int>(std::ceil(x1 - 0.5f)), static_cast<int>(std::ceil(y1 - 0.5f))};
}

// Whether no pixel's centre lies on an edge of the upright quad, or within a hair of it: each pixel
// it fills then samples its texture well inside the quad's texture coordinates.
bool edgesClearOfPixelCentres(const ToPixels& toPixels, const V2F_C4B_T2F_Quad& q) {
    const float hair = 1.0f / 32.0f;
    const Vec2 a = toPixels(q.bl.x, q.bl.y), b = toPixels(q.tr.x, q.tr.y);
    for (const float edge : {a.x, a.y, b.x, b.y}) {
        const float fromCentre = edge - 0.5f;
        if (!std::isfinite(fromCentre) || std::fabs(fromCentre - std::round(fromCentre)) < hair) return false;
    }
    return true;
}

PixelBox intersect(const PixelBox& a, const PixelBox& b) {
    PixelBox out{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
    return out.empty() ? PixelBox() : out;
}

// Plans the pieces [firstPiece, endPiece), one stretch of runs drawn to one target through one
// projection and viewport: front to back, each piece's box less what later ones cover. Adds the
// pixels they fill to the counters; leaves the stretch's covered pixels in coveredPixels().
void planStretch(Cut& cut, size_t firstPiece, size_t endPiece, const ToPixels& toPixels, bool skipHidden,
                 unsigned long long& filledPixels, unsigned long long& blendedPixels) {
    CoveredPixels& covered = coveredPixels();
    covered.reset(static_cast<int>(toPixels.width), static_cast<int>(toPixels.height));
    std::vector<PieceDraw>& draws = pieceDraws();
    const PixelBox target{0, 0, covered.width(), covered.height()};
    // The occluders of the pieces before endPiece, walked back with the pieces.
    size_t occluder = static_cast<size_t>(
        std::lower_bound(cut.occluders.begin(), cut.occluders.end(), endPiece,
                         [](const Occluder& o, size_t piece) { return o.piece < piece; }) -
        cut.occluders.begin());
    for (size_t p = endPiece; p-- > firstPiece;) {
        Piece& piece = cut.pieces[p];
        if (piece.opaqueFrames) {
            piece.opaque = true;
            for (size_t i = 0; i < piece.quadCount && piece.opaque; ++i)
                piece.opaque = edgesClearOfPixelCentres(toPixels, cut.quads[piece.firstQuad + i]);
        }
        PixelBox all;
        bool first = true;
        for (size_t i = 0; i < piece.quadCount; ++i) {
            PixelBox touched, filled;
            quadBoxes(toPixels, cut.quads[piece.firstQuad + i], touched, filled);
            if (first) {
                all = touched;
                first = false;
            } else {
                all = {std::min(all.x0, touched.x0), std::min(all.y0, touched.y0), std::max(all.x1, touched.x1),
                       std::max(all.y1, touched.y1)};
            }
        }
        all = intersect(all, target);
        PieceDraw& draw = draws[p];
        draw.bands = covered.uncoveredBands(all, kMaxBands, kMinBandGap);
        draw.scissored = !(draw.bands.size() == 1 && draw.bands[0] == all);
        for (size_t i = 0; i < piece.quadCount && !draw.bands.empty(); ++i) {
            PixelBox touched, filled;
            quadBoxes(toPixels, cut.quads[piece.firstQuad + i], touched, filled);
            for (const PixelBox& band : draw.bands) {
                const unsigned long long pixels = static_cast<unsigned long long>(intersect(filled, band).area());
                filledPixels += pixels;
                if (!piece.opaque) blendedPixels += pixels;
            }
        }
        for (; occluder > 0 && cut.occluders[occluder - 1].piece == p; --occluder) {
            if (!skipHidden) continue;
            const Occluder& o = cut.occluders[occluder - 1];
            const Vec2 a = toPixels(o.left, o.bottom), b = toPixels(o.right, o.top);
            covered.addRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
        }
    }
}

} // namespace

void Renderer::prepareBuffers() {
    const unsigned int context = GLContext::current();
    if (_contextGeneration != context) {
        // Buffers of a window that has gone are not ours to delete.
        _contextGeneration = context;
        GLuint buffers[2] = {0, 0};
        glGenBuffers(2, buffers);
        _vertexBuffer = buffers[0];
        _indexBuffer = buffers[1];
        _indexCapacity = 0;
    }
    Cut& cut = frameCut();
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    if (cut.quads.size() > _indexCapacity) {
        size_t capacity = _indexCapacity ? _indexCapacity : 1024;
        while (capacity < cut.quads.size())
            capacity *= 2;
        std::vector<GLuint> indices(capacity * 6);
        for (size_t i = 0; i < capacity; ++i) {
            const GLuint base = static_cast<GLuint>(i * 4);
            // bl, br, tl and tr, tl, br
            indices[i * 6 + 0] = base + 0;
            indices[i * 6 + 1] = base + 1;
            indices[i * 6 + 2] = base + 2;
            indices[i * 6 + 3] = base + 3;
            indices[i * 6 + 4] = base + 2;
            indices[i * 6 + 5] = base + 1;
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                     indices.data(), GL_STATIC_DRAW);
        _indexCapacity = capacity;
    }
    // Orphan last frame's storage, then fill: the driver need not wait for the GPU.
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(cut.quads.size() * sizeof(V2F_C4B_T2F_Quad));
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glBufferData(GL_ARRAY_BUFFER, bytes, cut.quads.data(), GL_STREAM_DRAW);
}

// A black quad over the whole window, fading the frame in or out (a door, a death), multiplies
// every pixel drawn before it by one minus its opacity: the quads drawn before it take that
// darkening through their colours instead (see Darkening), and it is not drawn; a screen of blended
// pixels less. Only where everything drawn in the window before it can take the darkening so; the
// drawing of render textures (between their Enters and Leaves) is left alone. The frame starts
// black, which the darkening leaves black.
void Renderer::foldDarkOverlays() {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] <= 0 || viewport[3] <= 0) return;
    const ToPixels toPixels{_projection, static_cast<float>(viewport[2]), static_cast<float>(viewport[3])};
    const PixelBox window{0, 0, viewport[2], viewport[3]};

    // Left out, the overlay would leave the frame's alpha as it was: not where anything reads it.
    const auto readsFrameAlpha = [](GLenum f) { return f == blend::DST_ALPHA || f == blend::ONE_MINUS_DST_ALPHA; };
    for (size_t c = _renderedCommands; c < _commands.size(); ++c)
        if (!_commands[c].draw && (readsFrameAlpha(_commands[c].blend.src) || readsFrameAlpha(_commands[c].blend.dst)))
            return;

    // Forward: the overlays that everything in the window before them can take.
    struct Overlay {
        size_t quad;
        float keep;
    };
    std::vector<Overlay> overlays;
    int depth = 0;
    bool blocked = false;
    for (size_t c = _renderedCommands; c < _commands.size() && !blocked; ++c) {
        const Command& command = _commands[c];
        if (command.draw) {
            if (command.target == Target::Enters) ++depth;
            else if (command.target == Target::Leaves) --depth;
            blocked = depth < 0 || (command.target == Target::Unknown && depth == 0);
            continue;
        }
        if (depth > 0) continue;
        const bool defaultProgram = !command.state || command.state == GLProgramState::getDefault();
        const Darkening darkening = darkeningOf(command.blend, !command.state || command.state->scalesWithColour());
        const bool mayCover = defaultProgram && command.blend.dst == blend::ONE_MINUS_SRC_ALPHA &&
                              (command.blend.src == blend::ONE || command.blend.src == blend::SRC_ALPHA) &&
                              command.texture && command.texture->getName() != 0;
        for (size_t i = command.firstQuad; i < command.firstQuad + command.quadCount && !blocked; ++i) {
            const V2F_C4B_T2F_Quad& q = _quads[i];
            const Color4B& colour = q.bl.color;
            // Fully opaque, it hides everything before it instead (see Cut), which costs less.
            if (mayCover && isPlainQuad(q) && colour.r == 0 && colour.g == 0 && colour.b == 0 && colour.a > 0 &&
                colour.a < 255) {
                PixelBox touched, filled;
                quadBoxes(toPixels, q, touched, filled);
                const float u0 = std::min(q.bl.u, q.br.u), u1 = std::max(q.bl.u, q.br.u);
                const float v0 = std::min(q.bl.v, q.tl.v), v1 = std::max(q.bl.v, q.tl.v);
                if (intersect(filled, window) == window &&
                    samplesOnlyOpaque(command.texture, u0, u1, v0, v1)) {
                    overlays.push_back({i, 1.0f - static_cast<float>(colour.a) / 255.0f});
                    continue;
                }
            }
            blocked = darkening == Darkening::Blocks;
        }
    }
    if (overlays.empty()) return;

    // Backward: each quad in the window takes the darkening of the overlays after it.
    std::vector<QuadParts> dropped;
    auto overlay = overlays.rbegin();
    float keep = 1.0f;
    depth = 0;
    for (size_t c = _commands.size(); c-- > _renderedCommands;) {
        const Command& command = _commands[c];
        if (command.draw) {
            if (command.target == Target::Leaves) ++depth;
            else if (command.target == Target::Enters) --depth;
            continue;
        }
        if (depth > 0) continue;
        const bool tinted =
            darkeningOf(command.blend, !command.state || command.state->scalesWithColour()) == Darkening::Tinted;
        for (size_t i = command.firstQuad + command.quadCount; i-- > command.firstQuad;) {
            if (overlay != overlays.rend() && overlay->quad == i) {
                keep *= overlay->keep;
                dropped.push_back({i, {}, 0});
                ++overlay;
                continue;
            }
            if (keep < 1.0f && tinted) tint(_quads[i], keep, keep, keep);
        }
    }
    std::reverse(dropped.begin(), dropped.end());
    replaceQueuedQuads(dropped);
}

void Renderer::drawWithGL() {
    if (_commands.empty()) {
        clearFrame(false);
        return;
    }
    // Each run's pieces: [first, end) in cut.pieces, by the run's place in the queue.
    Cut& cut = frameCut();
    cut.quads.clear();
    cut.pieces.clear();
    cut.occluders.clear();
    std::vector<std::pair<size_t, size_t>>& runPieces = runPieceRanges();
    runPieces.assign(_commands.size(), {0, 0});
    for (size_t c = 0; c < _commands.size(); ++c) {
        const Command& command = _commands[c];
        if (command.draw) continue;
        cut.addRun(&_quads[command.firstQuad], command.quadCount, command.texture, command.blend, command.state,
                   command.opaque, _skipsHidden);
        runPieces[c] = {cut.runFirstPiece, cut.pieces.size()};
    }
    pieceDraws().resize(cut.pieces.size());

    // Plans the stretch of runs from command c to the next custom command, in the target, the
    // projection and the viewport it is drawn with: those set now.
    auto planFrom = [&](size_t c) {
        size_t end = c;
        while (end < _commands.size() && !_commands[end].draw)
            ++end;
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        ToPixels toPixels{_projection, static_cast<float>(viewport[2]), static_cast<float>(viewport[3])};
        planStretch(cut, runPieces[c].first, runPieces[end - 1].second, toPixels, _skipsHidden, _filledPixels,
                    _blendedPixels);
        return std::array<GLint, 2>{viewport[0], viewport[1]};
    };
    // The frame starts in the window: its first stretch decides what of it needs clearing.
    std::array<GLint, 2> origin{0, 0};
    if (!_commands[0].draw) {
        origin = planFrom(0);
        clearFrame(coveredPixels().coversAll());
    } else {
        clearFrame(false);
    }

    if (!cut.quads.empty()) prepareBuffers();
    bool attributesBound = false;
    bool scissorOn = false;
    GLProgramState* currentState = nullptr;
    // A plain white texture gives the default program's quads their colour alone: the program
    // that draws that colour without sampling gives the same pixels, and the rasterizer fills
    // them markedly faster (the fades and flashes over the whole window, the coloured layers).
    GLProgramState* const textured = GLProgramState::getDefault();
    GLProgramState* const colourOnly =
        _skipsHidden ? GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP)
                     : nullptr;
    GLuint currentTexture = 0;
    const BlendFunc unset{0xFFFFFFFFu, 0xFFFFFFFFu};
    BlendFunc currentBlend = unset;
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glActiveTexture(GL_TEXTURE0);

    for (size_t c = 0; c < _commands.size(); ++c) {
        Command& command = _commands[c];
        if (command.draw) {
            // A custom command may clear a target: no scissor of ours may stay on.
            if (scissorOn) glDisable(GL_SCISSOR_TEST);
            scissorOn = false;
            command.draw(this);
            // Whatever the command changed, set ours again before the next run.
            attributesBound = false;
            currentState = nullptr;
            currentTexture = 0;
            currentBlend = unset;
            glEnable(GL_BLEND);
            glActiveTexture(GL_TEXTURE0);
            continue;
        }
        if (c > 0 && _commands[c - 1].draw) origin = planFrom(c);
        if (!attributesBound) {
            glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
            const GLsizei stride = sizeof(V2F_C4B_T2F);
            glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_POSITION);
            glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_COLOR);
            glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_TEX_COORD);
            glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offsetof(V2F_C4B_T2F, x)));
            glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                  reinterpret_cast<const void*>(offsetof(V2F_C4B_T2F, color)));
            glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offsetof(V2F_C4B_T2F, u)));
            attributesBound = true;
        }
        GLProgramState* state = command.state;
        if (colourOnly && state == textured && TextureCoverage::isPlainWhite(command.texture)) state = colourOnly;
        if (state != currentState) {
            if (!state->apply(_projection)) {
                // A program that cannot be built: draw with the default one rather than not at all.
                if (state == textured || !textured->apply(_projection)) continue;
                state = textured;
            }
            currentState = state;
        }
        const GLuint texture = command.texture->getName();
        if (texture != currentTexture) {
            glBindTexture(GL_TEXTURE_2D, texture);
            currentTexture = texture;
        }
        if (command.blend != currentBlend) {
            glBlendFunc(command.blend.src, command.blend.dst);
            currentBlend = command.blend;
        }
        const std::vector<PieceDraw>& draws = pieceDraws();
        for (size_t p = runPieces[c].first; p < runPieces[c].second; ++p) {
            const Piece& piece = cut.pieces[p];
            const PieceDraw& draw = draws[p];
            if (draw.bands.empty()) continue; // covered all over by what comes later
            if (!draw.scissored && scissorOn) {
                glDisable(GL_SCISSOR_TEST);
                scissorOn = false;
            }
            if (piece.opaque) glDisable(GL_BLEND);
            for (const PixelBox& band : draw.bands) {
                if (draw.scissored) {
                    if (!scissorOn) glEnable(GL_SCISSOR_TEST);
                    scissorOn = true;
                    glScissor(origin[0] + band.x0, origin[1] + band.y0, band.x1 - band.x0, band.y1 - band.y0);
                }
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(piece.quadCount * 6), GL_UNSIGNED_INT,
                               reinterpret_cast<const void*>(piece.firstQuad * 6 * sizeof(GLuint)));
            }
            if (piece.opaque) glEnable(GL_BLEND);
        }
    }
    if (scissorOn) glDisable(GL_SCISSOR_TEST);
}

} // namespace cocos2d
