// One rune on the board: shown only once learned; a press plays its note, dips it and floats its
// picture up from the heroine, and it is ready again 0.6 s later.
#pragma once

#include "cocos2d.h"

class Rune final : public cocos2d::Sprite {
public:
    static constexpr int kMoveTag = 9182;

    static Rune* create(cocos2d::Vec2 position, int index);
    virtual bool init(cocos2d::Vec2 position, int index);
    void update(float dt) override;

    cocos2d::Vec2 getHomePosition() const { return home; }
    bool isPlaying() const { return playing; }
    void setPlaying(bool on) { playing = on; }
    void play();
    void release();

    int index = 0;

private:
    Rune() = default;

    bool playing = false;
    cocos2d::Vec2 home;
};
