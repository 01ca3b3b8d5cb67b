// Life of everything that can be hurt and killed, and the loot it leaves: a marble, or a life orb
// that comes more often the lower the heroine's life is.
#pragma once

#include "cocos2d.h"

class Hittable {
public:
    virtual ~Hittable() = default;

    virtual void takeDamage(int damage);
    virtual bool isDead() const { return life == 0; }
    virtual void resetLife() { life = maxLife; }
    virtual void setLife(int n);
    virtual void setMaxLife(int n);
    virtual void addLife(int n);
    // Default: the loot falls 0.1 s later where the object died, run on its body sprite.
    virtual void die();
    virtual void dropLoot(cocos2d::Vec2 position);
    // 0 when maxLife is 0.
    virtual int getLifePercent() const;

    // The extra chance of a life orb by the heroine's life (half hearts) and heart containers.
    static int lifeOrbBonus(int life, int containers);
    // Whether a life orb about to drop is a big one: one in two while the heroine is below three
    // half hearts, else one in ten. Draws once.
    static bool drawBigLifeOrb();

    int life = 1;
    int maxLife = 1;
    // Percent chance of a marble; enemies that drop marbles set it.
    int dropChance = 0;
    int bonusChance = 0;
};
