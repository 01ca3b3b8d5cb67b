// The grid finds the same contacts, in the same order, with the same pushes as the plain scan of
// every collider: random rooms of boxes, slopes, one-way blocks, triggers and moving bodies are run
// through both, and every frame's positions, platforms and contact calls must agree.
#include "physics/PhysicsFixture.h"

#include <cstdio>
#include <random>

// Builds a random room from a seed, plays it for a number of frames and writes each frame down as
// text, so that two runs can be compared as strings. Each seed is played twice, once with the
// engine's grid switched on and once with it off. Both runs use the same engine, the same contact
// log and the same global object list, so a run has to empty the room before it returns. One
// random generator drives the scene and the input, and a second one drives what the bodies do in
// their callbacks.
USING_NS_CC;

namespace {

// Hexadecimal notation writes a float's exact value, so two strings match only when the numbers
// do; rounded decimals could hide a tiny difference in a push.
std::string hex(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%a", static_cast<double>(v));
    return buffer;
}

std::string describe(const Vec2& v) {
    return hex(v.x) + "," + hex(v.y);
}

class BroadPhaseTest : public PhysicsFixture {
protected:
    // Builds one random room, runs it, and returns one line per frame with everything that happened.
    std::vector<std::string> run(unsigned seed, bool grid, int frames) {
        engine()->setBroadPhase(grid);
        std::mt19937 rng(seed);
        // Callbacks draw from their own generator, so the number of contacts told doesn't shift
        // the draws for the room and the input. Seed 1 gives 8 here.
        std::mt19937 reactions(seed * 7 + 1);
        auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
        auto chance = [&](int percent) { return static_cast<int>(rng() % 100) < percent; };
        std::vector<ContactObject*> objects;
        int made = 0;
        // The running number keeps names unique across kinds (ground0, then perhaps box1, slope2),
        // so a differing line points to one object. The kind comes first because the reaction
        // below looks for names starting with "box".
        auto named = [&](const char* kind) { return std::string(kind) + std::to_string(made++); };

        // Ground across the room, wider than the grid files by cells.
        objects.push_back(block(named("ground"), 512, -16, 8192, 32));
        for (int i = 0; i < 60; ++i) {
            const float x = std::floor(uniform(0, 1024)), y = std::floor(uniform(0, 600));
            // Whole numbers make edges that line up exactly more likely, and touching edges count
            // as contacts.
            const float w = std::floor(uniform(4, 96)), h = std::floor(uniform(2, 64));
            const int kind = static_cast<int>(rng() % 10);
            // Out of ten draws, 0 to 4 make a box, 5 to 7 a slope, 8 a one-way block and 9 a
            // trigger zone.
            if (kind < 5) {
                objects.push_back(block(named("box"), x, y, w, h));
            } else if (kind < 8) {
                objects.push_back(slope(named("slope"), x, y, w, h, static_cast<int>(rng() % 4)));
            } else if (kind == 8) {
                ContactObject* oneWay = block(named("oneway"), x, y, w, 4);
                oneWay->collider->addTag("OneWayBloc");
                objects.push_back(oneWay);
            } else {
                ContactObject* zone = ContactObject::create(named("zone"), &log);
                zone->setObjectPosition(Vec2(x, y));
                zone->setTriggerCollider(Collider::create(w, h, zone->getName(), "Event", zone));
                zone->addType("Event");
                zone->syncPosition();
                objects.push_back(zone);
            }
        }
        for (int i = 0; i < 40; ++i) {
            ContactObject* body = mover(named("body"), uniform(0, 1024), uniform(0, 600),
                                        std::floor(uniform(4, 24)), std::floor(uniform(4, 32)));
            RigidBody* b = body->body;
            b->gravity = chance(80);
            b->acceleration = Vec2(0.3f, uniform(5, 40));
            b->airAcceleration.x = 0.2f;
            b->deceleration.x = 0.2f;
            b->setMaxVelocity(uniform(1, 40), uniform(1, 40));
            b->velocity = Vec2(uniform(-10, 10), uniform(-10, 10));
            b->wholeMove = chance(30);
            if (chance(40)) {
                body->setTriggerCollider(Collider::create(uniform(4, 40), uniform(4, 40),
                                                          body->getName() + "s", "TouchBox", body));
                body->triggerCollider->setOffset(uniform(-8, 8), uniform(-8, 8));
                body->syncPosition();
            }
            // The first draw replaces the list and the second adds to it, so a body can ignore
            // nothing, either tag, or both (about 4 in 100).
            if (chance(20)) body->collider->ignoreList = {"Event"};
            if (chance(20)) body->collider->ignoreList.push_back("Wall");
            // One number is drawn per call, in the order the calls arrive. A contact missed or
            // told out of order in one run therefore shifts every later reaction, and the mismatch
            // spreads instead of staying hidden. The generator is captured by reference, so the
            // bodies must not react after this run ends.
            body->reaction = [this, body, &reactions](ContactInfo& c) {
                const unsigned r = reactions() % 100;
                if (c.colliderB->hasTag("OneWayBloc") && body->body && body->body->velocity.y > 0)
                    c.ignore = true;
                if (c.state == Enter && r < 5) c.suppress = true;
                if (r == 7 && c.colliderB->owner && c.colliderB->owner->getName().rfind("box", 0) == 0)
                    c.colliderB->setEnabled(!c.colliderB->enabled);
                if (r == 11 && body->body) body->body->velocity.y = 8;
                // The destroyed flag keeps a body from being released twice when more of its
                // contacts are told after it has gone.
                if (r == 13 && !body->destroyed && c.state != Exit) {
                    body->destroyObject();
                    body->release();
                }
                // Written after the reaction has made its choices, so the line shows the ignore
                // flag as the callback leaves it.
                log.push_back("  " + describe(c.positionA) + " " + std::to_string(c.state) + " " +
                              hex(c.rect.origin.x) + hex(c.rect.size.height) + (c.ignore ? " i" : ""));
            };
            objects.push_back(body);
        }

        // Kept readable after a reaction takes a body apart.
        for (ContactObject* o : objects)
            o->retain();
        std::vector<std::string> lines;
        for (int f = 0; f < frames; ++f) {
            // Input: a few bodies change their mind each frame.
            for (ContactObject* o : objects) {
                // Skipped objects draw nothing, so the input stays in step between the runs only
                // while the same bodies are alive in both.
                if (o->destroyed || !o->body) continue;
                // The cast to int comes before the subtraction because the draw is unsigned: 0, 1
                // and 2 become -1, 0 and 1, where an unsigned 0 - 1 would wrap round.
                if (chance(10)) o->body->direction.x = static_cast<float>(static_cast<int>(rng() % 3) - 1);
                if (chance(3)) o->body->velocity.y = uniform(0, 12);
            }
            log.clear();
            frame();
            std::string line = "frame " + std::to_string(f) + "\n";
            for (const std::string& entry : log)
                line += entry + "\n";
            for (ContactObject* o : objects) {
                if (o->destroyed) continue;
                line += o->getName() + " " + describe(o->getObjectPosition());
                if (o->body)
                    line += " v" + describe(o->body->velocity) +
                            (o->body->platform ? " on " + o->body->platform->getName() : "");
                line += "\n";
            }
            lines.push_back(line);
            // No director loop runs here to empty the pool, so it is done by hand after each
            // frame.
            AutoreleasePool::getInstance()->clear();
        }

        // Take the room apart for the next run.
        const std::vector<GameObject*> listed = GameObject::allObjects;
        // Walks a copy, so taking objects apart can't disturb the loop.
        for (GameObject* o : listed) {
            o->destroyObject();
            o->release();
        }
        PhysicEngine::removeAll();
        // Gives back the references taken before the first frame; until here even destroyed bodies
        // could be read.
        for (ContactObject* o : objects)
            o->release();
        AutoreleasePool::getInstance()->clear();
        return lines;
    }
};

TEST_F(BroadPhaseTest, GridAndAllPairsAgreeFrameByFrame) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        const std::vector<std::string> grid = run(seed, true, 150);
        const std::vector<std::string> reference = run(seed, false, 150);
        // Fatal, because the loop below uses one index for both lists.
        ASSERT_EQ(grid.size(), reference.size());
        size_t contacts = 0;
        for (const std::string& line : grid)
            contacts += static_cast<size_t>(std::count(line.begin(), line.end(), '\n'));
        EXPECT_GT(contacts, 150u * 100u) << "the scene should be busy";
        // Stops at the first differing frame, since later ones only carry the difference on.
        for (size_t f = 0; f < grid.size(); ++f)
            ASSERT_EQ(grid[f], reference[f]) << "seed " << seed << ", first difference at frame " << f;
    }
}

} // namespace
