// The cave's enemies in a real run of the cave zone, made by its rooms from the map: the light
// heads crawling round a floating block from each start, the wizards' volleys, the small fish's leap
// and splashes, the spider's rush and spit, the ice tower's reward, its melt and what a save keeps
// of them, and that nothing of them outlives the cave.
#include "GameRunFixture.h"
#include "support/LootLog.h"

#include "audio/RecordingSoundEngine.h"
#include "core/SaveSlots.h"
#include "effects/LightSource.h"
#include "effects/LightingShader.h"
#include "enemies/AcidProjectile.h"
#include "enemies/IceTower.h"
#include "enemies/LightHead.h"
#include "enemies/SmallFish.h"
#include "enemies/SoulProjectile.h"
#include "enemies/Spider.h"
#include "enemies/WaterSnake.h"
#include "enemies/Wizard.h"
#include "objects/CollectibleFunctions.h"
#include "objects/Flower.h"
#include "objects/IcedObject.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "world/GameRoom.h"
#include "world/ObjectFactory.h"
#include "world/ObjectRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

USING_NS_CC;

namespace {

// The cave's pieces, by their map ids.
constexpr int kCaveHallDoor = 301, kGalleryDoor = 303;
constexpr int kFishId = 312, kSpiderId = 317;
constexpr int kWizardId = 320, kWizardFireId = 321, kCaveFlowerId = 322, kTowerId = 323;
// The hall's floating block and the floors' top.
const Rect kBlock(96, 156, 72, 36);
constexpr float kCaveFloor = 60;
// Her height over a floor she stands on.
constexpr float kCaveHeroStands = 25;

class CaveEnemiesRunTest : public KeyboardRunTest {
protected:
    LootLog loot; // what the enemies drop, in order
    void SetUp() override {
        KeyboardRunTest::SetUp();
        GameRandom::clearScript();
    }
    void TearDown() override {
        GameRandom::clearScript();
        SoundEngine::setInstance(nullptr);
        KeyboardRunTest::TearDown();
    }
    // The cave zone as the level selection starts it, then through to `room` by its door.
    bool caveRoom(int room, int door) {
        if (!run) {
            run = startZone("cave");
            if (!run || !waitForControl()) return false;
        }
        run->goToMap("cave", room, door);
        return stepUntil([&] { return settled() && LayersGesture::current && LayersGesture::current->roomId == room; },
                         900);
    }
    // Every other enemy of the room out of play.
    static void alone(GameObject* kept) {
        std::vector<GameObject*> others;
        for (GameObject* o : GameObject::allObjects)
            if (o != kept && o->isType("Ennemi")) others.push_back(o);
        for (GameObject* o : others)
            o->deactivate();
    }
    void placeHero(Vec2 at) {
        run->player->setObjectPosition(at);
        run->player->body->velocity = Vec2::ZERO;
        run->player->GameObject::update(0);
    }
    static void hold(NeoEnnemi* e) {
        e->stopCurrentAction();
        if (e->body) e->body->velocity = Vec2::ZERO;
    }
    template <class T> static T* byId(int id) { return dynamic_cast<T*>(ObjectRegistry::findObjectById(id)); }
    template <class T> static std::vector<T*> live() {
        std::vector<T*> found;
        for (GameObject* o : GameObject::allObjects)
            if (auto* t = dynamic_cast<T*>(o))
                if (!o->markedForRemoval) found.push_back(t);
        return found;
    }
    // Made by the room factory's class table into the current room, as a map would name it.
    GameObject* make(const std::string& className, ValueMap data) {
        data["ID"] = 9000 + made++;
        data["ZDepth"] = 4;
        auto maker = ObjectFactory::creators().find(className);
        if (maker == ObjectFactory::creators().end()) return nullptr;
        GameObject* o = maker->second(data, run->map->currentRoom->lighting);
        if (o) o->syncPosition();
        return o;
    }
    ContactInfo sword(GameObject* e) {
        Collider* s = run->player->getSwordCollider();
        ContactInfo contact(s, e->triggerCollider);
        contact.positionA = s->getPosition();
        contact.positionB = e->getPosition();
        return contact;
    }
    static int marbles() {
        return static_cast<int>(std::count_if(LootLog::calls().begin(), LootLog::calls().end(),
                                              [](const std::string& c) { return c.rfind("Bille::createAt", 0) == 0; }));
    }
    RecordingSoundEngine* recordSounds() {
        auto* recorder = RecordingSoundEngine::make();
        SoundEngine::setInstance(recorder);
        recorder->release();
        return recorder;
    }
    void forgetTheRun() {
        director()->reset();
        destroyListedObjects();
        resetRunState();
        GameMap::applyMapStartData = true;
        PhysicEngine::getInstance()->init();
        run = nullptr;
    }
    static std::string point(Vec2 p) {
        return "{" + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)) + "}";
    }

    int made = 0;
};

// From each side of the floating block, each way round: the head starts along its surface the way
// its sense gives, keeps touching the block (never inside it, never more than a pixel off), turns
// its four outer corners and is back where it started after one lap of the block's outline.
TEST_F(CaveEnemiesRunTest, LightHeadGoesRoundTheFloatingBlockFromEachSideEachWay) {
    ASSERT_TRUE(caveRoom(1, kCaveHallDoor));
    alone(nullptr);
    struct Row {
        int wall;
        Vec2 at;
        bool clockwise;
        Vec2 firstStep;
    };
    const float midX = kBlock.getMidX(), midY = kBlock.getMidY();
    const Vec2 top(midX, kBlock.getMaxY() + 6), under(midX, kBlock.getMinY() - 6);
    const Vec2 leftSide(kBlock.getMinX() - 6, midY), rightSide(kBlock.getMaxX() + 6, midY);
    const Row rows[] = {
        {2, top, false, {-1, 0}},      {2, top, true, {1, 0}},        {0, under, false, {1, 0}},
        {0, under, true, {-1, 0}},     {1, leftSide, false, {0, -1}}, {1, leftSide, true, {0, 1}},
        {3, rightSide, false, {0, 1}}, {3, rightSide, true, {0, -1}},
    };
    // The outline its centre follows: the block grown by half the head all round.
    const float lap = 2 * (kBlock.size.width + 12) + 2 * (kBlock.size.height + 12);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.wall) + (row.clockwise ? " clockwise" : " counter-clockwise"));
        auto* head = dynamic_cast<LightHead*>(make("LightHead", {{"EditorName", Value("lighthead")},
                                                                  {"Position", Value(point(row.at))},
                                                                  {"WallDirection", Value(row.wall)},
                                                                  {"Clockwise", Value(row.clockwise)}}));
        ASSERT_NE(head, nullptr);
        step();
        const Vec2 moved = head->getPosition() - row.at;
        EXPECT_GT(moved.dot(row.firstStep), 0);
        int turns = 0, lastCrawl = head->crawlDirection, frames = 0;
        bool back = false;
        while (frames < static_cast<int>(lap) + 40 && !back) {
            step();
            ++frames;
            if (head->crawlDirection != lastCrawl) ++turns;
            lastCrawl = head->crawlDirection;
            const Rect box = head->triggerCollider->getRect();
            Rect grown = box;
            grown.origin -= Vec2(1.01f, 1.01f);
            grown.size = grown.size + Size(2.02f, 2.02f);
            ASSERT_TRUE(grown.intersectsRect(kBlock)) << "off the block at frame " << frames;
            ASSERT_LE(std::max(0.0f, std::min(box.getMaxX(), kBlock.getMaxX()) - std::max(box.getMinX(), kBlock.getMinX())) *
                          std::max(0.0f, std::min(box.getMaxY(), kBlock.getMaxY()) - std::max(box.getMinY(), kBlock.getMinY())),
                      0.0f)
                << "inside the block at frame " << frames;
            back = frames > 20 && head->getPosition().distance(row.at) < 1.5f;
        }
        EXPECT_TRUE(back);
        EXPECT_EQ(turns, 4);
        EXPECT_NEAR(frames, lap, 8);
        head->destroyObject();
        head->release();
    }
}

// "WallDirection" outside 0..3, at its making and at a later visit, is a data error: the head takes
// 0 (the surface above) as when the key is absent. Its death rolls its loot with no marble chance;
// its light goes off at its death and leaves the room's list when it goes.
TEST_F(CaveEnemiesRunTest, LightHeadWallDirectionLootAndLight) {
    ASSERT_TRUE(caveRoom(1, kCaveHallDoor));
    alone(nullptr);
    struct Row {
        Value wall;
        int expected;
    };
    const Row rows[] = {{Value(7), 0}, {Value(-1), 0}, {Value(4), 0}, {Value(3), 3}, {Value(), 0}};
    for (const Row& row : rows) {
        ValueMap data{{"EditorName", Value("lighthead")}, {"Position", Value("{400,200}")}};
        if (!row.wall.isNull()) data["WallDirection"] = row.wall;
        auto* head = dynamic_cast<LightHead*>(make("LightHead", data));
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(head->wallDirection, row.expected);
        EXPECT_EQ(head->crawlDirection, LightHead::startCrawl(row.expected, false));
        // A later visit reads the key again.
        head->data["WallDirection"] = Value(9);
        head->deactivate();
        head->activate();
        EXPECT_EQ(head->wallDirection, 0);
        EXPECT_EQ(head->crawlDirection, LightHead::Right);
        step(3);
        head->destroyObject();
        head->release();
    }

    LightingShader* lighting = run->map->currentRoom->lighting;
    ASSERT_NE(lighting, nullptr);
    const size_t lightsBefore = lighting->lights.size();
    auto* head = dynamic_cast<LightHead*>(
        make("LightHead", {{"EditorName", Value("lighthead")}, {"Position", Value(point({120, 198}))},
                           {"WallDirection", Value(2)}}));
    ASSERT_NE(head, nullptr);
    LightSource* light = head->glow.source;
    ASSERT_TRUE(lighting->hasLight(light));
    EXPECT_TRUE(light->enabled);
    // She is unhurt: no life-orb bonus; a loot draw of 0 gives a marble only with a drop chance.
    Interface::life = Interface::heartContainers * 2;
    LootLog::calls().clear();
    ContactInfo blow = sword(head);
    GameRandom::script({0, 0, 0, 0});
    EXPECT_EQ(head->onWeaponHit(blow, head->life), NeoEnnemi::HitTaken);
    step(20);
    EXPECT_FALSE(light->enabled);
    EXPECT_EQ(marbles(), 0);
    head->destroyObject();
    head->release();
    EXPECT_EQ(lighting->lights.size(), lightsBefore);
}

// Each wizard, the heroine in its strip: it turns to her and casts five souls, the shots leaving at
// 0.535 s and then every 0.155 s (the fire wizard every 0.154 s), from 10 px ahead and 6 px up,
// lobbed the way it faces; the one drawn big is big, the others small; each with its sound and its
// red glow in the gallery's lights. The whole plan lasts 3.155 s (3.15 s). Both go by the name and
// type "Wizard".
TEST_F(CaveEnemiesRunTest, WizardsCastFiveSoulsOneBigOnTime) {
    ASSERT_TRUE(caveRoom(2, kGalleryDoor));
    struct Row {
        int id;
        float first, gap, length;
        int attack;
    };
    const Row rows[] = {{kWizardId, 0.535f, 0.155f, 3.155f, 2}, {kWizardFireId, 0.534f, 0.154f, 3.15f, 3}};
    std::map<int, Wizard*> wizards;
    for (const Row& row : rows)
        wizards[row.id] = byId<Wizard>(row.id);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        Wizard* w = wizards[row.id];
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->getName(), "Wizard");
        EXPECT_TRUE(w->isType("Wizard"));
        EXPECT_EQ(w->attackPower, row.attack);
        alone(w);
        w->activate();
        for (SoulProjectile* s : live<SoulProjectile>())
            s->removeShot();
        // She stands left of it, in its strip.
        placeHero({w->getPositionX() - 60, kCaveFloor + kCaveHeroStands});
        step(2);
        hold(w);
        RecordingSoundEngine* sounds = recordSounds();
        GameRandom::script({0, 3}); // a cast (0 % 10 < 8), the fourth shot big
        w->think();
        EXPECT_EQ(w->currentPlan, Wizard::Cast);
        EXPECT_NEAR(static_cast<ActionInterval*>(w->currentAction)->getDuration(), row.length, 1e-3f);
        std::vector<SoulProjectile*> seen;
        std::vector<int> frames;
        const float x = w->getPositionX();
        for (int frame = 1; frame <= 80; ++frame) {
            step();
            for (SoulProjectile* s : live<SoulProjectile>())
                if (std::find(seen.begin(), seen.end(), s) == seen.end()) {
                    seen.push_back(s);
                    frames.push_back(frame);
                }
        }
        ASSERT_EQ(seen.size(), 5u);
        EXPECT_EQ(w->direction, -1);
        // The plan starts on the next step and a shot is seen on the step that makes it: up to two
        // frames after its time; the gaps between them are the volley's own.
        for (size_t i = 0; i < seen.size(); ++i) {
            EXPECT_GE(frames[i], (row.first + row.gap * i) * 60 - 0.01f) << i;
            EXPECT_LE(frames[i], (row.first + row.gap * i) * 60 + 2.01f) << i;
            if (i > 0) {
                EXPECT_NEAR(frames[i] - frames[i - 1], row.gap * 60, 1.01f) << i;
            }
            EXPECT_EQ(seen[i]->big, i == 3) << i;
            EXPECT_LT(seen[i]->body->velocity.x, 0) << i;
            EXPECT_LT(seen[i]->getPositionX(), x - 5) << i;
            EXPECT_TRUE(run->map->currentRoom->lighting->hasLight(seen[i]->light)) << i;
        }
        EXPECT_EQ(std::count(sounds->effects.begin(), sounds->effects.end(), 79), 5);
        SoundEngine::setInstance(nullptr);
    }
}

// The fish under the hall's surface: harmless while it waits; its leap goes 108 px up and back to
// the very height it left, the flip played at the top; it splashes once leaving the water and once
// falling back in; the next wait is drawn between 2.5 and 4.5 s.
TEST_F(CaveEnemiesRunTest, SmallFishLeapsSplashingTwiceAndComesBackToItsDepth) {
    ASSERT_TRUE(caveRoom(1, kCaveHallDoor));
    auto* fish = byId<SmallFish>(kFishId);
    ASSERT_NE(fish, nullptr);
    alone(fish);
    RecordingSoundEngine* sounds = recordSounds();
    const float depth = fish->getPositionY();
    // Touching a waiting fish does not hurt: the fish brought to her on the bank for it.
    hold(fish);
    GameRandom::script({32767});
    fish->think(); // the longest wait, 4.5 s
    placeHero({60, kCaveFloor + kCaveHeroStands});
    step(10);
    const int before = Interface::life;
    fish->setObjectPosition(run->player->getPosition());
    step(20);
    EXPECT_EQ(Interface::life, before);
    EXPECT_FALSE(fish->triggerCollider->enabled);
    fish->setObjectPosition(fish->getInitialPosition());
    sounds->effects.clear();
    int waited = 30;
    while (!fish->triggerCollider->enabled && waited < 400) {
        step();
        ++waited;
    }
    EXPECT_NEAR(waited, 4.5f * 60, 2);
    float top = depth;
    int frames = 0;
    bool flipped = false;
    while (fish->triggerCollider->enabled && frames < 200) {
        step();
        ++frames;
        top = std::max(top, fish->getPositionY());
        flipped = flipped || fish->isShowingAnimation("smallfish");
    }
    const float flip = 6 * SmallFish::kFlipFrame;
    EXPECT_NEAR(frames, (SmallFish::kRiseTime + flip + SmallFish::kFallTime) * 60, 2);
    EXPECT_NEAR(top - depth, SmallFish::kLeapHeight, 0.5f);
    EXPECT_FLOAT_EQ(fish->getPositionY(), depth);
    EXPECT_TRUE(flipped);
    EXPECT_EQ(std::count(sounds->effects.begin(), sounds->effects.end(), 15), 2);
    // The next wait, a fresh draw.
    ASSERT_NE(fish->currentAction, nullptr);
    const float cycle = static_cast<ActionInterval*>(fish->currentAction)->getDuration();
    const float leap = SmallFish::kRiseTime + flip + SmallFish::kFallTime;
    EXPECT_GE(cycle - leap, 2.5f - 1e-3f);
    EXPECT_LE(cycle - leap, 4.5f + 1e-3f);
}

// The spider on the far bank, she steps into its strip: it rushes to 72 px past her on the side it
// headed, then spits one drop of acid half way through its spit, lobbed her way.
TEST_F(CaveEnemiesRunTest, SpiderRushesPastHerAndSpitsOnceMidSpit) {
    ASSERT_TRUE(caveRoom(1, kCaveHallDoor));
    auto* spider = byId<Spider>(kSpiderId);
    ASSERT_NE(spider, nullptr);
    alone(spider);
    step(30); // on the bank
    hold(spider);
    spider->walkDirection = 1;
    const float heroX = spider->getPositionX() + 40;
    placeHero({heroX, kCaveFloor + kCaveHeroStands});
    step();
    hold(spider);
    GameRandom::script({1, 3, 3}); // the plan draw, then the drop's offsets: none
    spider->think();
    ASSERT_EQ(spider->currentSequence, Spider::RushPlan);
    EXPECT_EQ(spider->moveDirection, 1);
    const size_t drops = live<AcidProjectile>().size();
    // The wind-up (4 frames of 0.04 s), the rush to her far side at 60 px a second.
    const float target = heroX + 72;
    const int rush = static_cast<int>((0.16f + (target - spider->getPositionX()) / 60) * 60);
    step(rush + 2);
    EXPECT_NEAR(spider->getPositionX(), target, 1.5f);
    EXPECT_EQ(live<AcidProjectile>().size(), drops);
    // The spit: 8 frames of 0.04 s, the drop at half.
    step(static_cast<int>(4 * 0.04f * 60) + 2);
    std::vector<AcidProjectile*> now = live<AcidProjectile>();
    ASSERT_EQ(now.size(), drops + 1);
    EXPECT_EQ(spider->direction, -1) << "faced back to her";
    EXPECT_LT(now.back()->body->velocity.x, 0);
    step(static_cast<int>(4 * 0.04f * 60) - 2);
    EXPECT_EQ(live<AcidProjectile>().size(), drops + 1);
}

// A sheet short of an animation: the spider's wind-up and spit waits built from a frame count of
// nothing come to nothing (never a negative wait) and its drop still leaves; the fire wizard
// without its cast animation logs it, plays nothing and still casts its five souls.
TEST_F(CaveEnemiesRunTest, MissingAnimationsNeitherStallNorCrash) {
    ASSERT_TRUE(caveRoom(1, kCaveHallDoor));
    auto* spider = byId<Spider>(kSpiderId);
    ASSERT_NE(spider, nullptr);
    alone(spider);
    step(30);
    hold(spider);
    std::map<std::string, Animation*> kept;
    for (const char* name : {"spider_stand", "spider_shoot"}) {
        kept[name] = spider->animations[name];
        spider->animations.erase(name);
    }
    spider->walkDirection = 1;
    placeHero({spider->getPositionX() + 40, kCaveFloor + kCaveHeroStands});
    step();
    hold(spider);
    GameRandom::script({1, 3, 3});
    spider->think();
    ASSERT_EQ(spider->currentSequence, Spider::RushPlan);
    const float dx = run->player->getPositionX() + 72 - spider->getPositionX();
    EXPECT_NEAR(static_cast<ActionInterval*>(spider->currentAction)->getDuration(), std::fabs(dx) / 60, 1e-3f);
    const size_t drops = live<AcidProjectile>().size();
    step(static_cast<int>(std::fabs(dx)) - 3);
    EXPECT_EQ(live<AcidProjectile>().size(), drops);
    // At the rush's end, with no wait for the spit.
    ASSERT_TRUE(stepUntil([&] { return live<AcidProjectile>().size() > drops; }, 6));
    EXPECT_EQ(live<AcidProjectile>().size(), drops + 1);
    for (auto& [name, animation] : kept)
        spider->animations[name] = animation;

    ASSERT_TRUE(caveRoom(2, kGalleryDoor));
    auto* w = byId<Wizard>(kWizardFireId);
    ASSERT_NE(w, nullptr);
    alone(w);
    Animation* shoot = w->animations["wizard2_shoot"];
    w->animations.erase("wizard2_shoot");
    placeHero({w->getPositionX() - 60, kCaveFloor + kCaveHeroStands});
    step(2);
    hold(w);
    const size_t souls = live<SoulProjectile>().size();
    GameRandom::script({0, 0});
    w->think();
    step(80);
    EXPECT_EQ(live<SoulProjectile>().size(), souls + 5);
    w->animations["wizard2_shoot"] = shoot;
}

// The tower's reward: none named, a life orb; a name no item bears, nothing (and "PickedUp" is
// saved true). Sword blows up to its defence do nothing. A frost flower by it melts nothing; turned
// to fire it melts the tower that very frame, the reward dropping free a second later, the tower
// gone. Killed by a blow past its defence, its reward stays inert where it was carried.
TEST_F(CaveEnemiesRunTest, IceTowerRewardMeltAndBlows) {
    ASSERT_TRUE(caveRoom(2, kGalleryDoor));
    struct Row {
        Value contain;
        int content;
    };
    const Row rows[] = {{Value(), CollectibleFunctions::LifeOrb}, {Value("nothing-like-it"), -1}, {Value("ring"), -2}};
    for (const Row& row : rows) {
        ValueMap data{{"EditorName", Value("icetower")}, {"Position", Value("{100,102}")}};
        if (!row.contain.isNull()) data["Contain"] = row.contain;
        auto* t = dynamic_cast<IceTower*>(make("IceTower", data));
        ASSERT_NE(t, nullptr);
        if (row.content == -1) {
            EXPECT_EQ(t->content, nullptr);
            ValueMap state;
            t->saveState(state);
            EXPECT_TRUE(state[t->savedStateKey()].asValueMap()["PickedUp"].asBool());
        } else {
            ASSERT_NE(t->content, nullptr);
            EXPECT_EQ(t->content->content, row.content == -2 ? CollectibleFunctions::objectFromName("ring") : row.content);
        }
        t->destroyObject();
        t->release();
    }

    auto* tower = byId<IceTower>(kTowerId);
    auto* flower = byId<Flower>(kCaveFlowerId);
    ASSERT_NE(tower, nullptr);
    ASSERT_NE(flower, nullptr);
    ASSERT_TRUE(flower->isFrost);
    IcedObject* reward = tower->content;
    ASSERT_NE(reward, nullptr);
    placeHero({60, kCaveFloor + kCaveHeroStands});
    ContactInfo blow = sword(tower);
    EXPECT_EQ(tower->onWeaponHit(blow, 50), NeoEnnemi::HitTooWeak);
    EXPECT_EQ(tower->life, tower->maxLife);
    // Against the flower, frost: nothing; carried along.
    hold(tower);
    tower->aiEnabled = false;
    // Set down on the floor beside the flower: half its 84 px body over the floor.
    tower->setObjectPosition(Vec2(flower->getPositionX() + 24, kCaveFloor + 42));
    step(10);
    EXPECT_FALSE(tower->melted);
    EXPECT_EQ(reward->getPosition(), tower->getPosition());
    EXPECT_FALSE(reward->triggerCollider->enabled);
    flower->toggleElement();
    ASSERT_FALSE(flower->isFrost);
    step();
    EXPECT_TRUE(tower->melted);
    const Vec2 meltedAt = tower->getPosition();
    step(50);
    EXPECT_FALSE(reward->triggerCollider->enabled);
    step(15);
    EXPECT_TRUE(reward->triggerCollider->enabled);
    EXPECT_FALSE(tower->sprite->isVisible());
    EXPECT_FALSE(tower->collider->enabled);
    EXPECT_FALSE(tower->triggerCollider->enabled);
    EXPECT_EQ(std::count(GameObject::allObjects.begin(), GameObject::allObjects.end(), tower), 1)
        << "melted, not destroyed";
    (void)meltedAt;

    // Another tower killed by the sword: its reward stays where it was, inert.
    auto* second = dynamic_cast<IceTower*>(make("IceTower", {{"EditorName", Value("icetower")},
                                                              {"Position", Value("{200,102}")}}));
    ASSERT_NE(second, nullptr);
    step(30);
    IcedObject* kept = second->content;
    ContactInfo killing = sword(second);
    EXPECT_EQ(second->onWeaponHit(killing, second->life + second->defence), NeoEnnemi::HitTaken);
    step(60); // pushed back, then dead
    EXPECT_TRUE(second->disabled);
    const Vec2 lastCarried = kept->getPosition();
    EXPECT_NEAR(lastCarried.distance(second->getPosition()), 0, 1.5f);
    step(60);
    EXPECT_EQ(kept->getPosition(), lastCarried);
    EXPECT_FALSE(kept->triggerCollider->enabled);
    EXPECT_FALSE(kept->body->active);
}

// A melted tower and its reward across a real save and continue: taken, both stay gone; left lying,
// the tower stays gone and the reward lies free where the tower was placed.
TEST_F(CaveEnemiesRunTest, IceTowerMeltedAndPickedUpSurviveASaveAndContinue) {
    const int slot = 2;
    for (const bool take : {true, false}) {
        SCOPED_TRACE(take ? "taken" : "left lying");
        FileUtils::getInstance()->removeFile(saveSlotPath(slot));
        ASSERT_TRUE(caveRoom(2, kGalleryDoor));
        auto* tower = byId<IceTower>(kTowerId);
        auto* flower = byId<Flower>(kCaveFlowerId);
        ASSERT_NE(tower, nullptr);
        const Vec2 placed = tower->getInitialPosition();
        IcedObject* reward = tower->content;
        hold(tower);
        tower->aiEnabled = false;
        flower->toggleElement();
        // Set down on the floor beside the flower: half its 84 px body over the floor.
    tower->setObjectPosition(Vec2(flower->getPositionX() + 24, kCaveFloor + 42));
        ASSERT_TRUE(stepUntil([&] { return reward->triggerCollider->enabled; }, 120));
        step(60);
        if (take) {
            const int hearts = Interface::heartContainers;
            placeHero({reward->getPositionX(), kCaveFloor + kCaveHeroStands});
            ASSERT_TRUE(stepUntil([&] { return reward->pickedUp; }, 60));
            ASSERT_TRUE(stepUntil([&] { return settled(); }, 300));
            EXPECT_EQ(Interface::heartContainers, hearts + 1);
        }
        currentSaveSlot = slot;
        run->storeProgress();
        ASSERT_TRUE(run->saveGame());
        forgetTheRun();
        run = startZone("continue" + std::to_string(slot));
        ASSERT_NE(run, nullptr);
        ASSERT_TRUE(stepUntil([&] { return settled(); }, 900));
        ASSERT_TRUE(caveRoom(2, kGalleryDoor)); // the game goes on from the cave's start
        tower = byId<IceTower>(kTowerId);
        ASSERT_NE(tower, nullptr);
        EXPECT_TRUE(tower->melted);
        EXPECT_FALSE(tower->sprite->isVisible());
        EXPECT_FALSE(tower->collider->enabled);
        EXPECT_FALSE(tower->triggerCollider->enabled);
        reward = tower->content;
        ASSERT_NE(reward, nullptr);
        EXPECT_EQ(reward->pickedUp, take);
        EXPECT_EQ(reward->triggerCollider->enabled, !take);
        EXPECT_EQ(reward->sprite->isVisible(), !take);
        if (!take) {
            EXPECT_NEAR(reward->getPositionX(), placed.x, 0.5f);
        }
        step(60);
        EXPECT_TRUE(tower->melted);
        forgetTheRun();
    }
}

// The hall and the gallery full of their enemies, shots in the air, the tower's reward carried,
// then on to another map: every enemy, shot and reward is destroyed and held by nothing but the
// test, and the heads' lights are off the hall's list.
TEST_F(CaveEnemiesRunTest, NothingOutlivesTheCave) {
    std::vector<GameObject*> kept;
    auto keep = [&](GameObject* o) {
        if (std::find(kept.begin(), kept.end(), o) != kept.end()) return;
        o->retain();
        kept.push_back(o);
    };
    ASSERT_TRUE(caveRoom(1, kCaveHallDoor));
    LightingShader* hallLights = run->map->currentRoom->lighting;
    hallLights->retain();
    placeHero({560, kCaveFloor + kCaveHeroStands});
    step(120);
    byId<Spider>(kSpiderId)->shoot();
    ASSERT_TRUE(caveRoom(2, kGalleryDoor));
    byId<Wizard>(kWizardId)->shoot(true);
    byId<Wizard>(kWizardFireId)->shoot(false);
    step(2);
    for (GameObject* o : GameObject::allObjects)
        if (o->isType("Ennemi") || dynamic_cast<IcedObject*>(o)) keep(o);
    ASSERT_GE(kept.size(), 7u + 3u + 1u);
    run->unloadMap();
    run->loadMap("QuickTest.plist");
    run->map->enterRoom(0);
    step(3);
    for (GameObject* o : kept) {
        EXPECT_TRUE(o->destroyed) << o->getName();
        EXPECT_EQ(std::count(GameObject::allObjects.begin(), GameObject::allObjects.end(), o), 0) << o->getName();
        EXPECT_EQ(o->getReferenceCount(), 1u) << o->getName();
        o->release();
    }
    EXPECT_TRUE(hallLights->lights.empty());
    hallLights->release();
}

} // namespace
