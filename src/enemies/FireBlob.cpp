// The fire blob's embers, hop back at the heroine and burst.
#include "enemies/FireBlob.h"

#include "actors/EnemyCommon.h"
#include "core/GameRandom.h"
#include "enemies/BlobSenses.h"
#include "enemies/SoulProjectile.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"

// Adds to the hopping blob what a burning one does: a trail of embers, a hop back at the heroine
// after a knock, and a burst of souls at death. The knock only sets counterHop; onActionFinished
// spends it once the blob is no longer knocked back. Embers and burst both get their projectiles
// from makeSoul and then change them to suit.
USING_NS_CC;

const std::array<std::string, 5> FireBlob::animationNames = {"fireblob_stand", "fireblob_walk", "fireblob_prejump",
                                                             "fireblob_jump", "fireblob_fallimpact"};
// Frames per second, in the order of animationNames: 20 means 0.05 s a frame and 100 / 3 means
// 0.03 s.
const float FireBlob::animationFps[5] = {20, 100.0f / 3, 20, 100.0f / 3, 100.0f / 3};
const bool FireBlob::animationLoops[5] = {true, true, false, false, false};

namespace {

const float kFireBlobBaseWeights[4] = {10, 35, 15, 25};

// Each blob keeps only a reference to its variety, so this must outlive them all.
const FireBlob::Variety kFireBlobKind{
    {"FireBlob", FireBlob::animationNames.data(), FireBlob::animationFps, FireBlob::animationLoops, 5, 3, 2,
     kFireBlobBaseWeights, 4, FireBlob::Stand, FireBlob::usualStandDuration, FireBlob::usualHopForward, 40, 28, 26, true, false, true, Color3B(150, 0, 24)},
    true,
};

} // namespace

FireBlob::FireBlob() : FireBlob(kFireBlobKind) {}

FireBlob* FireBlob::create(ValueMap& data, LightingShader* lighting) {
    auto* blob = new FireBlob();
    if (!blob->initWithData(data, lighting)) {
        delete blob;
        return nullptr;
    }
    blob->autorelease();
    return blob;
}

PlayerObject* FireBlob::hero() {
    GameObject* found = EnemyCommon::findPlayer();
    return found ? found->toPlayerObject() : nullptr;
}

void FireBlob::leaveTrail() {
    // The remembered spot starts at the origin, so the first frame always leaves an ember.
    if (kind.burning && lastEmberPosition.distance(getPosition()) > kEmberStep) {
        lastEmberPosition = getPosition();
        dropEmber();
    }
}

void FireBlob::onActionFinished() {
    // A pending counterHop survives the freeze, since this returns before it is read.
    if (aiFrozen) return;
    if (counterHop && !knockedBack) {
        // Hurt, it hops at her: ahead when the way is open, else straight up, drifting her way.
        state = Jump;
        stateDone = false;
        counterHop = false;
        PlayerObject* h = hero();
        // With no heroine, or one at exactly the same x, it goes left.
        direction = moveDirection = h && h->getPositionX() > getPositionX() ? 1 : -1;
        startHop(true);
        return;
    }
    HoppingBlob::onActionFinished();
}

SoulProjectile* FireBlob::makeSoul(Vec2 at) { return SoulProjectile::create(at, false, zDepth); }

SoulProjectile* FireBlob::dropEmber() {
    const Vec2 centre = collider ? collider->getPosition() : getPosition();
    const float h = collider ? collider->getRect().size.height : 20;
    // The ember starts 6 px above the box's lower edge: a height of 28 puts it 14 - 6 = 8 px below
    // the centre.
    SoulProjectile* ember = makeSoul(centre - Vec2(0, h / 2 - 6));
    if (!ember) return nullptr;
    ember->stopOnSolid = false;
    if (RigidBody* b = ember->body) {
        b->gravity = true;
        // With its own motion zeroed and gravity on, the ember just drops. The air parameters are
        // copied last so that they take the zeros too.
        b->direction = b->auxVector1 = b->velocity = b->maxVelocity = Vec2::ZERO;
        b->acceleration = b->auxVector2 = b->deceleration = b->auxVector3 = Vec2::ZERO;
        b->copyToAirParameters();
    }
    // It stays 3 s where it fell, fades for 1 s and goes; the room keeps it until then.
    if (Sprite* s = ember->sprite) {
        // The soul's own lifetime action is stopped first, or it could end the ember early; the
        // new one takes over its tag.
        s->stopActionByTag(SoulProjectile::kLifeTimeTag);
        Action* stay = Sequence::create(DelayTime::create(3.0f), FadeOut::create(1.0f),
                                        CallFunc::create([ember] { ember->removeShot(); }), nullptr);
        stay->setTag(SoulProjectile::kLifeTimeTag);
        s->runAction(stay);
    }
    return ember;
}

void FireBlob::deathBurst() {
    BlobSenses::Spray spray;
    for (int i = 0; i < 8; ++i) {
        const Vec2 centre = collider ? collider->getPosition() : getPosition();
        // A remainder of 0 to 6 becomes a shift of -3 to 3 px.
        const int dx = GameRandom::next() % 7 - 3;
        const int dy = GameRandom::next() % 7 - 3;
        SoulProjectile* soul = makeSoul(centre + Vec2(dx, dy));
        if (!soul) continue;
        soul->fadeOnImpact = true;
        soul->lingerTime = 2.0f;
        spray.throwShot(soul->body, i, GameRandom::next() % 2 == 1 ? 1 : -1);
    }
}
