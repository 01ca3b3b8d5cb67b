// The talk cycle's shared pieces and the town creatures' wandering.
#include "npcs/TalkingCharacter.h"

#include "core/GameRandom.h"
#include "physics/Collider.h"
#include "physics/PhysicEngine.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "ui/Musicom.h"
#include "world/ObjectRegistry.h"

#include <algorithm>
#include <cmath>

USING_NS_CC;

namespace {

constexpr float kTalkReach = 64;
constexpr float kHandOverGap = 36;
constexpr float kFrameDelay = 0.04f;
constexpr float kWalkSpeed = 12; // px per second
constexpr float kShortestStep = 12;

} // namespace

std::vector<std::string> TalkingCharacter::readStrings(ValueMap& data, const std::string& key) {
    std::vector<std::string> out;
    auto found = data.find(key);
    if (found == data.end() || found->second.getType() != Value::Type::VECTOR) return out;
    for (const Value& v : found->second.asValueVector())
        out.push_back(v.asString());
    return out;
}

std::string TalkingCharacter::sentenceAt(int index) const {
    if (index < 0 || size_t(index) >= sentences.size()) return "";
    return sentences[size_t(index)];
}

void TalkingCharacter::buildBody(const std::string& tag) {
    RigidBody* b = RigidBody::create();
    b->direction = Vec2(0, 0.5f);
    b->auxVector1 = Vec2(1, 2);
    b->velocity = Vec2::ZERO;
    b->maxVelocity = b->acceleration = b->auxVector2 = b->deceleration = Vec2(1, 4);
    b->copyToAirParameters();
    b->wholeMove = false;
    b->frozen = false;
    b->gravity = true;
    setRigidBody(b);

    Collider* solid = Collider::create(18, 24, tag, tag, this);
    solid->ignoreList = {"Player", "Ennemi", "NPC"};
    setCollider(solid);
    setTriggerCollider(Collider::create(24, 24, tag, tag, this));
    listedTypes = {"DeadZone", "HitZone"};

    addRecord(new ActionStand(1.0f, 6.0f));
    const Vec2 p = getPosition();
    addRecord(new ActionWalkTo(-1, p - Vec2(60, 0), p + Vec2(60, 0)));
    sequences = {{records[0], records[1]}};
}

void TalkingCharacter::findPlayer() {
    GameObject* found = ObjectRegistry::findObjectByName("Player");
    player = found ? found->toPlayerObject() : nullptr;
}

bool TalkingCharacter::playerNear(float floorY) const {
    if (!player || !player->collider) return false;
    if (player->getPosition().distance(getPosition()) >= kTalkReach) return false;
    const float rise = player->collider->getRect().getMinY() - floorY;
    return rise > -5 && rise < 48;
}

bool TalkingCharacter::playerCanTalk() const {
    return player && player->body && player->body->grounded && !player->inCutscene && player->controllable;
}

bool TalkingCharacter::startSpeech(const std::string& sentence) {
    if (!Musicom::showSpeech(sentence, bubblePosition(), [this] { onSpeechShown(); })) return false;
    Musicom::showSubtitles(sentence);
    stopCurrentAction();
    speechDone = false;
    speaking = true;
    playerReady = false;
    return true;
}

void TalkingCharacter::updateFarSpeech() {
    if (speaking && leaveTimer <= 0) {
        closeSpeech();
        speaking = false;
        leaveTimer = 1;
    }
    if (!speaking) leaveTimer = 1;
}

void TalkingCharacter::walkPlayerIn(bool standPose) {
    const float gap = getPositionX() - player->getPositionX();
    if (std::fabs(gap) > kHandOverGap) {
        const Vec2 spot = getPosition() + Vec2(gap > 0 ? -kHandOverGap : kHandOverGap, 0);
        player->walkTo([this] { setPlayerReady(true); }, spot);
        return;
    }
    player->lockControls();
    if (standPose) player->playAnimationNamed("player_stand", 16, true);
    runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([this] { setPlayerReady(true); }), nullptr));
}

void TalkingCharacter::holdStand(const std::string& standAnimation) {
    if (!speaking || (currentAction && !currentAction->isDone())) return;
    Vector<FiniteTimeAction*> hold;
    if (standAnimation.empty())
        hold.pushBack(CallFunc::create([this] { stopAnimation(); }));
    else
        hold.pushBack(CallFunc::create([this, standAnimation] { playNamedAnimation(standAnimation, kFrameDelay, true); }));
    hold.pushBack(DelayTime::create(1.0f));
    runPlan(hold);
}

void TalkingCharacter::sayThen(const std::string& sentence, const std::function<void()>& next) {
    if (!Musicom::showSpeech(sentence, bubblePosition(), next)) {
        CCLOG("%s: another bubble is up; the hand-over goes on without \"%s\"", getName().c_str(), sentence.c_str());
        next();
        return;
    }
    Musicom::showSubtitles(sentence);
}

void TalkingCharacter::closeSpeech() {
    Musicom::hideSubtitles();
    Musicom::hideSpeech();
}

void TalkingCharacter::endHandOver() {
    if (player) player->unlockControls();
    speaking = false;
    leaveTimer = 1;
}

void TalkingCharacter::wander(const std::string& standAnimation, const std::string& walkAnimation) {
    if (sequences.empty()) return;
    Vector<FiniteTimeAction*> actions;
    for (ActionIA* record : sequences[0]) {
        if (auto* stand = dynamic_cast<ActionStand*>(record)) {
            if (standAnimation.empty())
                actions.pushBack(CallFunc::create([this] { stopAnimation(); }));
            else
                actions.pushBack(
                    CallFunc::create([this, standAnimation] { playNamedAnimation(standAnimation, kFrameDelay, true); }));
            actions.pushBack(DelayTime::create(stand->drawDuration()));
        } else if (auto* walk = dynamic_cast<ActionWalkTo*>(record)) {
            const float left = walk->firstPoint.x, right = walk->secondPoint.x;
            const float x = getPositionX();
            const float home = getInitialPosition().x;
            float m = left + (right - left) * float(GameRandom::next()) / 32767.0f - x;
            if (std::fabs(m) < kShortestStep) m = m >= 0 ? kShortestStep : -kShortestStep;
            // Away from home, a step further out turns back half of the time.
            if ((x > home && m > 0) || (x < home && m < 0))
                if (GameRandom::next() % 2 == 0) m = -m;
            m = std::max(left - x, std::min(m, right - x));
            const int d = m > 0 ? 1 : -1;
            moveDirection = d;
            actions.pushBack(CallFunc::create([this, d] { setDirection(d); }));
            actions.pushBack(
                CallFunc::create([this, walkAnimation] { playNamedAnimation(walkAnimation, kFrameDelay, true); }));
            actions.pushBack(MoveBy::create(std::fabs(m) / kWalkSpeed, Vec2(m, 0)));
        }
    }
    if (actions.size() > 1) runPlan(actions);
}

namespace {

bool listedOn(const NonPlayable* self, const Collider* partner) {
    for (const std::string& tag : self->listedTypes)
        if (partner->hasTag(tag) || (partner->owner && partner->owner->isType(tag))) return true;
    return false;
}

} // namespace

bool TalkingCharacter::checkMove(const std::vector<std::string>& groundIgnored) {
    if (!collider) return false;
    PhysicEngine* engine = PhysicEngine::getInstance();
    const float w = collider->getRect().size.width, h = collider->getRect().size.height;
    const float d = float(moveDirection);
    const Vec2 p = getPosition();

    Collider* front = Collider::create(2, 12, "CheckMove", "CheckMove", this);
    front->ignoreList = {"Player", "Ennemi", "NPC"};
    front->setPosition(p + Vec2((w / 2 + 1) * d, 0));
    bool failed = false;
    for (const ContactInfo& c : engine->getContacts(front, ContactFilterBoth))
        if (!c.colliderB->trigger || listedOn(this, c.colliderB)) failed = true;
    engine->forgetContacts(front);
    if (failed) return false;

    Collider* foot = Collider::create(2, 2, "CheckMove", "CheckMove", this);
    foot->ignoreList = groundIgnored;
    foot->setPosition(p + Vec2(w / 2 * d, -h / 2));
    bool ground = false;
    const float probeTop = foot->getRect().getMaxY();
    for (const ContactInfo& c : engine->getContacts(foot, ContactFilterBoth)) {
        if (listedOn(this, c.colliderB)) failed = true;
        if (c.colliderB->trigger) continue;
        if (c.colliderB->getRect().getMaxY() >= probeTop) failed = true; // a step or a wall ahead
        else ground = true;
    }
    engine->forgetContacts(foot);
    return !failed && ground;
}
