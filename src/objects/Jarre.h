// Jars: pushable blocks with one point of life. A hit breaks them into debris and rolls for loot;
// the big jar takes more than an ordinary swing.
#pragma once

#include "actors/Hittable.h"
#include "objects/PushableObject.h"

class Jarre : public Hittable, public PushableObject {
public:
    // The chance, in percent, that a broken jar leaves a marble.
    static constexpr int kDropChance = 25;

    static Jarre* create(cocos2d::ValueMap& data);

    bool initWithData(cocos2d::ValueMap& data) override;
    // Crushed: sound, loot roll, debris; gone for the rest of the room's life in memory.
    void die() override;
    // A jar in the air is held still while the room is paused; one standing is never paused.
    void pauseObject() override;
    void resumeObject() override;

protected:
    Jarre() = default;
    void breakApart();
    virtual bool big() const { return false; }
};

class BigJarre final : public Jarre {
public:
    static BigJarre* create(cocos2d::ValueMap& data);
    void die() override { breakApart(); }
    void pauseObject() override { GameObject::pauseObject(); }
    void resumeObject() override { GameObject::resumeObject(); }

protected:
    bool big() const override { return true; }

private:
    BigJarre() = default;
};
