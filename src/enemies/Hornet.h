// The hornet and the ice hornet: gravity-free crawlers that keep to one surface (a floor, a
// ceiling or a wall), travel along it in 60 px steps and turn back where the way is blocked, the
// surface ends under their leading corner, or a hazard lies ahead. The map object decides the
// surface: "Turned" makes the way run up and down a wall, "FlipY" puts the feet on the other side
// (a ceiling, or a wall on the left) and "Rotation" turns the picture to match.
#pragma once

#include "actors/NeoEnnemi.h"
#include "enemies/ForwardProbe.h"

class Hornet : public NeoEnnemi {
public:
    // What tells the two kinds apart.
    struct Kind {
        const char* sheet;
        const char* animation; // also the first frame's prefix
        const char* name;      // object name, added type, collider names and tags
        int life;
        bool collectiblesBlock; // the ice hornet's probes pass through pick-ups
    };
    static const Kind kHornet;
    static const Kind kIceHornet;

    static Hornet* create(cocos2d::ValueMap& data);

    bool initWithData(cocos2d::ValueMap& data) override;
    bool init() override;
    void updateBehaviour(float dt) override;
    void think() override;
    void onActionFinished() override { nextAction(); }

    // Whether the way on along the surface toward `walkDirection` is free.
    bool checkMove();

    bool turned = false;
    const Kind& kind;

protected:
    explicit Hornet(const Kind& k) : kind(k), probe(this, {10, k.collectiblesBlock}) {}
    using NeoEnnemi::init;

private:
    ForwardProbe probe;
};

class IceHornet final : public Hornet {
public:
    static IceHornet* create(cocos2d::ValueMap& data);

private:
    IceHornet() : Hornet(kIceHornet) {}
};
