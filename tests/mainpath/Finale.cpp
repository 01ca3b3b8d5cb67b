// The end of the main path: the egg door in the library's gallery takes the four crystal eggs and
// opens on the dark palace; its gate and hall lead to the last arena, where the final form is fought
// with the game's keys; his fall lifts her to Eden, whose credits take her home, where "The End"
// comes and its save is written; the start-up and the title follow, the finished slot continues in
// the library's hall, and the slot screen then starts a New Game+ at a chosen difficulty.
#include "mainpath/MainPath.h"
#include "mainpath/MainPathBooks.h"

#include "bosses/AnguisFinal.h"
#include "bosses/AnguisHand.h"
#include "bosses/AnguisHead.h"
#include "bosses/AnguisLeftHand.h"
#include "bosses/AnguisRightHand.h"
#include "bosses/BossRoomEvent.h"
#include "core/GameGlobals.h"
#include "events/PlimboEden.h"
#include "events/RoomContinue.h"
#include "objects/DoorEggs.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "shell/StartUp.h"
#include "ui/DeathMenu.h"
#include "ui/DialBox.h"
#include "ui/SlotSelection.h"
#include "ui/StartMenu.h"

#include <cmath>

namespace {

constexpr int kOk = MainPathTest::kOk, kQuit = 14, kAttack = MainPathTest::kAttack;
constexpr int kLeft = MainPathTest::kLeft, kRight = MainPathTest::kRight, kUp = MainPathTest::kUp;
constexpr int kAnyKey = 57; // Space
constexpr int kDifficulty = 3;

// Her moves in the last arena, made only of the game's keys.
class FinalFight {
public:
    FinalFight(MainPathTest& path, AnguisFinal* boss) : path(path), boss(boss) {}

    // Walks (or runs, with the double tap) towards x until she is within `near` of it or `limit`
    // frames have passed; the keys are let go at the end.
    void goTo(float x, bool running, int limit = 600, float near = 4) {
        const int key = x < herX() ? kLeft : kRight;
        if (running) path.press(key);
        path.hold(key);
        for (int i = 0; i < limit && std::fabs(herX() - x) > near && !over(); ++i) {
            if ((key == kLeft) != (x < herX())) break;
            path.step();
        }
        path.release(key);
        path.step();
    }
    // Steps until `frames` frames have passed since the pattern began.
    void waitUntil(int frames) {
        while (now() < frames && !over()) path.step();
    }
    // The flat hand and the fist: she keeps out of the flat hand's drop, stands beside it while the
    // fist follows her, runs off so that the fist falls on the flat hand and not on her, and strikes
    // the head when the stunned boss lowers it.
    void baitTheFist() {
        const float flat = boss->rightHandHome.x;
        // Too far to get there in time: this one is waited out.
        if (herX() < flat - 330 || herX() > flat - 160) return;
        waitUntil(118); // the flat hand has come down
        goTo(flat + 70, true, 200);
        // She runs off 5.5 s in: the fist, 48 px behind a running heroine, stops over the flat hand
        // at 7 s and falls half a second later, when she is past its reach.
        waitUntil(330);
        path.press(kLeft);
        path.hold(kLeft);
        waitUntil(470);
        path.release(kLeft);
        path.step();
        const int lifeBefore = boss->life;
        // The stunned head comes down to the floor's height in front of the body.
        if (!path.stepUntil([&] { return boss->head->getPositionY() < boss->headHome.y - 180 || over(); }, 150)) return;
        const float headX = boss->head->getPositionX();
        goTo(headX + (herX() > headX ? 22.0f : -22.0f), false, 200, 3);
        for (int tries = 0; tries < 10 && boss->life == lifeBefore && !over(); ++tries) {
            path.press(kAttack);
            path.step(18);
        }
    }
    // The quake: the hands stand up as two walls beside the body; she climbs between them from
    // wall to wall and strikes the head before the white screen comes.
    void climbTheWalls() {
        const float mid = boss->getInitialPosition().x;
        if (std::fabs(herX() - mid) > 60) return;
        goTo(mid, false, 40, 3);
        waitUntil(66); // the walls stand
        const int lifeBefore = boss->life;
        int toward = kLeft;
        while (now() < 11 * 60 && boss->life == lifeBefore && !over()) {
            PlayerObject* h = path.her();
            // The sword held up under the head's zone.
            const float zoneBottom = boss->triggerCollider->getRect().getMinY();
            if (h->getPositionY() > zoneBottom - 34 && h->getPositionY() < zoneBottom + 10 && !h->attacking &&
                !h->wallClinging && !h->body->grounded) {
                path.hold(kUp);
                path.press(kAttack);
                path.release(kUp);
                continue;
            }
            if (h->body->grounded || h->wallClinging) {
                if (h->wallClinging) toward = h->getWallJumpDirection() == 1 ? kRight : kLeft;
                path.releaseAll();
                path.step(2);
                path.hold(toward);
                path.hold(MainPathTest::kOk);
                path.step(16);
                path.release(MainPathTest::kOk);
                continue;
            }
            path.step();
        }
        path.releaseAll();
        path.step();
    }
    // Any other pattern: she waits beside the body and runs from a hand that blinks red over her,
    // or whose blow is under way, until the next pattern.
    void waitOut(int pattern) {
        int held = 0;
        auto move = [&](int key) {
            if (key == held) return;
            if (held) path.release(held);
            held = key;
            if (key) {
                path.press(key); // the double tap: she runs
                path.hold(key);
            }
        };
        while (boss->lastPattern == pattern && !over()) {
            float threat = 0;
            bool danger = false;
            for (AnguisHand* hand : {static_cast<AnguisHand*>(boss->leftHand), static_cast<AnguisHand*>(boss->rightHand)}) {
                const bool arming = hand->sprite && hand->sprite->getActionByTag(AnguisPart::kBlinkTag);
                const bool striking = hand->triggerCollider && hand->triggerCollider->enabled;
                if ((arming || striking) && std::fabs(hand->getPositionX() - herX()) < 120) {
                    danger = true;
                    threat = hand->getPositionX();
                }
            }
            int key = 0;
            if (danger) {
                key = herX() < threat ? kLeft : kRight;
                if (herX() < boss->arena.getMinX() + 24) key = kRight;
                if (herX() > boss->arena.getMaxX() - 24) key = kLeft;
            } else if (std::fabs(herX() - home()) > 24) {
                key = herX() < home() ? kRight : kLeft;
            }
            move(key);
            path.step();
        }
        move(0);
        path.step();
    }
    // Where she waits: right of the body, left of where the right hand drops flat.
    float home() const { return boss->getInitialPosition().x + 40; }

    // Fights until the boss's last strike or until she has no life left; whether he fell.
    bool fight(int limitFrames) {
        int seen = -1;
        const int end = frameNow() + limitFrames;
        while (frameNow() < end && !over()) {
            if (boss->lastPattern != seen && boss->lastPattern != 6) {
                seen = boss->lastPattern;
                start = frameNow();
                if (seen == 0) baitTheFist();
                else if (seen == 5) climbTheWalls();
                else waitOut(seen);
                continue;
            }
            path.step();
        }
        return boss->life == 0;
    }

private:
    float herX() const { return path.her()->getPositionX(); }
    // The boss has fallen, or she has, for good: a crystal in her bag brings her back where she
    // fell, and the fight goes on.
    bool over() {
        if (boss->life == 0) return true;
        if (Interface::life > 0) return false;
        if (Interface::itemCount(ItemCrystal, 0) == 0) return true;
        path.releaseAll();
        return !path.stepUntil([&] { return Interface::life > 0 && path.settled(); }, 15 * 60);
    }
    static int frameNow() { return static_cast<int>(cocos2d::Director::getInstance()->getTotalFrames()); }
    int now() const { return frameNow() - start; }

    MainPathTest& path;
    AnguisFinal* boss;
    int start = 0;
};

} // namespace

void playFinale(MainPathTest& path) {
    for (int egg = 0; egg < 4; ++egg)
        ASSERT_EQ(Interface::itemCount(ItemEgg, egg), 1) << "egg " << egg;
    ASSERT_TRUE(path.reaches("biblioin.plist", 8, 600));

    // The egg gallery, right of the hub: she walks up to the big door, the eggs fly to their
    // pedestals and the door fades away.
    ASSERT_TRUE(path.upAtDoor(11));
    ASSERT_TRUE(path.reaches("biblioin.plist", 1, 900));
    auto* eggDoor = dynamic_cast<DoorEggs*>(MainPathTest::door(31));
    ASSERT_NE(eggDoor, nullptr);
    ASSERT_TRUE(eggDoor->locked);
    path.hold(kRight);
    ASSERT_TRUE(path.stepUntil([&] { return path.her()->inCutscene; }, 10 * 60));
    path.releaseAll();
    ASSERT_TRUE(path.stepUntil([&] { return path.settled(); }, 15 * 60));
    EXPECT_FALSE(eggDoor->locked);
    for (int egg = 0; egg < 4; ++egg)
        EXPECT_EQ(Interface::itemCount(ItemEgg, egg), 1) << "she keeps egg " << egg;

    // Saved and continued: the door stays open, and takes her through at Up.
    ASSERT_TRUE(path.saveQuitAndContinue());
    ASSERT_TRUE(path.reaches("biblioin.plist", 8, 60));
    ASSERT_TRUE(path.upAtDoor(11));
    ASSERT_TRUE(path.reaches("biblioin.plist", 1, 900));
    eggDoor = dynamic_cast<DoorEggs*>(MainPathTest::door(31));
    ASSERT_NE(eggDoor, nullptr);
    EXPECT_FALSE(eggDoor->locked);
    ASSERT_TRUE(path.upAtDoor(31));
    ASSERT_TRUE(path.reaches("darkpalace.plist", 2, 900));

    // The palace's gate: two heart containers on its floor, the wall jump and a tunic on its upper
    // shelf; then its hall, and the last arena.
    for (int chest : {51, 50, 48, 49}) ASSERT_TRUE(path.openChest(chest)) << chest;
    EXPECT_GE(Interface::itemCount(ItemSkill, SkillWallJump), 1);
    ASSERT_TRUE(path.upAtDoor(41));
    ASSERT_TRUE(path.reaches("darkpalace.plist", 0, 900));
    // The last arena: when she falls, the death menu's Continue puts her back in the hall with her
    // life whole, and she goes in again, as a player tries again.
    bool won = false;
    for (int attempt = 0; attempt < 5 && !won; ++attempt) {
        SCOPED_TRACE(attempt);
        if (attempt > 0) {
            path.releaseAll();
            DeathMenu* menu = nullptr;
            path.stepUntil([&] { return (menu = dynamic_cast<DeathMenu*>(path.game()->getChildByTag(DeathMenu::kTag))); }, 10 * 60);
            ASSERT_NE(menu, nullptr) << "she fell and no death menu came";
            ASSERT_TRUE(path.stepUntil([&] { return menu->isInputEnabled(); }, 20 * 60));
            ASSERT_EQ(menu->getSelectedIndex(), 0);
            path.press(kOk);
            ASSERT_TRUE(path.reaches("darkpalace.plist", 0, 20 * 60));
        }
        ASSERT_TRUE(path.upAtDoor(5));
        ASSERT_TRUE(path.reaches("darkpalace.plist", 1, 900));
        auto* event = dynamic_cast<BossRoomEvent*>(ObjectRegistry::findObjectByName("BossRoomEvent"));
        auto* boss = dynamic_cast<AnguisFinal*>(ObjectRegistry::findObjectByName("Anguis"));
        ASSERT_NE(event, nullptr);
        ASSERT_NE(boss, nullptr);
        path.hold(kRight);
        ASSERT_TRUE(path.stepUntil([&] { return !event->armed; }, 10 * 60));
        path.releaseAll();
        ASSERT_TRUE(path.stepUntil([&] { return boss->lastPattern != 6; }, 30 * 60)) << "the fight did not begin";
        FinalFight fight(path, boss);
        won = fight.fight(12 * 60 * 60);
        if (!won) std::printf("the final form kept %d of 6 when she fell\n", boss->life);
    }
    ASSERT_TRUE(won) << "five tries at the final form, five falls";

    // His fall lifts her into the light and on to Eden.
    ASSERT_TRUE(path.reaches("eden.plist", 0, 40 * 60));
    auto* figure = dynamic_cast<PlimboEden*>(ObjectRegistry::findObjectByName("PlimboEden"));
    ASSERT_NE(figure, nullptr);
    path.hold(kRight);
    ASSERT_TRUE(path.stepUntil([&] { return !figure->armed; }, 20 * 60));
    path.releaseAll();
    // The companion's return, the credits and the monsters, then home.
    ASSERT_TRUE(path.stepUntil([&] { return path.mapNow() == "maison2.plist"; }, 6 * 60 * 60));

    // Home at dusk: "The End", a key, and Yes to the save.
    auto* end = dynamic_cast<RoomContinue*>(ObjectRegistry::findObjectByName("RoomContinue"));
    ASSERT_NE(end, nullptr);
    ASSERT_TRUE(path.stepUntil([&] { return end->waitingForKey; }, 60 * 60));
    path.press(kOk);
    auto question = [] {
        cocos2d::Scene* scene = cocos2d::Director::getInstance()->getRunningScene();
        return scene ? scene->getChildByTag(RoomContinue::kDialogTag) : nullptr;
    };
    ASSERT_TRUE(path.stepUntil([&] { return question() != nullptr; }, 300)) << "no save question";
    path.step(30);
    path.press(kOk);
    ASSERT_TRUE(path.stepUntil([&] { return Brambleway::current == nullptr; }, 10 * 60)) << "no start-up after the save";
    path.runEnded();
    {
        const cocos2d::ValueMap endGame = loadSaveSlot(MainPathTest::kSlot).at("EndGame").asValueMap();
        EXPECT_TRUE(endGame.at("EndedGame").asBool());
        EXPECT_TRUE(endGame.at("EndSave").asBool());
    }

    // The start-up pictures, then the title: a key, Play, and the finished slot.
    ASSERT_TRUE(path.stepUntil([&] { return path.onScreen<StartMenu>() != nullptr; }, 20 * 60));
    auto openSlots = [&]() -> SlotSelection* {
        path.seconds(1.1f);
        path.press(kAnyKey);
        path.seconds(1.6f);
        path.press(kOk);
        path.seconds(1.2f);
        return path.onScreen<SlotSelection>();
    };
    SlotSelection* slots = openSlots();
    ASSERT_NE(slots, nullptr);
    ASSERT_EQ(slots->getSelectedSlot(), MainPathTest::kSlot);

    // The congratulations offer Continue or New Game+; Continue takes her back to the library's hall,
    // standing where the finished game comes in, her life full.
    path.press(kOk);
    ASSERT_NE(slots->getChildByTag(SlotSelection::kBoxTag), nullptr) << "no offer for the finished slot";
    path.seconds(0.3f);
    path.press(kOk);
    ASSERT_TRUE(path.stepUntil([&] { return path.onScreen<SlotSelection>() == nullptr; }, 10 * 60));
    path.seconds(0.5f);
    ASSERT_NE(path.runLaunched(), nullptr);
    ASSERT_TRUE(path.reaches("biblioin.plist", 0, 40 * 60));
    GameObject* entry = MainPathTest::object(488);
    ASSERT_NE(entry, nullptr);
    EXPECT_NEAR(path.her()->getPositionX(), entry->getPositionX(), 2);
    EXPECT_TRUE(path.her()->body->grounded);
    EXPECT_EQ(Interface::life, 2 * Interface::heartContainers);
    // She walks across the hall to its door and out to the hub, then quits from the pause menu to
    // the title.
    path.hold(kRight);
    ASSERT_TRUE(path.stepUntil([&] { return path.her()->touchedDoor == MainPathTest::door(20); }, 10 * 60))
        << "the way to the hall's door is blocked at " << path.her()->getPositionX();
    path.releaseAll();
    path.step(10);
    path.press(kUp);
    ASSERT_TRUE(path.reaches("biblioin.plist", 8, 900));
    path.press(MainPathTest::kEscape);
    path.press(kQuit);
    path.seconds(0.5f);
    path.press(kOk);
    ASSERT_TRUE(path.stepUntil([&] { return path.onScreen<StartMenu>() != nullptr; }, 10 * 60)) << "no title after Quit";
    path.runEnded();

    // The slot's New Game+: Right shows it, Ok asks, Ok confirms, and the difficulty is chosen.
    slots = openSlots();
    ASSERT_NE(slots, nullptr);
    path.press(kRight);
    ASSERT_TRUE(slots->isPreviewOn(MainPathTest::kSlot));
    path.press(kOk);
    path.seconds(0.3f);
    path.press(kOk);
    path.seconds(0.3f);
    for (int step = 1; step < kDifficulty; ++step)
        path.press(kRight);
    path.press(kOk);
    ASSERT_TRUE(path.stepUntil([&] { return path.onScreen<SlotSelection>() == nullptr; }, 10 * 60));
    path.seconds(0.5f);
    ASSERT_NE(path.runLaunched(), nullptr);
    const cocos2d::ValueMap endGame = loadSaveSlot(MainPathTest::kSlot).at("EndGame").asValueMap();
    EXPECT_TRUE(endGame.at("NGP").asBool());
    EXPECT_EQ(endGame.at("Difficulty").asInt(), kDifficulty);
    EXPECT_EQ(difficultyBonus, kDifficulty - 1);
    EXPECT_EQ(path.mapNow(), "maison.plist");
    EXPECT_EQ(Interface::itemCount(ItemEgg, 0), 0) << "a New Game+ starts over";
}

TEST_F(MainPathTest, TheFinaleFromTheFourEggsToANewGamePlus) {
    ASSERT_TRUE(startInLibraryWith([] {
        // What the four books leave her: the books, the rune board, the eggs, the wall jump, the
        // hearts found on the way and the hamlet shop's second tunic.
        for (int i = 0; i < 4; ++i) {
            Interface::setItemCount(ItemBook, i, 1);
            Interface::setItemCount(ItemEgg, i, 1);
        }
        Interface::setItemCount(ItemMusicom, 0, 1);
        Interface::setItemCount(ItemSkill, SkillWallJump, 1);
        Interface::setItemCount(ItemTunic, 2, 1);
        Interface::setHeartContainers(10);
        Interface::life = 20;
    }));
    playFinale(*this);
}
