// The zone guardians in real runs: the forest guardian's enigmas and its anger, the swamp guardian's
// two enigmas and its sinking, the snow guardian's fish and its crossing. Each talk gives her controls
// back, and what a guardian has done stays done after saving and continuing.
#include "GameRunFixture.h"

#include "core/ItemKinds.h"
#include "core/SaveSlots.h"
#include "effects/CustomLabel.h"
#include "npcs/Guardian.h"
#include "npcs/SnowGuardian.h"
#include "npcs/SwampGuardian.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "ui/Inventory.h"
#include "ui/Musicom.h"
#include "world/Camera2D.h"
#include "world/ObjectRegistry.h"

#include <gtest/gtest.h>

USING_NS_CC;

namespace {

constexpr int kGuardianId = 303;
constexpr int kPassageDoor = 301;
constexpr int kFishItem = 11;

class GuardianRunTest : public KeyboardRunTest {
protected:
    // The zone as the level selection starts it, then the guardian's room through its door.
    PlayerObject* heroineAtGuardian(const std::string& zone, int room) {
        run = startZone(zone);
        if (!run) return nullptr;
        waitForControl();
        run->changeMap("", room, kPassageDoor);
        waitForControl();
        step(30);
        return run->player->controllable ? run->player : nullptr;
    }
    // She stands at (x, y) and lands.
    void putHerAt(float x, float y) {
        run->player->setObjectPosition(Vec2(x, y));
        run->player->body->velocity = Vec2::ZERO;
        step(40);
    }
    void forgetTheRun() {
        director()->reset();
        destroyListedObjects();
        resetRunState();
        GameMap::applyMapStartData = true;
        PhysicEngine::getInstance()->init();
    }
    // Saves where she is, and starts a new process that continues the slot.
    void saveAndContinue(int room) {
        const int slot = 1;
        FileUtils::getInstance()->removeFile(saveSlotPath(slot));
        currentSaveSlot = slot;
        run->storeProgress();
        ASSERT_TRUE(run->saveGame());
        forgetTheRun();
        run = startZone("continue" + std::to_string(slot));
        ASSERT_NE(run, nullptr);
        waitForControl();
        // She continues at the zone's start; back to the guardian.
        run->changeMap("", room, kPassageDoor);
        waitForControl();
        step(10);
    }
    template <class T> static T* byId(int id) { return dynamic_cast<T*>(ObjectRegistry::findObjectById(id)); }
    static std::string subtitle() {
        Musicom* board = Musicom::getInstance();
        return board && board->subtitleLabel && board->subtitleLabel->isVisible() ? board->subtitleLabel->getString()
                                                                                   : "";
    }
    static bool speechShown() {
        return LayersGesture::current && LayersGesture::current->getChildByTag(Musicom::kSpeechTag);
    }
    // The board's verdict on the word she typed, as the board gives it.
    void answer(bool right) { Musicom::finishWord(!right, true); }
};

TEST_F(GuardianRunTest, TheForestGuardianAsksItsEnigmasInTurnAndStepsAsideForGood) {
    PlayerObject* heroine = heroineAtGuardian("forest", 3);
    ASSERT_NE(heroine, nullptr);
    Guardian* guardian = byId<Guardian>(kGuardianId);
    ASSERT_NE(guardian, nullptr);
    ASSERT_NE(guardian->collider, nullptr) << "the passage is blocked from the first frame";
    EXPECT_TRUE(guardian->collider->enabled);
    EXPECT_EQ(guardian->talkCount(), 2) << "the trailing empty sentence does not count";
    const Vec2 talkPoint = guardian->talkPoint;

    // Two visits: the same first enigma each time, closed a second after she leaves.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        putHerAt(talkPoint.x - 40, 80);
        ASSERT_TRUE(stepUntil([&] { return guardian->speaking; }, 60));
        EXPECT_EQ(subtitle(), "Hello water");
        EXPECT_TRUE(heroine->controllable);
        putHerAt(talkPoint.x - 160, 80);
        step(60);
        EXPECT_FALSE(guardian->speaking);
        EXPECT_FALSE(speechShown());
    }

    // A wrong word angers it; she gets her controls back and can answer again.
    putHerAt(talkPoint.x - 40, 80);
    ASSERT_TRUE(stepUntil([&] { return guardian->speaking; }, 60));
    answer(false);
    ASSERT_TRUE(stepUntil([&] { return guardian->wrongCount == 1; }, 120));
    EXPECT_FALSE(heroine->controllable);
    ASSERT_TRUE(stepUntil([&] { return heroine->controllable; }, 200));
    EXPECT_EQ(guardian->sprite->getColor(), Color3B(255, 200, 200));
    EXPECT_TRUE(guardian->speaking) << "the same enigma stays asked";

    // The right words: the next sentence, then it steps aside.
    answer(true);
    ASSERT_TRUE(stepUntil([&] { return guardian->sentenceIndex == 1; }, 300));
    ASSERT_TRUE(stepUntil([&] { return guardian->speaking; }, 60));
    EXPECT_EQ(subtitle(), "Hello token");
    answer(true);
    ASSERT_TRUE(stepUntil([&] { return guardian->done; }, 400));
    EXPECT_FALSE(guardian->collider->enabled);
    EXPECT_TRUE(heroine->controllable);
    EXPECT_FALSE(heroine->inCutscene);

    // Saved and continued: it still stands aside, silent, with the way open.
    saveAndContinue(3);
    guardian = byId<Guardian>(kGuardianId);
    ASSERT_NE(guardian, nullptr);
    EXPECT_TRUE(guardian->done);
    run->player->setObjectPosition(Vec2(talkPoint.x - 40, 80));
    step(60);
    EXPECT_FALSE(guardian->speaking);
    EXPECT_TRUE(guardian->collider == nullptr || !guardian->collider->enabled);
    EXPECT_TRUE(run->player->controllable);
}

TEST_F(GuardianRunTest, TheForestGuardianStrikesHerDownAtTheThirdWrongWord) {
    PlayerObject* heroine = heroineAtGuardian("forest", 3);
    ASSERT_NE(heroine, nullptr);
    Guardian* guardian = byId<Guardian>(kGuardianId);
    ASSERT_NE(guardian, nullptr);
    putHerAt(guardian->talkPoint.x - 40, 80);
    Camera2D* camera = Camera2D::current;
    ASSERT_NE(camera, nullptr);
    for (int wrong = 1; wrong <= 3; ++wrong) {
        SCOPED_TRACE(wrong);
        ASSERT_TRUE(stepUntil([&] { return guardian->speaking; }, 60));
        answer(false);
        ASSERT_TRUE(stepUntil([&] { return guardian->wrongCount == wrong; }, 120));
        // Each wrong word shakes the view harder.
        EXPECT_TRUE(camera->shaking);
        EXPECT_EQ(camera->shakeAmplitude, Vec2(float(wrong), float(2 * wrong + 1)));
        if (wrong < 3) {
            ASSERT_TRUE(stepUntil([&] { return heroine->controllable; }, 200));
        }
    }
    // The strike itself shakes it by (3, 6).
    ASSERT_TRUE(stepUntil([&] { return camera->shaking && camera->shakeAmplitude == Vec2(3, 6); }, 300));
    ASSERT_TRUE(stepUntil([&] { return heroine->dying; }, 300)) << "struck with more than any life";
    EXPECT_EQ(Interface::life, 0);
}

// A map that lacks the talk point, or gives fewer answers or sentences than it asks, leaves the
// guardian silent; nothing is read past a list, and she stays free to go.
TEST_F(GuardianRunTest, AGuardianMissingItsTalkPointOrAnswersStaysSilent) {
    PlayerObject* heroine = heroineAtGuardian("forest", 3);
    ASSERT_NE(heroine, nullptr);
    Guardian* guardian = byId<Guardian>(kGuardianId);
    ASSERT_NE(guardian, nullptr);
    const Vec2 talkPoint = guardian->talkPoint;

    guardian->answers = {"dau"};
    guardian->sentenceIndex = 1;
    putHerAt(talkPoint.x - 40, 80);
    step(60);
    EXPECT_FALSE(guardian->speaking) << "no answer for the second sentence";
    EXPECT_TRUE(heroine->controllable);

    guardian->sentenceIndex = 0;
    guardian->talkPointId = 9999;
    guardian->talkPoint = Guardian::kNoTalkPoint;
    step(60);
    EXPECT_FALSE(guardian->speaking) << "no talk point";
    EXPECT_EQ(guardian->talkPoint, Guardian::kNoTalkPoint);
    EXPECT_TRUE(heroine->controllable);
}

TEST_F(GuardianRunTest, TheSwampGuardianAsksTwiceThenSinksAndStaysSunk) {
    PlayerObject* heroine = heroineAtGuardian("swamp", 1);
    ASSERT_NE(heroine, nullptr);
    SwampGuardian* guardian = byId<SwampGuardian>(kGuardianId);
    ASSERT_NE(guardian, nullptr);
    const Vec2 talkPoint = guardian->talkPoint;
    const float y0 = guardian->getInitialPosition().y;
    const float h = guardian->bodyHeight();
    ASSERT_GT(h, 0);

    putHerAt(talkPoint.x - 30, 56);
    ASSERT_TRUE(stepUntil([&] { return guardian->speaking; }, 60));
    EXPECT_EQ(subtitle(), "Hello water");
    // A wrong word only gives her controls back.
    answer(false);
    ASSERT_TRUE(stepUntil([&] { return heroine->controllable; }, 120));
    EXPECT_FALSE(guardian->halfDone);
    answer(true);
    ASSERT_TRUE(stepUntil([&] { return guardian->halfDone; }, 300));
    ASSERT_TRUE(stepUntil([&] { return heroine->controllable; }, 120));

    // Leaving and coming back: the second enigma now.
    putHerAt(talkPoint.x - 160, 56);
    step(70);
    EXPECT_FALSE(guardian->speaking);
    putHerAt(talkPoint.x - 30, 56);
    ASSERT_TRUE(stepUntil([&] { return guardian->speaking; }, 60));
    EXPECT_EQ(subtitle(), "Hello night");
    answer(true);
    ASSERT_TRUE(stepUntil([&] { return guardian->done; }, 300));
    ASSERT_TRUE(stepUntil([&] { return heroine->controllable; }, 200));
    EXPECT_FALSE(guardian->collider->enabled);
    EXPECT_NEAR(guardian->getPositionY(), y0 - 2 * h / 3, 0.5f);

    // Out and back in by the door: the room's reset leaves it sunk.
    run->changeMap("", 0, 300);
    waitForControl();
    run->changeMap("", 1, kPassageDoor);
    waitForControl();
    EXPECT_NEAR(guardian->getPositionY(), y0 - 2 * h / 3, 0.5f);

    saveAndContinue(1);
    guardian = byId<SwampGuardian>(kGuardianId);
    ASSERT_NE(guardian, nullptr);
    EXPECT_TRUE(guardian->done);
    EXPECT_TRUE(guardian->halfDone);
    step(2);
    EXPECT_NEAR(guardian->getPositionY(), y0 - 2 * h / 3, 0.5f);
    EXPECT_FALSE(guardian->collider->enabled);
}

TEST_F(GuardianRunTest, TheSnowGuardianTakesOneFishOnceAndCarriesHerAcross) {
    PlayerObject* heroine = heroineAtGuardian("snow", 1);
    ASSERT_NE(heroine, nullptr);
    SnowGuardian* guardian = byId<SnowGuardian>(kGuardianId);
    ASSERT_NE(guardian, nullptr);
    const float w = guardian->bodyWidth(), h = guardian->bodyHeight();
    const float y0 = guardian->getInitialPosition().y;
    // She came in on the west shore: it lies at the west coast, raised by a quarter of its height.
    EXPECT_FLOAT_EQ(guardian->getPositionX(), guardian->westCoast.x + 12 + w / 2);
    EXPECT_NEAR(guardian->getPositionY(), y0 + h / 4, 0.5f);
    const Vec2 coast = guardian->westCoast;

    // Without a fish: its first sentence, and she keeps her controls.
    putHerAt(coast.x - 10, coast.y + 10);
    ASSERT_TRUE(stepUntil([&] { return guardian->speaking; }, 60)) << heroine->getPositionY();
    EXPECT_EQ(subtitle(), "Hello friend water");
    EXPECT_TRUE(heroine->controllable);
    putHerAt(coast.x - 120, coast.y + 10);
    step(70);
    EXPECT_FALSE(guardian->speaking);

    // With two fish: held once the bubble is up, one fish taken, and it sinks to its own height.
    Inventory::setItemCount(ItemQuest, kFishItem, 2);
    putHerAt(coast.x - 10, coast.y + 10);
    ASSERT_TRUE(stepUntil([&] { return guardian->speaking; }, 60));
    EXPECT_EQ(subtitle(), "Yes thank you");
    EXPECT_FALSE(heroine->controllable);
    ASSERT_TRUE(stepUntil([&] { return guardian->done; }, 1200));
    EXPECT_EQ(Inventory::getItemCount(ItemQuest, kFishItem), 1);
    ASSERT_TRUE(stepUntil([&] { return heroine->controllable; }, 600));
    EXPECT_NEAR(guardian->getPositionY(), y0, 0.5f);

    // Done: its last sentence, and the second fish stays hers.
    putHerAt(coast.x - 120, coast.y + 10);
    step(70);
    putHerAt(coast.x - 10, coast.y + 10);
    ASSERT_TRUE(stepUntil([&] { return guardian->speaking; }, 60));
    EXPECT_EQ(subtitle(), "Thank you friend");
    step(300);
    EXPECT_EQ(Inventory::getItemCount(ItemQuest, kFishItem), 1);
    EXPECT_TRUE(heroine->controllable);
    putHerAt(coast.x - 120, coast.y + 10);
    step(70);

    // Landing on its back: both go across to the other coast, then she has her controls back.
    const float startX = guardian->getPositionX();
    const float crossing = std::fabs(guardian->eastCoast.x - coast.x) - 24 - w + 192;
    heroine->setObjectPosition(Vec2(startX, guardian->collider->getRect().getMaxY() + 40));
    heroine->body->velocity = Vec2::ZERO;
    ASSERT_TRUE(stepUntil([&] { return !heroine->controllable; }, 60));
    const float herStart = heroine->getPositionX();
    ASSERT_TRUE(stepUntil([&] { return heroine->controllable; }, 700));
    EXPECT_NEAR(guardian->getPositionX(), startX + crossing, 0.5f);
    EXPECT_NEAR(heroine->getPositionX(), herStart + crossing, 2.0f);

    saveAndContinue(1);
    guardian = byId<SnowGuardian>(kGuardianId);
    ASSERT_NE(guardian, nullptr);
    EXPECT_TRUE(guardian->done);
    EXPECT_NEAR(guardian->getPositionY(), y0, 0.5f);
}

// A hard landing on its back locks her in a crouch for a moment; the crossing it starts holds her
// the whole way over, and the end of the landing does not give her controls back early.
TEST_F(GuardianRunTest, AHardLandingOnTheSnowGuardiansBackLeavesHerHeldForTheWholeCrossing) {
    PlayerObject* heroine = heroineAtGuardian("snow", 1);
    ASSERT_NE(heroine, nullptr);
    SnowGuardian* guardian = byId<SnowGuardian>(kGuardianId);
    ASSERT_NE(guardian, nullptr);
    const float startX = guardian->getPositionX();
    heroine->setObjectPosition(Vec2(startX, guardian->collider->getRect().getMaxY() + 95));
    heroine->body->velocity = Vec2::ZERO;
    bool landedHard = false;
    ASSERT_TRUE(stepUntil(
        [&] {
            landedHard = landedHard || heroine->hardLanding;
            return guardian->crossing;
        },
        120));
    // The landing's own 0.2 s runs out well within the crossing.
    int frames = 0;
    while (guardian->crossing && frames < 900) {
        landedHard = landedHard || heroine->hardLanding;
        EXPECT_FALSE(heroine->controllable) << "given back " << frames << " frames into the crossing";
        if (heroine->controllable) break;
        step();
        ++frames;
    }
    EXPECT_TRUE(landedHard) << "she came down hard enough";
    EXPECT_FALSE(guardian->crossing);
    step();
    EXPECT_TRUE(heroine->controllable);
    EXPECT_FALSE(heroine->inCutscene);
}

} // namespace
