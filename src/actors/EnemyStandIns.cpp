// Recording stand-ins for the pick-ups and the arena's kill count.
#include "actors/EnemyStandIns.h"

#include "effects/LayersGesture.h"
#include "effects/SpriteBatchShader.h"

#include <cmath>

USING_NS_CC;

std::vector<std::string> EnemyStandIns::calls;

namespace {
std::string coords(cocos2d::Vec2 p) {
    return std::to_string(static_cast<int>(std::lround(p.x))) + " " + std::to_string(static_cast<int>(std::lround(p.y)));
}
// Until the pick-ups exist, a dropped one is shown where it fell for a few seconds, so a kill's
// loot can be seen in play; it cannot be taken.
void showLoot(const std::string& frameName, Vec2 position) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    SpriteBatchShader* batch =
        frame ? LayersGesture::getBatchNode(5, "materialsSpriteSheet5", "materialsSpriteSheet") : nullptr;
    if (!batch) return;
    Sprite* loot = Sprite::createWithSpriteFrame(frame);
    loot->setPosition(position);
    batch->addChild(loot);
    loot->runAction(
        Sequence::create(DelayTime::create(3.0f), FadeOut::create(0.5f), RemoveSelf::create(), nullptr));
}
} // namespace

void EnemyStandIns::createMarble(cocos2d::Vec2 position, int bigChance, int zDepth) {
    calls.push_back("Bille::createAt " + coords(position) + " " + std::to_string(bigChance) + " " +
                    std::to_string(zDepth));
    showLoot("bille1_0000.png", position);
}

void EnemyStandIns::createLifeOrb(cocos2d::Vec2 position, bool big) {
    calls.push_back("LifeOrb::createAt " + coords(position) + (big ? " big" : " small"));
    showLoot(big ? "lifeorb_0000.png" : "lifeorbsmall_0000.png", position);
}

void EnemyStandIns::addKill() { calls.push_back("KillEnnemiesEvent::addKill"); }

void EnemyStandIns::createDebris(const std::string& sheet, cocos2d::Vec2 position) {
    calls.push_back("DestructibleFX::create " + sheet + " " + coords(position));
}
