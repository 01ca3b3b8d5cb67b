// The gargoyle, the field frog, the fish kid and the fire snake in a real run (and, where their
// patterns are the same, the cave's spider, wizards, ice tower, light head and water snake): a small lair map
// (a high floor ending in a ledge over a low one, walls at both ends) written for each test and
// loaded by the game's own map loading, its room making the enemies through the object factory.
// What they share (a walk or a leap that stops at a wall or a ledge, the timing of an attack, a
// sword blow, death with its loot), what each one stresses (the gargoyle's two jump heights, the
// snake's rise and sink with her distance), and that nothing of them outlives the room.
#include "GameRunFixture.h"
#include "support/LootLog.h"

#include "support/TempFolder.h"

#include "core/GameRandom.h"
#include "enemies/Bat.h"
#include "enemies/Crobz.h"
#include "enemies/FieldFrogg.h"
#include "enemies/FireSnake.h"
#include "enemies/Fishkid.h"
#include "enemies/Gargole.h"
#include "enemies/IceBlob.h"
#include "enemies/KnightFire.h"
#include "enemies/LizardFire.h"
#include "enemies/Projectile.h"
#include "enemies/RedKnight.h"
#include "enemies/RisingSnake.h"
#include "enemies/SmallBlob.h"
#include "enemies/Spider.h"
#include "enemies/Wizard.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "ui/Interface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <sstream>

USING_NS_CC;

namespace {

// The lair: walls at x 0..12 and 468..480, a high floor (top at y 60) from the left wall to x 300,
// a low floor (top at y 12) from there to the right wall.
constexpr float kHighFloor = 60;
constexpr float kLowFloor = 12;
constexpr float kLedgeX = 300;
// Her height over a floor she stands on: her main box reaches 24 px below her position.
constexpr float kHeroStands = 25;

std::string point(Vec2 p) {
    std::ostringstream out;
    out << "{" << p.x << "," << p.y << "}";
    return out.str();
}

ValueMap bloc(int id, Vec2 centre, Size size) {
    ValueMap o;
    o["BlocType"] = "bloc";
    o["Deco"] = false;
    o["EditorName"] = "bloc";
    o["FlipX"] = false;
    o["FlipY"] = false;
    o["ID"] = id;
    o["InitialID"] = 1;
    o["NewMethod"] = true;
    o["Position"] = point(centre);
    o["Rotation"] = 0;
    o["SpriteSize"] = point(Vec2(size.width, size.height));
    o["TileSize"] = "{12,12}";
    o["Type"] = "Editable";
    o["ZDepth"] = 3;
    const int across = static_cast<int>(size.width / 12), up = static_cast<int>(size.height / 12);
    o["TiledSize"] = point(Vec2(static_cast<float>(across), static_cast<float>(up)));
    o["TiledTileName"] = "house_bloc";
    std::string tiles = "3";
    for (int i = 1; i < across * up; ++i)
        tiles += "-3";
    o["TilesIDs"] = tiles;
    return o;
}

// An enemy of the lair, as a map names it.
struct Placed {
    std::string editorName;
    Vec2 at;
    bool flipX = false;
    ValueMap more = {}; // the kind's own map keys
};

ValueMap enemy(int id, const Placed& p) {
    ValueMap o;
    o["Type"] = "Ennemi";
    o["EditorName"] = p.editorName;
    o["ID"] = id;
    o["Position"] = point(p.at);
    o["ZDepth"] = 4;
    o["FlipX"] = p.flipX;
    o["FlipY"] = false;
    o["Rotation"] = 0;
    for (const auto& [key, value] : p.more)
        o[key] = value;
    return o;
}

// Where each kind stands on the high floor: its main collider's bottom on the floor's top.
Vec2 onHighFloor(const std::string& editorName, float x) {
    if (editorName == "gargoles") return {x, kHighFloor + 18 + 6};
    if (editorName == "fieldfrogus") return {x, kHighFloor + 10 + 6};
    if (editorName == "fishkid") return {x, kHighFloor + 18};
    if (editorName == "spider" || editorName == "wizard1" || editorName == "wizard2")
        return {x, kHighFloor + (editorName == "spider" ? 12 : 24)};
    if (editorName == "icetower") return {x, kHighFloor + 42};
    if (editorName == "lighthead") return {x, kHighFloor + 6}; // on the floor, told so by its map keys
    if (editorName.rfind("knight", 0) == 0 || editorName.rfind("lizard", 0) == 0) return {x, kHighFloor + 24};
    if (editorName == "redknight") return {x, kHighFloor + 36};
    if (editorName == "iceblob" || editorName == "goldenblob") return {x, kHighFloor + 12};
    return {x, kHighFloor - 40}; // the snakes lie in the floor
}

class LairEnemiesRunTest : public GameRunTest {
protected:
    LootLog loot; // what the enemies drop, in order
    void SetUp() override {
        GameRunTest::SetUp();
        GameRandom::clearScript();
        FileUtils::getInstance()->addSearchPath(folder.path(), true);
    }
    void TearDown() override {
        GameRandom::clearScript();
        GameRunTest::TearDown();
    }

    // A run on the lair holding these enemies; the heroine parked at the low floor's far end.
    Brambleway* openLair(const std::vector<Placed>& placed) {
        if (!run) {
            run = startZone("QuickTest");
            if (!run) return nullptr;
            plainMapObjects = GameObject::allObjects.size();
        }
        // A name of its own for each lair of the test.
        const std::string name = "lair" + std::to_string(++lairs) + ".plist";
        ValueMap map = FileUtils::getInstance()->getValueMapFromFile("QuickTest.plist");
        map["Metadata"] = ValueMap{{"MapName", Value(name)}};
        // The map's own start stands on the high floor: one inside it would hold her nowhere.
        map["Player"].asValueMap()["Position"] = Value(point({120, kHighFloor + kHeroStands}));
        ValueMap room = map["Rooms"].asValueMap()["Room_0"].asValueMap();
        ValueMap objects;
        const int first = 10000;
        objects["Object_10000"] = bloc(first, {6, 138}, {12, 276});
        objects["Object_10001"] = bloc(first + 1, {474, 138}, {12, 276});
        objects["Object_10002"] = bloc(first + 2, {156, kHighFloor / 2}, {288, kHighFloor});
        objects["Object_10003"] = bloc(first + 3, {384, kLowFloor / 2}, {168, kLowFloor});
        ValueMap limits;
        limits["EditorName"] = "camera_limits";
        limits["ID"] = 10999;
        limits["Position"] = "{240,138}";
        limits["SpriteSize"] = "{-480,-276}";
        limits["Type"] = "Scalable";
        limits["ZDepth"] = 0;
        objects["Object_10999"] = limits;
        for (size_t i = 0; i < placed.size(); ++i)
            objects["Object_" + std::to_string(20 + i)] = enemy(20 + static_cast<int>(i), placed[i]);
        room["Objects"] = objects;
        map["Rooms"] = ValueMap{{"Room_0", Value(room)}};
        if (!FileUtils::getInstance()->writeToFile(map, folder.path() + name)) return nullptr;
        run->unloadMap();
        run->loadMap(name);
        if (!run->map) return nullptr;
        run->map->enterRoom(0);
        park();
        step(2);
        Interface::heartContainers = 10;
        Interface::life = 20;
        return run;
    }
    // The heroine put somewhere and held there, out of her own physics.
    void placeHero(Vec2 at) {
        hero()->setObjectPosition(at);
        hero()->body->velocity = Vec2::ZERO;
        hero()->body->direction.x = 0;
        hero()->GameObject::update(0);
    }
    void park() { placeHero({450, kLowFloor + kHeroStands}); }
    PlayerObject* hero() const { return run->player; }

    template <class T> static std::vector<T*> all() {
        std::vector<T*> found;
        for (GameObject* o : GameObject::allObjects)
            if (auto* t = dynamic_cast<T*>(o)) found.push_back(t);
        return found;
    }
    template <class T> static T* one() {
        auto found = all<T>();
        return found.empty() ? nullptr : found.front();
    }
    static std::set<int> shots() {
        std::set<int> ids;
        for (GameObject* o : GameObject::allObjects)
            if (dynamic_cast<Projectile*>(o) && !o->markedForRemoval) ids.insert(o->id);
        return ids;
    }
    ContactInfo sword(GameObject* e, Collider* target = nullptr) {
        Collider* s = hero()->getSwordCollider();
        ContactInfo contact(s, target ? target : e->triggerCollider);
        contact.positionA = s->getPosition();
        contact.positionB = e->getPosition();
        return contact;
    }
    static int marbles() {
        return static_cast<int>(std::count_if(LootLog::calls().begin(), LootLog::calls().end(),
                                              [](const std::string& c) { return c.rfind("Bille::createAt", 0) == 0; }));
    }
    // Holds the enemy still and planless until a test hands it a plan.
    static void hold(NeoEnnemi* e) {
        e->stopCurrentAction();
        if (e->body) e->body->velocity = Vec2::ZERO;
    }

    TempFolder folder;
    Brambleway* run = nullptr;
    size_t plainMapObjects = 0;
    int lairs = 0;
};

// Each kind, made by the room from the map: struck by the sword once (a pushed-back blink, or
// none for the snake), then until dead: it vanishes, leaves its loot (rich loot scatters three
// more marbles), and its extra boxes go harmless.
TEST_F(LairEnemiesRunTest, SwordBlowsUntilDeathLeaveLootAndHarmlessBoxes) {
    struct Row {
        const char* editorName;
        int life;
        bool knockedBack;
        bool rich;
        ValueMap more = {};
    };
    const Row rows[] = {
        {"gargoles", 4, true, true},
        {"fieldfrogus", 2, true, false},
        {"fishkid", 3, true, true},
        {"firesnake", 6, false, true},
        {"spider", 3, true, false},
        {"wizard1", 8, true, true},
        {"wizard2", 8, true, true},
        {"icetower", 50, true, true},
        {"lighthead", 50, false, false, {{"WallDirection", Value(2)}}},
        {"watersnake", 6, false, true},
        {"knight1", 6, true, true},
        {"knight2", 12, true, true},
        {"lizard1", 5, true, true},
        {"lizard2", 6, true, true},
        {"redknight", 3, true, true},
    };
    // The loot is read from the record of what was asked for.
    loot.makeRealMarbles(false);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.editorName);
        ASSERT_TRUE(openLair({{row.editorName, onHighFloor(row.editorName, 150), false, row.more}}));
        auto* e = one<NeoEnnemi>();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->life, row.life);
        hold(e);
        if (e->guard.guardUp) {
            // A shield bearer turns its back to her, or its guard would take the blows.
            e->aiEnabled = false;
            e->setDirection(-1);
            step();
        }
        e->dropChance = 101; // the loot roll always gives a marble
        LootLog::calls().clear();
        ContactInfo blow = sword(e);
        // A blow must pass the defence (the ice tower's 50) to count.
        if (e->defence > 0) {
            EXPECT_EQ(e->onWeaponHit(blow, e->defence), NeoEnnemi::HitTooWeak);
            EXPECT_EQ(e->life, row.life);
        }
        EXPECT_EQ(e->onWeaponHit(blow, 1 + e->defence), NeoEnnemi::HitTaken);
        EXPECT_EQ(e->life, row.life - 1);
        EXPECT_EQ(e->knockedBack, row.knockedBack);
        EXPECT_EQ(e->onWeaponHit(blow, 1 + e->defence), NeoEnnemi::HitIgnored); // still blinking
        step(40);
        e->invulnerabilityTimer = 0;
        EXPECT_EQ(e->onWeaponHit(blow, e->life + e->defence), NeoEnnemi::HitTaken);
        EXPECT_TRUE(e->disabled);
        step(60); // the knock-back, the death and its loot, the rich loot's last drop 0.3 s on
        EXPECT_FALSE(e->sprite->isVisible());
        EXPECT_FALSE(e->triggerCollider->enabled);
        if (e->extraCollider) {
            EXPECT_FALSE(e->extraCollider->enabled);
        }
        if (auto* red = dynamic_cast<RedKnight*>(e)) {
            EXPECT_FALSE(red->frontTouchBox->enabled);
            EXPECT_FALSE(red->bodyTouchBox->enabled);
        }
        if (auto* snake = dynamic_cast<RisingSnake*>(e)) {
            EXPECT_FALSE(snake->hitTouchBox->enabled);
            snake->activate(); // back in play, a dead snake's head stays harmless
            EXPECT_FALSE(snake->hitTouchBox->enabled);
        }
        // Rich loot: three more drops, each a marble and one time in four the loot roll too.
        if (row.rich) {
            EXPECT_GE(marbles(), 4);
            EXPECT_LE(marbles(), 7);
        } else {
            EXPECT_EQ(marbles(), 1);
        }
        EXPECT_EQ(e->currentAction, nullptr);
    }
}

// Each kind hurts the heroine: by touch of its body (the snake by its burning head) and, for the
// armed ones, by its live weapon box.
TEST_F(LairEnemiesRunTest, EachHurtsTheHeroineByTouch) {
    for (const char* name : {"gargoles", "fieldfrogus", "fishkid", "firesnake", "spider", "wizard1", "wizard2",
                             "icetower", "lighthead", "watersnake"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(openLair({{name, onHighFloor(name, 150), false, {{"WallDirection", Value(2)}}}}));
        auto* e = one<NeoEnnemi>();
        hold(e);
        e->aiEnabled = false;
        ASSERT_TRUE(stepUntil([&] { return !hero()->flashing; }, 400)); // her blink from the last one over
        const int before = Interface::life;
        auto* snake = dynamic_cast<RisingSnake*>(e);
        const Vec2 touch = snake ? snake->hitTouchBox->getPosition() : e->triggerCollider->getPosition();
        placeHero(touch);
        step(3);
        EXPECT_LT(Interface::life, before);
    }
}

// The attack of each armed kind, frame by frame from the start of its plan: the fish kid's spear
// box is live from 0.5 s until 0.18 s after its 16-frame animation (0.98 s); the frog's box from
// 0.16 s to 0.6 s; the gargoyle's shot leaves at 0.16 s, straight ahead.
TEST_F(LairEnemiesRunTest, AttackFramesAndWeaponTiming) {
    struct Row {
        const char* editorName;
        float on, off; // seconds from the plan's start; off < 0: a shot, no box
    };
    const Row rows[] = {{"fishkid", 0.5f, 0.98f}, {"fieldfrogus", 0.16f, 0.60f}, {"gargoles", 0.16f, -1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.editorName);
        ASSERT_TRUE(openLair({{row.editorName, onHighFloor(row.editorName, 150)}}));
        auto* e = one<NeoEnnemi>();
        // She stands close in front of it (the fish kid strikes only so, its rest over).
        placeHero({190, kHighFloor + kHeroStands});
        step(2);
        hold(e);
        e->setMoveDirection(1);
        if (auto* kid = dynamic_cast<Fishkid*>(e)) kid->attackCooldown = -1;
        GameRandom::script({2, 2, 1}); // the attack where it is drawn; no turn to her first
        e->think();
        const std::set<int> before = shots();
        int elapsed = 0;
        auto live = [&] { return row.off < 0 ? shots() != before : e->extraCollider->enabled; };
        auto at = [&](float t) {
            const int frame = static_cast<int>(std::lround(t * 60));
            while (elapsed < frame) {
                step();
                ++elapsed;
            }
        };
        at(row.on - 0.05f);
        EXPECT_FALSE(live());
        at(row.on + 0.05f);
        EXPECT_TRUE(live());
        if (row.off > 0) {
            at(row.off - 0.05f);
            EXPECT_TRUE(live());
            at(row.off + 0.05f);
            EXPECT_FALSE(live());
            // The box stands on the facing side.
            EXPECT_GT(e->extraCollider->getPosition().x, e->getPositionX());
        } else {
            std::set<int> fresh = shots();
            for (int id : before)
                fresh.erase(id);
            ASSERT_EQ(fresh.size(), 1u);
            for (GameObject* o : GameObject::allObjects)
                if (fresh.count(o->id)) {
                    EXPECT_FLOAT_EQ(o->body->velocity.x, 4.0f);
                    EXPECT_FLOAT_EQ(o->body->direction.x, 4.0f);
                }
        }
    }
}

// Walking to the ledge or into the wall, or leaping at the ledge: the fish kid turns back at the
// edge and at the wall; a leap loses its drift as soon as its front is over the drop and comes
// straight down, still on the high floor.
TEST_F(LairEnemiesRunTest, WalkTurnsAtTheWallAndLedgeAndALeapStopsAtTheLedge) {
    // The fish kid, walking right to the ledge, then left to the wall.
    ASSERT_TRUE(openLair({{"fishkid", onHighFloor("fishkid", 270)}}));
    auto* kid = one<Fishkid>();
    hold(kid);
    kid->walkDirection = kid->moveDirection = 1;
    GameRandom::script({1, 1}); // a walk; no turn pending and she is far: its side drawn, right
    kid->think();
    ASSERT_TRUE(stepUntil([&] { return kid->walkDirection == -1; }, 300));
    EXPECT_LE(kid->getPositionX() + 10, kLedgeX + 2); // its front at most past the edge by the probe's width
    EXPECT_NEAR(kid->getPositionY(), onHighFloor("fishkid", 0).y, 1);
    kid->setObjectPosition(onHighFloor("fishkid", 40));
    kid->stopCurrentAction();
    kid->walkDirection = kid->moveDirection = -1;
    GameRandom::script({1, 0});
    kid->think();
    ASSERT_TRUE(stepUntil([&] { return kid->walkDirection == 1; }, 300));
    EXPECT_GE(kid->getPositionX() - 10, 12 - 1);

    // The leapers, jumping right from just short of the ledge.
    for (const char* name : {"gargoles", "fieldfrogus"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(openLair({{name, onHighFloor(name, kLedgeX - 16)}}));
        auto* e = one<NeoEnnemi>();
        hold(e);
        e->setMoveDirection(1);
        GameRandom::script({1, 1}); // the jump, low
        e->think();
        float stoppedAt = 0;
        ASSERT_TRUE(stepUntil([&] { return e->body->velocity.y < 0 && e->body->direction.x == 0; }, 120));
        stoppedAt = e->getPositionX();
        ASSERT_TRUE(stepUntil([&] { return e->body->grounded; }, 300));
        EXPECT_NEAR(e->getPositionX(), stoppedAt, 1.5f); // straight down from there
        EXPECT_NEAR(e->getPositionY(), onHighFloor(name, 0).y, 0.5f); // still on the high floor
        EXPECT_LT(e->getPositionX(), kLedgeX);
    }
}

// The gargoyle's two leaps: a low one of 24.2 px and a high one (a draw of 0 in 3) of 36.2 px,
// each landing with its impact; the leap keeps the way it faced when planned even when a turn to
// the heroine at the head of the plan turns it round.
TEST_F(LairEnemiesRunTest, GargoyleLeapsLowOrHighAndKeepsItsWay) {
    struct Row {
        int heightDraw;
        float height;
    };
    for (const Row& row : {Row{1, 24.2f}, Row{0, 36.2f}}) {
        SCOPED_TRACE(row.height);
        ASSERT_TRUE(openLair({{"gargoles", onHighFloor("gargoles", 60)}}));
        auto* g = one<Gargole>();
        hold(g);
        g->setMoveDirection(1);
        const float ground = g->getPositionY();
        GameRandom::script({1, row.heightDraw});
        g->think();
        float top = ground;
        bool landed = stepUntil(
            [&] {
                top = std::max(top, g->getPositionY());
                return g->currentBehaviour == Gargole::NoBehaviour;
            },
            240);
        ASSERT_TRUE(landed);
        step(2); // the landing's first steps
        EXPECT_NEAR(top - ground, row.height, 2.5f);
        EXPECT_GT(g->getPositionX(), 60 + 20); // it drifted its way
        EXPECT_TRUE(g->isShowingAnimation("gargoles_fallimpact"));
    }

    // She stands behind it, near and inside its area: the turn to her at the head of the plan
    // turns the gargoyle, the drift keeps its first way.
    ASSERT_TRUE(openLair({{"gargoles", onHighFloor("gargoles", 150)}}));
    auto* g = one<Gargole>();
    hold(g);
    g->setMoveDirection(1);
    placeHero({100, kHighFloor + kHeroStands});
    step();
    g->stopCurrentAction();
    GameRandom::script({1, 0, 1}); // the jump; a turn to her first; a low leap
    g->think();
    step(2);
    EXPECT_EQ(g->direction, -1);
    ASSERT_TRUE(stepUntil([&] { return !g->body->grounded; }, 60));
    const float from = g->getPositionX();
    step(10);
    EXPECT_GT(g->getPositionX(), from);
}

// The snake waits down in the lava while she is away; she comes near, it rises 96 px in 0.6 s and
// stays up while she stays; she leaves, it stands 2 to 3 s and sinks back; coming back during
// those stands keeps it up.
TEST_F(LairEnemiesRunTest, FireSnakeRisesAndSinksWithHerDistance) {
    ASSERT_TRUE(openLair({{"firesnake", {150, 20}}}));
    auto* s = one<FireSnake>();
    const float down = s->getPositionY();
    step(120);
    EXPECT_EQ(s->snakeState, FireSnake::Down);
    EXPECT_FLOAT_EQ(s->getPositionY(), down);

    // Near: within the 180 x 168 box centred 26 px above it.
    placeHero({150 + 80, kHighFloor + kHeroStands});
    ASSERT_TRUE(stepUntil([&] { return s->currentSequence == FireSnake::Rise; }, 70));
    int rising = 0;
    while (s->snakeState != FireSnake::Up && rising < 60) {
        step();
        ++rising;
    }
    EXPECT_NEAR(rising, 0.6f * 60, 2);
    EXPECT_NEAR(s->getPositionY(), down + 96, 0.1f);
    EXPECT_NEAR(s->hitTouchBox->getPosition().y, down + 96 + 40, 0.1f);
    step(300);
    EXPECT_EQ(s->snakeState, FireSnake::Up);

    // Away, back during the stands before the sink: it stays up on that very frame.
    park();
    ASSERT_TRUE(stepUntil([&] { return s->currentSequence == FireSnake::Sink; }, 120));
    step(30);
    placeHero({150 + 80, kHighFloor + kHeroStands});
    step();
    EXPECT_NE(s->currentSequence, FireSnake::Sink);
    EXPECT_EQ(s->snakeState, FireSnake::Up);

    // Away for good: the two stands (2 to 3 s), then the sink.
    park();
    ASSERT_TRUE(stepUntil([&] { return s->currentSequence == FireSnake::Sink; }, 120));
    int frames = 0;
    while (!s->moving && frames < 400) {
        step();
        ++frames;
    }
    EXPECT_GE(frames, 2 * 60 - 2);
    EXPECT_LE(frames, 3 * 60 + 2);
    step(static_cast<int>(0.6f * 60) + 2);
    EXPECT_EQ(s->snakeState, FireSnake::Down);
    EXPECT_NEAR(s->getPositionY(), down, 0.1f);
}

// A short sheet or a name the sheet lacks: the wait built from a frame count below the one the
// rule counts on comes to nothing (not a negative wait), and a missing animation is logged and
// plays nothing; the plans still run.
TEST_F(LairEnemiesRunTest, ShortOrMissingAnimationsNeitherStallNorCrash) {
    ASSERT_TRUE(openLair({{"gargoles", onHighFloor("gargoles", 150)}, {"fieldfrogus", onHighFloor("fieldfrogus", 60)}}));
    auto* g = one<Gargole>();
    hold(g);
    // A four-frame shoot: 0.16 + 0.44 + 1.0 s in all.
    Animation* shortShoot = Animation::create();
    shortShoot->addSpriteFrame(g->sprite->getSpriteFrame());
    for (int i = 0; i < 3; ++i)
        shortShoot->addSpriteFrame(g->sprite->getSpriteFrame());
    shortShoot->retain();
    std::swap(g->animations["gargoles_shoot"], shortShoot);
    GameRandom::script({2});
    g->think();
    Action* plan = g->currentAction;
    ASSERT_NE(plan, nullptr);
    EXPECT_NEAR(static_cast<ActionInterval*>(plan)->getDuration(), 1.6f, 1e-4f);
    std::swap(g->animations["gargoles_shoot"], shortShoot);
    shortShoot->release();

    auto* f = one<FieldFrogg>();
    hold(f);
    Animation* jump = f->animations["fieldfrogus_jump"];
    f->animations.erase("fieldfrogus_jump");
    GameRandom::script({1, 1});
    f->think();
    step(200); // no landing is recognised without the animation: the 10 s wait runs
    EXPECT_TRUE(f->currentAction != nullptr);
    f->animations["fieldfrogus_jump"] = jump;
}

// The name tables: the bat and the crobz keep their animations under the prefixed names only, the
// others (the knights, lizards and blobs of the second group among them) under their entries, all
// built from their sheets.
TEST_F(LairEnemiesRunTest, NameTablesGiveEachFirstGroupEnemyItsAnimations) {
    struct Row {
        const char* editorName;
        const char* type;
        std::set<std::string> names;
    };
    const std::vector<Row> rows = {
        {"bat", "Bat", {"bat_stand", "bat_fly"}},
        {"crobz", "Crobz", {"crobz_stand", "crobz_walk"}},
        {"acidfrogus", "AcidFrogus",
         {"acidfrogus_stand", "acidfrogus_attack", "acidfrogus_prejump", "acidfrogus_jump", "acidfrogus_fallimpact"}},
        {"blueknight", "BlueKnight", {"blueknight_stand", "blueknight_walk", "blueknight_attack"}},
        {"bigcrystal", "BigCrystal", {"bigcrystal_stand", "bigcrystal_walk", "bigcrystal_defense"}},
        {"doublespike", "BigEarth", {"doublespike_stand", "doublespike_walk"}},
        {"deathflower", "DeathFlower", {"deathflower_stand"}},
        {"darkblob", "DarkBlob",
         {"darkblob_stand", "darkblob_jump", "darkblob_fall", "darkblob_fallimpact", "darkblob_shoot"}},
        {"acidblob", "AcidBlob",
         {"acidblob_stand", "acidblob_walk", "acidblob_prejump", "acidblob_jump", "acidblob_fallimpact",
          "acidblob_defense"}},
        // The cave's: each variant under its own names (both wizards are typed "Wizard").
        {"spider", "Spider", {"spider_stand", "spider_walk", "spider_shoot"}},
        {"wizard1", "Wizard", {"wizard1_stand", "wizard1_walk", "wizard1_shoot"}},
        {"wizard2", "Wizard", {"wizard2_stand", "wizard2_walk", "wizard2_shoot"}},
        {"icetower", "IceTower", {"icetower"}},
        {"lighthead", "LightHead", {"lighthead"}},
        {"smallfish", "SmallFish", {"smallfish"}},
        {"watersnake", "WaterSnake", {"watersnake"}},
        {"firesnake", "FireSnake", {"firesnake"}},
        {"knight1", "Knight", {"knight1_stand", "knight1_walk", "knight1_crouch", "knight1_standup", "knight1_attack"}},
        {"lizard1", "Lizard",
         {"lizard1_stand", "lizard1_walk", "lizard1_crouch", "lizard1_standup", "lizard1_attack", "lizard1_defense"}},
        {"redknight", "RedKnight", {"redknight_stand", "redknight_walk", "redknight_attack"}},
        {"iceblob", "IceBlob",
         {"iceblob_stand", "iceblob_walk", "iceblob_prejump", "iceblob_jump", "iceblob_fallimpact", "iceblob_defense"}},
        {"goldenblob", "SmallBlob",
         {"goldenblob_stand", "goldenblob_walk", "goldenblob_prejump", "goldenblob_jump", "goldenblob_fallimpact"}},
    };
    std::vector<Placed> placed;
    for (size_t i = 0; i < rows.size(); ++i)
        placed.push_back({rows[i].editorName, {40.0f + 25 * i, 150}});
    ASSERT_TRUE(openLair(placed));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        GameObject* found = nullptr;
        for (GameObject* o : GameObject::allObjects)
            if (o->isType(row.type) && o->data["EditorName"].asString() == row.editorName) found = o;
        ASSERT_NE(found, nullptr);
        std::set<std::string> names;
        for (const auto& [name, animation] : found->animations) {
            names.insert(name);
            EXPECT_FALSE(animation->getFrames().empty()) << name;
        }
        EXPECT_EQ(names, row.names);
        EXPECT_NE(found->sprite, nullptr);
    }
}

// A lair full of them, shots in the air and one dying mid-knock-back, left for another map: every
// enemy and shot is destroyed, out of the registry, and held by nothing but the test.
TEST_F(LairEnemiesRunTest, NothingOutlivesTheLair) {
    std::vector<Placed> placed;
    for (const char* name : {"gargoles", "fieldfrogus", "fishkid"})
        for (float x : {60.0f, 140.0f, 220.0f})
            placed.push_back({name, onHighFloor(name, x)});
    placed.push_back({"firesnake", {380, 0}});
    placed.push_back({"firesnake", {420, 0}});
    for (const char* name : {"spider", "wizard1", "wizard2", "icetower"})
        placed.push_back({name, onHighFloor(name, 260)});
    placed.push_back({"lighthead", onHighFloor("lighthead", 100), false, {{"WallDirection", Value(2)}}});
    placed.push_back({"smallfish", {400, 100}});
    placed.push_back({"watersnake", {340, 0}});
    ASSERT_TRUE(openLair(placed));
    placeHero({400, kLowFloor + kHeroStands}); // the snakes rise to her
    step(120);
    for (Gargole* g : all<Gargole>())
        g->shoot();
    for (Spider* s : all<Spider>())
        s->shoot();
    for (Wizard* w : all<Wizard>())
        w->shoot(true);
    auto* kid = one<Fishkid>();
    ContactInfo blow = sword(kid);
    kid->onWeaponHit(blow, kid->life); // dies at the end of its knock-back
    std::vector<GameObject*> kept;
    for (GameObject* o : GameObject::allObjects)
        if (o->isType("Ennemi")) {
            o->retain();
            kept.push_back(o);
        }
    ASSERT_GE(kept.size(), 11u + 3u);
    step(5);
    run->unloadMap();
    run->loadMap("QuickTest.plist");
    run->map->enterRoom(0);
    step(3);
    for (GameObject* o : kept) {
        EXPECT_TRUE(o->destroyed);
        EXPECT_EQ(std::count(GameObject::allObjects.begin(), GameObject::allObjects.end(), o), 0);
        EXPECT_EQ(o->getReferenceCount(), 1u);
        o->release();
    }
    // The registry holds what the plain map held before the lair.
    EXPECT_EQ(GameObject::allObjects.size(), plainMapObjects);
}

// A room of each kind, the heroine standing among them, stepped for a simulated minute: they keep
// to the lair (none falls through a floor or out of the walls) and their shots do not pile up.
TEST_F(LairEnemiesRunTest, ARoomOfEachRunsForAMinute) {
    for (const char* name : {"gargoles", "fieldfrogus", "fishkid", "firesnake", "spider", "wizard1", "wizard2",
                             "icetower", "smallfish", "watersnake"}) {
        SCOPED_TRACE(name);
        std::vector<Placed> placed;
        for (float x : {50.0f, 130.0f, 210.0f, 280.0f})
            placed.push_back({name, onHighFloor(name, x), x > 150});
        GameRandom::seed(5);
        ASSERT_TRUE(openLair(placed));
        for (int second = 0; second < 60; ++second) {
            placeHero({100.0f + (second % 4) * 40.0f, kHighFloor + kHeroStands});
            Interface::life = 20;
            step(60);
            for (NeoEnnemi* e : all<NeoEnnemi>()) {
                ASSERT_GT(e->getPositionX(), 0);
                ASSERT_LT(e->getPositionX(), 480);
                ASSERT_GT(e->getPositionY(), 0); // none through a floor
            }
            ASSERT_LT(shots().size(), 40u);
        }
    }
}

// The knights, the lizards, the ice and golden blobs and the red knight.

// Each kind of the knight family keeps its own sheet's animations and its own numbers, and swings
// under its own names; a swing its sheet lacks plays nothing and never arms the sword.
TEST_F(LairEnemiesRunTest, KnightKindsSwingUnderTheirOwnNamesWithTheirNumbers) {
    struct Row {
        const char* editorName;
        const char* type;
        int life, attack;
        bool knocksBack;
        float weaponWidth;
        size_t animations;
    };
    const Row rows[] = {
        {"knight1", "Knight", 6, 1, false, 20, 5},
        {"knight2", "Knight", 12, 2, true, 20, 6},
        {"lizard1", "Lizard", 5, 1, false, 22, 6},
        {"lizard2", "Lizard", 6, 2, false, 22, 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.editorName);
        ASSERT_TRUE(openLair({{row.editorName, onHighFloor(row.editorName, 150)}}));
        auto* k = one<Knight>();
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->getName(), row.type);
        EXPECT_TRUE(k->isType(row.type));
        EXPECT_EQ(k->life, row.life);
        EXPECT_EQ(k->attackPower, row.attack);
        EXPECT_EQ(k->pushesOnTouch, row.knocksBack);
        EXPECT_FLOAT_EQ(k->weaponBox->getRect().size.width, row.weaponWidth);
        const std::string prefix = std::string(row.editorName) + "_";
        EXPECT_EQ(k->animations.size(), row.animations);
        for (const auto& [name, animation] : k->animations)
            EXPECT_EQ(name.rfind(prefix, 0), 0u) << name;

        // She stands close in front: the stand-and-swing plan (a draw of 2), its stand 1 s long.
        placeHero({180, kHighFloor + kHeroStands});
        k->aiEnabled = false;
        hold(k);
        k->setDirection(1);
        GameRandom::script({2, 0});
        k->think();
        step(64);
        EXPECT_TRUE(k->isShowingAnimation(prefix + "attack"));
        EXPECT_TRUE(stepUntil([&] { return k->weaponBox->enabled; }, 40));

        // The same plan with the swing missing from its sheet.
        hold(k);
        step();
        Animation* swing = k->animations[prefix + "attack"];
        k->animations.erase(prefix + "attack");
        GameRandom::script({2, 0});
        k->think();
        bool armed = false;
        for (int i = 0; i < 120; ++i) {
            step();
            armed = armed || k->weaponBox->enabled;
        }
        EXPECT_FALSE(armed);
        k->animations[prefix + "attack"] = swing;
    }
}

// Its guard stops a blow of up to 10 on the side it faces (a 16 px push, no loss) and not one from
// behind. After a blow its guard stops, a crouched fire knight counters on two even draws: it rises
// with its normal body box, swings, and takes its held crouch with the normal box still on. An odd
// first draw gives no counter; a blow on the shield held overhead is stopped from either side.
TEST_F(LairEnemiesRunTest, KnightGuardAndTheCrouchedCounterThatRestoresItsBox) {
    ASSERT_TRUE(openLair({{"knight1", onHighFloor("knight1", 150)}}));
    auto* k = one<Knight>();
    k->aiEnabled = false;
    hold(k);
    k->setDirection(1);
    step();
    placeHero({180, kHighFloor + kHeroStands});
    Collider* s = hero()->getSwordCollider();
    s->setPosition(k->guard.guardCentre + Vec2(6, 0));
    ContactInfo front(s, k->triggerCollider);
    const float x = k->getPositionX();
    EXPECT_EQ(k->onWeaponHit(front, 10), NeoEnnemi::HitGuarded);
    EXPECT_EQ(k->life, 6);
    step(20);
    EXPECT_LT(k->getPositionX(), x - 2) << "pushed back";
    k->setDirection(-1);
    step();
    EXPECT_EQ(k->onWeaponHit(front, 1), NeoEnnemi::HitTaken);
    EXPECT_EQ(k->life, 5);

    ASSERT_TRUE(openLair({{"knight2", onHighFloor("knight2", 150)}}));
    auto* f = one<KnightFire>();
    f->aiEnabled = false;
    hold(f);
    f->setDirection(1);
    f->useAltHitbox();
    step();
    placeHero({180, kHighFloor + kHeroStands});
    s = hero()->getSwordCollider();
    s->setPosition(f->guard.guardCentre + Vec2(6, 0));
    ContactInfo low(s, f->triggerCollider);
    GameRandom::script({0, 0});
    EXPECT_EQ(f->onWeaponHit(low, 1), NeoEnnemi::HitGuarded);
    ASSERT_NE(f->currentAction, nullptr);
    EXPECT_TRUE(f->reacting);
    EXPECT_TRUE(f->altHitbox()); // the framework's stop keeps both as they were
    step(static_cast<int>((0.25f + 8 * 0.08f) * 60) + 2);
    EXPECT_FALSE(f->altHitbox());
    EXPECT_TRUE(f->isShowingAnimation("knight2_attack"));
    EXPECT_TRUE(stepUntil([&] { return f->weaponBox->enabled; }, 60));
    ASSERT_TRUE(stepUntil([&] { return f->isShowingAnimation("knight2_crouch"); }, 60));
    EXPECT_EQ(f->getCurrentFrameIndex(), 7);
    EXPECT_FALSE(f->altHitbox());
    step(40); // the counter's last wait

    f->stopCurrentAction();
    f->invulnerabilityTimer = 0;
    f->knockedBack = false;
    step();
    s->setPosition(f->guard.guardCentre + Vec2(6, 0));
    const Action* plan = f->currentAction;
    GameRandom::script({1});
    EXPECT_EQ(f->onWeaponHit(low, 1), NeoEnnemi::HitGuarded);
    EXPECT_EQ(f->currentAction, plan);
    EXPECT_FALSE(f->reacting);

    // The shield overhead: from behind, no loss and no push.
    f->knockedBack = false;
    f->setDirection(-1);
    step();
    f->playNamedAnimation("knight2_defense", 0.04f, false);
    EXPECT_EQ(f->onWeaponHit(low, 1), NeoEnnemi::HitGuarded);
    EXPECT_FALSE(f->knockedBack);
    EXPECT_EQ(f->life, 12);
}

// Her low swing in reach, face to face, makes the knight duck; while she stays crouched it holds
// the crouch, and when she rises it stands up with its normal box.
TEST_F(LairEnemiesRunTest, KnightDucksHerLowSwingAndRisesWithHer) {
    ASSERT_TRUE(openLair({{"knight1", onHighFloor("knight1", 150)}}));
    auto* k = one<Knight>();
    k->aiEnabled = false;
    hold(k);
    k->setDirection(1);
    placeHero({200, kHighFloor + kHeroStands});
    hero()->facing = -1;
    hero()->crouching = hero()->attacking = true;
    hero()->attackKind = AttackCrouch;
    k->onActionFinished();
    EXPECT_TRUE(k->reacting);
    step(50);
    EXPECT_TRUE(k->altHitbox());
    EXPECT_TRUE(k->isShowingAnimation("knight1_crouch"));
    EXPECT_EQ(k->getCurrentFrameIndex(), 7);

    hero()->facing = -1;
    hero()->crouching = true;
    hero()->attacking = false;
    k->onActionFinished(); // the hold
    EXPECT_TRUE(k->reacting);
    EXPECT_TRUE(k->altHitbox());

    hero()->crouching = false;
    k->onActionFinished(); // she rose: it stands up
    EXPECT_TRUE(k->reacting);
    step(20);
    EXPECT_TRUE(k->isShowingAnimation("knight1_standup"));
    step(static_cast<int>(8 * 0.08f * 60) - 20 + 2);
    EXPECT_FALSE(k->altHitbox());
}

// The sword box is off on frames 0 to 9 of the swing and on from frame 10. A knight killed in those
// late frames arms its box again the next frame, and keeps hurting until it vanishes.
TEST_F(LairEnemiesRunTest, KnightSwordLiveFromFrameTenAndRearmedWhenKilledLate) {
    ASSERT_TRUE(openLair({{"knight1", onHighFloor("knight1", 150)}}));
    auto* k = one<Knight>();
    k->aiEnabled = false;
    hold(k);
    k->setDirection(-1);
    step(3); // the plan made on the way has shown its stand
    k->playNamedAnimation("knight1_attack", 0.06f, true);
    ASSERT_TRUE(stepUntil([&] { return k->getCurrentFrameIndex() == 9; }, 60));
    EXPECT_FALSE(k->weaponBox->enabled);
    ASSERT_TRUE(stepUntil([&] { return k->getCurrentFrameIndex() == 10; }, 10));
    EXPECT_TRUE(k->weaponBox->enabled);

    ContactInfo blow = sword(k);
    EXPECT_EQ(k->onWeaponHit(blow, k->life), NeoEnnemi::HitTaken);
    EXPECT_TRUE(k->disabled);
    EXPECT_FALSE(k->weaponBox->enabled);
    step();
    EXPECT_TRUE(k->weaponBox->enabled);
    step(60);
    EXPECT_FALSE(k->sprite->isVisible());
}

// The fire lizard with her behind it, near: one draw in three it shoots away from her without
// turning. Its charge flashes the sprite, and a stop during the charge leaves it white; the ball
// leaves 6 px ahead and flies 3 px a frame the way it faces.
TEST_F(LairEnemiesRunTest, FireLizardShootsAwayFromHerAndAStopLeavesItWhite) {
    ASSERT_TRUE(openLair({{"lizard2", onHighFloor("lizard2", 150), true}}));
    auto* z = one<LizardFire>();
    z->aiEnabled = false;
    hold(z);
    z->setDirection(-1);
    step();
    placeHero({230, kHighFloor + kHeroStands});
    GameRandom::script({0, 0, 0});
    z->think();
    step(30 + 12 + 6);
    EXPECT_NE(z->sprite->getActionByTag(Knight::kChargeFlashTag), nullptr);
    z->stopCurrentAction();
    EXPECT_EQ(z->sprite->getActionByTag(Knight::kChargeFlashTag), nullptr);
    EXPECT_EQ(z->sprite->getColor(), Color3B::WHITE);
    EXPECT_EQ(z->direction, -1);

    const std::set<int> before = shots();
    GameRandom::script({0, 0, 0});
    z->think();
    ASSERT_TRUE(stepUntil([&] { return shots() != before; }, 90));
    EXPECT_EQ(z->sprite->getColor(), Color3B::WHITE);
    for (GameObject* o : GameObject::allObjects)
        if (dynamic_cast<Projectile*>(o) && !before.count(o->id)) {
            EXPECT_LT(o->getPositionX(), z->getPositionX() - 4);
            EXPECT_FLOAT_EQ(o->body->direction.x, -3.0f);
            EXPECT_FALSE(static_cast<Projectile*>(o)->guardable);
        }
}

// The golden blob falls to one blow and leaves its loot. The ice blob's drawn defence lasts 2.1 to
// 4.5 s (a real tenth per step of the draw), flashes for 0.6 s before its box rises, and her sword
// does nothing to it while the box is up.
TEST_F(LairEnemiesRunTest, GoldenBlobFallsToOneBlowAndTheIceBlobDefends) {
    ASSERT_TRUE(openLair({{"goldenblob", onHighFloor("goldenblob", 80)}, {"iceblob", onHighFloor("iceblob", 220)}}));
    auto* g = one<SmallBlob>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->life, 1);
    EXPECT_EQ(g->attackPower, 1);
    g->dropChance = 101;
    loot.makeRealMarbles(false);
    LootLog::calls().clear();
    ContactInfo blow = sword(g);
    EXPECT_EQ(g->onWeaponHit(blow, 1), 0);
    EXPECT_TRUE(g->disabled);
    step(60);
    EXPECT_FALSE(g->sprite->isVisible());
    EXPECT_EQ(marbles(), 1);
    loot.makeRealMarbles(true);

    auto* ice = one<IceBlob>();
    ASSERT_NE(ice, nullptr);
    for (int last : {24, 0}) {
        SCOPED_TRACE(last);
        ice->stopCurrentAction();
        ice->fatigue[IceBlob::Guard] = 0; // rested enough to be drawn
        GameRandom::script({95, last});
        ice->onActionFinished();
        EXPECT_EQ(ice->state, IceBlob::Guard);
        EXPECT_FLOAT_EQ(ice->stateDuration, last / 10.0f + 2.1f);
    }
    step(30);
    EXPECT_FALSE(ice->bigTouchBox->enabled);
    EXPECT_NE(ice->sprite->getActionByTag(IceBlob::kBlinkTag), nullptr);
    step(10);
    EXPECT_TRUE(ice->bigTouchBox->enabled);
    ContactInfo strike = sword(ice);
    EXPECT_EQ(ice->onWeaponHit(strike, 1), 3);
    EXPECT_EQ(ice->life, 3);
}

// The red knight strikes for 2 and its sword throws her back; facing left its sword box lies 24 px
// left of it and 4 below, its front box 16 left and 4 above. Its touch boxes through a stop, a
// reset, a death and a reset after it: the body box never comes back once the knight has died.
TEST_F(LairEnemiesRunTest, RedKnightBoxesMirrorAndLeaveWithItsDeath) {
    ASSERT_TRUE(openLair({{"redknight", onHighFloor("redknight", 150), true}}));
    auto* r = one<RedKnight>();
    ASSERT_NE(r, nullptr);
    r->aiEnabled = false;
    hold(r);
    step();
    EXPECT_EQ(r->attackPower, 2);
    EXPECT_TRUE(r->pushesOnTouch);
    const Vec2 p = r->getPosition();
    EXPECT_NEAR(r->extraCollider->getPosition().x, p.x - 24, 0.5f);
    EXPECT_NEAR(r->extraCollider->getPosition().y, p.y - 4, 0.5f);
    EXPECT_NEAR(r->frontTouchBox->getPosition().x, p.x - 16, 0.5f);
    EXPECT_NEAR(r->frontTouchBox->getPosition().y, p.y + 4, 0.5f);

    // A three-frame swing: the wait the lunge keeps its blade out, worked out below zero, waits
    // nothing, so the lunge lasts its wind-up and its rest alone.
    Animation* shortSwing = Animation::create();
    for (int i = 0; i < 3; ++i)
        shortSwing->addSpriteFrame(r->sprite->getSpriteFrame());
    shortSwing->retain();
    std::swap(r->animations["redknight_attack"], shortSwing);
    placeHero({120, kHighFloor + kHeroStands});
    step();
    hold(r);
    r->attackCooldown = -1;
    GameRandom::script({0});
    r->think();
    ASSERT_EQ(r->currentSequence, Fishkid::Attack);
    EXPECT_NEAR(static_cast<ActionInterval*>(r->currentAction)->getDuration(), 0.5f + 1.82f, 1e-4f);
    hold(r);
    std::swap(r->animations["redknight_attack"], shortSwing);
    shortSwing->release();

    struct Row {
        const char* what;
        std::function<void()> act;
        bool front, body;
    };
    const Row rows[] = {
        {"made", [] {}, true, true},
        {"stopped", [&] { r->deactivate(); }, false, true},
        {"reset", [&] { r->reset(); }, true, true},
        {"dead", [&] { r->die(); }, false, false},
        {"reset after death", [&] { r->reset(); }, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.act();
        EXPECT_EQ(r->frontTouchBox->enabled, row.front);
        EXPECT_EQ(r->bodyTouchBox->enabled, row.body);
    }
}

// A lair of every kind, a ball in the air, a knight dying mid-knock-back, left for another map:
// every one of them is destroyed, out of the registry, and held by nothing but the test.
TEST_F(LairEnemiesRunTest, NothingOfTheKnightsAndBlobsOutlivesTheLair) {
    std::vector<Placed> placed;
    float x = 30;
    for (const char* name : {"knight1", "knight2", "lizard1", "lizard2", "redknight", "iceblob", "goldenblob"}) {
        placed.push_back({name, onHighFloor(name, x)});
        x += 36;
    }
    ASSERT_TRUE(openLair(placed));
    placeHero({200, kHighFloor + kHeroStands});
    step(120);
    one<LizardFire>()->fireLazerball();
    auto* k = one<KnightFire>();
    k->setDirection(1);
    ContactInfo blow = sword(k);
    k->onWeaponHit(blow, k->life);
    std::vector<GameObject*> kept;
    for (GameObject* o : GameObject::allObjects)
        if (o->isType("Ennemi") || dynamic_cast<Projectile*>(o)) {
            o->retain();
            kept.push_back(o);
        }
    ASSERT_GE(kept.size(), 8u);
    step(5);
    run->unloadMap();
    run->loadMap("QuickTest.plist");
    run->map->enterRoom(0);
    step(3);
    for (GameObject* o : kept) {
        EXPECT_TRUE(o->destroyed);
        EXPECT_EQ(std::count(GameObject::allObjects.begin(), GameObject::allObjects.end(), o), 0);
        EXPECT_EQ(o->getReferenceCount(), 1u);
        o->release();
    }
    EXPECT_EQ(GameObject::allObjects.size(), plainMapObjects);
}

// The catacombs zone, entered from the level selection: each room holds its kinds, made by the
// room from the map, and the doors lead on from the start.
TEST_F(LairEnemiesRunTest, TheCatacombsHoldEachKindRoomByRoom) {
    run = startZone("catacombs");
    ASSERT_NE(run, nullptr);
    const std::vector<std::vector<const char*>> rooms = {
        {"Knight"}, {"IceBlob", "SmallBlob", "Lizard"}, {"Knight", "Lizard", "RedKnight"}};
    for (size_t room = 0; room < rooms.size(); ++room) {
        SCOPED_TRACE(room);
        if (room > 0) run->map->enterRoom(static_cast<int>(room));
        step(2);
        for (const char* type : rooms[room]) {
            bool found = false;
            for (GameObject* o : GameObject::allObjects)
                found = found || (o->isType(type) && o->sprite && o->sprite->isVisible() && !o->disabled && !o->paused);
            EXPECT_TRUE(found) << type;
        }
    }
}

} // namespace
