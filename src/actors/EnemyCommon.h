// What both enemy bases share: the heroine's lookup, the hit blink, the hit and death effects,
// the death actions and the kill count.
#pragma once

#include "cocos2d.h"

#include <string>

class GameObject;
class Hittable;
class Collider;
class RigidBody;
struct ContactInfo;

namespace EnemyCommon {

// The object named "Player" in the registry, or null.
GameObject* findPlayer();
// +1 when `self` stands right of the heroine, else -1 (also without a heroine).
int awayFromPlayer(const GameObject* self);
// Whether the heroine's hit box meets the watch area `area` (never registered, only its rectangle
// read), the area first brought to `self`. False without a heroine.
bool playerInArea(Collider* area, const GameObject* self);

// The invulnerability blink: the timer counts down by dt; while it stays above 0 the sprite's
// opacity follows (cos(50 t) + 1) * 127.5, and on the frame it runs out the opacity comes back.
void stepBlink(GameObject* self, float& timer, float dt);

// "hitmonstre" at the edge of the attacker's collider facing the enemy, and sound 42.
void playHitEffect(const GameObject* self, const ContactInfo& contact);
// Sound 43, then the death effect of that size (0 big, 1 medium, 2 small, others none).
void playDeathEffect(const GameObject* self, int size);
// "death_big", "death_medium" or "death_small" at the position + (0, 12).
void deathEffect(const GameObject* self, const std::string& name);
// The end of a death, after its effect: on the sprite, 0.1 s, then main collider off, body
// inactive and the loot where it died; the room's arena event counts the kill (not for the
// heads), and the "Kills" statistic grows.
void finishDeath(GameObject* self, Hittable* life);
// The New Game+ level added to life, maximum life and attack when the enemy is placed.
void addDifficultyBonus(Hittable* life, int& attackPower);
// A knock-back over: the body back to its walking limit, standing still across.
void endKnockbackMotion(RigidBody* body);
// The body of the small walkers (crobz, spider, wizards, ice tower): falling under gravity, 1 px a
// frame across at most, the air set a copy of the ground set; their walks are moves of the node.
RigidBody* walkerBody();
// The body of the blobs: the same, but pulled a third as hard and up to 4 px a frame across.
RigidBody* blobBody();
// Out of sight and without a per-frame update (the death effect plays on).
void hide(GameObject* self);

} // namespace EnemyCommon
