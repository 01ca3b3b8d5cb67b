// The heroine's fights: what her sword does to what it meets, her guard, the blows she takes from
// enemies, the hurt reaction with its blink, death, and her way back to the last safe ground.
#include "player/PlayerObject.h"

#include "actors/Boss.h"
#include "actors/EnemyShot.h"
#include "actors/Ennemi.h"
#include "actors/Hittable.h"
#include "actors/NeoEnnemi.h"
#include "actors/NonPlayable.h"
#include "audio/SoundEngine.h"
#include "effects/OneShotEffects.h"
#include "physics/Collider.h"
#include "physics/PhysicEngine.h"
#include "physics/RigidBody.h"
#include "player/PlayerConstants.h"
#include "player/Plimbo.h"
#include "player/RuneWheelState.h"
#include "ui/Interface.h"
#include "ui/Inventory.h"
#include "world/ObjectRegistry.h"

#include <algorithm>
#include <cmath>

// Settles contacts between the heroine and the world in both directions. Her blade's contacts go
// through swordTouched and enemies' contacts through enemyTouched; a blow on her passes
// damageRefused, then the guard if it can be guarded, then the tunic, before loseLife and setHurt.
// updateGuard recomputes the guard that receiveHit and guardFaces read, so it has to run before
// they can judge a blow. swingStruck and swingCanStrike are shared by sword and guard: one says
// the swing has been stopped, the other that it may still strike. Hazards take their toll through
// timed sequences on the sprite, which end in respawn, followed by die when no life is left.
USING_NS_CC;
using namespace PlayerConstants;

namespace {

// Looks the item up with find, so asking about one she never had adds no entry to itemCounts.
int owned(const char* name) {
    auto it = itemCounts.find(name);
    return it == itemCounts.end() ? 0 : it->second;
}

// Her tunic takes 3, 2 or 1 off a blow, the best one owned, never below 1.
int tunicReduced(int damage, bool& applied) {
    // applied tells the caller whether a tunic counted. A blow of 4 costs 1 with "tunique3", since
    // 4 - 3 = 1, and a blow of 2 also costs 1, held up by the floor.
    applied = true;
    if (owned("tunique3") > 0) return std::max(1, damage - 3);
    if (owned("tunique2") > 0) return std::max(1, damage - 2);
    if (owned("tunique1") > 0) return std::max(1, damage - 1);
    applied = false;
    return damage;
}

// The cast is unchecked: a collider's owner has to be a GameObject or null.
GameObject* ownerOf(Collider* c) { return c ? static_cast<GameObject*>(c->owner) : nullptr; }

// The shot a collider tagged "Projectile" belongs to; null for anything else carrying the tag.
EnemyShot* shotOf(Collider* c) {
    return c && c->hasTag("Projectile") ? dynamic_cast<EnemyShot*>(ownerOf(c)) : nullptr;
}

// Her blade meets only the shots her guard could stop; acid and souls pass through it.
bool bladeMeetsShot(Collider* c) {
    EnemyShot* shot = shotOf(c);
    return shot && shot->shotGuardable();
}

void scarePlimbo() {
    if (auto* plimbo = dynamic_cast<Plimbo*>(ObjectRegistry::findObjectByName("Plimbo"))) plimbo->playFearThenStand();
}

} // namespace

// --- sword ---------------------------------------------------------------------------------------------------

void PlayerObject::swordTouched(ContactInfo& c, bool stay) {
    // The order of the branches matters, as a thing may carry several types and the first branch
    // that takes it returns. A wall that is also "Hittable" falls through to the last branch once
    // the swing has already struck.
    Collider* other = c.colliderB;
    GameObject* owner = ownerOf(other);
    if (!owner) return;
    const bool strikesProjectile = other->hasTag("Projectile");
    if (stay) {
        // A down strike resting on an enemy keeps bouncing her.
        if (owner->isType("Ennemi") && other == owner->triggerCollider && attacking && attackKind == AttackDown &&
            (!strikesProjectile || bladeMeetsShot(other)))
            downStrikeLanded = true;
        return;
    }
    // Only a swing that can still strike and has not yet struck is stopped here. Up, down and
    // smash attacks are not turned back by walls or blocks.
    if ((owner->isType("Wall") || owner->isType("Pushable") || owner->isType("BigDestructibleBloc")) && !swingStruck &&
        swingCanStrike && attacking && attackKind != AttackUp && attackKind != AttackDown && attackKind != AttackSmash) {
        deflectSword(owner->isType("Wall"));
        // Big ones are left out because only a dive may hurt them. The return below keeps a small
        // one from taking a second point in the last branch.
        if (owner->isType("Hittable") && !owner->isType("Big"))
            if (auto* hittable = dynamic_cast<Hittable*>(owner)) hittable->takeDamage(1);
        return;
    }
    if (owner->isType("Ennemi")) {
        if (strikesProjectile && !bladeMeetsShot(other)) return;
        // The blade counts on the owner's trigger collider, on an owner typed "HitBox" or on a
        // collider tagged "HitTouchBox"; an enemy's other colliders ignore it.
        if (other != owner->triggerCollider && !owner->isType("HitBox") && !other->hasTag("HitTouchBox")) return;
        // Runs from 1 to 6: a dash or smash starts at 2, and each of the four items owned adds one
        // whatever its count. A dash with "sword1" and "ring0" does 4.
        int damage = attacking && (attackKind == AttackDash || attackKind == AttackSmash) ? 2 : 1;
        for (const char* item : {"sword1", "sword2", "ring0", "ring1"})
            if (owned(item) > 0) ++damage;
        // Set before the enemy answers, so a down strike that gets guarded still counts as landed.
        if (attacking && attackKind == AttackDown) downStrikeLanded = true;
        if (auto* neo = dynamic_cast<NeoEnnemi*>(owner)) {
            if (neo->onWeaponHit(c, damage) == NeoEnnemi::HitGuarded) {
                // A guarded blow reopens the swing before deflecting it, the same three steps
                // updateGuard takes when blades cross.
                swingCanStrike = true;
                swingStruck = false;
                deflectSword(true);
            }
        } else if (auto* enemy = dynamic_cast<Ennemi*>(owner)) {
            // Such an enemy takes nothing from the blade; she is hurt instead, through takeDamage,
            // so her tunic and her blink still count.
            if (enemy->hurtsOnTouch)
                takeDamage(enemy->attackPower, true);
            else
                enemy->onWeaponHit(c, damage);
        }
        // A shot the blade meets bursts. Any other owner typed "Ennemi" (a boss and its parts)
        // handles the sword in its own contacts.
        if (EnemyShot* shot = shotOf(other)) shot->queueShotEnd();
        return;
    }
    // Something both "Collectible" and "Hittable" goes on to the branches below and is struck, not
    // picked up.
    if (owner->isType("Collectible") && !owner->isType("Hittable")) {
        // The blade picks things up as her body does.
        touchCollectible(owner);
        return;
    }
    if (owner->isType("Hittable") && owner->isType("Big")) {
        // A big one is stomped only by the dive's landing, the blade coming down onto its top.
        auto* hittable = dynamic_cast<Hittable*>(owner);
        if (!hittable || !rodeoLanded || other->trigger) return;
        // The blade has to overlap the target sideways, reach down to its top and have positionA
        // plus half its height above that top. With the top at 100 and a blade 20 high,
        // positionA.y must be over 90.
        const Rect blade = c.colliderA->getRect(), target = other->getRect();
        const bool fromAbove = target.getMaxY() >= blade.getMinY() &&
                               c.positionA.y + blade.size.height / 2 > target.getMaxY() &&
                               target.getMaxX() >= blade.getMinX() && blade.getMaxX() >= target.getMinX();
        if (!fromAbove) return;
        // Twice the hold of an ordinary hittable below.
        stompHoldTime = 1.0f / 6.0f;
        hittable->takeDamage(1);
        countStomp(characterStomps, lastCharacterStompY, other->getPosition().y);
        return;
    }
    if (owner->isType("Hittable")) {
        auto* hittable = dynamic_cast<Hittable*>(owner);
        if (!hittable) return;
        // Only a solid collider holds her and counts as a stomp; a trigger still takes the damage
        // below.
        if (((attacking && attackKind == AttackDown) || rodeoLanded) && !other->trigger) {
            stompHoldTime = 1.0f / 12.0f;
            // Keeps her vertical speed as it was at the moment of contact.
            stompVelocity = body->velocity.y;
            countStomp(objectStomps, lastObjectStompY, other->getPosition().y);
        }
        hittable->takeDamage(1);
        // A vigor attack goes through without being turned back, as do up, down and smash attacks.
        if (!vigorAttack && attacking && attackKind != AttackUp && attackKind != AttackDown && attackKind != AttackSmash)
            deflectSword(owner->isType("Wall"));
    }
}

// A dive counts a stomp on something new, or on the same thing when she has come more than 6 lower.
void PlayerObject::countStomp(int& stomps, float& lastY, float y) {
    // y is the height of the thing struck, not hers, and lastY moves only when a stomp counts, so
    // small descents add up. After a stomp at 100, one at 95 is ignored, but one at 93 counts
    // because the drop is 7. Outside a dive nothing is counted.
    if (!rodeo || (stomps != 0 && lastY - y <= 6)) return;
    ++stomps;
    lastY = y;
}

// --- guard ---------------------------------------------------------------------------------------------------

void PlayerObject::updateGuard() {
    guard.guardFacingRight = facing == 1 ? 1 : 0;
    if (collider) {
        const Vec2 size = collider->getSize();
        const bool low = crouching || crouchPending;
        // Puts the guard in front of her, lower when she crouches. With a collider 20 by 40, the
        // offset is 4 forward and 2 down when standing, 6 forward and 14 down when low.
        const float d = low ? 0.0f : 2.0f, e = low ? 6.0f : 18.0f;
        guard.guardCentre = collider->getPosition() + Vec2((size.x / 2 - 4 - d) * facing, e - size.y / 2);
    }
    // The guard is raised before the swingStruck test, so while a blow is being absorbed it stays
    // up whatever she is doing, and neither shield nor blade contacts are looked at.
    guard.guardUp = true;
    if (swingStruck) return;
    const bool held = body && (body->direction.x != 0);
    // Moving, diving, attacking, a hard landing or the open rune wheel lowers the guard, and so
    // does being in the air unless she clings to a wall.
    if ((!grounded() && !wallClinging) || held || rodeo || attacking || hardLanding || musicomOpen)
        guard.guardUp = false;
    PhysicEngine* physics = PhysicEngine::getInstance();
    if (guard.guardUp) {
        // Made the first time the guard goes up and then reused; retain keeps it alive between
        // updates.
        if (!shieldCollider) {
            shieldCollider = Collider::create(guard.guardSize.x, guard.guardSize.y, "Shield", "Shield", this);
            shieldCollider->trigger = true;
            shieldCollider->ignoreList = {"Player"};
            shieldCollider->retain();
        }
        shieldCollider->setPosition(guard.guardCentre);
        // One weapon blocked is enough for an update, hence the break.
        for (ContactInfo& c : physics->getContacts(shieldCollider, ContactFilterTriggers))
            if (enemyWeapon(c.colliderB) && guardFaces(c)) {
                blockEnemyWeapon(c.colliderB, true);
                break;
            }
        physics->forgetContacts(shieldCollider);
    }
    if (swordCollider && swordCollider->enabled) {
        for (ContactInfo& c : physics->getContacts(swordCollider, ContactFilterTriggers)) {
            // Only an enemy in front of her, turned towards her, crosses blades with her.
            auto* enemy = enemyWeapon(c.colliderB) ? dynamic_cast<NonPlayable*>(ownerOf(c.colliderB)) : nullptr;
            if (!enemy) continue;
            // Facing right at x 100, she crosses blades with an enemy at 130 whose direction is
            // -1; one at 130 with direction 1 has its back to her and is skipped.
            const bool ahead = facing == 1 ? enemy->getPositionX() > getPositionX() && enemy->direction == -1
                                           : enemy->getPositionX() < getPositionX() && enemy->direction == 1;
            if (!ahead) continue;
            swingCanStrike = true;
            swingStruck = false;
            deflectSword(true);
            // Passing false only pushes the enemy back. Passing true would mark the swing as
            // struck and undo the state just set.
            blockEnemyWeapon(c.colliderB, false);
            // The blade starts afresh after the clash.
            physics->forgetContacts(swordCollider);
            break;
        }
    }
}

// Both tags are needed, and a weapon without an owner is refused, as there would be nobody to push
// back.
bool PlayerObject::enemyWeapon(Collider* other) const {
    return other && other->hasTag("Ennemi") && other->hasTag("Weapon") && ownerOf(other);
}

void PlayerObject::blockEnemyWeapon(Collider* weapon, bool byGuard) {
    // A block on the guard closes the swing and restarts struckClock; the next updateGuard then
    // returns early with the guard still up. Only a NeoEnnemi is pushed back, on either path.
    if (byGuard) {
        swingStruck = true;
        swingCanStrike = false;
        struckClock = 0;
        playSound(AudioStrut::player_swordimpact);
        playSheetFx(effectNames[EffectNeutralImpact], guard.guardCentre, kFxSheet, 6, facing == -1, 1.0f / 36.0f);
    }
    if (auto* neo = dynamic_cast<NeoEnnemi*>(ownerOf(weapon))) neo->startKnockback(1);
}

bool PlayerObject::guardFaces(ContactInfo& c) const {
    // The weapon may be either collider of the contact, but the attacker is read from colliderB in
    // both cases.
    Collider* weapon = c.colliderA && c.colliderA->hasTag("Weapon") ? c.colliderA : c.colliderB;
    GameObject* attacker = ownerOf(c.colliderB);
    if (!weapon || !attacker) return false;
    const Rect w = weapon->getRect();
    const float ax = attacker->getPositionX(), x = getPositionX();
    // The attacker must stand on the side she faces and the weapon must reach into the space
    // between them. Facing right at 100 with the attacker at 130, a weapon spanning 110 to 125
    // passes and one spanning 135 to 150 does not. An attacker at exactly her x fails on both
    // sides.
    if (guard.guardFacingRight == 0) return ax < x && w.getMinX() < x && w.getMaxX() > ax;
    return ax > x && w.getMaxX() > x && w.getMinX() < ax;
}

// --- damage --------------------------------------------------------------------------------------------------

bool PlayerObject::damageRefused() {
    // Both flags are needed to refuse a blow: a blink that goes on after hurt has ended does not
    // stop one here. The call has a side effect, so make it only when a blow really arrives; the
    // word is broken even if the guard then stops the blow.
    if ((hurt && flashing) || Interface::life == 0) return true;
    // A blow breaks the word being played on the rune wheel.
    if (musicomOpen) Musicom::finishWord(true, false);
    return false;
}

void PlayerObject::loseLife(int damage) {
    // Life is kept between 0 and two points per heart container: 1 point less a blow of 3 gives 0.
    // Reaching 0 is only stored, and die is not called from here.
    Interface::life = std::max(0, std::min(Interface::life - damage, 2 * Interface::heartContainers));
}

// With react false she loses life without the hurt reaction, which is what takenByHazard needs.
void PlayerObject::takeDamage(int damage, bool react) {
    if (damageRefused()) return;
    bool tunic = false;
    damage = tunicReduced(damage, tunic);
    if (!tunic && damage == 0) return;
    loseLife(damage);
    if (react) setHurt(true);
}

void PlayerObject::takeHit(int damage) {
    if (damageRefused()) return;
    bool tunic = false;
    damage = tunicReduced(damage, tunic);
    if (damage < 1) return;
    loseLife(damage);
    setHurt(true);
}

// Returns 0 when she is hurt, 1 when the guard absorbs the blow, 2 when nothing is left to take
// and 3 when it is refused. The guard comes before the tunic: a blow of 5 against a guardStrength
// of 1 leaves 4, which "tunique1" brings to 3.
int PlayerObject::receiveHit(int damage, ContactInfo& c, bool guardable) {
    if (damageRefused()) return 3;
    if (guard.guardUp && guardable && c.colliderB) {
        const Rect box(guard.guardCentre.x - guard.guardSize.x / 2, guard.guardCentre.y - guard.guardSize.y / 2,
                       guard.guardSize.x, guard.guardSize.y);
        Collider* weapon = c.colliderA && c.colliderA->hasTag("Weapon") ? c.colliderA : c.colliderB;
        if (box.intersectsRect(weapon->getRect()) && guardFaces(c)) {
            damage -= guard.guardStrength;
            if (damage < 1) {
                // The sound, spark and pushback come only while the swing is open, so further
                // contacts during the same block are absorbed quietly.
                if (swingCanStrike && !swingStruck) blockEnemyWeapon(c.colliderB, true);
                return 1;
            }
        }
    }
    bool tunic = false;
    damage = tunicReduced(damage, tunic);
    if (damage < 1) return 2;
    loseLife(damage);
    setHurt(true);
    return 0;
}

void PlayerObject::enemyTouched(ContactInfo& c, bool enter) {
    Collider* other = c.colliderB;
    GameObject* owner = ownerOf(other);
    // An enemy's solid colliders do nothing to her unless tagged "HitTouchBox".
    if (!(other->hasTag("HitTouchBox") || other->trigger)) return;
    auto* neo = dynamic_cast<NeoEnnemi*>(owner);
    auto* enemy = dynamic_cast<Ennemi*>(owner);
    if (other->hasTag("Projectile")) {
        // Anything else carrying the tag is not a shot and is left alone.
        EnemyShot* shot = shotOf(other);
        if (!shot || shot->shotSpent()) return;
        // Spent before the blow is settled, so later contacts of the same shot stop at the test
        // above. It is used up even when the guard stops it or her blink refuses it.
        shot->spendShot();
        receiveHit(shot->shotDamage(), c, shot->shotGuardable());
        shot->queueShotEnd();
        return;
    }
    if (other->hasTag("Weapon")) {
        if (neo) {
            receiveHit(std::max(1, neo->attackPower), c, true);
            // Pushes her away from the enemy on first contact only, and even when the guard took
            // the blow, since receiveHit's result is not read. It follows receiveHit because
            // setHurt zeroes her horizontal speed.
            if (enter && neo->pushesOnTouch) knockBack(neo->getPositionX() > getPositionX() ? -60 : 60);
        } else if (enemy) {
            receiveHit(std::max(1, enemy->attackPower), c, true);
        }
        return;
    }
    // Body contact asks that neither flag be set, which is stricter than damageRefused, and it
    // goes through takeDamage, so the guard does not help. An attackPower of 0 still costs 1.
    if ((other->name != "HitBox" || other->hasTag("HitTouchBox")) && !hurt && !flashing) {
        if (neo) {
            takeDamage(std::max(1, neo->attackPower), true);
        } else if (auto* boss = dynamic_cast<Boss*>(owner)) {
            takeDamage(std::max(1, boss->attackPower), true);
            boss->onPlayerTouch(c);
        } else if (enemy) {
            takeDamage(std::max(1, enemy->attackPower), true);
        }
    }
}

// --- hurt and death ------------------------------------------------------------------------------------------

void PlayerObject::endActionsForBlow() {
    if (rodeo) setRodeo(false);
    if (attacking) setAttacking(false);
    if (crouching && uncrouchBlockers != 0) setCrouching(false);
    if (pushing) setPushing(false, nullptr);
}

void PlayerObject::setHurt(bool on) {
    // Gives control back but leaves flashing alone, so the blink can outlast the hurt state.
    if (!on) {
        hurtRecoilDone = false;
        controllable = true;
        body->velocity.x = 0;
        body->direction.x = 0;
        body->maxVelocity.x = 2;
        hurt = false;
        return;
    }
    endActionsForBlow();
    turning = skidding = running = runByButton = false;
    flashClock = 0;
    hurtClock = 0;
    leftReleasedTime += 100;
    rightReleasedTime += 100;
    controllable = false;
    flashing = true;
    fallPeakY = getPositionY();
    // A scripted walk goes on from where the blow throws her: dropped, it would leave her held in
    // its scene with nothing left to end it.
    playSound(AudioStrut::player_ouch);
    body->maxVelocity.x = walkSpeed;
    body->direction.x = 0;
    body->velocity.x = 0;
    // The blow throws her up at half the speed of a jump.
    body->velocity.y = jumpVelocity * 0.5f;
    scarePlimbo();
    hurt = true;
}

// Switches off both colliders and the body. Getting her back takes several calls: respawn restores
// the collider and body, resetAfterRevive the trigger collider, and resetToStand clears dying and
// inCutscene. onDied comes last, so its handler finds her fully stopped.
void PlayerObject::die() {
    stop();
    setSpriteOffset(0, 0);
    if (buoySprite) buoySprite->setVisible(false);
    canSplash = true;
    floating = false;
    inCutscene = true;
    if (triggerCollider) triggerCollider->setEnabled(false);
    if (collider) collider->setEnabled(false);
    body->setActive(false);
    body->grounded = false;
    dying = true;
    walkingTo = false;
    stopAnimation();
    scarePlimbo();
    if (onDied) onDied();
}

void PlayerObject::resetAfterRevive() {
    endActionsForBlow();
    fallPeakY = getPositionY();
    leftReleasedTime += 100;
    rightReleasedTime += 100;
    crouching = crouchPending = turning = skidding = running = runByButton = false;
    // A second longer blink than after a hit.
    flashClock = -1;
    hurtClock = -1;
    // Setting hurt and flashing together makes damageRefused turn away blows after a revival,
    // while hurtRecoilDone marks the recoil as already played.
    hurtRecoilDone = flashing = hurt = true;
    walkingTo = false;
    body->maxVelocity.x = walkSpeed;
    if (triggerCollider) triggerCollider->setEnabled(true);
}

void PlayerObject::resetToStand() {
    inCutscene = false;
    dying = false;
    // Left alone when already playing, so that the animation does not start over.
    if (!currentAnimationIs("player_stand")) playAnimation("player_stand", 20.0f, true, false);
}

void PlayerObject::restoreFullLife() {
    const int full = 2 * Interface::heartContainers;
    // Adding a full bar and capping it fills her life from any level: with 3 containers, 1 + 6 is
    // cut to 6.
    Interface::life = std::max(0, std::min(Interface::life + full, full));
}

void PlayerObject::recordSafeGround() {
    auto* platform = dynamic_cast<GameObject*>(body->platform);
    if (!platform || !body->grounded || !controllable) return;
    // Ground of these types is never recorded, and the last good anchor stays in place. Nor is any
    // recorded while she is airborne or out of control.
    for (const char* type : {"DeadZone", "HitZone", "Pushable", "Destructible", "NPC", "Collectible", "Hittable",
                             "IcedBloc", "MagicalDoor", "SpikedPF", "WeakBloc", "Boss"})
        if (platform->isType(type)) return;
    respawnAnchor = platform;
    // Stored relative to the platform, so the point follows one that moves: standing at x 230 on a
    // platform at 200 stores 30, and if it drifts to 300 she comes back at 330.
    respawnPoint = getPosition() - platform->getPosition();
}

float PlayerObject::respawnXOnAnchor() const {
    const float w = objectSize.width, anchorWidth = respawnAnchor->objectSize.width;
    // Keeps her a fifth of her width inside the anchor's edges. For a width of 20 on an anchor of
    // 100 the range is -46 to 46, so a stored 49 becomes 46.
    return std::min(std::max(respawnPoint.x, w / 5 - anchorWidth / 2), anchorWidth / 2 - w / 5);
}

Vec2 PlayerObject::respawnPlace() const {
    // Without an anchor respawnPoint is a world position; with one it is an offset from it. The
    // extra 1 sets her slightly above the ground.
    if (!respawnAnchor) return respawnPoint;
    return respawnAnchor->getPosition() + Vec2(respawnXOnAnchor(), respawnPoint.y) + Vec2(0, 1);
}

void PlayerObject::respawn() {
    // On an anchor the point kept within it is the one she comes back to from now on.
    if (respawnAnchor) respawnPoint.x = respawnXOnAnchor();
    setObjectPosition(respawnPlace());
    controllable = true;
    if (sprite) sprite->setVisible(true);
    if (collider) collider->setEnabled(true);
    // The body is off after a hazard's fade. Clearing grounded makes her find the ground again
    // instead of trusting the old contact.
    if (!body->active) {
        body->setActive(true);
        body->grounded = false;
    }
    canSplash = true;
    fellInHazard = false;
    floating = false;
    setSpriteOffset(0, 0);
    if (buoySprite) buoySprite->setVisible(false);
    running = runByButton = false;
    leftReleasedTime += 100;
    // Restarts the blink but keeps a longer one already set: -1 from resetAfterRevive stays -1,
    // while 0.7 becomes 0.
    flashClock = std::min(flashClock, 0.0f);
    fallPeakY = getPositionY();
    flashing = true;
    body->direction.x = 0;
    body->velocity = Vec2::ZERO;
    if (onRespawned) onRespawned();
}

// --- hazards -------------------------------------------------------------------------------------------------

void PlayerObject::takenByHazard(bool drowned) {
    clearStates();
    fellInHazard = true;
    controllable = false;
    body->direction.x = 0;
    body->velocity.x = 0;
    body->maxVelocity.x = walkSpeed;
    // Cleared before takeDamage below: damageRefused needs hurt and flashing together, so an
    // ongoing blink cannot spare her the hazard's cost.
    flashing = false;
    // The steps that bring her back run as actions on the sprite; without one the method stops
    // here, before any life is lost.
    if (!sprite) return;
    sprite->setOpacity(255);
    // The fade runs alongside the sequences below and turns collider and body off after 0.2
    // seconds. Their respawn comes at 0.5 seconds or later; any earlier than the fade's end and
    // she would be switched off again after coming back.
    sprite->runAction(Sequence::create(FadeOut::create(0.2f), CallFunc::create([this] {
                                           if (collider) collider->setEnabled(false);
                                       }),
                                       CallFunc::create([this] { body->setActive(false); }), nullptr));
    // Costs 1 with any tunic or none, as the tunic never brings a blow below 1. No reaction is
    // asked for, since setHurt would throw her upwards out of the hazard.
    takeDamage(1, false);
    if (Interface::life == 0) {
        Vector<FiniteTimeAction*> steps;
        if (drowned) {
            steps.pushBack(DelayTime::create(0.2f));
            steps.pushBack(CallFunc::create([this] { inCutscene = true; }));
            steps.pushBack(DelayTime::create(0.3f));
        } else {
            steps.pushBack(CallFunc::create([this] {
                inCutscene = true;
                playAnimation("player_damage", 33.3f, true, false);
            }));
            steps.pushBack(DelayTime::create(0.6f));
        }
        // respawn has to come before die: it moves her to safe ground but turns her collider, body
        // and control back on, and die then switches the first two off. She is hidden during the
        // move and fades in afterwards.
        steps.pushBack(CallFunc::create([this] {
            sprite->setOpacity(0);
            respawn();
            die();
        }));
        steps.pushBack(FadeTo::create(0.2f, 255));
        sprite->runAction(Sequence::create(steps));
        flashClock = 0;
        return;
    }
    if (dying) return;
    stompHoldTime = 0;
    if (drowned) {
        // setHurt(false) gives back control and the usual speed limit in place of the one set
        // above; the blink started by respawn goes on.
        sprite->runAction(Sequence::create(DelayTime::create(0.8f), CallFunc::create([this] {
                                               respawn();
                                               setHurt(false);
                                           }),
                                           nullptr));
        return;
    }
    sprite->runAction(Sequence::create(CallFunc::create([this] {
                                           inCutscene = true;
                                           playAnimation("player_damage", 33.3f, true, false);
                                       }),
                                       DelayTime::create(0.6f), CallFunc::create([this] {
                                           respawn();
                                           setHurt(false);
                                           // Released last, once she stands on safe ground again.
                                           inCutscene = false;
                                       }),
                                       nullptr));
}

void PlayerObject::enterWater(ContactInfo& c) {
    clearStates();
    // Stays false until respawn or die sets it again.
    canSplash = false;
    GameObject* water = ownerOf(c.colliderB);
    playSheetFx(effectNames[EffectWaterImpact], Vec2(getPositionX(), water->getPositionY() + 18), kFxSheet, 8, false,
                1.0f / 24.0f);
    playSound(AudioStrut::player_waterimpact);
    // She floats only if the buoy is both allowed and owned; otherwise water is a hazard like the
    // others.
    if (!buoyAllowed || owned("skill_bouee") < 1) {
        takenByHazard(true);
        return;
    }
    floating = true;
    if (buoySprite) buoySprite->setVisible(true);
    // A deflected swing that had taken her control away ends here, so she can steer as soon as she
    // floats.
    if (swingStruck && struckKeepSpeed && !controllable) {
        controllable = true;
        swingStruck = struckKeepSpeed = false;
    }
    body->velocity.y = 0;
    body->maxVelocity.y = 0;
    // With vertical speed capped at 0, she is placed directly at floating height: a water top at
    // 100 puts her at 122. floatY is read afterwards, so it holds the new height.
    setObjectPositionY(c.colliderB->getRect().getMaxY() + 22);
    floatY = fallPeakY = getPositionY();
    crouching = crouchPending = false;
}
