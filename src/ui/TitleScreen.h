// The title backdrop behind the start menu: two drifting sky strips, the hills, the house, the
// turning mill and three rows of swaying grass, all lit by the border light.
#pragma once

#include "cocos2d.h"

class TitleScreen final : public cocos2d::Sprite {
public:
    static constexpr float kWidth = 480.0f;
    static constexpr float kHeight = 270.0f;
    // Seconds for strip A and strip B to drift one picture width.
    static constexpr float kStripADrift = 75.0f;
    static constexpr float kStripBDrift = 60.0f;

    static TitleScreen* create();
    bool init() override;
    void visit(cocos2d::Renderer* renderer, const cocos2d::Mat4& parentTransform, uint32_t parentFlags) override;

    // The middle pictures of the two drifting strips (their copies are their children).
    cocos2d::Sprite* getStripA() const { return stripA; }
    cocos2d::Sprite* getStripB() const { return stripB; }
    cocos2d::Sprite* getMill() const { return mill; }
    // The grass tufts of a row (0 back, 1 middle, 2 front), in placing order.
    const std::vector<cocos2d::Sprite*>& getGrassRow(int row) const { return grass[row]; }

private:
    TitleScreen() = default;
    // Three copies of a strip picture: the middle one a child of the backdrop at `at`, the other two
    // inside it at (leftX, copyY) and (rightX, copyY), one picture to each side.
    cocos2d::Sprite* addStrip(const std::string& frame, const cocos2d::Vec2& at, float leftX, float rightX,
                              float copyY);
    void addGrassRow(int row);

    cocos2d::Sprite* stripA = nullptr;
    cocos2d::Sprite* stripB = nullptr;
    cocos2d::Sprite* mill = nullptr;
    std::vector<cocos2d::Sprite*> grass[3];
};
