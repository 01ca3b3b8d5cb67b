// The cave's blocks and traps in a real run: the plain strike breaks a small block and glances off
// a big one that only the dive's landing breaks, the debris fades; crumbling blocks crack under her,
// drop her onto the spikes below and come back; the orb block turns solid with its own orb only; the
// fire hole hurts on its beat; the spiked platform retracts on its word and a second word restarts
// its countdown; grass bends where she walks; the urchin hurts and the gap's dead zone puts her back.
#include "GameRunFixture.h"

#include "core/ItemKinds.h"
#include "effects/LayersGesture.h"
#include "effects/ParticlesFX.h"
#include "effects/SpriteBatchShader.h"
#include "objects/BigDestructibleBloc.h"
#include "objects/Cratere.h"
#include "objects/DestructibleBloc.h"
#include "objects/FallBloc.h"
#include "objects/Grass.h"
#include "objects/OrbBloc.h"
#include "objects/SpikedPF.h"
#include "objects/Spikes.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "support/KeyCodes.h"
#include "ui/Inventory.h"
#include "ui/Musicom.h"
#include "world/ObjectRegistry.h"
#include "world/TiledStandardSprite.h"

#include <gtest/gtest.h>

USING_NS_CC;

namespace {

// The cave's floor top, and its objects by their map ids (the small block stands on a step, at the
// height of her blade).
constexpr float kFloor = 36.0f;
constexpr int kSmallBlock = 22, kBigBlock = 24, kSpikedPlatform = 25, kCrumbling = 28, kGrass = 20,
              kFireHole = 32, kYellowBlock = 34, kSpikes = 26, kGap = 31, kUrchin = 33;

class TrapsRunTest : public KeyboardRunTest {
protected:
    PlayerObject* caveHeroine() {
        run = startZone("cave");
        if (!run) return nullptr;
        waitForControl(600);
        step(30);
        Interface::heartContainers = 5;
        Interface::life = 10;
        return run->player->controllable ? run->player : nullptr;
    }
    // Puts her down at x on the cave's floor (or on what stands there) and lets her land.
    void landAt(float x, float y = kFloor + 30) {
        run->player->setObjectPosition(Vec2(x, y));
        run->player->body->velocity = Vec2::ZERO;
        step(30);
    }
    template <class T> T* object(int id) { return dynamic_cast<T*>(ObjectRegistry::findObjectById(id)); }
    void swing() {
        hold(Key::P);
        step();
        release(Key::P);
    }
    static std::vector<ParticlesFX*> bursts() {
        std::vector<ParticlesFX*> found;
        SpriteBatchShader* batch = LayersGesture::getBatchNode(50, "materialsSpriteSheet50", "materialsSpriteSheet");
        if (batch)
            for (Node* child : batch->getChildren())
                if (auto* burst = dynamic_cast<ParticlesFX*>(child)) found.push_back(burst);
        return found;
    }
};

TEST_F(TrapsRunTest, APlainStrikeBreaksASmallBlockIntoDebrisThatFades) {
    PlayerObject* heroine = caveHeroine();
    ASSERT_NE(heroine, nullptr);
    auto* block = object<DestructibleBloc>(kSmallBlock);
    ASSERT_NE(block, nullptr);
    ASSERT_TRUE(block->collider->enabled);
    landAt(block->getPositionX() - 22);
    swing();
    ASSERT_TRUE(stepUntil([&] { return block->isDead(); }, 40));
    EXPECT_FALSE(block->collider->enabled);
    EXPECT_FALSE(block->sprite->isVisible());
    EXPECT_TRUE(block->disabled);
    std::vector<ParticlesFX*> debris = bursts();
    ASSERT_FALSE(debris.empty());
    EXPECT_EQ(debris.front()->getParticles().size(), 4u);
    // Thrown, then faded out after a second: the burst leaves the room.
    step(120);
    EXPECT_TRUE(bursts().empty());
}

TEST_F(TrapsRunTest, ABigBlockTakesNoPlainStrikeButBreaksUnderTheDiveLanding) {
    PlayerObject* heroine = caveHeroine();
    ASSERT_NE(heroine, nullptr);
    auto* big = object<BigDestructibleBloc>(kBigBlock);
    ASSERT_NE(big, nullptr);
    EXPECT_TRUE(big->isType("Big"));
    // In the open by the start, a little ahead of her.
    landAt(60);
    big->setObjectPosition(Vec2(heroine->getPositionX() + 28, kFloor + 12));
    step(2);
    swing();
    step(40);
    EXPECT_FALSE(big->isDead());
    EXPECT_TRUE(big->collider->enabled);

    heroine->setObjectPosition(big->getPosition() + Vec2(0, 70));
    heroine->body->grounded = false;
    heroine->body->platform = nullptr;
    heroine->setRodeo(true);
    EXPECT_TRUE(stepUntil([&] { return big->isDead(); }, 180));
    EXPECT_FALSE(big->collider->enabled);
}

TEST_F(TrapsRunTest, CrumblingBlocksCrackUnderHerDropHerOnTheSpikesAndComeBack) {
    PlayerObject* heroine = caveHeroine();
    ASSERT_NE(heroine, nullptr);
    auto* block = object<FallBloc>(kCrumbling);
    ASSERT_NE(block, nullptr);
    Node* whole = block->sprite->getChildByTag(FallBloc::kWholeTag);
    Node* breaking = block->sprite->getChildByTag(FallBloc::kBreakingTag);

    // Half a second on it, then off: the cracks stay as they are.
    heroine->setObjectPosition(block->getPosition() + Vec2(0, 36));
    heroine->body->velocity = Vec2::ZERO;
    ASSERT_TRUE(stepUntil([&] { return block->triggered; }, 30));
    step(30);
    EXPECT_TRUE(block->collider->enabled);
    EXPECT_TRUE(breaking->isVisible());
    EXPECT_FALSE(whole->isVisible());
    landAt(120);
    const float held = block->crackTime;
    step(60);
    EXPECT_FALSE(block->triggered);
    EXPECT_FLOAT_EQ(block->crackTime, held);
    EXPECT_TRUE(block->collider->enabled);

    // Back on it: it gives way after the rest of its 0.8 s, and she falls onto the spikes.
    heroine->setObjectPosition(block->getPosition() + Vec2(0, 36));
    heroine->body->velocity = Vec2::ZERO;
    ASSERT_TRUE(stepUntil([&] { return !block->collider->enabled; }, 40));
    EXPECT_NEAR(block->crackTime, FallBloc::kBreakTime, 0.05f);
    EXPECT_FALSE(breaking->isVisible());
    EXPECT_TRUE(stepUntil([&] { return Interface::life < 10; }, 60)) << "the spikes under the blocks hurt her";

    // 30 s later it is whole again.
    landAt(120);
    step(int(FallBloc::kRestoreDelay * 60) - 120);
    EXPECT_FALSE(block->collider->enabled);
    step(130);
    EXPECT_TRUE(block->collider->enabled);
    EXPECT_TRUE(whole->isVisible());
    EXPECT_FLOAT_EQ(block->crackTime, 0.0f);
}

TEST_F(TrapsRunTest, ASideTouchDoesNotCrackACrumblingBlock) {
    PlayerObject* heroine = caveHeroine();
    ASSERT_NE(heroine, nullptr);
    auto* block = object<FallBloc>(kCrumbling);
    ASSERT_NE(block, nullptr);
    // Lifted into the air beside her: she walks into its side.
    block->setObjectPosition(Vec2(100, kFloor + 12));
    landAt(80);
    hold(Key::RightArrow);
    step(60);
    release(Key::RightArrow);
    EXPECT_FALSE(block->triggered);
    EXPECT_FLOAT_EQ(block->crackTime, 0.0f);
    EXPECT_TRUE(block->collider->enabled);
}

TEST_F(TrapsRunTest, AnOrbBlockTurnsSolidWithTheOrbOfItsColourOnly) {
    PlayerObject* heroine = caveHeroine();
    ASSERT_NE(heroine, nullptr);
    auto* block = object<OrbBloc>(kYellowBlock);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->colour, 3);
    EXPECT_FALSE(block->collider->enabled);
    EXPECT_TRUE(block->offSprite->isVisible());
    Inventory::addItem(ItemOrb, 0, 1); // blue
    step(2);
    EXPECT_FALSE(block->collider->enabled);
    Inventory::addItem(ItemOrb, 3, 1); // yellow
    step(1);
    EXPECT_TRUE(block->collider->enabled);
    EXPECT_TRUE(block->onSprite->isVisible());
    EXPECT_FALSE(block->offSprite->isVisible());
    // Solid now: she lands on it.
    landAt(block->getPositionX(), block->getPositionY() + 30);
    EXPECT_GT(heroine->getPositionY(), block->getPositionY());
}

TEST(OrbBlocTwinkle, OneTileTwinklesForEachStartedTen) {
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {10, 1}, {15, 2}, {20, 2}, {21, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(OrbBloc::twinkleCount(c.first), c.second) << c.first << " tiles";
}

TEST_F(TrapsRunTest, TheFireHoleHurtsOnlyWhileItsFlameZoneIsOn) {
    PlayerObject* heroine = caveHeroine();
    ASSERT_NE(heroine, nullptr);
    auto* hole = object<Cratere>(kFireHole);
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(hole->triggerCollider->getRect().size, Size(42, 12));
    // The cycle starts afresh from its quiet part.
    hole->activate();
    landAt(hole->getPositionX());
    int framesToZone = 30;
    while (!hole->triggerCollider->enabled && framesToZone < 400) {
        EXPECT_EQ(Interface::life, 10) << "hurt before the flame at frame " << framesToZone;
        step();
        ++framesToZone;
    }
    EXPECT_NEAR(framesToZone / 60.0f, Cratere::kQuiet + Cratere::kFlameBeforeHurt, 0.05f);
    step(3);
    EXPECT_EQ(Interface::life, 9);
    EXPECT_TRUE(stepUntil([&] { return !hole->triggerCollider->enabled; }, 60));

    ValueMap turned{{"Position", Value("{100,100}")}, {"Turned", Value(true)}};
    Cratere* wallHole = Cratere::create(turned, nullptr);
    ASSERT_NE(wallHole, nullptr);
    EXPECT_EQ(wallHole->triggerCollider->getRect().size, Size(12, 42));
    wallHole->destroyObject();
}

TEST_F(TrapsRunTest, TheSpikedPlatformRetractsOnItsWordAndASecondWordRestartsItsCountdown) {
    PlayerObject* heroine = caveHeroine();
    ASSERT_NE(heroine, nullptr);
    auto* platform = object<SpikedPF>(kSpikedPlatform);
    ASSERT_NE(platform, nullptr);
    landAt(60);
    EXPECT_FALSE(Musicom::isEnigmaRegistered(platform->id)) << "too far for its word";
    landAt(platform->getPositionX() + 40);
    EXPECT_TRUE(Musicom::isEnigmaRegistered(platform->id));
    EXPECT_FALSE(platform->collider->enabled);
    EXPECT_TRUE(platform->triggerCollider->enabled);

    platform->onRuneSolved();
    step();
    EXPECT_TRUE(platform->collider->enabled);
    EXPECT_FALSE(platform->triggerCollider->enabled);
    step(5 * 60);
    platform->onRuneSolved();
    // 10.75 s after the first word it still holds: the countdown started again.
    step(6 * 60);
    EXPECT_TRUE(platform->collider->enabled);
    step(int(4.75f * 60) - 6);
    EXPECT_TRUE(platform->collider->enabled);
    step(12);
    EXPECT_FALSE(platform->collider->enabled);
    EXPECT_TRUE(platform->triggerCollider->enabled);
    EXPECT_EQ(platform->sprite->getColor(), Color3B::WHITE);
}

TEST_F(TrapsRunTest, GrassBendsWhereSheWalksAndNowhereElse) {
    PlayerObject* heroine = caveHeroine();
    ASSERT_NE(heroine, nullptr);
    auto* grass = object<Grass>(kGrass);
    ASSERT_NE(grass, nullptr);
    ASSERT_EQ(grass->blades.size(), 8u);
    auto bending = [&] {
        std::vector<int> found;
        for (size_t i = 0; i < grass->blades.size(); ++i)
            if (grass->blades[i]->getActionByTag(Grass::kBendTag)) found.push_back(int(i));
        return found;
    };
    landAt(150);
    EXPECT_TRUE(bending().empty());
    // Walking in from the right end of the strip.
    landAt(112);
    hold(Key::LeftArrow);
    step(8);
    release(Key::LeftArrow);
    const std::vector<int> bent = bending();
    ASSERT_FALSE(bent.empty());
    EXPECT_GE(bent.front(), 5);
    // A bend ends in the sway again.
    step(60);
    EXPECT_TRUE(bending().empty());
}

TEST(GrassBlades, ABodySpanPicksTheBladesUnderIt) {
    const struct {
        float x, w;
        std::pair<int, int> blades;
    } cases[] = {{30, 20, {2, 3}}, {6, 12, {0, 1}}, {-20, 10, {-2, -1}}};
    for (const auto& c : cases)
        EXPECT_EQ(Grass::bladesUnder(c.x, c.w, 0), c.blades) << c.x;
}

// The bend slows and speeds the one shared animation; an animate made before keeps its own times.
TEST(GrassBlades, AnAnimateKeepsTheDelayItWasMadeWith) {
    Vector<SpriteFrame*> frames;
    for (int i = 0; i < 10; ++i)
        frames.pushBack(SpriteFrame::create("", Rect(0, 0, 1, 1)));
    Animation* shared = Animation::createWithSpriteFrames(frames, Grass::kIdleDelay);
    Animate* swaying = Animate::create(shared);
    shared->setDelayPerUnit(Grass::kBendDelay);
    Animate* bending = Animate::create(shared);
    EXPECT_FLOAT_EQ(swaying->getDuration(), 10 * Grass::kIdleDelay);
    EXPECT_FLOAT_EQ(bending->getDuration(), 10 * Grass::kBendDelay);
    AutoreleasePool::getInstance()->clear();
}

TEST_F(TrapsRunTest, TheUrchinHurtsAndTheGapPutsHerBackOnSafeGround) {
    PlayerObject* heroine = caveHeroine();
    ASSERT_NE(heroine, nullptr);
    landAt(428);
    ASSERT_EQ(Interface::life, 10);
    // The fire hole she stands by keeps quiet for its first 4 s.
    object<Cratere>(kFireHole)->activate();
    hold(Key::RightArrow);
    EXPECT_TRUE(stepUntil([&] { return Interface::life < 10; }, 90)) << "the urchin hurts";
    release(Key::RightArrow);

    step(120);
    landAt(340);
    const int before = Interface::life;
    // Carried off the floor (in the air nothing is recorded) over the gap.
    heroine->setObjectPosition(Vec2(372, 50));
    heroine->body->velocity = Vec2::ZERO;
    heroine->body->grounded = false;
    heroine->body->platform = nullptr;
    EXPECT_TRUE(stepUntil([&] { return Interface::life < before; }, 60)) << "the gap's dead zone";
    step(90);
    EXPECT_GT(heroine->getPositionY(), kFloor);
    EXPECT_TRUE(heroine->getPositionX() < 360 || heroine->getPositionX() > 384);
}

// The cave's hazards carry the tags her contacts test, and their boxes: a spike row of 48 x 12 stands
// on a solid 48 x 10 one pixel lower, so whoever rests on it still touches the hurting box; the small
// urchin (12 x 12) has a 6 x 6 core in a 10 x 10 hurting box; the gap's dead zone is one tile of 24.
TEST_F(TrapsRunTest, HazardsShowTheBoxesAndTagsHerContactsRead) {
    ASSERT_NE(caveHeroine(), nullptr);
    GameObject* spikes = ObjectRegistry::findObjectById(kSpikes);
    GameObject* urchin = ObjectRegistry::findObjectById(kUrchin);
    GameObject* gap = ObjectRegistry::findObjectById(kGap);
    ASSERT_TRUE(spikes && urchin && gap);
    EXPECT_EQ(spikes->collider->getRect(), Rect(264, 12, 48, 10));
    EXPECT_EQ(spikes->triggerCollider->getRect(), Rect(264, 12, 48, 12));
    EXPECT_EQ(urchin->collider->getRect().size, Size(6, 6));
    EXPECT_EQ(urchin->triggerCollider->getRect().size, Size(10, 10));
    EXPECT_EQ(gap->triggerCollider->getRect(), Rect(360, 0, 24, 24));
    EXPECT_EQ(gap->sprite, nullptr);
    for (GameObject* hurting : {spikes, urchin}) {
        EXPECT_TRUE(hurting->isType("HitZone"));
        EXPECT_TRUE(hurting->collider->hasTag("HitZone") && hurting->triggerCollider->hasTag("HitZone"));
    }
    EXPECT_TRUE(gap->triggerCollider->hasTag("DeadZone"));
}

// Spikes pointing down, left or right give up their two pixels on the side they point to.
TEST(SpikeBoxes, TheSolidBoxShrinksOnThePointedSide) {
    const struct {
        const char* name;
        Size size;
        Vec2 offset;
    } cases[] = {{"spikea", Size(24, 10), Vec2(0, -1)}, {"spikeb", Size(24, 10), Vec2(0, 1)},
                 {"spikec", Size(22, 12), Vec2(1, 0)},  {"spiked", Size(22, 12), Vec2(-1, 0)},
                 {"spikex", Size(24, 10), Vec2(0, -1)}};
    for (const auto& c : cases) {
        const Spikes::SolidBox box = Spikes::solidBoxFor(c.name, Size(24, 12));
        EXPECT_EQ(box.size, c.size) << c.name;
        EXPECT_EQ(box.offset, c.offset) << c.name;
    }
}

} // namespace
