// A run test whose heroine walks a room as a player walks one she does not know yet.
#pragma once

#include "GameRunFixture.h"

#include "actors/Ennemi.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "world/GameRoom.h"

class WalkingRunTest : public KeyboardRunTest {
protected:
    // She walks toward `direction` (1 right, -1 left) as a player walks a room she does not know
    // yet: she jumps wherever a step stops her or the floor ends, and swings her sword at an enemy
    // standing in her way, crouched at one that stands lower than her waist; one that her swing
    // leaves unhurt (it guards, or her sword cannot hurt it) she jumps over. Until `there` holds, at
    // most `limit` frames, or she falls. Whether `there` came to hold.
    template <class There> bool walkUntil(int direction, There there, int limit = 10 * 60) {
        PlayerObject* her = run->player;
        const int key = direction > 0 ? Key::RightArrow : Key::LeftArrow;
        hold(key);
        float lastX = her->getPositionX();
        int stuck = 0;
        auto jump = [&](int frames) {
            hold(Key::L);
            step(frames);
            release(Key::L);
            stuck = 0;
        };
        const bool done = stepUntil(
            [&] {
                if (her->dying) return true;
                Ennemi* foe = nullptr;
                if (her->body->grounded && !her->attacking && !her->hurt && (foe = enemyInTheWay(direction))) {
                    const int before = foe->life;
                    if (foe->collider->getRect().getMaxY() < her->collider->getRect().getMidY()) {
                        hold(Key::DownArrow);
                        stepUntil([&] { return her->crouching && !her->crouchPending; }, 20);
                    }
                    press(Key::P, 2);
                    stepUntil([&] { return !her->attacking; }, 40);
                    release(Key::DownArrow);
                    step();
                    if (foe->life >= before && !her->hurt && her->body->grounded) jump(20);
                    stuck = 0;
                }
                stuck = her->body->grounded && (her->getPositionX() - lastX) * float(direction) < 0.1f ? stuck + 1 : 0;
                lastX = her->getPositionX();
                if (stuck > 3 || (her->body->grounded && !floorAhead(direction))) jump(14);
                return there();
            },
            limit);
        release(key);
        step();
        return done && !her->dying;
    }
    // A live enemy of the room just ahead of her, within her sword's reach and at her height.
    Ennemi* enemyInTheWay(int direction) const {
        const cocos2d::Rect she = run->player->collider->getRect();
        for (GameObject* o : run->map->currentRoom->findObjectsByType("Ennemi")) {
            auto* foe = dynamic_cast<Ennemi*>(o);
            if (!foe || foe->life <= 0 || foe->disabled || !foe->collider || !foe->collider->enabled) continue;
            const cocos2d::Rect r = foe->collider->getRect();
            const float gap = direction > 0 ? r.getMinX() - she.getMaxX() : she.getMinX() - r.getMaxX();
            if (gap < -r.size.width / 2 || gap > kSwordReach) continue;
            if (r.getMaxY() < she.getMinY() - 2 || r.getMinY() > she.getMaxY()) continue;
            return foe;
        }
        return nullptr;
    }
    // Whether a step ahead of her there is a floor to walk on, at most a short drop down and with
    // nothing under it that hurts (water, spikes, lava); a player jumps where there is none.
    bool floorAhead(int direction) const {
        const cocos2d::Rect she = run->player->collider->getRect();
        const float x = direction > 0 ? she.getMaxX() + 8 : she.getMinX() - 8;
        const float feet = she.getMinY();
        bool floor = false;
        for (Collider* c : PhysicEngine::getInstance()->getColliders()) {
            if (!c->enabled || !c->owner || c->owner == run->player || c->owner->isType("Ennemi")) continue;
            const cocos2d::Rect r = c->getRect();
            if (x < r.getMinX() || x > r.getMaxX() || r.getMaxY() > feet + 2 || r.getMaxY() < feet - kShortDrop) continue;
            if (c->owner->isType("DeadZone") || c->owner->isType("HitZone")) return false;
            if (!c->trigger) floor = true;
        }
        return floor;
    }
    static constexpr float kShortDrop = 40;
    // How far ahead of her front her swing reaches.
    static constexpr float kSwordReach = 14;

};
