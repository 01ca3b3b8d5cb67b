// The room lighting pass: 50 halos drawn into the light texture and the texture laid over a
// 480 x 270 room in a downpour (the swamp's rain, both layers), per frame, against the same rainy
// frame without the pass and the pass without rain. Run from build/run (it reads the halo and the
// drop pictures) under a virtual X server:
//   cd build/run && xvfb-run -a -s "-screen 0 1920x1080x24" ../bench/lighting_bench
#include "cocos2d.h"
#include "renderer/GLHeaders.h"

#include "core/ResourceArchives.h"
#include "effects/LightSource.h"
#include "effects/LightingShader.h"
#include "shell/AppDelegate.h"
#include "world/Camera2D.h"
#include "world/Rain.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

USING_NS_CC;

namespace {

const int kHalos = getenv("BW_HALOS") ? atoi(getenv("BW_HALOS")) : 50;
// The rainiest demo zone's intensity.
const float kRain = 8.0f;

class PassNode final : public Node {
public:
    LightingShader* lighting = nullptr;
    Sprite* ambient = nullptr;
    bool on = true;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t flags) override {
        Node::visit(renderer, parentTransform, flags);
        if (on) lighting->drawPass(renderer, ambient, 1.0f);
    }
};

void runRoom(benchmark::State& state, bool withPass, bool withRain) {
    setenv("LP_NUM_THREADS", "4", 0);
    FileUtils::getInstance()->setSearchResolutionsOrder(AppDelegate::resourceFolders());
    GLView* view = GLView::createWithRect("lighting", Rect(0, 0, 480, 270), 1.0f);
    if (!view) {
        state.SkipWithError("no display");
        return;
    }
    Director* director = Director::getInstance();
    view->setDesignResolutionSize(480, 270, ResolutionPolicy::SHOW_ALL);
    director->setOpenGLView(view);
    glfwSwapInterval(0);

    LightingShader* lighting = LightingShader::create();
    lighting->retain();
    lighting->color = Color3B(60, 60, 90);
    lighting->intensity = 0.2f;
    Sprite* ambient = createSpriteFromArchive("divers.dat", "WhiteBackground.png");
    ambient->setScale(200);
    ambient->retain();
    std::vector<std::unique_ptr<LightSource>> lights;
    for (int i = 0; i < kHalos; ++i) {
        lights.emplace_back(new LightSource());
        LightSource* light = lights.back().get();
        light->color = Color3B(255, 255, 179);
        light->size = Size(130, 130);
        lighting->addLight(light);
    }

    Scene* scene = Scene::create();
    auto* pass = new PassNode();
    pass->init();
    pass->autorelease();
    pass->addChild(LayerColor::create(Color4B(150, 120, 90, 255)));

    // Rain behind and in front of the room, as a map lays it, over one screen of room.
    Camera2D* camera = Camera2D::create();
    camera->retain();
    camera->bounds = Rect(0, 0, 480, 270);
    camera->setPosition(240, 135);
    if (withRain) {
        loadSpriteSheetFromArchive("materials.dat", "materialsSpriteSheet");
        for (float scale : {0.6f, 1.0f}) {
            Rain* rain = Rain::create(camera, kRain, scale);
            if (!rain) continue;
            pass->addChild(rain, scale < 1.0f ? -50 : 50);
            rain->activate(1);
        }
    }
    pass->lighting = lighting;
    pass->ambient = ambient;
    pass->on = withPass;
    scene->addChild(pass);
    director->runWithScene(scene);
    director->mainLoop(1.0f / 60.0f);

    int frame = 0;
    for (auto _ : state) {
        // The owners move their halos every frame.
        for (int i = 0; i < kHalos; ++i) {
            LightSource* light = lights[size_t(i)].get();
            light->position = Vec2(std::fmod(i * 37.0f + frame, 480.0f) - 240, (i % 5) * 50.0f - 110);
            light->placeHalo(91);
        }
        ++frame;
        director->mainLoop(1.0f / 60.0f);
        glFinish();
    }
    state.counters["draw_calls"] = director->getRenderer()->getDrawCalls();

    for (auto& light : lights)
        lighting->removeLight(light.get());
    lighting->release();
    ambient->release();
    director->reset();
    camera->release();
    director->setOpenGLView(nullptr);
    AutoreleasePool::getInstance()->clear();
}

void BM_RainyRoomWithLightingPass(benchmark::State& state) {
    runRoom(state, true, true);
}
void BM_RainyRoomWithoutLightingPass(benchmark::State& state) {
    runRoom(state, false, true);
}
void BM_DryRoomWithLightingPass(benchmark::State& state) {
    runRoom(state, true, false);
}
BENCHMARK(BM_RainyRoomWithLightingPass)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_RainyRoomWithoutLightingPass)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_DryRoomWithLightingPass)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
