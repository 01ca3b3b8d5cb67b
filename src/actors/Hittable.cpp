// Life clamping, the default death and the loot roll.
#include "actors/Hittable.h"

#include "actors/LootMakers.h"
#include "actors/GameObject.h"
#include "core/GameRandom.h"
#include "ui/Interface.h"

#include <algorithm>

USING_NS_CC;

void Hittable::takeDamage(int damage) {
    if (life == 0) return;
    // No upper clamp: a negative blow heals past the maximum, as healing hits rely on.
    life = std::max(life - damage, 0);
    if (life == 0) die();
}

void Hittable::setLife(int n) { life = std::clamp(n, 0, std::max(maxLife, 0)); }

void Hittable::setMaxLife(int n) {
    if (life == maxLife) life = n;
    maxLife = n;
    life = std::min(life, n);
}

void Hittable::addLife(int n) { setLife(life + n); }

void Hittable::die() {
    auto* object = dynamic_cast<GameObject*>(this);
    if (!object || !object->sprite) return;
    const Vec2 position = object->getObjectPosition();
    object->sprite->runAction(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([this, position] { dropLoot(position); }), nullptr));
}

int Hittable::lifeOrbBonus(int life, int containers) {
    if (life < 3) return 60;
    if (life < containers / 4) return 50;
    if (life < containers / 2) return 40;
    if (life < containers) return 30;
    if (1.5f * containers > life) return 20;
    if (life < 2 * containers) return 10;
    return 0;
}

bool Hittable::drawBigLifeOrb() {
    if (Interface::life < 3) return GameRandom::next() % 2 == 0;
    return GameRandom::next() % 10 == 0;
}

void Hittable::dropLoot(Vec2 position) {
    bonusChance = lifeOrbBonus(Interface::life, Interface::heartContainers);
    const int r = GameRandom::next() % 101;
    if (r < dropChance) {
        LootMakers::dropMarble(position, 5, 5);
    } else if (bonusChance > 0 && r <= dropChance + bonusChance) {
        // With no bonus (full life) the bound itself drops nothing: no orb at full life.
        LootMakers::dropLifeOrb(position, drawBigLifeOrb());
    }
}

int Hittable::getLifePercent() const {
    if (maxLife == 0) return 0;
    return static_cast<int>(static_cast<float>(life) * 100.0f / static_cast<float>(maxLife));
}
