// Collision engine speed: one physics step (every body moved axis by axis with its push-out, then
// the contact pass) with 100, 1,000 and 10,000 bodies, a tenth of them walking, on a map of floor
// tiles, walls and slopes that grows with the number of bodies (about two map colliders a body); the grid
// broad phase against the plain scan of every collider on the same scene, in the same run.
//   build/bench/physics_step_bench
// Goals: 1,000 bodies in at most 0.5 ms per step; 10,000 at most 15 times the 1,000 time.
// BM_CrowdedSpot: 300 objects piled on one spot, each with a body and a trigger collider, every one
// touching every other: the step reports each of the 44,850 pairs from both sides (89,700 records).
// With collider:1 each also has its own collider, which the others' trigger colliders meet as well
// (about 270,000 records). The step's time should follow the records it reports, not the square of
// the crowded cell on top of them.
#include "actors/GameObject.h"
#include "physics/Collider.h"
#include "physics/PhysicEngine.h"
#include "physics/RigidBody.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

USING_NS_CC;

namespace {

constexpr int kBodiesPerSection = 100;
constexpr float kSectionWidth = 1024.0f;
constexpr int kLevels = 3;
constexpr float kLevelHeight = 96.0f;
constexpr float kSectionHeight = kLevels * kLevelHeight + 64.0f;
constexpr float kTile = 32.0f;
constexpr float kFrame = 1.0f / 60.0f;

GameObject* staticBox(float cx, float cy, float w, float h) {
    GameObject* o = GameObject::create();
    o->setObjectPosition(Vec2(cx, cy));
    o->setCollider(Collider::create(w, h, "bloc", "Wall", o));
    o->syncPosition();
    return o;
}

GameObject* staticSlope(float x, float y, float w, float h, int orientation) {
    GameObject* o = GameObject::create();
    o->setObjectPosition(Vec2(x + w / 2, y + h / 2));
    o->setCollider(Collider::createSlope(x, y, w, h, "Sol", "Sol", o, orientation));
    o->syncPosition();
    return o;
}

// One section: a floor and two raised floors of tiles, walls at the ends, two ramps, and its bodies
// standing on the floors a little apart, every tenth of them walking.
void buildSection(float left, float bottom, std::mt19937& rng, std::vector<GameObject*>& bodies) {
    const int tiles = static_cast<int>(kSectionWidth / kTile);
    for (int level = 0; level < kLevels; ++level)
        for (int i = 0; i < tiles; ++i)
            staticBox(left + kTile * (i + 0.5f), bottom + level * kLevelHeight + kTile / 2, kTile, kTile);
    const float floorTop = bottom + kTile;
    staticBox(left + kTile / 2, floorTop + 48, kTile, 96);
    staticBox(left + kSectionWidth - kTile / 2, floorTop + 48, kTile, 96);
    staticSlope(left + 200, floorTop, 64, 32, SlopeFloorRising);
    staticSlope(left + 264, floorTop, 64, 32, SlopeFloorFalling);

    const float spacing = kSectionWidth * kLevels / kBodiesPerSection;
    std::uniform_real_distribution<float> jitter(-4, 4);
    for (int i = 0; i < kBodiesPerSection; ++i) {
        const float run = spacing * (i + 0.5f);
        const int level = static_cast<int>(run / kSectionWidth);
        float x = left + std::fmod(run, kSectionWidth) + jitter(rng);
        // Keep clear of the walls and the ramps.
        if (level == 0 && x > left + 180 && x < left + 340) x += 180;
        x = std::min(std::max(x, left + 48), left + kSectionWidth - 48);
        GameObject* o = GameObject::create();
        o->setObjectPosition(Vec2(std::floor(x), floorTop + level * kLevelHeight + 8));
        o->setCollider(Collider::create(12, 16, "body", "Body", o));
        RigidBody* b = RigidBody::create();
        b->setMaxVelocity(3, 6);
        b->direction.y = 1;
        b->gravity = true;
        b->acceleration = Vec2(0.2f, 20);
        b->airAcceleration.x = 0.1f;
        if (i % 10 == 0) {
            b->direction.x = (i / 10) % 2 ? 1.0f : -1.0f;
            b->velocity.x = b->direction.x * 2;
        }
        o->setRigidBody(b);
        o->syncPosition();
        bodies.push_back(o);
    }
}

void BM_PhysicsStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool grid = state.range(1) != 0;
    Director::getInstance()->reset();
    PhysicEngine* engine = PhysicEngine::getInstance();
    engine->init();
    engine->setBroadPhase(grid);

    std::mt19937 rng(2024);
    std::vector<GameObject*> bodies;
    const int sections = count / kBodiesPerSection;
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(sections))));
    for (int s = 0; s < sections; ++s)
        buildSection((s % columns) * (kSectionWidth + 64), (s / columns) * kSectionHeight, rng, bodies);
    AutoreleasePool::getInstance()->clear();

    auto integrate = [&] {
        for (GameObject* o : bodies)
            o->body->update(kFrame);
    };
    // Settle: everything lands and the contact lists fill.
    for (int i = 0; i < 5; ++i) {
        integrate();
        engine->step(kFrame);
    }
    for (auto _ : state) {
        state.PauseTiming();
        integrate();
        state.ResumeTiming();
        engine->step(kFrame);
    }
    state.counters["colliders"] = static_cast<double>(engine->getColliders().size());

    PhysicEngine::removeAll();
    const std::vector<GameObject*> listed = GameObject::allObjects;
    for (GameObject* o : listed) {
        o->destroyObject();
        o->release();
    }
    AutoreleasePool::getInstance()->clear();
}

void BM_CrowdedSpot(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool withCollider = state.range(1) != 0;
    Director::getInstance()->reset();
    PhysicEngine* engine = PhysicEngine::getInstance();
    engine->init();
    engine->setBroadPhase(true);

    std::vector<GameObject*> objects;
    for (int i = 0; i < count; ++i) {
        GameObject* o = GameObject::create();
        o->setObjectPosition(Vec2(500, 300));
        if (withCollider) o->setCollider(Collider::create(16, 16, "body", "Body", o));
        o->setTriggerCollider(Collider::create(24, 24, "reach", "Event", o));
        // Resting where it stands: nothing moves, every contact stays.
        o->setRigidBody(RigidBody::create());
        o->syncPosition();
        objects.push_back(o);
    }
    AutoreleasePool::getInstance()->clear();
    // The first step enters every pair; the timed ones keep them.
    engine->step(kFrame);
    for (auto _ : state)
        engine->step(kFrame);
    size_t pairs = 0;
    for (GameObject* o : objects)
        pairs += engine->getObjectContacts(o).size();
    state.counters["pairs"] = static_cast<double>(pairs);

    PhysicEngine::removeAll();
    const std::vector<GameObject*> listed = GameObject::allObjects;
    for (GameObject* o : listed) {
        o->destroyObject();
        o->release();
    }
    AutoreleasePool::getInstance()->clear();
}

} // namespace

BENCHMARK(BM_CrowdedSpot)
    ->ArgNames({"objects", "collider"})
    ->Args({300, 0})
    ->Args({300, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhysicsStep)
    ->ArgNames({"bodies", "grid"})
    ->Args({100, 1})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Unit(benchmark::kMicrosecond);
// The plain scan of 10,000 bodies takes about a second a step: a few rounds are enough.
BENCHMARK(BM_PhysicsStep)
    ->ArgNames({"bodies", "grid"})
    ->Args({10000, 0})
    ->Iterations(3)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
