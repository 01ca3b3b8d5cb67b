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
#include "bosses/LazerBall.h"
#include "core/GameGlobals.h"
#include "core/GameRandom.h"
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

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kOk = MainPathTest::kOk, kQuit = 14, kAttack = MainPathTest::kAttack;
constexpr int kLeft = MainPathTest::kLeft, kRight = MainPathTest::kRight, kUp = MainPathTest::kUp;
constexpr int kAnyKey = 57; // Space
constexpr int kDifficulty = 3;

// Her moves in the last arena, made only of the game's keys. Every frame she reads the pattern the
// boss has drawn, where his hands and head are and whether a hand is arming (blinking red) or
// striking (its zone on), and answers: she keeps out of what comes, baits the fist onto the flat
// hand and strikes the stunned head, climbs between the walls of the quake to strike the head,
// and waits out of reach of the sweeps. Only the timings the game fixes for a pattern are used;
// nothing depends on the draws that made the pattern or on when the fight began.
class FinalFight {
public:
    FinalFight(MainPathTest& path, AnguisFinal* boss) : path(path), boss(boss) {}

    // Fights until the boss falls or she has no life left and no crystal; whether he fell.
    bool fight(int limitFrames) {
        const int end = frameNow() + limitFrames;
        while (frameNow() < end && !over()) {
            if (boss->lastPattern != pattern) {
                pattern = boss->lastPattern;
                start = frameNow();
                lifeAtStart = boss->life;
                sweep = 0;
                patrolOver = false;
                lastFistY = boss->leftHand->getPositionY();
                if (tracing)
                    std::printf("pattern %d at her x %.0f, life %d, his %d\n", pattern, herX(), Interface::life, boss->life);
            }
            if (boss->life < lifeAtStart) {
                // Struck: the pattern is over, his parts go home and the next is drawn.
                walk(home());
            } else if (pattern == 0) {
                baitTheFist();
            } else if (pattern == 5) {
                climbTheWalls();
            } else if (pattern == 1) {
                dodgeTheBalls();
            } else if (pattern == 3) {
                keepFromThePatrol();
            } else if (pattern == 2 || pattern == 4) {
                keepToTheRefuge();
            } else {
                walk(safeFrom(home()));
            }
            traceBlow();
            path.step();
        }
        steer(0, false);
        path.releaseAll();
        path.step();
        return boss->life == 0;
    }

private:
    // With BW_FIGHT_TRACE set, each blow she takes, with where she and the hands were.
    void traceBlow() {
        if (tracing && Interface::life < traceLife) {
            auto* L = boss->leftHand;
            auto* R = boss->rightHand;
            std::printf("  pattern %d blow at frame %d: her %.0f,%.0f hands %.0f,%.0f %d%d / %.0f,%.0f %d%d\n", pattern,
                        now(), herX(), path.her()->getPositionY(), L->getPositionX(), L->getPositionY(), arming(L),
                        striking(L), R->getPositionX(), R->getPositionY(), arming(R), striking(R));
        }
        traceLife = Interface::life;
    }
    const bool tracing = std::getenv("BW_FIGHT_TRACE") != nullptr;
    int traceLife = 0;

    // The open hand's zone reaches this far either side of the hand; the flat hand's farther.
    static constexpr float kOpenReach = AnguisHand::kZoneWidth / 2;
    static constexpr float kFlatReach = AnguisHand::kWallLength / 2;
    // What she keeps between her side and a zone.
    static constexpr float kMargin = 14;

    float herX() const { return path.her()->getPositionX(); }
    float halfWidth() const { return path.her()->objectSize.width / 2; }
    // Where she waits: near the body, so that the quake's walls can be reached before they stand.
    float home() const { return boss->getInitialPosition().x - 20; }
    // Left of the arena, on the room's floor: no sweep and no drop of the fist patterns reaches it.
    float refuge() const { return boss->arena.getMinX() - 24; }
    // Frames since the pattern began.
    int now() const { return frameNow() - start; }
    static int frameNow() { return static_cast<int>(cocos2d::Director::getInstance()->getTotalFrames()); }

    static bool arming(AnguisHand* hand) {
        return hand->sprite && hand->sprite->getActionByTag(AnguisPart::kBlinkTag) != nullptr;
    }
    static bool striking(AnguisHand* hand) { return hand->triggerCollider && hand->triggerCollider->enabled; }
    std::array<AnguisHand*, 2> hands() const { return {boss->leftHand, boss->rightHand}; }

    // The x she should stand at instead of `wanted`: the nearest place out of the reach of every
    // hand that arms or strikes now.
    float safeFrom(float wanted) const {
        struct Span {
            float from, to;
        };
        std::vector<Span> threats;
        for (AnguisHand* hand : hands()) {
            if (!arming(hand) && !striking(hand)) continue;
            // The flat hand drops or sweeps lying down: its zone is the long one.
            const bool flat = (pattern == 0 && hand == boss->rightHand) || pattern == 4;
            const float reach = (flat ? kFlatReach : kOpenReach) + halfWidth() + kMargin;
            threats.push_back({hand->getPositionX() - reach, hand->getPositionX() + reach});
        }
        auto safe = [&](float x) {
            for (const Span& t : threats)
                if (x > t.from && x < t.to) return false;
            return true;
        };
        if (safe(herX()) && safe(wanted)) return wanted;
        float best = wanted;
        float bestCost = safe(wanted) ? std::fabs(wanted - herX()) + 0.1f : 1e9f;
        for (const Span& t : threats)
            for (float x : {t.from - 1, t.to + 1}) {
                if (!safe(x) || x < boss->arena.getMinX() - 150 || x > boss->arena.getMaxX() + 20) continue;
                // Nearest to her first: the hand falls soon.
                const float cost = std::fabs(x - herX()) + 0.1f * std::fabs(x - wanted);
                if (cost < bestCost) {
                    bestCost = cost;
                    best = x;
                }
            }
        return best;
    }

    // The keys that move her: `direction` -1, 0 or 1, running with the double tap when `run`.
    void steer(int direction, bool run) {
        if (!path.her()->controllable) {
            // A blow takes her keys and her run: both start again once she is back in control.
            if (heldDirection) path.release(heldDirection < 0 ? kLeft : kRight);
            heldDirection = 0;
            running = false;
            return;
        }
        // A double tap made while she still skids the other way may not start the run: tapped
        // again once she has had the time to start it.
        const bool runStarted = path.her()->running || ++framesRunning < 30;
        if (direction == heldDirection && (!run || (running && runStarted))) return;
        framesRunning = 0;
        if (heldDirection) path.release(heldDirection < 0 ? kLeft : kRight);
        heldDirection = direction;
        running = false;
        if (!direction) return;
        const int key = direction < 0 ? kLeft : kRight;
        if (run) {
            path.press(key); // the first tap; the hold that follows is the second
            running = true;
        }
        path.hold(key);
    }
    // Towards x, running when it is far; still within `near` of it.
    void walk(float x, float near = 4) {
        const float gap = x - herX();
        // Let go early enough for her to slide to a stop there.
        const float vx = path.her()->body->velocity.x;
        if (std::fabs(gap) <= near || (gap * vx > 0 && std::fabs(gap) < std::fabs(vx) * 6)) {
            steer(0, false);
            return;
        }
        steer(gap < 0 ? -1 : 1, std::fabs(gap) > 40);
    }

    // Pattern 0. The right hand drops flat on the floor; the fist then follows her for four
    // seconds, blinks and falls where it stopped. She stands beyond the flat hand while the fist
    // comes over her, runs back past it before the follow ends so that the fist stops over the flat
    // hand, and keeps running out of its reach: the fist strikes the flat hand and the stunned head
    // comes down to the floor, where she strikes it.
    void baitTheFist() {
        AnguisHand* fist = boss->leftHand;
        AnguisHand* flat = boss->rightHand;
        const float flatX = boss->rightHandHome.x;
        // The stunned head, come down to the floor in front of the body.
        if (boss->head->getPositionY() < boss->headHome.y - 180) {
            strikeTheLoweredHead();
            return;
        }
        if (arming(fist) || striking(fist)) {
            // The follow is over: out of the fist's reach, on the side she is running to.
            const float reach = kOpenReach + halfWidth() + kMargin + 10;
            walk(herX() < fist->getPositionX() ? fist->getPositionX() - reach - 30 : fist->getPositionX() + reach + 30);
            return;
        }
        constexpr int kFollowEnds = 7 * 60;
        constexpr int kRunBack = kFollowEnds - 66;
        if (now() < 2 * 60 || arming(flat) || striking(flat)) {
            walk(safeFrom(home()));
        } else if (now() < kRunBack) {
            walk(flatX + 50, 3);
        } else {
            walk(flatX - 300);
        }
    }
    void strikeTheLoweredHead() {
        const float headX = boss->head->getPositionX();
        const float spot = headX + (herX() > headX ? 22.0f : -22.0f);
        if (std::fabs(herX() - spot) > 4) {
            walk(spot, 3);
            return;
        }
        steer(0, false);
        PlayerObject* h = path.her();
        // Facing the head, then the sword.
        if ((headX < herX()) != (h->facing < 0)) {
            path.press(headX < herX() ? kLeft : kRight);
            return;
        }
        if (!h->attacking && h->controllable) path.press(kAttack);
    }

    // Pattern 5. The hands stand up as two walls beside the body; she gets between them before
    // they stand, climbs from wall to wall and strikes the head with the sword held up before the
    // white screen comes. Outside the walls there is nothing to do but wait for the blast.
    void climbTheWalls() {
        const float mid = boss->getInitialPosition().x;
        PlayerObject* h = path.her();
        const bool walls = boss->leftHand->collider && boss->leftHand->collider->enabled;
        if (!walls) {
            if (boss->whiteScreenShown()) steer(0, false);
            else walk(mid, 2);
            return;
        }
        if (std::fabs(herX() - mid) > 30) {
            steer(0, false);
            return;
        }
        // The sword held up under the head's zone.
        const float zoneBottom = boss->triggerCollider->getRect().getMinY();
        if (h->getPositionY() > zoneBottom - 34 && h->getPositionY() < zoneBottom + 10 && !h->attacking &&
            !h->wallClinging && !h->body->grounded) {
            path.hold(kUp);
            path.press(kAttack);
            path.release(kUp);
            return;
        }
        if (h->body->grounded || h->wallClinging) {
            // Off the wall she clings to, or up from the floor towards the left wall.
            const int toward = h->wallClinging ? (h->getWallJumpDirection() == 1 ? kRight : kLeft) : kLeft;
            steer(0, false);
            path.releaseAll();
            path.step(2);
            path.hold(toward);
            path.hold(MainPathTest::kOk);
            path.step(16);
            path.release(MainPathTest::kOk);
            path.release(toward);
        }
    }

    // Pattern 1. Two fans of electric balls sweep the floor from either side of the head, both the
    // same way. Where she stands each fan passes once, and the two passes are too far apart for one
    // blow's protection to cover both; but a fan stops short of the far side it sweeps to: she runs
    // the way the fans sweep, to where only the farther fan reaches, takes at most one ball, and
    // comes back near the body once the last ball is down.
    void dodgeTheBalls() {
        bool balls = false;
        for (GameObject* o : GameObject::allObjects)
            if (auto* ball = dynamic_cast<LazerBall*>(o); ball && !o->markedForRemoval && ball->body) {
                balls = true;
                // The first balls of a fan fly against the way it sweeps.
                if (!sweep) sweep = ball->body->velocity.x < 0 ? 1 : -1;
            }
        if (!sweep || (!balls && now() > 3 * 60)) {
            walk(safeFrom(home()));
            return;
        }
        // The nearer fan's last ball lands 1.575 times the fan's height beyond its emitter.
        const float reach = 1.575f * 252 + 48;
        walk(sweep > 0 ? boss->head->getPositionX() - 140 + reach : boss->head->getPositionX() + 140 - reach);
    }

    // Pattern 3. The fists glide above, each in its half of the arena, and fall where they stop
    // half the time, after half a second of warning: too short to run from under a fist. She waits
    // left of the arena, beyond the left fist's reach, and comes back near the body when the left
    // fist sinks home, the end of its route.
    void keepFromThePatrol() {
        AnguisHand* fist = boss->leftHand;
        const float y = fist->getPositionY();
        if (!arming(fist) && !striking(fist) && y < lastFistY - 0.5f && y > boss->leftHandHome.y + 20 && now() > 60)
            patrolOver = true;
        lastFistY = y;
        walk(safeFrom(patrolOver ? home() : boss->arena.getMinX() - kOpenReach + 28 - halfWidth() - kMargin));
    }
    float lastFistY = 0;
    bool patrolOver = false;

    // Patterns 2 and 4 sweep the arena's floor from wall to wall: she heads left of the arena, where
    // none of their zones reach, letting a hand that drops ahead of her fall first, and comes back
    // near the body once the sweeps are over. The fists of pattern 2 drop before she can pass the
    // left one: she then takes what its sweep brings.
    void keepToTheRefuge() {
        const int sweepsEnd = pattern == 2 ? 5 * 60 : int(6.2f * 60);
        if (now() > sweepsEnd) {
            walk(safeFrom(home()));
            return;
        }
        // Nothing of pattern 4 falls on the way left before the sweeps: the right hand drops far
        // right, and the left one glides right as it falls, low enough to reach her only past
        // the body.
        if (pattern == 4) {
            walk(refuge());
            return;
        }
        walk(safeFrom(refuge()));
    }

    // The boss has fallen, or she has, for good: a crystal in her bag brings her back where she
    // fell, and the fight goes on.
    bool over() {
        if (boss->life == 0) return true;
        if (Interface::life > 0) return false;
        steer(0, false);
        if (Interface::itemCount(ItemCrystal, 0) == 0) return true;
        path.releaseAll();
        return !path.stepUntil([&] { return Interface::life > 0 && path.settled(); }, 15 * 60);
    }

    MainPathTest& path;
    AnguisFinal* boss;
    int pattern = -1;
    int start = 0;
    int lifeAtStart = 0;
    int heldDirection = 0;
    int framesRunning = 0;
    // The way the ball fans of the pattern under way sweep, once seen: 1 rightwards, -1 leftwards.
    int sweep = 0;
    bool running = false;
};

// The by-hand trial's seed, moved on by each repetition.
uint32_t fightSeedOffset = 0;

} // namespace

// From the hall, through the arena's door: the fight begins at her walk in, and she fights it
// with the game's keys; whether he fell.
void fightTheFinalForm(MainPathTest& path, bool& won) {
    std::printf("at the arena's door: life %d of %d, tunics %d %d %d, crystals %d, wall jump %d\n", Interface::life,
                2 * Interface::heartContainers, Interface::itemCount(ItemTunic, 0), Interface::itemCount(ItemTunic, 1),
                Interface::itemCount(ItemTunic, 2), Interface::itemCount(ItemCrystal, 0),
                Interface::itemCount(ItemSkill, SkillWallJump));
    ASSERT_TRUE(path.upAtDoor(5));
    ASSERT_TRUE(path.reaches("darkpalace.plist", 1, 900));
    auto* event = dynamic_cast<BossRoomEvent*>(ObjectRegistry::findObjectByName("BossRoomEvent"));
    auto* boss = dynamic_cast<AnguisFinal*>(ObjectRegistry::findObjectByName("Anguis"));
    ASSERT_NE(event, nullptr);
    ASSERT_NE(boss, nullptr);
    if (const char* seed = std::getenv("BW_FIGHT_SEED")) GameRandom::seed(uint32_t(std::atol(seed)) + fightSeedOffset);
    path.hold(kRight);
    ASSERT_TRUE(path.stepUntil([&] { return !event->armed; }, 10 * 60));
    path.releaseAll();
    ASSERT_TRUE(path.stepUntil([&] { return boss->lastPattern != 6; }, 30 * 60)) << "the fight did not begin";
    FinalFight fight(path, boss);
    won = fight.fight(12 * 60 * 60);
    std::printf("%s: the final form kept %d of 6, she kept %d of %d\n", won ? "won" : "lost", boss->life, Interface::life,
                2 * Interface::heartContainers);
}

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
    // The last arena: when she falls, the death menu's Continue puts her back at the gate by the egg
    // door, the palace's respawn point, with her life whole; she goes up through the hall and in
    // again, as a player tries again. Her scripted moves beat it in about one fight in three (see the
    // many-draws test below), so she is given as many tries as a player would take: a change to any
    // room before it shifts the draws, and must not be what decides whether the game can be won.
    constexpr int kTries = 15;
    bool won = false;
    for (int attempt = 0; attempt < kTries && !won; ++attempt) {
        SCOPED_TRACE(attempt);
        if (attempt > 0) {
            path.releaseAll();
            DeathMenu* menu = nullptr;
            path.stepUntil([&] { return (menu = dynamic_cast<DeathMenu*>(path.game()->getChildByTag(DeathMenu::kTag))); }, 10 * 60);
            ASSERT_NE(menu, nullptr) << "she fell and no death menu came";
            ASSERT_TRUE(path.stepUntil([&] { return menu->isInputEnabled(); }, 20 * 60));
            ASSERT_EQ(menu->getSelectedIndex(), 0);
            path.press(kOk);
            ASSERT_TRUE(path.reaches("darkpalace.plist", 2, 20 * 60));
            EXPECT_EQ(Interface::life, 2 * Interface::heartContainers);
            ASSERT_TRUE(path.through(41, "darkpalace.plist", 0));
        }
        fightTheFinalForm(path, won);
        if (::testing::Test::HasFatalFailure()) return;
    }
    ASSERT_TRUE(won) << kTries << " tries at the final form, " << kTries << " falls";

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

// The final fight alone, against many sequences of draws, for trying her moves by hand (not run in
// the suite): from the palace's hall as the level selection opens it, with the hearts and the tunic
// given by the environment (the whole game brings 10 hearts and the second tunic), the generator
// seeded anew as she walks into the arena, one fight per repetition; BW_FIGHT_TRACE=1 prints each
// pattern with her life:
//   BW_FIGHT_SEED=1 BW_FIGHT_HEARTS=10 BW_FIGHT_TUNIC=1 ../tests/mainpath/mainpath_tests
//     --gtest_also_run_disabled_tests --gtest_filter='*FinalFormAgainstManyDraws' --gtest_repeat=30
TEST_F(MainPathTest, DISABLED_TheFinalFormAgainstManyDraws) {
    auto env = [](const char* name, int otherwise) {
        const char* value = std::getenv(name);
        return value ? std::atoi(value) : otherwise;
    };
    run = startZone("darkpalace");
    ASSERT_NE(run, nullptr);
    Interface::setItemCount(ItemSkill, SkillWallJump, 1);
    if (env("BW_FIGHT_TUNIC", -1) >= 0) Interface::setItemCount(ItemTunic, env("BW_FIGHT_TUNIC", -1), 1);
    Interface::setHeartContainers(env("BW_FIGHT_HEARTS", 10));
    Interface::life = 2 * Interface::heartContainers;
    ASSERT_TRUE(stepUntil([&] { return settled(); }, 40 * 60));
    bool won = false;
    fightTheFinalForm(*this, won);
    ++fightSeedOffset;
    EXPECT_TRUE(won);
}
