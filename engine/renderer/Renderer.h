// The renderer the director hands the scene to.
//
// During the visit, nodes queue textured quads (and, for drawing of their own, custom commands) in
// painter's order. Consecutive quads that share texture, blend function and program join one run,
// drawn by one call. render() sends every quad of the frame to the GPU in one buffer, then draws the
// runs and the custom commands in order. With no window (headless runs) the queue is built and
// counted the same way, but no GL call is made.
//
// Drawing queued between frames (a render texture filled from an update, say) is kept and drawn
// at the start of the next frame, before that frame's own drawing.
#pragma once

#include "base/Types.h"
#include "math/Mat4.h"
#include "renderer/Quad.h"

#include <functional>
#include <vector>

namespace cocos2d {

class GLProgramState;
class Texture2D;

class Renderer {
public:
    Renderer();
    virtual ~Renderer();

    // Starts a frame: empties the queue and, with a window, clears the frame buffer (bars included)
    // and sets the viewport and projection of the design area.
    virtual void clear();
    // Draws what the visit queued.
    virtual void render();

    // Queues count quads; a null state means the default program's. A program that cannot be
    // built draws with the default one.
    void addQuads(Texture2D* texture, const BlendFunc& blend, const V2F_C4B_T2F_Quad* quads, size_t count,
                  GLProgramState* state = nullptr);
    // Queues quads with the default program whose every texel they sample is fully opaque, each
    // colour's alpha full, under a blend where an opaque source replaces the frame: drawn without
    // blending, which gives the same pixels, and hiding what lies under them. The caller vouches.
    void addOpaqueQuads(Texture2D* texture, const BlendFunc& blend, const V2F_C4B_T2F_Quad* quads, size_t count);
    // Queues drawing of a node's own, run at its place in the order. It may change any GL state; the
    // renderer sets its own again afterwards. A render texture says that it switches drawing to its
    // own target (Enters) and back (Leaves): what is drawn between does not reach the window.
    enum class Target { Unknown, Enters, Leaves };
    void addCustomCommand(const std::function<void(Renderer*)>& draw, Target target = Target::Unknown);
    // Runs once, right after the next frame has been drawn and before the buffers swap.
    void addAfterRenderCallback(const std::function<void()>& callback);

    // Design pixels to clip space.
    const Mat4& getProjection() const { return _projection; }
    // For custom commands that draw elsewhere (render textures): the projection later runs use.
    void setProjection(const Mat4& projection) { _projection = projection; }
    // A 1 x 1 white texture for untextured quads (coloured layers).
    Texture2D* getWhiteTexture();

    // Leaves out what later opaque drawing hides (on by default); off, every piece is drawn whole
    // and the frame cleared all over, so that the same frame can be drawn both ways and compared.
    void setSkipsHidden(bool skips) { _skipsHidden = skips; }
    bool getSkipsHidden() const { return _skipsHidden; }

    // --- counters of the last rendered frame ---
    unsigned int getDrawCalls() const { return _drawCalls; }
    unsigned int getQuadCount() const { return _quadCount; }
    // The quads queued this frame, in drawing order (kept until the next clear).
    const std::vector<V2F_C4B_T2F_Quad>& getQueuedQuads() const { return _quads; }
    // The runs of quads queued this frame, in drawing order, and the custom commands between them
    // (which may change the target): for a pass that looks at what each picture leaves on the
    // frame before adding its own drawing.
    struct QueuedRun {
        Texture2D* texture = nullptr;
        BlendFunc blend;
        GLProgramState* state = nullptr;
        size_t firstQuad = 0; // in getQueuedQuads(); for a custom command, the quads queued before it
        size_t quadCount = 0;
        bool opaque = false; // queued by addOpaqueQuads
        bool custom = false; // a custom command, no quads
    };
    std::vector<QueuedRun> getQueuedRuns() const;
    // Moves the queued runs and commands [first, end) (indices of getQueuedRuns()) to just before
    // the one at `before` (< first), keeping their order: drawing into a render texture that the
    // quads queued between sample. Nothing between may draw into that texture or sample it.
    void moveQueuedRuns(size_t first, size_t end, size_t before);
    // Multiplies the colour channels (not the alpha) of the queued quad `index` (of
    // getQueuedQuads()) at its four corners, each by a factor of 0 to 1.
    void tintQueuedQuad(size_t index, float red, float green, float blue);
    // The same for one quad: each colour channel times its factor, rounded, alpha kept.
    static void tint(V2F_C4B_T2F_Quad& quad, float red, float green, float blue);
    // Puts `parts` in the place of the queued quad `index` (of getQueuedQuads()), in its run and
    // order; the runs after it move along. The first `opaqueParts` of them are vouched opaque, as
    // by addOpaqueQuads (they go in a run of their own). The parts marked in `inOtherState` (when
    // `otherState` is set) are drawn with that state rather than the run's, in runs of their own.
    // Each index at most once, in rising order. The quads of a run touched so are then drawn in as
    // few runs as their overlaps allow: each run one way (opaque or blended, in one state), any two
    // quads that overlap in the order queued.
    struct QuadParts {
        size_t index = 0;
        std::vector<V2F_C4B_T2F_Quad> parts;
        size_t opaqueParts = 0;
        GLProgramState* otherState = nullptr;
        std::vector<bool> inOtherState;
    };
    void replaceQueuedQuads(const std::vector<QuadParts>& replacements);
    // The pixels the last rendered frame's quads filled (in whichever target each was drawn to),
    // those of them blended, and those the frame's clear filled; zero without a window. What the
    // software rasterizer spends a frame on, whatever else loads the machine.
    unsigned long long getFilledPixels() const { return _filledPixels; }
    unsigned long long getBlendedPixels() const { return _blendedPixels; }
    unsigned long long getClearedPixels() const { return _clearedPixels; }

private:
    struct Command {
        // A run of quads, or a custom command when draw is set.
        Texture2D* texture = nullptr;
        BlendFunc blend;
        GLProgramState* state = nullptr;
        size_t firstQuad = 0;
        size_t quadCount = 0;
        bool opaque = false;
        std::function<void(Renderer*)> draw;
        Target target = Target::Unknown; // of a custom command
    };
    void queue(Texture2D* texture, const BlendFunc& blend, const V2F_C4B_T2F_Quad* quads, size_t count,
               GLProgramState* state, bool opaque);

    void releaseQueue();
    void dropRendered();
    void foldDarkOverlays();
    void drawWithGL();
    void prepareBuffers();
    void clearFrame(bool viewportCovered);

    std::vector<V2F_C4B_T2F_Quad> _quads;
    std::vector<Command> _commands;
    std::vector<std::function<void()>> _afterRender;
    Mat4 _projection;
    Texture2D* _whiteTexture = nullptr;
    unsigned int _drawCalls = 0;
    unsigned int _quadCount = 0;
    unsigned long long _filledPixels = 0;
    unsigned long long _blendedPixels = 0;
    unsigned long long _clearedPixels = 0;
    // clear() started a frame whose colour the next drawing clears, where nothing opaque covers it.
    bool _clearPending = false;
    bool _skipsHidden = true;

    unsigned int _contextGeneration = 0;
    unsigned int _vertexBuffer = 0;
    unsigned int _indexBuffer = 0;
    size_t _indexCapacity = 0; // in quads
    // What the last render drew: the start of the queue, dropped by the next clear.
    size_t _renderedCommands = 0;
    size_t _renderedQuads = 0;
};

} // namespace cocos2d
