// The reference for start-up and frame times: the least a GLFW program does to show frames in a
// window of the game's size with the game's OpenGL 2.1 context: clear and swap.
//   minimal_window <width> <height> <frames> <times file>
// Writes one line a frame to the file as the game's BW_FRAME_TIMES does: the frame's own time
// (clear to swap) and the time since the last frame, in milliseconds.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <GL/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <width> <height> <frames> <times file>\n", argv[0]);
        return 2;
    }
    const int width = std::atoi(argv[1]), height = std::atoi(argv[2]), frames = std::atoi(argv[3]);
    std::FILE* times = std::fopen(argv[4], "w");
    if (!times || !glfwInit()) return 1;
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    GLFWwindow* window = glfwCreateWindow(width, height, "minimal window", nullptr, nullptr);
    if (!window) return 1;
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (int i = 0; (frames <= 0 || i < frames) && !glfwWindowShouldClose(window); ++i) {
        const auto start = Clock::now();
        glfwPollEvents();
        glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glfwSwapBuffers(window);
        const auto end = Clock::now();
        std::fprintf(times, "%.3f %.3f\n", std::chrono::duration<double, std::milli>(end - start).count(),
                     std::chrono::duration<double, std::milli>(start - last).count());
        std::fflush(times);
        last = start;
        // Paced at 60 frames a second like the game, so both windows are asked for the same work.
        const auto next = start + std::chrono::microseconds(16667);
        while (Clock::now() < next) glfwWaitEventsTimeout(0.001);
    }
    glfwTerminate();
    std::fclose(times);
    return 0;
}
