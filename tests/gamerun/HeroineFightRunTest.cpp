// The heroine against the forest's acid blobs in a real run: a blob's touch costs its power, pushes
// her back and leaves her blinking; a shot hits her once and is gone; her sword cuts a blob only while
// the blade is out, and crouched strikes kill one; her guard stops a blow from the front; at life 0
// she dies once and the death menu opens.
#include "GameRunFixture.h"

#include "core/GameRandom.h"
#include "effects/LayersGesture.h"
#include "effects/SpriteBatchShader.h"
#include "enemies/AcidBlob.h"
#include "enemies/AcidProjectile.h"
#include "enemies/Projectile.h"
#include "enemies/SoulProjectile.h"
#include "objects/Collectible.h"
#include "core/ItemKinds.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "support/KeyCodes.h"
#include "ui/DeathMenu.h"
#include "player/Plimbo.h"
#include "world/MapTP.h"
#include "world/ObjectRegistry.h"
#include "world/RepopArea.h"

#include <gtest/gtest.h>

#include <algorithm>

USING_NS_CC;

namespace {

class HeroineFightRunTest : public KeyboardRunTest {
protected:
    void SetUp() override {
        KeyboardRunTest::SetUp();
        GameRandom::seed(7);
    }
    // The forest with her landed and in control, and its blobs held still.
    PlayerObject* forestHeroine() {
        run = startZone("forest");
        if (!run) return nullptr;
        for (GameObject* o : ObjectRegistry::findObjectsByType("AcidBlob"))
            if (auto* b = dynamic_cast<AcidBlob*>(o)) blobs.push_back(b);
        for (AcidBlob* b : blobs) b->aiFrozen = true;
        waitForControl(600);
        step(30);
        Interface::heartContainers = 5;
        Interface::life = 10;
        return run->player->controllable && !blobs.empty() ? run->player : nullptr;
    }
    // A blob put `dx` ahead of her, on her floor.
    AcidBlob* blobAhead(float dx) {
        AcidBlob* blob = blobs[0];
        blob->setObjectPosition(run->player->getPosition() + Vec2(dx, 0));
        // Its touch boxes follow it in its own update, the frame after.
        step(2);
        return blob;
    }
    std::vector<AcidBlob*> blobs;
};

TEST_F(HeroineFightRunTest, ABlobsTouchCostsItsPowerPushesHerBackAndSheBlinksUntouchable) {
    PlayerObject* heroine = forestHeroine();
    ASSERT_NE(heroine, nullptr);
    const float x = heroine->getPositionX();
    // Its touch alone is asked about here: the blobs keep still and shoot nothing.
    for (AcidBlob* blob : blobs)
        blob->aiFrozen = true;
    blobAhead(8);
    EXPECT_EQ(Interface::life, 8); // the blob's power of 2
    EXPECT_TRUE(heroine->hurt);
    EXPECT_TRUE(heroine->flashing);
    EXPECT_FALSE(heroine->controllable);
    // Her companion, found in the room by its name, takes fright.
    ASSERT_NE(run->companion, nullptr);
    EXPECT_EQ(run->companion->currentAnimation,
              run->companion->animations[Plimbo::animationNames[int(PlimboAnim::Fear)]]);
    step(20);
    EXPECT_LT(heroine->getPositionX(), x); // pushed back, away from where she faces
    // Still in the blob's box while she blinks: nothing more is taken until her blink is over (the
    // touch may then land again in the very frame the blink ends).
    bool blinkEnded = false;
    for (int i = 0; i < 120 && !blinkEnded; ++i) {
        blobs[0]->setObjectPosition(heroine->getPosition() + Vec2(8, 0));
        const float clock = heroine->flashClock;
        step();
        blinkEnded = !heroine->flashing || Interface::life != 8;
        if (Interface::life != 8) {
            EXPECT_GE(clock + kFrame, 1.0f) << "hit again while blinking, frame " << i; // the blink lasts 1 s
        }
    }
    EXPECT_TRUE(blinkEnded);
}

// Each shot is held on her, in front of her guard, for longer than her blink: it costs her its
// damage once (a common shot her guard takes whole), and ends there.
TEST_F(HeroineFightRunTest, AShotHitsHerOnceAndEnds) {
    PlayerObject* heroine = forestHeroine();
    ASSERT_NE(heroine, nullptr);
    step();
    ASSERT_TRUE(heroine->guard.guardUp);
    struct Case {
        const char* shot;
        int lifeLost;
        bool hurt;
    };
    for (const Case& k : {Case{"acid", 2, true}, Case{"soul", 1, true}, Case{"common", 0, false}}) {
        heroine->setHurt(false);
        heroine->flashing = false;
        Interface::life = 10;
        step(2);
        const Vec2 at = heroine->guard.guardCentre;
        GameObject* shot = nullptr;
        if (k.shot == std::string("acid")) {
            // One of the blob's own drops.
            const size_t listed = GameObject::allObjects.size();
            blobs[0]->spit();
            ASSERT_GT(GameObject::allObjects.size(), listed);
            shot = dynamic_cast<AcidProjectile*>(GameObject::allObjects.back());
        } else if (k.shot == std::string("soul")) {
            shot = SoulProjectile::create(at, false, 10);
        } else {
            shot = Projectile::create(at);
        }
        ASSERT_NE(shot, nullptr) << k.shot;
        shot->retain();
        shot->body->gravity = false;
        shot->body->velocity = shot->body->maxVelocity = shot->body->airMaxVelocity = Vec2::ZERO;
        bool hurt = false;
        for (int i = 0; i < 90; ++i) {
            if (!shot->markedForRemoval) shot->setObjectPosition(at);
            step();
            hurt = hurt || heroine->hurt;
        }
        EXPECT_EQ(Interface::life, 10 - k.lifeLost) << k.shot;
        EXPECT_EQ(hurt, k.hurt) << k.shot;
        EXPECT_TRUE(shot->markedForRemoval) << k.shot;
        EXPECT_FALSE(shot->sprite && shot->sprite->isVisible()) << k.shot;
        shot->release();
    }
    // No soul was left where the acid met her.
    for (GameObject* o : GameObject::allObjects)
        EXPECT_TRUE(!dynamic_cast<SoulProjectile*>(o) || o->markedForRemoval);
}

TEST_F(HeroineFightRunTest, HerSwordCutsABlobOnlyWhileTheBladeIsOut) {
    PlayerObject* heroine = forestHeroine();
    ASSERT_NE(heroine, nullptr);
    AcidBlob* blob = blobAhead(28);
    const int life = blob->life;
    ASSERT_FALSE(heroine->hurt);
    hold(Key::P);
    step();
    release(Key::P);
    bool cut = false;
    for (int i = 0; i < 40 && !cut; ++i) {
        const bool bladeOut = heroine->getSwordCollider()->enabled;
        step();
        if (blob->life < life) {
            cut = true;
            EXPECT_TRUE(bladeOut || heroine->getSwordCollider()->enabled) << "cut before the blade was out";
        }
    }
    EXPECT_TRUE(cut);
    EXPECT_EQ(Interface::life, 10);
}

// A common shot held where her blade swings is cut and bursts; a drop of acid there passes through
// the blade untouched. Neither reaches her.
TEST_F(HeroineFightRunTest, HerBladeCutsACommonShotButNotAcid) {
    PlayerObject* heroine = forestHeroine();
    ASSERT_NE(heroine, nullptr);
    const Vec2 blade = heroine->getPosition() + Vec2(14.0f * heroine->facing, -6);
    Projectile* common = Projectile::create(blade);
    AcidProjectile* acid = AcidProjectile::create(blade, 10);
    ASSERT_TRUE(common && acid);
    for (GameObject* shot : std::initializer_list<GameObject*>{common, acid}) {
        shot->retain();
        shot->body->gravity = false;
        shot->body->velocity = shot->body->maxVelocity = shot->body->airMaxVelocity = Vec2::ZERO;
    }
    hold(Key::P);
    step();
    release(Key::P);
    bool bladeOut = false;
    for (int i = 0; i < 40; ++i) {
        for (GameObject* shot : std::initializer_list<GameObject*>{common, acid})
            if (!shot->markedForRemoval) shot->setObjectPosition(blade);
        step();
        bladeOut = bladeOut || heroine->getSwordCollider()->enabled;
    }
    EXPECT_TRUE(bladeOut);
    EXPECT_TRUE(common->markedForRemoval);
    EXPECT_FALSE(acid->markedForRemoval);
    EXPECT_EQ(Interface::life, 10);
    common->release();
    acid->remove();
    acid->release();
}

TEST_F(HeroineFightRunTest, HerGuardStopsABlowFromTheFrontOnly) {
    PlayerObject* heroine = forestHeroine();
    ASSERT_NE(heroine, nullptr);
    step();
    ASSERT_TRUE(heroine->guard.guardUp);
    AcidBlob* blob = blobs[0];
    // Kept across the frames below, as an enemy keeps its own weapon; released at the end.
    Collider* weapon = Collider::create(8, 8, "Claw", "Weapon", blob);
    weapon->retain();
    weapon->trigger = true;
    weapon->addTag("Ennemi");
    struct Case {
        float side;
        int damage, result, lifeAfter;
    };
    // A blow of 10 is fully absorbed from the front; 12 goes on with 2; from behind all of it lands.
    for (const Case& k : {Case{1, 10, 1, 10}, Case{1, 12, 0, 8}, Case{-1, 3, 0, 7}}) {
        heroine->hurt = heroine->flashing = false;
        Interface::life = k.lifeAfter + (k.result == 1 ? 0 : (k.damage == 12 ? 2 : 3));
        const int before = Interface::life;
        blob->setObjectPosition(heroine->getPosition() + Vec2(k.side * 14, 0));
        weapon->setPosition(heroine->guard.guardCentre + Vec2(k.side * 2, 0));
        ContactInfo contact(heroine->triggerCollider, weapon);
        EXPECT_EQ(heroine->receiveHit(k.damage, contact, true), k.result) << k.damage << " side " << k.side;
        EXPECT_EQ(Interface::life, k.lifeAfter) << k.damage << " side " << k.side << " from " << before;
        heroine->setHurt(false);
    }
    // Held in front of her standing guard in the room, the weapon is stopped by the guard box itself.
    blob->setObjectPosition(heroine->getPosition() + Vec2(14, 0));
    weapon->setPosition(heroine->guard.guardCentre);
    PhysicEngine::getInstance()->addCollider(weapon);
    step();
    PhysicEngine::getInstance()->removeCollider(weapon);
    EXPECT_TRUE(heroine->hasSwingStruck());
    weapon->release();
}

TEST_F(HeroineFightRunTest, AtLifeZeroSheDiesOnceAndTheDeathMenuOpens) {
    PlayerObject* heroine = forestHeroine();
    ASSERT_NE(heroine, nullptr);
    int deaths = 0;
    auto showMenu = heroine->getDeathHook();
    heroine->setDeathHook([&] {
        ++deaths;
        showMenu();
    });
    Interface::life = 2;
    blobAhead(8);
    EXPECT_EQ(Interface::life, 0);
    for (int i = 0; i < 60 && !heroine->dying; ++i)
        step();
    EXPECT_TRUE(heroine->dying);
    EXPECT_FALSE(heroine->collider->enabled);
    blobs[0]->setObjectPosition(Vec2(-5000, -5000));
    step(120);
    EXPECT_EQ(deaths, 1);
    // The menu then brings her back (MenuRunTest follows it to the end).
    EXPECT_NE(run->getChildByTag(DeathMenu::kTag), nullptr);
}

TEST_F(HeroineFightRunTest, LockedSheIsUntouchedAndUnlockedHitsComeBack) {
    PlayerObject* heroine = forestHeroine();
    ASSERT_NE(heroine, nullptr);
    heroine->lockControls();
    blobAhead(8);
    step(10);
    EXPECT_EQ(Interface::life, 10);
    EXPECT_FALSE(heroine->controllable);
    heroine->unlockControls();
    step(2);
    EXPECT_EQ(Interface::life, 8);
    EXPECT_TRUE(heroine->hurt);
}

TEST_F(HeroineFightRunTest, TheItemRewardShowsThePictureAboveHerAndEndsAfterItsShow) {
    PlayerObject* heroine = forestHeroine();
    ASSERT_NE(heroine, nullptr);
    const auto shownItems = [] {
        int n = 0;
        for (Node* child : LayersGesture::current->getChildren())
            if (child->getLocalZOrder() == 9999 && dynamic_cast<Sprite*>(child)) ++n;
        return n;
    };
    ASSERT_NE(LayersGesture::current, nullptr);
    const int before = shownItems();
    int done = 0;
    heroine->showItemReward([&] { ++done; }, "key");
    step();
    EXPECT_EQ(shownItems(), before + 1);
    step(60 * 3);
    EXPECT_EQ(done, 0);
    step(20);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(shownItems(), before);
    // A name without a picture shows nothing and still ends after the same time.
    heroine->showItemReward([&] { ++done; }, "no_such_item");
    step();
    EXPECT_EQ(shownItems(), before);
    step(60 * 3 + 20);
    EXPECT_EQ(done, 2);
}

// Held up: the item and its light shine above her while she keeps the chest pose; the giver goes on
// at 2.5 s and both are gone half a second later. A name without a picture still lets the giver on.
TEST_F(HeroineFightRunTest, AnItemHeldUpShinesAboveHerAndTheGiverGoesOnAtTwoAndAHalfSeconds) {
    PlayerObject* heroine = forestHeroine();
    ASSERT_NE(heroine, nullptr);
    int done = 0;
    // As the givers do: she is taken over for the show.
    heroine->lockControls();
    heroine->holdUpItem([&] { ++done; }, "key");
    ASSERT_NE(LayersGesture::current, nullptr);
    SpriteBatchShader* batch = LayersGesture::current->batchNodes["materialsSpriteSheetNoShader20"];
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getChildrenCount(), 2u);
    EXPECT_GT(batch->getChildren().at(0)->getPositionY(), heroine->sprite->getPositionY());
    const Animation* pose = heroine->animations["player_openchest"];
    ASSERT_NE(pose, nullptr);
    step(30);
    EXPECT_TRUE(heroine->sprite->isFrameDisplayed(pose->getFrames().back()->getSpriteFrame()));
    step(120);
    EXPECT_EQ(done, 0);
    step(2);
    EXPECT_EQ(done, 1);
    step(32);
    EXPECT_EQ(batch->getChildrenCount(), 0u);
    heroine->holdUpItem([&] { ++done; }, "no_such_item");
    EXPECT_EQ(batch->getChildrenCount(), 0u);
    step(152);
    EXPECT_EQ(done, 2);
}

TEST_F(HeroineFightRunTest, ADeadZoneCostsOneAndPutsHerBackOnTheLastSafeGround) {
    PlayerObject* heroine = forestHeroine();
    ASSERT_NE(heroine, nullptr);
    ASSERT_NE(heroine->getRespawnAnchor(), nullptr);
    const Vec2 safe = heroine->getRespawnAnchor()->getPosition() + heroine->getRespawnPoint() + Vec2(0, 1);
    // She is carried off the safe ground (in the air nothing is recorded) into a pit's dead zone.
    heroine->setObjectPosition(safe + Vec2(200, 300));
    heroine->body->grounded = false;
    heroine->body->platform = nullptr;
    Collider* pit = Collider::create(64, 64, "Pit", "DeadZone", nullptr);
    pit->trigger = true;
    pit->setPosition(heroine->getPosition());
    PhysicEngine::getInstance()->addCollider(pit);
    step(2);
    EXPECT_EQ(Interface::life, 9);
    EXPECT_FALSE(heroine->controllable);
    PhysicEngine::getInstance()->removeCollider(pit);
    step(50);
    EXPECT_NEAR(heroine->getPositionX(), safe.x, 1.0f);
    EXPECT_NEAR(heroine->getPositionY(), safe.y, 2.0f);
    EXPECT_TRUE(heroine->controllable);
    EXPECT_TRUE(heroine->flashing);
    EXPECT_FALSE(heroine->dying);
}

// Two door boxes overlap where she stands: leaving one while still in the other keeps the door hers
// (the other's next report gives it back); leaving both lets it go.
TEST_F(HeroineFightRunTest, ADoorStaysHersWhileSheStandsInItsOtherBox) {
    PlayerObject* heroine = forestHeroine();
    ASSERT_NE(heroine, nullptr);
    // A respawn marker of her own, lent as a door.
    ValueMap data{{"Type", Value("MapTP")}, {"EditorName", Value("repop_area")}, {"ID", Value(9001)},
                  {"Position", Value("{0,0}")}};
    RepopArea* door = RepopArea::create(data);
    ASSERT_NE(door, nullptr);
    door->retain();
    // The marker lent as a door opens with Up: a door taken by walking in would carry her off at
    // once, and with her out of reach no box would report her leaving.
    door->needsAction = 1;
    std::vector<Collider*> boxes;
    for (float dx : {-4.0f, 4.0f}) {
        Collider* box = Collider::create(24, 40, "Door", "MapTP", door);
        box->trigger = true;
        box->retain();
        box->setPosition(heroine->getPosition() + Vec2(dx, 0));
        PhysicEngine::getInstance()->addCollider(box);
        boxes.push_back(box);
    }
    step(2);
    EXPECT_EQ(heroine->touchedDoor, door);
    EXPECT_TRUE(heroine->isDoorTouched());
    const Vec2 away(-5000, -5000);
    boxes[0]->setPosition(away);
    step(2);
    EXPECT_EQ(heroine->touchedDoor, door);
    EXPECT_TRUE(heroine->isDoorTouched());
    boxes[1]->setPosition(away);
    step(2);
    EXPECT_EQ(heroine->touchedDoor, nullptr);
    EXPECT_FALSE(heroine->isDoorTouched());
    for (Collider* box : boxes) {
        PhysicEngine::getInstance()->removeCollider(box);
        box->release();
    }
    door->release();
}

// A blob's hit box lies low, under her standing swing: crouched, her blade finds it. Three crouched
// strikes kill it; it shakes, bursts, and its marble shows where it died.
TEST_F(HeroineFightRunTest, CrouchedStrikesKillABlobThatBurstsAndLeavesItsLoot) {
    PlayerObject* heroine = forestHeroine();
    ASSERT_NE(heroine, nullptr);
    AcidBlob* blob = blobs[0];
    blob->dropChance = 101; // the loot roll always gives a marble
    const int purse = Interface::itemCount(ItemPurse, 0);
    hold(Key::DownArrow);
    step(30);
    for (int strike = 0; strike < 3 && blob->life > 0; ++strike) {
        const int life = blob->life;
        blob->setObjectPosition(heroine->getPosition() + Vec2(22, -12));
        step(2);
        hold(Key::P);
        step();
        release(Key::P);
        for (int i = 0; i < 40 && blob->life == life; ++i)
            step();
        EXPECT_EQ(blob->life, life - 1) << "strike " << strike;
        step(40);
    }
    release(Key::DownArrow);
    EXPECT_EQ(blob->life, 0);
    EXPECT_TRUE(blob->disabled);
    // Its own update, held still for the strikes, carries its death on as in play.
    blob->aiFrozen = false;
    step(180);
    EXPECT_FALSE(blob->sprite->isVisible());
    // One marble: still lying there, or already in her purse, crouched beside it as she is.
    int loot = Interface::itemCount(ItemPurse, 0) - purse;
    for (GameObject* marble : ObjectRegistry::findObjectsByType("Bille"))
        loot += static_cast<Collectible*>(marble)->pickedUp ? 0 : 1;
    EXPECT_EQ(loot, 1);
    EXPECT_EQ(Interface::life, 10);
}

// Attack pressed while she is still going down into her crouch is a crouched swing: it plays once
// she is down and its blade comes out, whichever frame of the crouch-down it came on.
TEST_F(HeroineFightRunTest, ASwingPressedWhileSheCrouchesDownIsACrouchedSwing) {
    PlayerObject* heroine = forestHeroine();
    ASSERT_NE(heroine, nullptr);
    Animation* crouchedSwingPose = heroine->animations["player_hitcrouch"];
    ASSERT_NE(crouchedSwingPose, nullptr);
    for (int wait : {0, 1, 4, 8, 11, 13}) {
        SCOPED_TRACE(wait);
        hold(Key::DownArrow);
        step(wait);
        hold(Key::P);
        step();
        release(Key::P);
        EXPECT_TRUE(heroine->crouchPending) << "pressed during the crouch-down";
        EXPECT_TRUE(heroine->attacking);
        bool crouchedSwing = false, bladeOut = false;
        for (int i = 0; i < 60 && heroine->attacking; ++i) {
            step();
            crouchedSwing = crouchedSwing || heroine->currentAnimation == crouchedSwingPose;
            bladeOut = bladeOut || heroine->getSwordCollider()->enabled;
        }
        EXPECT_TRUE(crouchedSwing);
        EXPECT_TRUE(bladeOut);
        EXPECT_FALSE(heroine->attacking) << "the swing ends with its animation";
        release(Key::DownArrow);
        step(40);
        ASSERT_FALSE(heroine->crouching);
    }
}

// A blob standing on her floor has its hit box from its feet to 10 above them. Her first two
// standing swings cut higher and pass over it; her crouched swing, the third swing of a combo, the
// dash swing and the down strike reach it.
TEST_F(HeroineFightRunTest, OnHerFloorABlobIsReachedByHerLowSwingsOnly) {
    PlayerObject* heroine = forestHeroine();
    ASSERT_NE(heroine, nullptr);
    AcidBlob* blob = blobs[0];
    for (AcidBlob* other : blobs)
        if (other != blob) other->setObjectPosition(Vec2(-500, -500));
    auto tap = [&](int key) {
        hold(key);
        step();
        release(key);
    };
    // The blob `dx` ahead of her, its feet on her floor, at full life and ready to be hit again.
    auto blobOnHerFloor = [&](float dx) {
        blob->life = blob->maxLife;
        blob->disabled = false;
        const float floor = heroine->collider->getRect().getMinY();
        blob->setObjectPosition(Vec2(heroine->getPositionX() + dx * heroine->facing, floor + 12));
        step(2);
        ASSERT_NEAR(blob->triggerCollider->getRect().getMinY(), floor, 0.25f); // landed, to a float's rounding
    };
    // Whether the swing started now cuts the blob before it ends.
    auto swingCuts = [&] {
        const int life = blob->life;
        stepUntil([&] { return heroine->attacking; }, 10);
        EXPECT_TRUE(heroine->attacking);
        stepUntil([&] { return !heroine->attacking || blob->life < life; }, 90);
        const bool cut = blob->life < life;
        stepUntil([&] { return !heroine->attacking && heroine->controllable; }, 120);
        return cut;
    };
    auto settle = [&] {
        releaseAll();
        stepUntil([&] { return heroine->body->grounded && !heroine->attacking && heroine->controllable; }, 240);
        step(45); // past the combo's half second: the next swing is a first swing
        Interface::life = 10;
    };

    // The standing combo: three swings in a row, each started as the one before ends.
    blobOnHerFloor(24);
    std::vector<bool> combo;
    for (int swing = 0; swing < 3; ++swing) {
        blob->life = blob->maxLife;
        tap(Key::P);
        combo.push_back(swingCuts());
        EXPECT_EQ(heroine->comboStep, swing);
    }
    EXPECT_EQ(combo, (std::vector<bool>{false, false, true}));

    // Crouched.
    settle();
    hold(Key::DownArrow);
    step(30);
    blobOnHerFloor(24);
    tap(Key::P);
    EXPECT_TRUE(swingCuts()) << "crouched swing";
    EXPECT_EQ(heroine->attackKind, AttackCrouch);

    // The dash: a double tap starts her run, a swing while running dashes into the blob.
    settle();
    hold(Key::RightArrow);
    step(3);
    release(Key::RightArrow);
    step(3);
    hold(Key::RightArrow);
    step(20);
    ASSERT_TRUE(heroine->running);
    blobOnHerFloor(40);
    tap(Key::P);
    release(Key::RightArrow);
    EXPECT_TRUE(swingCuts()) << "dash swing";
    EXPECT_EQ(heroine->attackKind, AttackDash);

    // The down strike: a jump, and Down held on the way down onto the blob under her.
    settle();
    const float floor = heroine->collider->getRect().getMinY();
    hold(Key::L);
    step(12);
    release(Key::L);
    ASSERT_TRUE(stepUntil([&] { return heroine->body->velocity.y < 0; }, 60));
    ASSERT_GT(heroine->collider->getRect().getMinY(), floor + 20);
    blob->life = blob->maxLife;
    blob->setObjectPosition(Vec2(heroine->getPositionX(), floor + 12));
    hold(Key::DownArrow);
    EXPECT_TRUE(swingCuts()) << "down strike";
    EXPECT_EQ(heroine->attackKind, AttackDown);
    releaseAll();
}

TEST_F(HeroineFightRunTest, AnUnboundDeathHookIsNotCalled) {
    PlayerObject* heroine = forestHeroine();
    ASSERT_NE(heroine, nullptr);
    heroine->setDeathHook(nullptr);
    heroine->die();
    EXPECT_TRUE(heroine->dying);
}

} // namespace
