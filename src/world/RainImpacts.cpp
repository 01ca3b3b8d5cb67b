// The rain splash spawner: its timer and the splashes along each piece's top edge.
#include "world/RainImpacts.h"

#include "actors/GameObject.h"
#include "core/AnimationBuilder.h"
#include "core/GameRandom.h"
#include "effects/SpriteBatchShader.h"
#include "physics/Collider.h"
#include "world/GameRoom.h"

#include <cmath>

USING_NS_CC;

namespace {

const char* const kRainImpactSheet = "materialsSpriteSheet";
const int kSplashDepth = 6;

} // namespace

RainImpacts* RainImpacts::create(float level) {
    auto* impacts = new (std::nothrow) RainImpacts();
    if (impacts && impacts->init(level)) {
        impacts->autorelease();
        return impacts;
    }
    delete impacts;
    return nullptr;
}

RainImpacts::~RainImpacts() {
    Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

bool RainImpacts::init() {
    elapsed = 0.0f;
    interval = 0.1f;
    intensity = 10.0f;
    active = false;
    animation = buildAnimation("rainimpact", kRainImpactSheet);
    return true;
}

bool RainImpacts::init(float level) {
    if (!init()) return false;
    // The map reads its level within 0..100; no rain (or no number) never splashes.
    intensity = level > 0.0f ? level : 0.0f;
    interval = 1.0f / std::sqrt(intensity);
    return true;
}

void RainImpacts::activate() {
    active = true;
    Director::getInstance()->getScheduler()->scheduleUpdate(this, 1, false);
}

void RainImpacts::deactivate() {
    active = false;
    Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

void RainImpacts::update(float dt) {
    if (!active) return;
    elapsed += dt;
    if (!(elapsed > interval)) return;
    if (auto* room = dynamic_cast<GameRoom*>(LayersGesture::current)) {
        for (const char* tag : {"Sol", "Wall", "CrossableBloc", "OneWayBloc"})
            for (GameObject* piece : room->findObjectsByType(tag)) {
                Collider* c = piece->collider;
                if (!c || piece->destroyed) continue;
                spawnSplashes(c->getPosition(), Size(c->getSize().x, c->getSize().y), piece->slopeFactor, piece->id);
            }
    }
    elapsed = 0.0f;
}

int RainImpacts::spawnSplashes(const Vec2& centre, const Size& size, float slope, int pieceId) {
    float w = size.width;
    const float h = size.height;
    // A piece wider than any of the game's splashes along the middle kMaxSpan pixels only.
    if (!(w <= float(kMaxSpan)))
        w = float(clampedInt(Value(w), 0, kMaxSpan, GameRoom::objectSource(pieceId), "splash span"));
    const float left = centre.x - w / 2.0f, top = centre.y + h / 2.0f;
    const int span = int(w);
    // A piece less than a pixel wide has no place for a splash.
    if (span < 1) return 0;
    const float gap = 60.0f / intensity;
    if (w <= gap && !(float(GameRandom::next() % 60) <= w)) return 0;
    const int count = int(std::floor(w / (gap + 60.0f))) + 1;
    SpriteBatchShader* batch = LayersGesture::getBatchNode(kSplashDepth, kRainImpactSheet + std::to_string(kSplashDepth), kRainImpactSheet);
    // Each splash starts within the interval (a minute at most: the lightest rain is far quicker).
    const int window = int(std::ceil((interval < 60.0f ? interval : 60.0f) * 1000.0f));
    for (int i = 0; i < count; ++i) {
        const float delay = float(GameRandom::next() % std::max(window, 1)) / 1000.0f;
        const float sx = left + float(GameRandom::next() % span);
        if (!batch) continue; // no room layer to splash in
        Sprite* splash = Sprite::createWithSpriteFrameName("rainimpact_0000.png");
        if (!splash) splash = Sprite::create();
        splash->setVisible(false);
        batch->addChild(splash);
        // On a diagonal block the splash follows its top edge.
        float sy = top + splash->getContentSize().height / 2.0f + (sx - left) * slope;
        if (slope > 0.0f) sy -= h;
        splash->setPosition(sx, sy);
        animation->setDelayPerUnit(0.05f);
        splash->runAction(Sequence::create(DelayTime::create(delay), Show::create(), Animate::create(animation),
                                           RemoveSelf::create(), nullptr));
    }
    return count;
}
