// The death shows' explosions and rays of light.
#include "bosses/BossDeathShow.h"

#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"
#include "bosses/BossRoomEvent.h"
#include "core/GameRandom.h"
#include "core/ResourceArchives.h"
#include "effects/LayersGesture.h"
#include "effects/OneShotEffects.h"
#include "effects/SpriteBatchShader.h"
#include "world/Camera2D.h"
#include "world/GameRoom.h"

// Gives the bosses' death sequences their explosions, light rays, white blast and camera shake,
// and a way to reach the arena event. The rays are all children of one batch node, which raysBatch
// looks up by the same key each time, so clearLightRays can remove them together.
// registerLightRayFrame has to run before the first ray, because rays are created by frame name.
USING_NS_CC;

namespace {
constexpr int kRaysZ = 98;
const char* const kRayFrame = "get_egg_lights.png";

SpriteBatchShader* raysBatch() {
    return LayersGesture::getBatchNode(kRaysZ, "get_egg_lights" + std::to_string(kRaysZ), "get_egg_lights");
}
} // namespace

namespace BossDeathShow {

void registerLightRayFrame() {
    Texture2D* texture = getTextureFromArchive("divers.dat", kRayFrame);
    if (!texture) return;
    SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(0, 0, 1024, 1024)),
                                                    kRayFrame);
}

void spawnExplosion(Vec2 position, bool big, int layer) {
    playFx(big ? "death_big" : "death_small", position, layer, 1.0f / 32);
    if (SoundEngine* sound = SoundEngine::getInstance()) sound->playEffect(AudioStrut::player_monsterdie);
}

void spawnLightRay(Vec2 position, int spin) {
    SpriteBatchShader* batch = raysBatch();
    Sprite* ray = Sprite::createWithSpriteFrameName(kRayFrame);
    if (!batch || !ray) return;
    ray->setPosition(position);
    ray->setOpacity(0);
    ray->setRotation(static_cast<float>(GameRandom::next() % 360));
    batch->addChild(ray);
    // Fade, turn and hold run side by side as separate actions.
    ray->runAction(FadeIn::create(0.8f));
    ray->runAction(RotateBy::create(10, spin * 420.0f));
    // A draw of 10 holds for 2.8 s. Even the shortest hold, 1.8 s, outlasts the 0.8 s fade-in, so
    // the two fades never work on the opacity at once.
    const float hold = static_cast<float>(GameRandom::next() % 25) / 10 + 1.8f;
    ray->runAction(Sequence::create(DelayTime::create(hold), FadeOut::create(0.8f), nullptr));
}

void clearLightRays() {
    if (SpriteBatchShader* batch = raysBatch()) batch->removeAllChildren();
}

// steps is taken by value, so the actions appended here do not show up in the caller's list.
void runWhiteBlast(Vec2 position, Vector<FiniteTimeAction*> steps, const std::function<void()>& finish,
                   Node* fallback) {
    Sprite* white = createSpriteFromArchive("divers.dat", "WhiteBackground.png");
    if (white && LayersGesture::current) {
        white->setScale(30);
        white->setPosition(position);
        white->setOpacity(0);
        LayersGesture::current->addChild(white, 99);
        steps.pushBack(FadeOut::create(1.0f));
        steps.pushBack(RemoveSelf::create());
        steps.pushBack(CallFunc::create(finish));
        // Runs beside the steps, not before them. Steps that last less than 1 s would let the
        // fade-out begin while this is still raising the opacity.
        white->runAction(FadeIn::create(1.0f));
        white->runAction(Sequence::create(steps));
        return;
    }
    // With neither a white picture on a current layer nor a fallback, nothing runs, and finish is
    // not called.
    if (!fallback) return;
    // Stands in for the 1 s fade-out, so finish comes at the same moment either way.
    steps.pushBack(DelayTime::create(1.0f));
    steps.pushBack(CallFunc::create(finish));
    fallback->runAction(Sequence::create(steps));
}

Vec2 randomOffset(int span, int push) {
    auto draw = [span, push] {
        // With span 100 and push 20, v runs from -50 to 49; -10 becomes -30 and 0 becomes 20, so
        // no result lies between -20 and 20.
        const int v = GameRandom::next() % span - span / 2;
        return static_cast<float>(v < 0 ? v - push : v + push);
    };
    // Two statements fix the order of the draws; as arguments of one call, C++ would leave the
    // order open.
    const float y = draw();
    const float x = draw();
    return Vec2(x, y);
}

BossRoomEvent* roomEvent() {
    // The current layer may be something other than a room, or null; the cast turns both into a
    // null result.
    auto* room = dynamic_cast<GameRoom*>(LayersGesture::current);
    return room ? dynamic_cast<BossRoomEvent*>(room->findObjectByName("BossRoomEvent")) : nullptr;
}

void shakeAmplitude(Vec2 amplitude) {
    if (Camera2D::current) Camera2D::current->setShakeAmplitude(amplitude);
}

} // namespace BossDeathShow
