// B4c: tearing down a room of many animated sprites (a tiled piece's tiles, a meadow's blades): a
// node holding N sprites, each with an action running, leaves the running scene and is freed. The
// figure for a room of 20,000 sprites beside the figure for one of 2,000 in the same run.
// Goal: removing N sprites costs N steps, so the ratio stays near 10 (up to 20: the larger room
// outgrows the processor caches, and each step then waits on memory). Measured in the thread's CPU
// time: on a loaded machine the wall clock counts the other programs' turns.
#include "BenchRow.h"

#include "cocos2d.h"

#include <ctime>
#include <vector>

USING_NS_CC;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSprites = 20000;

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// CPU seconds to take a room of `count` animated sprites out of the scene and free it. The scene
// holds 22,000 sprites in all, the others still and made after the room, so both figures are taken
// over the same heap and caches, and the memory freed is never the heap's top (which the allocator
// would hand back to the system, a cost of its own).
double teardownSeconds(int count) {
    Director* director = Director::getInstance();
    director->reset();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    director->runFrames(2, kFrame);
    Node* room = Node::create();
    Node* rest = Node::create();
    scene->addChild(room);
    scene->addChild(rest);
    for (int i = 0; i < kSprites + kSprites / 10; ++i) {
        Sprite* sprite = Sprite::create();
        sprite->setPosition(float(i % 200) * 12.0f, float(i / 200) * 12.0f);
        if (i < count) {
            sprite->runAction(RepeatForever::create(RotateBy::create(1.0f, 90.0f)));
            room->addChild(sprite);
        } else {
            rest->addChild(sprite);
        }
    }
    director->runFrames(2, kFrame);
    const double start = threadSeconds();
    room->removeFromParentAndCleanup(true); // the scene held the last reference: all go at once
    const double seconds = threadSeconds() - start;
    director->reset();
    return seconds;
}

double medianOf(int count, int runs) {
    std::vector<double> samples;
    for (int i = 0; i < runs; ++i) samples.push_back(teardownSeconds(count));
    return bench::median(samples);
}

} // namespace

int main() {
    medianOf(kSprites, 1); // warms the heap
    const double small = medianOf(kSprites / 10, 9);
    const double large = medianOf(kSprites, 9);
    bench::printRow("B4c", "room of 20,000 sprites torn down (vs 2,000)", large * 1000.0, small * 1000.0, "ms",
                    "ratio<=20");
    return 0;
}
