// Drawing speed: 2,000 moving 48 x 48 sprites of one sheet in a 1440 x 810 window (the 480 x 270
// design area scaled 3 times), through the engine, against a minimal GLFW + OpenGL 2.1 program of
// our own that draws the same quads from one vertex buffer. Run under a virtual X server:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/draw_bench
// llvmpipe's thread count is pinned (LP_NUM_THREADS, 4 unless set) so both sides get the same.
#include "cocos2d.h"
#include "renderer/GLHeaders.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

// Times the same moving-sprite frame twice under Google Benchmark, once through the engine's
// director and batch node and once through hand-written OpenGL. Both sides take their pixels from
// sheetPixels, their start state from makeMovers and their motion from move, so the difference
// lies in how the quads reach the screen. Each benchmark function builds its window, texture and
// sprites, loops over the timed frames, then tears everything down, because the library may call
// it several times while settling the iteration count. Setup and teardown lie outside the timed
// loop.
USING_NS_CC;

namespace {

constexpr int kSprites = 2000;
constexpr int kFrameSide = 48;
constexpr int kSheetSide = 192; // 4 x 4 frames
constexpr float kDesignW = 480.0f, kDesignH = 270.0f;
constexpr int kWindowW = 1440, kWindowH = 810;

// The sheet: 16 frames, each a coloured disc on a transparent square, so blending does real work.
std::vector<unsigned char> sheetPixels() {
    // Zero-filled, so pixels the loop skips stay transparent black. With disc alpha at 255, the
    // colours are the same straight or premultiplied.
    std::vector<unsigned char> pixels(kSheetSide * kSheetSide * 4, 0);
    for (int y = 0; y < kSheetSide; ++y)
        for (int x = 0; x < kSheetSide; ++x) {
            // Frames count along a row, then down: x = 100, y = 50 gives 1 * 4 + 2 = frame 6.
            const int frame = (y / kFrameSide) * 4 + x / kFrameSide;
            const int dx = x % kFrameSide - kFrameSide / 2, dy = y % kFrameSide - kFrameSide / 2;
            // Offsets run from -24 to 23, so a radius of 22 keeps each disc inside its own frame
            // with a transparent rim.
            if (dx * dx + dy * dy > 22 * 22) continue;
            unsigned char* p = &pixels[(y * kSheetSide + x) * 4];
            p[0] = static_cast<unsigned char>(60 + frame * 12);
            p[1] = static_cast<unsigned char>(200 - frame * 10);
            p[2] = static_cast<unsigned char>((x * 7) & 0xFF);
            p[3] = 255;
        }
    return pixels;
}

// Positions and velocities from a fixed seed; both sides move their sprites the same way.
struct Mover {
    float x, y, vx, vy;
    int frame;
};

std::vector<Mover> makeMovers() {
    std::vector<Mover> movers(kSprites);
    unsigned int seed = 12345;
    auto next = [&seed]() {
        // A linear congruential step that relies on unsigned wrap-around; 15 of the upper bits are
        // kept, giving 0 to 1 inclusive.
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 16) & 0x7FFF) / 32767.0f;
    };
    // Braces evaluate left to right, so the four draws land in x, y, vx, vy order on both sides.
    // Velocities span -2 to 2 design units a frame.
    for (int i = 0; i < kSprites; ++i)
        movers[i] = {next() * kDesignW, next() * kDesignH, next() * 4 - 2, next() * 4 - 2, i % 16};
    return movers;
}

void move(std::vector<Mover>& movers) {
    for (Mover& m : movers) {
        m.x += m.vx;
        m.y += m.vy;
        // The position is not clamped, only the velocity turned: from 479 at +2 a mover reaches
        // 481, then returns to 479. Sprites may therefore hang over the edge.
        if (m.x < 0 || m.x > kDesignW) m.vx = -m.vx;
        if (m.y < 0 || m.y > kDesignH) m.vy = -m.vy;
    }
}

void pinThreads() {
    // The last argument 0 keeps a value already in the environment. This has to run before a
    // context is created for the driver to see it.
    setenv("LP_NUM_THREADS", "4", 0);
}

// --- the engine ----------------------------------------------------------------------------------------

void BM_EngineSprites(benchmark::State& state) {
    pinThreads();
    GLView* view = GLView::createWithRect("engine sprites", Rect(0, 0, kWindowW, kWindowH), 1.0f);
    if (!view) {
        state.SkipWithError("no display");
        return;
    }
    Director* director = Director::getInstance();
    view->setDesignResolutionSize(kDesignW, kDesignH, ResolutionPolicy::SHOW_ALL);
    director->setOpenGLView(view);
    // No waiting for vertical sync, which would otherwise cap the frame rate and hide the drawing
    // cost.
    glfwSwapInterval(0);

    const std::vector<unsigned char> pixels = sheetPixels();
    Image* image = new Image();
    image->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), kSheetSide, kSheetSide);
    Texture2D* texture = director->getTextureCache()->addImage(image, "bench-sheet.png");
    image->release();
    Scene* scene = Scene::create();
    // All sprites share this one texture, as a batch node requires of its children; the capacity
    // is set for the full count up front.
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(texture, kSprites);
    scene->addChild(batch);
    std::vector<Mover> movers = makeMovers();
    std::vector<Sprite*> sprites;
    for (const Mover& m : movers) {
        // Frame 6 gives column 2, row 1, hence the rectangle at (96, 48).
        const Rect rect((m.frame % 4) * kFrameSide, (m.frame / 4) * kFrameSide, kFrameSide, kFrameSide);
        Sprite* sprite = Sprite::createWithTexture(texture, rect);
        batch->addChild(sprite);
        sprites.push_back(sprite);
    }
    director->runWithScene(scene);
    // One untimed frame, so that starting the scene does not count in the measurement.
    director->mainLoop(1.0f / 60.0f);

    for (auto _ : state) {
        move(movers);
        // sprites[i] was built from movers[i], so the two lists must keep the same order.
        for (size_t i = 0; i < sprites.size(); ++i)
            sprites[i]->setPosition(movers[i].x, movers[i].y);
        director->mainLoop(1.0f / 60.0f);
        // Waits until the drawing is finished; without it the loop could time little more than
        // queueing commands.
        glFinish();
    }
    // Read before the reset below, while the renderer still belongs to this run.
    state.counters["draw_calls"] = director->getRenderer()->getDrawCalls();
    state.counters["quads"] = director->getRenderer()->getQuadCount();

    director->reset();
    director->setOpenGLView(nullptr);
    // No further frame runs here to drain the pool, so it is emptied by hand.
    AutoreleasePool::getInstance()->clear();
}
// Wall-clock time, since a software rasteriser works on threads that the main thread's CPU time
// leaves out.
BENCHMARK(BM_EngineSprites)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// --- the peer: plain GLFW + OpenGL 2.1
// ------------------------------------------------------------------------

struct PeerVertex {
    // The layout is 8 bytes of position, 4 of colour and 8 of texture coordinates; the attribute
    // offsets 8 and 12 below depend on it.
    float x, y;
    unsigned char r, g, b, a;
    float u, v;
};

GLuint compileShader(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

void BM_PeerQuads(benchmark::State& state) {
    pinThreads();
    if (!glfwInit()) {
        state.SkipWithError("no display");
        return;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    GLFWwindow* window = glfwCreateWindow(kWindowW, kWindowH, "peer quads", nullptr, nullptr);
    if (!window) {
        glfwTerminate();
        state.SkipWithError("no window");
        return;
    }
    // The context must be current before GLEW loads its entry points and before the swap interval
    // is set.
    glfwMakeContextCurrent(window);
    glewExperimental = GL_TRUE;
    glewInit();
    glfwSwapInterval(0);

    const char* vs = "#version 120\n"
                     "attribute vec2 a_position; attribute vec4 a_color; attribute vec2 a_texCoord;\n"
                     "uniform mat4 u_projection; varying vec4 v_color; varying vec2 v_texCoord;\n"
                     "void main() { gl_Position = u_projection * vec4(a_position, 0.0, 1.0);"
                     " v_color = a_color; v_texCoord = a_texCoord; }\n";
    const char* fs = "#version 120\n"
                     "uniform sampler2D u_texture; varying vec4 v_color; varying vec2 v_texCoord;\n"
                     "void main() { gl_FragColor = v_color * texture2D(u_texture, v_texCoord); }\n";
    GLuint program = glCreateProgram();
    glAttachShader(program, compileShader(GL_VERTEX_SHADER, vs));
    glAttachShader(program, compileShader(GL_FRAGMENT_SHADER, fs));
    // Locations take effect only at linking, so these calls must precede glLinkProgram.
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_color");
    glBindAttribLocation(program, 2, "a_texCoord");
    glLinkProgram(program);
    glUseProgram(program);
    // Column by column, as OpenGL expects: x = 0 maps to -1 and x = 480 to 1, likewise y over 270,
    // with the origin at the bottom left.
    const float projection[16] = {
        2.0f / kDesignW, 0, 0, 0, 0, 2.0f / kDesignH, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
    glUniformMatrix4fv(glGetUniformLocation(program, "u_projection"), 1, GL_FALSE, projection);
    glUniform1i(glGetUniformLocation(program, "u_texture"), 0);

    // The same premultiplied sheet with nearest filtering.
    std::vector<unsigned char> pixels = sheetPixels();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Only level 0 is uploaded, and the default minifying filter needs mipmaps, without which the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSheetSide, kSheetSide, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());

    std::vector<GLuint> indices(kSprites * 6);
    for (GLuint i = 0; i < kSprites; ++i) {
        const GLuint b = i * 4;
        // Two triangles share the diagonal between corners 1 and 2; sprite 1 gets 4, 5, 6 and 7,
        // 6, 5.
        const GLuint quad[6] = {b, b + 1, b + 2, b + 3, b + 2, b + 1};
        for (int k = 0; k < 6; ++k)
            indices[i * 6 + k] = quad[k];
    }
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(GLuint), indices.data(), GL_STATIC_DRAW);
    // Attribute pointers record the buffer bound at this moment. It stays bound, so the per-frame
    // upload goes to it too.
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    for (GLuint a = 0; a < 3; ++a)
        glEnableVertexAttribArray(a);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(PeerVertex), reinterpret_cast<void*>(0));
    // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(PeerVertex), reinterpret_cast<void*>(8));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(PeerVertex), reinterpret_cast<void*>(12));
    glEnable(GL_BLEND);
    // Source factor GL_ONE suits premultiplied colour, already weighted by its alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, kWindowW, kWindowH);
    glClearColor(0, 0, 0, 1);

    std::vector<Mover> movers = makeMovers();
    std::vector<PeerVertex> vertices(kSprites * 4);
    const float texel = 1.0f / kSheetSide, half = kFrameSide / 2.0f;
    for (auto _ : state) {
        move(movers);
        for (int i = 0; i < kSprites; ++i) {
            const Mover& m = movers[i];
            // Frame 6 spans u 0.5 to 0.75 and v 0.25 to 0.5.
            const float u0 = (m.frame % 4) * kFrameSide * texel, v0 = (m.frame / 4) * kFrameSide * texel;
            const float u1 = u0 + kFrameSide * texel, v1 = v0 + kFrameSide * texel;
            PeerVertex* q = &vertices[i * 4];
            // The lower corners take v1: sheet rows run downwards from v = 0 while y grows
            // upwards.
            q[0] = {m.x - half, m.y - half, 255, 255, 255, 255, u0, v1};
            q[1] = {m.x + half, m.y - half, 255, 255, 255, 255, u1, v1};
            q[2] = {m.x - half, m.y + half, 255, 255, 255, 255, u0, v0};
            q[3] = {m.x + half, m.y + half, 255, 255, 255, 255, u1, v0};
        }
        glfwPollEvents();
        glClear(GL_COLOR_BUFFER_BIT);
        // Respecifying the whole store lets the driver hand out fresh memory instead of waiting
        // for the previous frame's draw.
        glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(PeerVertex), vertices.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, kSprites * 6, GL_UNSIGNED_INT, nullptr);
        glfwSwapBuffers(window);
        // The same end of frame as on the engine's side, so both times include the finished
        // drawing.
        glFinish();
    }

    // GL objects go first, while their context still exists; glfwTerminate then leaves the next
    // call to start from glfwInit again.
    glDeleteBuffers(2, buffers);
    glDeleteTextures(1, &texture);
    glDeleteProgram(program);
    glfwDestroyWindow(window);
    glfwTerminate();
}
BENCHMARK(BM_PeerQuads)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();
