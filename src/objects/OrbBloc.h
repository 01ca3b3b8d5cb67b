// A coloured tiled block that is solid only once the heroine owns the orb of its colour; until
// then it is drawn "off" and can be walked through. While on, a few of its tiles twinkle every 5 s.
#pragma once

#include "actors/GameObject.h"

class TiledStandardSprite;

class OrbBloc final : public GameObject {
public:
    static constexpr float kTwinklePeriod = 5.0f;

    static OrbBloc* create(cocos2d::ValueMap& data);
    // The twinkle call-back is bound to the block: it goes with it.
    ~OrbBloc() override;

    bool init() override;
    void update(float dt) override;
    bool initWithData(cocos2d::ValueMap& data) override;

    // One twinkle pass; it reschedules itself.
    void twinkle();
    // The colour index of an editor name: 0 blue, 1 green, 2 red, 3 yellow; -1 for any other.
    static int colourOf(const std::string& editorName);
    // How many tiles twinkle in one pass over a block of `tiles` tiles: one per started ten.
    static int twinkleCount(int tiles);
    bool owned() const;

    TiledStandardSprite* onSprite = nullptr;  // owning reference; a child of the body sprite
    TiledStandardSprite* offSprite = nullptr; // owning reference; a child of the body sprite
    int colour = 0;
    cocos2d::Size tiledSize;

private:
    OrbBloc() = default;
};
