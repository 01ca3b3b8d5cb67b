// A crystal egg: the prize at the end of a palace. When the heroine stands by it, she walks up to
// it, it rises among sparkles and turning rays, the screen turns white, the egg is hers and she is
// taken back to the library. A taken egg is saved and gone when its room is built again.
#pragma once

#include "actors/GameObject.h"

class CristalEgg final : public GameObject {
public:
    static CristalEgg* create(cocos2d::ValueMap& data);

    bool initWithData(cocos2d::ValueMap& data) override;
    bool init() override;
    void update(float dt) override;
    void saveState(cocos2d::ValueMap& roomState) override;
    void loadState(cocos2d::ValueMap& roomState) override;

    // The egg vanishes and its item is set; without any show when a saved room says it is taken.
    void giveEgg();
    // Which of the four eggs the editor name is exactly: 0..3, -1 for none.
    static int eggIndex(const std::string& editorName);

    GameObject* player = nullptr;
    bool done = false;

private:
    CristalEgg() = default;
    void startShow();
    void onHeroineArrived();
    void sparkle();
    void lightShow();
    void addRay(float direction);
    void whiteOut();

    // Where the egg sprite stood when the show began; the rays turn there.
    cocos2d::Vec2 showCentre;
};
