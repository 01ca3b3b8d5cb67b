// The way between a room's doors: every built map's rooms read as the game reads them, and for each
// pair of places she comes in or goes on by (doors, exits, start lights, pads) the highest single
// rise she must jump on the easiest way on foot from one to the other is within her standing jump,
// as the game's own heroine jumps it, with room to spare; an enemy penned on a floor by a post
// never reaches over the post to where she stands outside, by the reach of the boxes its class
// builds; and a pen whose posts she jumps still holds its enemies. And the egg shrine's book hall
// walked from door to door as a player walks it.
#include "WalkingRunTest.h"

#include "physics/PhysicEngine.h"
#include "support/BuiltMaps.h"
#include "world/GameMap.h"
#include "world/MapTP.h"
#include "world/ObjectFactory.h"
#include "world/ObjectRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <queue>
#include <sstream>
#include <string>
#include <vector>

USING_NS_CC;

namespace {

int intOf(const ValueMap& data, const char* key) {
    auto found = data.find(key);
    return found == data.end() ? 0 : found->second.asInt();
}

Rect rectOf(const ValueMap& data) {
    const Vec2 at = PointFromString(textOf(data, "Position"));
    const Size size = SizeFromString(textOf(data, "SpriteSize"));
    return Rect(at.x - std::fabs(size.width) / 2, at.y - std::fabs(size.height) / 2, std::fabs(size.width),
                std::fabs(size.height));
}

std::string px(float value) {
    return std::to_string(int(std::lround(value))) + " px";
}

// A room's pieces on its grid of cells, rows counted from the bottom (y grows upward): a cell is of
// the piece its centre lies in.
class RoomGrid {
public:
    enum Kind : unsigned char { Empty, Solid, RampRight, RampLeft, Platform, Rope, Water };

    explicit RoomGrid(ValueMap& room) {
        if (room["Objects"].getType() != Value::Type::MAP) return;
        std::vector<std::pair<Rect, Kind>> pieces;
        for (auto& entry : room["Objects"].asValueMap()) {
            if (entry.second.getType() != Value::Type::MAP) continue;
            const ValueMap& data = entry.second.asValueMap();
            const std::string type = textOf(data, "Type"), bloc = textOf(data, "BlocType");
            const std::string editor = textOf(data, "EditorName");
            if (type == "Editable" && !(data.count("Deco") && data.at("Deco").asBool())) {
                if (data.count("TileSize")) cell = SizeFromString(textOf(data, "TileSize")).width;
                const int initial = intOf(data, "InitialID");
                if (bloc == "bloc")
                    pieces.push_back({rectOf(data), initial == 2   ? RampRight
                                                    : initial == 3 ? RampLeft
                                                                   : Solid});
                else if (bloc == "blocuni")
                    pieces.push_back({rectOf(data), Platform});
                else if (bloc == "rope")
                    pieces.push_back({rectOf(data), Rope});
            } else if (type == "Scalable" && editor.rfind("water", 0) == 0) {
                pieces.push_back({rectOf(data), Water});
            }
        }
        if (cell <= 0) return;
        for (const auto& piece : pieces) {
            cols = std::max(cols, int(std::ceil(piece.first.getMaxX() / cell)));
            rows = std::max(rows, int(std::ceil(piece.first.getMaxY() / cell)));
        }
        kinds.assign(size_t(std::max(cols, 0) * std::max(rows, 0)), Empty);
        for (const auto& [rect, kind] : pieces)
            for (int r = std::max(0, int(rect.getMinY() / cell)); r < rows && r * cell < rect.getMaxY(); ++r)
                for (int c = std::max(0, int(rect.getMinX() / cell)); c < cols && c * cell < rect.getMaxX();
                     ++c)
                    if (rect.containsPoint(Vec2((c + 0.5f) * cell, (r + 0.5f) * cell))) {
                        // A rope's top cell lies inside a platform: it is both, and she stands on it.
                        unsigned char& at = kinds[size_t(r * cols + c)];
                        if (!(kind == Rope && at == Platform)) at = kind;
                    }
    }

    Kind at(int c, int r) const {
        if (c < 0 || c >= cols || r < 0) return Solid;
        if (r >= rows) return Empty;
        return Kind(kinds[size_t(r * cols + c)]);
    }
    bool solid(int c, int r) const {
        const Kind k = at(c, r);
        return k == Solid || k == RampRight || k == RampLeft;
    }
    // Her body, three cells tall, fits at (c, r).
    bool clear(int c, int r) const { return !solid(c, r) && !solid(c, r + 1) && !solid(c, r + 2); }
    // Something to stand on under the cell: ground, a platform, a rope's top in one, or the water's
    // surface, where she floats.
    bool floorUnder(int c, int r) const {
        const Kind below = at(c, r - 1);
        if (below == Water) return at(c, r) != Water;
        return below != Empty && below != Rope && at(c, r) != Water;
    }
    bool stand(int c, int r) const { return clear(c, r) && floorUnder(c, r); }

    float cell = 0;
    int cols = 0, rows = 0;

private:
    std::vector<unsigned char> kinds;
};

// Where she stands in the room on foot, and what the easiest way asks of her.
class WaysOnFoot {
public:
    struct Node {
        int c = 0, r = 0;
        bool operator<(const Node& o) const { return c != o.c ? c < o.c : r < o.r; }
        bool operator==(const Node& o) const { return c == o.c && r == o.r; }
    };
    // From a node, the least highest rise of any way to each node she reaches, and the move where
    // that rise is jumped.
    struct Reached {
        float rise = 0;
        Node jumpFrom, jumpTo;
    };

    WaysOnFoot(const RoomGrid& grid, int reachCells) : g(grid), reach(reachCells) {}

    // The place she stands at for an object at p: the first floor at or below it.
    std::optional<Node> placeOf(const Vec2& p) const {
        const int c = int(std::floor(p.x / g.cell));
        for (int r = std::min(int(std::floor(p.y / g.cell)), g.rows); r >= 0; --r)
            if (g.stand(c, r)) return Node{c, r};
        return std::nullopt;
    }

    std::map<Node, Reached> from(const Node& start) const {
        std::map<Node, Reached> best;
        using Item = std::pair<float, Node>;
        auto later = [](const Item& a, const Item& b) { return a.first > b.first; };
        std::priority_queue<Item, std::vector<Item>, decltype(later)> open(later);
        best[start] = {};
        open.push({0, start});
        while (!open.empty()) {
            const auto [cost, n] = open.top();
            open.pop();
            if (cost > best[n].rise) continue;
            moves(n, [&](const Node& m, float rise) {
                const float through = std::max(cost, rise);
                auto found = best.find(m);
                if (found != best.end() && found->second.rise <= through) return;
                Reached reached = best[n];
                reached.rise = through;
                if (rise >= cost && rise > 0) reached.jumpFrom = n, reached.jumpTo = m;
                best[m] = reached;
                open.push({through, m});
            });
        }
        return best;
    }

private:
    // Her moves from a standing place: a step, a step off a ledge down to the floor below, up a
    // ramp, up and down a rope, and a jump up (the rise counts) or across to a place at most `reach`
    // cells aside.
    void moves(const Node& n, const std::function<void(const Node&, float)>& to) const {
        const int c = n.c, r = n.r;
        for (int d : {-1, 1}) {
            if (g.clear(c + d, r)) {
                int down = r;
                while (down > 0 && !g.stand(c + d, down) && !g.solid(c + d, down - 1))
                    --down;
                if (g.stand(c + d, down)) to({c + d, down}, 0);
            }
            const RoomGrid::Kind ramp = d > 0 ? RoomGrid::RampRight : RoomGrid::RampLeft;
            if (g.at(c + d, r) == ramp && g.stand(c + d, r + 1)) to({c + d, r + 1}, 0);
        }
        // Jumps: straight up through what she may cross from below, then aside at the top.
        for (int up = -reach; up <= reach; ++up) {
            const int top = r + std::max(up, 0);
            bool rising = true;
            for (int y = r; y <= top + 2 && rising; ++y)
                rising = !g.solid(c, y);
            if (!rising) continue;
            for (int aside = -reach; aside <= reach; ++aside) {
                const Node target{c + aside, r + up};
                if ((aside == 0 && up <= 0) || !g.stand(target.c, target.r)) continue;
                // Across at the top of the jump, then down onto the place.
                const int step = aside >= 0 ? 1 : -1;
                bool across = true;
                for (int x = c + step; across && x != target.c + step; x += step)
                    for (int y = x == target.c ? target.r : top; across && y <= top + 2; ++y)
                        across = !g.solid(x, y);
                if (across) to(target, std::max(up, 0) * g.cell);
            }
        }
        // A rope within reach takes her anywhere along it and off at either end.
        for (int x = c - 1; x <= c + 1; ++x)
            for (int y = r; y <= r + 2; ++y) {
                if (g.at(x, y) != RoomGrid::Rope) continue;
                int low = y, high = y;
                while (g.at(x, low - 1) == RoomGrid::Rope)
                    --low;
                while (g.at(x, high + 1) == RoomGrid::Rope)
                    ++high;
                for (int yy = low - 1; yy <= high + 2; ++yy)
                    for (int xx = x - 1; xx <= x + 1; ++xx)
                        if (g.stand(xx, yy)) to({xx, yy}, 0);
            }
    }

    const RoomGrid& g;
    int reach;
};

// A place of a room she comes in or goes on by.
struct Place {
    long long id;
    std::string what;
    Vec2 at;
};

class DoorWayRunTest : public WalkingRunTest {
protected:
    // Her standing jump, the game's own: from the floor of the egg shrine's entry hall, Jump held
    // and nothing else, the highest her feet rise before she lands.
    float standingJump() {
        run = startZone("eggs");
        if (!run || !waitForControl()) return 0;
        step(30);
        PlayerObject* her = run->player;
        const float floor = her->collider->getRect().getMinY();
        float highest = floor;
        hold(Key::L);
        step();
        stepUntil(
            [&] {
                highest = std::max(highest, her->collider->getRect().getMinY());
                return her->body->grounded;
            },
            5 * 60);
        release(Key::L);
        step(20);
        return highest - floor;
    }

    // What of a built enemy reaches her: each box it registers that hurts on touch (its sword while
    // swung too, but not a shot, which flies), as its class builds it, facing right: how far past the
    // front of its body, and from and to what height over its feet.
    struct Reach {
        std::string box;
        float ahead = 0, low = 0, high = 0;
    };
    static std::vector<Reach> reachOf(GameObject* enemy) {
        std::vector<Reach> boxes;
        Collider* body = enemy->collider;
        if (!body || !enemy->body || !enemy->body->gravity) return boxes;
        // A class may give its boxes' offsets for the side it faces: taken forward, as facing right.
        const float front = std::fabs(body->getOffset().x) + body->getSize().x / 2;
        const float feet = body->getOffset().y - body->getSize().y / 2;
        for (Collider* c : PhysicEngine::getInstance()->getColliders()) {
            if (c->owner != enemy || !c->trigger || c->hasTag("Projectile")) continue;
            if (c->name == "HitBox" && !c->hasTag("HitTouchBox")) continue;
            boxes.push_back({c->name, std::fabs(c->getOffset().x) + c->getSize().x / 2 - front,
                             c->getOffset().y - c->getSize().y / 2 - feet,
                             c->getOffset().y + c->getSize().y / 2 - feet});
        }
        return boxes;
    }
};

// A standing jump's height less a sixth: room for a press a few frames late or a jump a step early.
constexpr float kSpareShare = 1.0f / 6;
// How far aside she lands a jump, in cells: a walking jump goes some 60 px.
constexpr int kJumpAside = 5;

TEST_F(DoorWayRunTest, EveryRoomIsCrossedBetweenItsDoorsWithAStandingJumpToSpareAndNoPenReachesOverItsPost) {
    const float jump = standingJump();
    ASSERT_GT(jump, 12.0f) << "she did not jump";
    const float allowed = jump * (1 - kSpareShare);
    const float herHeight = run->player->collider->getSize().y;
    const auto& creators = ObjectFactory::creators();

    const std::vector<std::string> files = builtMapFiles();
    ASSERT_FALSE(files.empty());

    std::ostringstream findings;
    // The ways between two places measured, and the sides of pens whose enemies' reach was measured.
    int pairs = 0, penSides = 0;
    for (const std::string& file : files) {
        GameMap* map = GameMap::create(file);
        ASSERT_NE(map, nullptr) << file;
        map->retain();
        const std::string name = std::filesystem::path(file).stem().string();
        for (GameRoom* gameRoom : map->rooms) {
            ValueMap& room = gameRoom->roomDictionary;
            const std::string where = name + " room " + std::to_string(room["RoomID"].asInt());
            const RoomGrid grid(room);
            if (grid.cell <= 0 || room["Objects"].getType() != Value::Type::MAP) continue;
            const WaysOnFoot ways(grid, kJumpAside);
            std::vector<Place> places;
            for (auto& entry : room["Objects"].asValueMap()) {
                if (entry.second.getType() != Value::Type::MAP) continue;
                ValueMap& data = entry.second.asValueMap();
                const ObjectFactory::Choice choice = ObjectFactory::choose(data);
                if (choice.result != ObjectFactory::Result::Object) continue;
                const long long id = intOf(data, "ID");
                const Vec2 at = PointFromString(textOf(data, "Position"));
                if (textOf(data, "Type") == "MapTP" && choice.className != "RepopArea") {
                    places.push_back({id, choice.className + " " + std::to_string(id), at});
                    continue;
                }
                if (textOf(data, "Type") != "Ennemi" || !creators.count(choice.className)) continue;

                // A penned enemy: on a floor that ends at a post on both sides, she standing outside.
                GameObject* enemy = creators.at(choice.className)(data, nullptr);
                if (!enemy) continue;
                enemy->syncPosition();
                const std::vector<Reach> reach = reachOf(enemy);
                const Vec2 feetAt(at.x, at.y + (enemy->collider ? enemy->collider->getOffset().y -
                                                                      enemy->collider->getSize().y / 2
                                                                : 0));
                const auto& all = GameObject::allObjects;
                if (std::find(all.begin(), all.end(), enemy) != all.end()) {
                    enemy->destroyObject();
                    enemy->release();
                }
                if (reach.empty()) continue;
                const int c = int(std::floor(feetAt.x / grid.cell)),
                          r = int(std::lround(feetAt.y / grid.cell));
                if (std::fabs(feetAt.y - r * grid.cell) > 2 || !grid.floorUnder(c, r)) continue;
                for (int d : {-1, 1}) {
                    int x = c;
                    while (!grid.solid(x + d, r) && grid.floorUnder(x + d, r))
                        x += d;
                    if (!grid.solid(x + d, r)) continue; // a ledge, no post
                    int thick = 1;
                    while (thick < 8 && grid.solid(x + d * (thick + 1), r))
                        ++thick;
                    const int outside = x + d * (thick + 1);
                    if (!grid.stand(outside, r)) continue;
                    ++penSides;
                    for (const Reach& box : reach)
                        if (box.ahead > thick * grid.cell && box.low < herHeight && box.high > 0)
                            findings << "\n  " << where << ": " << choice.className << " " << id << "'s "
                                     << box.box << " reaches " << px(box.ahead)
                                     << " past its front, over the " << px(thick * grid.cell) << " post at x "
                                     << px((d > 0 ? x + 1 : x - thick) * grid.cell) << " to where she stands";
                }
            }

            // Between two places, the way there or the way back asks no more than a standing jump
            // to spare: a way that only drops down is one-way on purpose, and the other brings her
            // back up.
            std::vector<std::optional<WaysOnFoot::Node>> at;
            std::vector<std::map<WaysOnFoot::Node, WaysOnFoot::Reached>> reached;
            for (const Place& p : places) {
                at.push_back(ways.placeOf(p.at));
                reached.push_back(at.back() ? ways.from(*at.back()) : decltype(reached)::value_type());
            }
            auto way = [&](size_t a, size_t b) -> std::optional<WaysOnFoot::Reached> {
                if (!at[a] || !at[b]) return std::nullopt;
                auto found = reached[a].find(*at[b]);
                if (found == reached[a].end()) return std::nullopt;
                return found->second;
            };
            for (size_t a = 0; a < places.size(); ++a)
                for (size_t b = a + 1; b < places.size(); ++b) {
                    const auto there = way(a, b), back = way(b, a);
                    // No way on foot at all: another takes her (a ride, a fall, a door).
                    if (!there && !back) continue;
                    ++pairs;
                    const bool thereOk = there && there->rise <= allowed,
                               backOk = back && back->rise <= allowed;
                    if (thereOk || backOk) continue;
                    const WaysOnFoot::Reached& r = there ? *there : *back;
                    findings << "\n  " << where << ": between " << places[a].what << " and " << places[b].what
                             << " she must rise " << px(r.rise) << " at once (from x "
                             << px(r.jumpFrom.c * grid.cell) << " y " << px(r.jumpFrom.r * grid.cell)
                             << " up to y " << px(r.jumpTo.r * grid.cell) << "), and "
                             << (back ? px(back->rise) : std::string("no way"))
                             << " on the way back: her standing jump of " << px(jump)
                             << " leaves room to spare up to " << px(allowed);
                }
        }
        map->release();
    }
    std::printf("%d ways between places measured, %d sides of pens\n", pairs, penSides);
    EXPECT_GT(pairs, 0);
    EXPECT_GT(penSides, 0) << "no enemy of the maps is penned: the pens' reach was never measured";
    EXPECT_TRUE(findings.str().empty()) << findings.str();
}

// The egg shrine's book hall, from its west door to its east door as a player walks it: she waits
// by the west post as long as a player who fails the jump a few times, then goes over the posts to
// the east door, and nothing reaches her on the way. The knight and the crystal that guard the book
// keep to their shelves above her way all the while. Each seed draws their moves anew.
TEST_F(DoorWayRunTest, TheShrineBookHallIsWalkedFromDoorToDoorAndNothingReachesHer) {
    // The west post's outer face, and the shelves (west end, east end, top), as the hall's grid
    // draws them.
    constexpr float kWestPostOuter = 96;
    struct Shelf {
        int guard;
        float west, east, top;
    };
    const Shelf kShelves[] = {{24, 240, 336, 96}, {23, 168, 240, 72}};
    for (uint32_t seed = 1; seed <= 3; ++seed) {
        if (run) forgetTheRun();
        run = startZone("eggs");
        ASSERT_NE(run, nullptr);
        ASSERT_TRUE(waitForControl());
        run->goToMap("", 1, 20);
        ASSERT_TRUE(stepUntil([&] { return settled() && run->map->currentRoom->roomId == 1; }, 900));
        GameRandom::seed(seed);
        PlayerObject* her = run->player;
        auto* east = dynamic_cast<MapTP*>(ObjectRegistry::findObjectById(22));
        ASSERT_NE(east, nullptr);
        std::vector<GameObject*> guards;
        for (const Shelf& shelf : kShelves) {
            guards.push_back(ObjectRegistry::findObjectById(shelf.guard));
            ASSERT_NE(guards.back(), nullptr) << "object " << shelf.guard;
        }
        std::string left;
        bool hurt = false;
        auto watch = [&] {
            hurt = hurt || her->hurt;
            for (size_t i = 0; i < guards.size() && left.empty(); ++i) {
                // Its feet on the shelf: at a ledge its probe stops it with its front just over the edge.
                const Shelf& shelf = kShelves[i];
                const float x = guards[i]->getPositionX();
                if (x <= shelf.west || x >= shelf.east ||
                    guards[i]->collider->getRect().getMinY() < shelf.top - 0.5f)
                    left =
                        "object " + std::to_string(shelf.guard) + " left its shelf, at " + std::to_string(x);
            }
        };
        const int life = Interface::life;
        ASSERT_TRUE(walkUntil(
            1, [&] { return watch(), her->collider->getRect().getMaxX() >= kWestPostOuter - 1; }, 10 * 60))
            << "seed " << seed << ": she stopped at " << her->getPositionX();
        for (int frame = 0; frame < 10 * 60; ++frame) {
            step();
            watch();
        }
        const bool reached = walkUntil(
            1, [&] { return watch(), her->touchedDoor == east && her->body->grounded; }, 20 * 60);
        EXPECT_TRUE(reached) << "seed " << seed << ": stopped at " << her->getPositionX() << ","
                             << her->getPositionY() << (her->dying ? " (dying)" : "");
        EXPECT_FALSE(hurt) << "seed " << seed;
        EXPECT_EQ(Interface::life, life) << "seed " << seed;
        EXPECT_EQ(left, "") << "seed " << seed;
    }
}

// A pen whose posts she jumps still holds what it pens: whatever they draw, its enemies keep
// between its posts while she stands outside by one of them, where they see her.
struct Pen {
    std::string map;
    int room, door;           // the door she comes in by
    std::vector<int> enemies; // object ids
    float west, east;         // the posts' inner faces
    float she;                // where she stands, outside
};
void PrintTo(const Pen& pen, std::ostream* out) {
    *out << pen.map << " room " << pen.room;
}

class PenRunTest : public KeyboardRunTest, public ::testing::WithParamInterface<Pen> {};

TEST_P(PenRunTest, ItsEnemiesKeepBetweenItsPosts) {
    constexpr float kSink = 2;
    const Pen& pen = GetParam();
    for (uint32_t seed = 1; seed <= 2; ++seed) {
        if (run) forgetTheRun();
        run = startZone("eggs");
        ASSERT_NE(run, nullptr);
        ASSERT_TRUE(waitForControl());
        run->goToMap(pen.map, pen.room, pen.door);
        ASSERT_TRUE(stepUntil([&] { return settled() && run->map->currentRoom->roomId == pen.room; }, 1200));
        GameRandom::seed(seed);
        run->player->setObjectPosition(Vec2(pen.she, run->player->getPositionY()));
        run->player->syncPosition();
        std::vector<GameObject*> enemies;
        for (int id : pen.enemies) {
            enemies.push_back(ObjectRegistry::findObjectById(id));
            ASSERT_NE(enemies.back(), nullptr) << "object " << id;
        }
        const int life = Interface::life;
        for (int frame = 0; frame < 15 * 60; ++frame) {
            step();
            for (size_t i = 0; i < enemies.size(); ++i) {
                if (!enemies[i]->collider) continue;
                const Rect r = enemies[i]->collider->getRect();
                // Pressed against a post, a body may sink into it by a pixel before it is pushed out.
                ASSERT_GE(r.getMinX(), pen.west - kSink) << "object " << pen.enemies[i] << ", seed " << seed;
                ASSERT_LE(r.getMaxX(), pen.east + kSink) << "object " << pen.enemies[i] << ", seed " << seed;
            }
            // What reaches her is not watched here (a shot may fly over a post): she stays to see.
            Interface::life = life;
            run->player->hurt = false;
        }
    }
}

std::string penName(const ::testing::TestParamInfo<Pen>& info) {
    return info.param.map + std::to_string(info.param.room);
}

INSTANTIATE_TEST_SUITE_P(LoweredPosts, PenRunTest,
                         ::testing::Values(Pen{"catacombs", 1, 301, {320, 321, 322, 323}, 156, 348, 120},
                                           Pen{"catacombs", 2, 303, {340, 341, 342}, 144, 360, 110},
                                           Pen{"cave", 2, 303, {320, 321}, 180, 372, 150},
                                           Pen{"starroad", 2, 30, {32}, 144, 288, 110},
                                           Pen{"snowcave", 3, 18, {42, 43}, 192, 336, 160}),
                         penName);

} // namespace
