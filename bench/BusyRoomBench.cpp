// B1: a busy room stepped headless through the director: 100 blocks (floor, walls, ledges), 120
// walking enemy stand-ins and 80 shots flying between the walls, every object with a collider and
// the movers with rigid bodies, as the game's own objects are built. Beside it, in the same run, a
// flat struct-of-arrays program doing the same motion (gravity, axis-by-axis moves pushed out of the
// blocks) and the same overlap tests (shots against enemies).
// Goals: at most 3x the flat program, and at least 1,000 ticks a second.
#include "BenchRow.h"

#include "actors/GameObject.h"
#include "physics/Collider.h"
#include "physics/PhysicEngine.h"
#include "physics/RigidBody.h"

#include "cocos2d.h"

#include <cmath>
#include <vector>

USING_NS_CC;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kTile = 32.0f;
constexpr int kFloorTiles = 60;
constexpr float kRoomWidth = kFloorTiles * kTile;
constexpr int kEnemies = 120;
constexpr int kShots = 80;
constexpr int kTicks = 3000;

struct Box {
    float cx, cy, w, h;
};

// The blocks: a floor, two walls and two rows of ledges, 100 in all.
std::vector<Box> roomBlocks() {
    std::vector<Box> blocks;
    for (int i = 0; i < kFloorTiles; ++i) blocks.push_back({kTile * (i + 0.5f), kTile / 2, kTile, kTile});
    blocks.push_back({-kTile / 2, 160, kTile, 320});
    blocks.push_back({kRoomWidth + kTile / 2, 160, kTile, 320});
    for (int i = 0; i < 38; ++i) {
        const int row = i % 2;
        blocks.push_back({kTile * (2 + (i / 2) * 3 + 0.5f), 112.0f + row * 80.0f, kTile, kTile / 2});
    }
    return blocks;
}

// --- the game's objects --------------------------------------------------------------------------------------

double gameTicksPerSecond() {
    Director* director = Director::getInstance();
    director->reset();
    PhysicEngine::getInstance()->init();
    director->runWithScene(Scene::create());

    for (const Box& b : roomBlocks()) {
        GameObject* o = GameObject::create();
        o->setObjectPosition(Vec2(b.cx, b.cy));
        o->setCollider(Collider::create(b.w, b.h, "bloc", "Wall", o));
        o->syncPosition();
    }
    std::vector<GameObject*> shots;
    for (int i = 0; i < kEnemies + kShots; ++i) {
        const bool shot = i >= kEnemies;
        GameObject* o = GameObject::create();
        const float x = 48.0f + std::fmod(i * 61.0f, kRoomWidth - 96.0f);
        o->setObjectPosition(Vec2(x, shot ? 60.0f + (i % 5) * 30.0f : 48.0f + (i % 3) * 80.0f));
        o->setCollider(shot ? Collider::create(6, 4, "shot", "Projectile", o)
                            : Collider::create(12, 16, "enemy", "Enemy", o));
        RigidBody* body = RigidBody::create();
        body->direction = Vec2(i % 2 ? 1.0f : -1.0f, shot ? 0.0f : 1.0f);
        body->gravity = !shot;
        body->setMaxVelocity(shot ? 4.0f : 1.0f, 6.0f);
        body->acceleration = Vec2(shot ? 4.0f : 0.2f, 20.0f);
        o->setRigidBody(body);
        o->syncPosition();
        if (shot) shots.push_back(o);
    }
    // The shots' own logic: back the other way from a wall.
    int hits = 0;
    director->getScheduler()->schedulePerFrame(
        [&](float) {
            for (GameObject* s : shots) {
                if (s->body->velocity.x != 0.0f) continue;
                s->body->direction.x = -s->body->direction.x;
                ++hits;
            }
        },
        &shots, 0, false);
    AutoreleasePool::getInstance()->clear();

    director->runFrames(60, kFrame); // landed, the first frame after the start skipped
    const auto start = std::chrono::steady_clock::now();
    director->runFrames(kTicks, kFrame);
    const double seconds = bench::secondsSince(start);

    director->getScheduler()->unscheduleAllForTarget(&shots);
    PhysicEngine::removeAll();
    const std::vector<GameObject*> listed = GameObject::allObjects;
    for (GameObject* o : listed) {
        o->destroyObject();
        o->release();
    }
    director->reset();
    return kTicks / seconds;
}

// --- the flat program ----------------------------------------------------------------------------------------

struct Flat {
    std::vector<float> x, y, vx, vy, w, h, dir;
    std::vector<char> gravity;
};

bool overlap(float ax, float ay, float aw, float ah, float bx, float by, float bw, float bh) {
    return std::fabs(ax - bx) * 2 <= aw + bw && std::fabs(ay - by) * 2 <= ah + bh;
}

double flatTicksPerSecond() {
    const std::vector<Box> blocks = roomBlocks();
    Flat m;
    for (int i = 0; i < kEnemies + kShots; ++i) {
        const bool shot = i >= kEnemies;
        m.x.push_back(48.0f + std::fmod(i * 61.0f, kRoomWidth - 96.0f));
        m.y.push_back(shot ? 60.0f + (i % 5) * 30.0f : 48.0f + (i % 3) * 80.0f);
        m.vx.push_back(0);
        m.vy.push_back(0);
        m.w.push_back(shot ? 6 : 12);
        m.h.push_back(shot ? 4 : 16);
        m.dir.push_back(i % 2 ? 1.0f : -1.0f);
        m.gravity.push_back(!shot);
    }
    const size_t n = m.x.size();
    long hits = 0;
    auto tick = [&] {
        for (size_t i = 0; i < n; ++i) {
            const float maxX = m.gravity[i] ? 1.0f : 4.0f;
            m.vx[i] = std::max(-maxX, std::min(maxX, m.vx[i] + m.dir[i] * (m.gravity[i] ? 0.2f : 4.0f)));
            if (m.gravity[i]) m.vy[i] = std::max(-6.0f, m.vy[i] - 0.3f);
            // Along x, then along y, each pushed back out of any block it entered.
            m.x[i] += m.vx[i];
            for (const Box& b : blocks)
                if (overlap(m.x[i], m.y[i], m.w[i], m.h[i], b.cx, b.cy, b.w, b.h)) {
                    m.x[i] = b.cx + (m.x[i] < b.cx ? -1.0f : 1.0f) * (b.w + m.w[i]) / 2;
                    m.vx[i] = 0;
                    m.dir[i] = -m.dir[i];
                }
            m.y[i] += m.vy[i];
            for (const Box& b : blocks)
                if (overlap(m.x[i], m.y[i], m.w[i], m.h[i], b.cx, b.cy, b.w, b.h)) {
                    m.y[i] = b.cy + (m.y[i] < b.cy ? -1.0f : 1.0f) * (b.h + m.h[i]) / 2;
                    m.vy[i] = 0;
                }
        }
        // The contact pass: every shot against every enemy.
        for (size_t s = kEnemies; s < n; ++s)
            for (size_t e = 0; e < static_cast<size_t>(kEnemies); ++e)
                hits += overlap(m.x[s], m.y[s], m.w[s], m.h[s], m.x[e], m.y[e], m.w[e], m.h[e]);
    };
    for (int i = 0; i < 60; ++i) tick();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kTicks; ++i) tick();
    const double seconds = bench::secondsSince(start);
    if (hits < 0) std::printf("%ld\n", hits); // keeps the work
    return kTicks / seconds;
}

} // namespace

int main() {
    // Alternating rounds so a busy moment slows both alike; the best round of each counts.
    double game = 0, flat = 0;
    for (int round = 0; round < 3; ++round) {
        game = std::max(game, gameTicksPerSecond());
        flat = std::max(flat, flatTicksPerSecond());
    }
    const double gameUs = 1e6 / game, flatUs = 1e6 / flat;
    bench::printRow("B1", "busy room of 300 objects, one tick", gameUs, flatUs, "us", "ratio<=3");
    bench::printRow("B1", "busy room of 300 objects, ticks per second", game, 0, "ticks/s", "min>=1000");
    return 0;
}
