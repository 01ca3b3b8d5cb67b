// The plain chests, small and big: the heroine opens them by hand with Up.
#pragma once

#include "objects/Container.h"

class Coffre : public Container {
public:
    static Coffre* create(cocos2d::ValueMap& data);

    bool initWithData(cocos2d::ValueMap& data) override;
    bool init() override;
    // The lid, the sound and the opening burst; once.
    void open() override;
    void showOpened() override;
    void pauseObject() override;
    void resumeObject() override;

    cocos2d::Sprite* openedSprite = nullptr;
    cocos2d::Sprite* closedSprite = nullptr;
    cocos2d::Sprite* openingOverlay = nullptr;

protected:
    Coffre() = default;
    // The pictures' frame name without the frame number: "coffre_small" or "coffre_big".
    virtual const char* pictureName() const { return "coffre_small"; }
    virtual bool big() const { return false; }
};

class BigCoffre final : public Coffre {
public:
    static BigCoffre* create(cocos2d::ValueMap& data);

protected:
    const char* pictureName() const override { return "coffre_big"; }
    bool big() const override { return true; }

private:
    BigCoffre() = default;
};
