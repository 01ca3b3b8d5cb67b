// Grids: the off-screen picture of the node's children.
#include "2d/GridBase.h"

#include "2d/RenderTexture.h"
#include "base/Director.h"

#include <cmath>

namespace cocos2d {

GridBase::~GridBase() {
    CC_SAFE_RELEASE(_target);
}

bool GridBase::initWithSize(const Size& gridSize) {
    CC_GUARD(gridSize.width >= 1.0f && gridSize.height >= 1.0f, false,
             "Grid: a grid needs at least one cell (%g x %g)", gridSize.width, gridSize.height);
    _gridSize = Size(std::floor(gridSize.width), std::floor(gridSize.height));
    const Size area = Director::getInstance()->getWinSize();
    _step = Vec2(area.width / _gridSize.width, area.height / _gridSize.height);
    // The picture keeps the screen's projection: one design pixel, one texel.
    _target = RenderTexture::create(static_cast<int>(area.width), static_cast<int>(area.height));
    if (!_target) return false;
    _target->retain();
    _target->setKeepMatrix(true);
    calculateVertexPoints();
    return true;
}

void GridBase::beforeDraw() {
    _target->beginWithClear(0.0f, 0.0f, 0.0f, 0.0f);
}

void GridBase::afterDraw(Renderer* renderer) {
    _target->end();
    blit(renderer);
}

} // namespace cocos2d
