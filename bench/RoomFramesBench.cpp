// Frame times and pixels of rooms the zone rows do not walk into, in the game's own 1440 x 810
// window: the cave's gallery in its dusk light, where the wizards' souls light the walls they pass.
// She stands at the door she came in by, then close to the wizards while they cast at her (her
// hearts kept full, so that the room goes on being what is measured). Each frame is stepped as
// fast as it draws, without waiting for the screen. Run from build/run under a virtual X server:
//   cd build/run && xvfb-run -a -s "-screen 0 1920x1080x24" ../bench/room_frames_bench
#include "ArenaRun.h"
#include "BenchRow.h"

#include "renderer/GLHeaders.h"
#include "ui/Interface.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

USING_NS_CC;

namespace {

struct RoomRun {
    std::vector<double> frameMs;
    double filled = 0, blended = 0;
};

// `frames` frames of the running room.
void measure(RoomRun& out, int frames) {
    Director* director = Director::getInstance();
    Renderer* renderer = director->getRenderer();
    for (int i = 0; i < frames; ++i) {
        Interface::life = Interface::heartContainers * 2;
        const auto start = std::chrono::steady_clock::now();
        director->mainLoop(bench::kFrame);
        out.frameMs.push_back(bench::secondsSince(start) * 1000.0);
        out.filled += static_cast<double>(renderer->getFilledPixels());
        out.blended += static_cast<double>(renderer->getBlendedPixels());
    }
}

} // namespace

int main() {
    GLView* view = GLView::createWithRect("room frames", Rect(0, 0, 1440, 810), 1.0f);
    if (!view) {
        std::fprintf(stderr, "no display for a window\n");
        return 1;
    }
    Director* director = Director::getInstance();
    view->setDesignResolutionSize(480, 270, ResolutionPolicy::SHOW_ALL);
    director->setOpenGLView(view);
    glfwSwapInterval(0);

    // The gallery, from the flooded hall's door.
    Brambleway* run = bench::openArena("cave", 2, 303);
    if (!run) return 1;
    // Settled in: the first frames of a room load what it draws.
    RoomRun warm;
    measure(warm, 60);
    RoomRun gallery;
    measure(gallery, 300);
    run->player->setObjectPosition(Vec2(170, 90));
    measure(gallery, 600);

    const double frames = static_cast<double>(gallery.frameMs.size());
    std::vector<double> sorted = gallery.frameMs;
    std::sort(sorted.begin(), sorted.end());
    const double p50 = sorted[sorted.size() / 2];
    const double p99 = sorted[std::min(sorted.size() - 1, static_cast<size_t>(sorted.size() * 0.99))];
    const std::string what = "the cave's gallery (dusk light, the wizards' souls), " +
                             std::to_string(gallery.frameMs.size()) + " frames";
    bench::printRow("B8r", "frame time p50, " + what, p50, 0, "ms", "none");
    bench::printRow("B8r", "frame time p99, " + what, p99, 0, "ms", "max<=16.7");
    char blended[32];
    std::snprintf(blended, sizeof blended, "%.3f", gallery.blended / frames / 1e6);
    bench::printRow("B8r", std::string("pixels filled a frame, the cave's gallery (of them blended: ") + blended + ")",
                    gallery.filled / frames / 1e6, 0, "Mpx", "none");
    return 0;
}
