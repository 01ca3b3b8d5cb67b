// The rune chest: never opened by hand. Near it, the heroine types its word on the rune board; while
// closed it hums that word every few seconds, louder the nearer she stands.
#pragma once

#include "objects/Container.h"

class MusicomCoffre final : public Container {
public:
    static MusicomCoffre* create(cocos2d::ValueMap& data);
    ~MusicomCoffre() override;

    bool initWithData(cocos2d::ValueMap& data) override;
    bool init() override;
    // The word's registration while she is near, and the humming.
    void update(float dt) override;
    // The lid's animation, then the reward show; only once the word was typed.
    void open() override;
    void showOpened() override;
    void activate() override;
    void destroyObject() override;

    // Whether she stands near enough for the word to count.
    bool heroineNear() const;
    // The volume of a hummed note for her distance to the chest.
    static float humVolume(float distance);
    // Called by the rune board when the word is typed.
    void wordSolved();

    cocos2d::Sprite* openedSprite = nullptr;
    cocos2d::Sprite* closedSprite = nullptr;
    std::string enigma;
    GameObject* player = nullptr;
    bool solved = false;
    bool humming = false;

private:
    MusicomCoffre() = default;
    void hum();
    void humNote(int rune);
    void showReward();
    void finishReward();
};
