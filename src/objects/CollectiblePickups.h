// The simple pick-ups placed on maps: each adds one unit of one inventory item and is remembered as
// taken in the room's saved state.
#pragma once

#include "objects/Collectible.h"

#include <string>

// Gives a family of one-unit pick-ups a single implementation, so that a member differs only by
// its constant Kind record. A macro writes each member class with a private constructor that
// passes its own record down, and the static create goes through the shared make template for
// allocation and init. The record is held by reference, so it must outlive the object; the static
// kKind members do.
class SimpleCollectible : public Collectible {
public:
    // What one member of the family is.
    struct Kind {
        const char* className;
        // Looked up as a sprite frame name, so the sheet holding it has to be loaded before init.
        const char* frameName;
        // The looping animation of the sprite, or null.
        const char* animation;
        // Passed with index to Interface::addItem; together they pick the inventory slot.
        int category;
        int index;
    };

    bool initWithData(cocos2d::ValueMap& data) override;
    bool initAt(cocos2d::Vec2 position) override;
    bool init() override;
    void pickUp() override;
    void saveState(cocos2d::ValueMap& roomState) override;
    void loadState(cocos2d::ValueMap& roomState) override;

    const Kind& kind;

protected:
    explicit SimpleCollectible(const Kind& k) : kind(k) {}
    // Two-step creation: an object whose init fails is deleted here and null comes back. On
    // success the result is autoreleased, so a caller that keeps it must retain it or hand it to
    // something that does.
    template <class T> static T* make(cocos2d::ValueMap& data) {
        auto* object = new T();
        if (!object->initWithData(data)) {
            delete object;
            return nullptr;
        }
        object->autorelease();
        return object;
    }
};

// The friend line lets make, a member of the base, call the private constructor. A new member also
// needs its kKind defined in the .cpp, or it will not link.
#define BW_SIMPLE_COLLECTIBLE(Name)                                                                          \
    class Name final : public SimpleCollectible {                                                            \
    public:                                                                                                  \
        static Name* create(cocos2d::ValueMap& data) { return make<Name>(data); }                            \
        static const Kind kKind;                                                                             \
                                                                                                             \
    private:                                                                                                 \
        Name() : SimpleCollectible(kKind) {}                                                                 \
        friend class SimpleCollectible;                                                                      \
    };

BW_SIMPLE_COLLECTIBLE(Berry)
BW_SIMPLE_COLLECTIBLE(Bug)
BW_SIMPLE_COLLECTIBLE(Diamond)
BW_SIMPLE_COLLECTIBLE(Star)
BW_SIMPLE_COLLECTIBLE(Token)
BW_SIMPLE_COLLECTIBLE(SmallKey)

#undef BW_SIMPLE_COLLECTIBLE
