// The talk cycle's shared pieces and the town creatures' wandering.
#include "npcs/TalkingCharacter.h"

#include "core/AnimationBuilder.h"
#include "core/GameRandom.h"
#include "effects/LayersGesture.h"
#include "effects/SmoothMove.h"
#include "effects/StarSparkle.h"
#include "objects/CollectibleFunctions.h"
#include "physics/Collider.h"
#include "physics/PhysicEngine.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "ui/Musicom.h"
#include "world/ObjectRegistry.h"

#include <algorithm>
#include <cmath>

// Supplies the steps from which a talking creature builds its frame. The talk runs on speaking,
// speechDone, playerReady and leaveTimer: startSpeech resets them, callbacks report that the
// bubble has ended and that the heroine has arrived, and talkStep starts the hand-over when both
// have happened. The wandering turns the records made by buildBody into a plan of timed actions,
// and holdStand fills the same place with a stand during a talk. checkMove probes the way ahead in
// moveDirection, which wander sets.
USING_NS_CC;

namespace {

constexpr float kTalkReach = 64;
constexpr float kHandOverGap = 36;
constexpr float kTalkFrameDelay = 0.04f;
constexpr float kWalkSpeed = 12; // px per second
constexpr float kShortestStep = 12;

} // namespace

std::vector<std::string> TalkingCharacter::readStrings(ValueMap& data, const std::string& key) {
    std::vector<std::string> out;
    auto found = data.find(key);
    // A value of another type counts as absent: a single string under the key gives an empty list,
    // not a list of one.
    if (found == data.end() || found->second.getType() != Value::Type::VECTOR) return out;
    for (const Value& v : found->second.asValueVector())
        out.push_back(v.asString());
    return out;
}

std::string TalkingCharacter::sentenceAt(int index) const {
    if (index < 0 || size_t(index) >= sentences.size()) return "";
    return sentences[size_t(index)];
}

bool TalkingCharacter::savedDone(const ValueMap* entry) {
    if (!entry) return false;
    auto found = entry->find("Done");
    return found != entry->end() && found->second.asBool();
}

void TalkingCharacter::dress(GameObject* figure, const std::string& sheet, const std::string& firstFrame,
                             const std::vector<std::string>& animations) {
    // The depth is part of the first name, so figures of one sheet at different depths get
    // different names: "nuties" at depth 3 gives "nuties3".
    figure->setSpriteSheet(true, sheet + std::to_string(figure->zDepth), sheet);
    if (SpriteFrameCache::getInstance()->getSpriteFrameByName(firstFrame))
        figure->setSprite(Sprite::createWithSpriteFrameName(firstFrame));
    else
        CCLOG("%s: no frame %s", sheet.c_str(), firstFrame.c_str());
    for (const std::string& name : animations)
        if (Animation* animation = buildAnimation(name, sheet)) figure->addAnimation(animation, name);
}

void TalkingCharacter::aiStep(float dt) {
    if (disabled) return;
    if (aiEnabled)
        updateAI(dt);
    else
        updateIdle(dt);
}

// Only empty entries at the end are dropped; those in between still count, so {"a", "", "b", ""}
// gives 3.
int TalkingCharacter::talkCount() const {
    int count = int(sentences.size());
    while (count > 0 && sentences[size_t(count - 1)].empty())
        --count;
    return count;
}

void TalkingCharacter::buildBody(const std::string& tag, float shortestStand) {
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

    addRecord(new ActionStand(shortestStand, 6.0f));
    // The walk's limits are fixed here around the current position, so the creature must already
    // be in its place. At x = 200 it may walk between 140 and 260.
    const Vec2 p = getPosition();
    addRecord(new ActionWalkTo(-1, p - Vec2(60, 0), p + Vec2(60, 0)));
    // Indexes 0 and 1 are the stand and the walk only if the record list was empty before this
    // call, so a creature with further records has to add them afterwards. wander reads just this
    // first sequence.
    sequences = {{records[0], records[1]}};
}

void TalkingCharacter::findPlayer() {
    GameObject* found = ObjectRegistry::findObjectByName("Player");
    player = found ? found->toPlayerObject() : nullptr;
    if (!player) CCLOG("%s %d: no heroine in the room; it stays silent", getName().c_str(), id);
}

bool TalkingCharacter::linesComplete(size_t sentencesNeeded, size_t answersGiven, size_t answersNeeded) const {
    if (sentences.size() >= sentencesNeeded && answersGiven >= answersNeeded) return true;
    if (answersNeeded > 0)
        CCLOG("%s %d: %zu of %zu sentences and %zu of %zu answers; it stays silent", getName().c_str(), id,
              sentences.size(), sentencesNeeded, answersGiven, answersNeeded);
    else
        CCLOG("%s %d: %zu of %zu sentences; it stays silent", getName().c_str(), id, sentences.size(),
              sentencesNeeded);
    return false;
}

void TalkingCharacter::talkStep(float dt, float floorY, const std::function<void()>& startTalk,
                                const std::function<void()>& handOver) {
    leaveTimer -= dt;
    if (!playerNear(floorY)) {
        updateFarSpeech();
        return;
    }
    if (!speaking && playerCanTalk()) startTalk();
    // startTalk may have failed to open a bubble, so speaking is tested again before the timer is
    // renewed.
    if (!speaking) return;
    leaveTimer = 1;
    if (playerReady && speechDone) {
        // Both flags are cleared before the hand-over so that it starts once. speaking stays true,
        // which keeps a new talk from starting until endHandOver or the hand-over itself clears
        // it.
        playerReady = speechDone = false;
        closeSpeech();
        handOver();
    }
}

bool TalkingCharacter::playerNear(float floorY) const {
    if (!player || !player->collider) return false;
    if (player->getPosition().distance(getPosition()) >= kTalkReach) return false;
    // Height is measured from the bottom of her collider and both limits are exclusive: with
    // floorY at 100, feet at 96 or 147 count, feet at 95 or 148 do not.
    const float rise = player->collider->getRect().getMinY() - floorY;
    return rise > -5 && rise < 48;
}

bool TalkingCharacter::playerCanTalk() const {
    return player && player->body && player->body->grounded && !player->inCutscene && player->controllable;
}

bool TalkingCharacter::startSpeech(const std::string& sentence) {
    // A line past the end of a short list is empty: nothing to say, so no empty bubble that would
    // hold the character in its talk.
    if (sentence.find_first_not_of(' ') == std::string::npos) return false;
    // The talk flags change only after the bubble has been accepted, so a caller can try again on
    // a later frame.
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
    // Outside a talk the timer is held at 1, so the count of time away always begins with a full
    // second.
    if (!speaking) leaveTimer = 1;
}

// Call this after startSpeech, which clears playerReady, and only with a player found, since the
// pointer is not tested here.
void TalkingCharacter::walkPlayerIn(bool standPose) {
    const float gap = getPositionX() - player->getPositionX();
    if (std::fabs(gap) > kHandOverGap) {
        // The spot lies on the side she comes from, so she does not pass through the character:
        // with the character at 200, she goes to 164 from x = 120 and to 236 from x = 280.
        const Vec2 spot = getPosition() + Vec2(gap > 0 ? -kHandOverGap : kHandOverGap, 0);
        player->walkTo([this] { setPlayerReady(true); }, spot);
        return;
    }
    player->lockControls();
    if (standPose) player->playAnimationNamed("player_stand", 16, true);
    runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([this] { setPlayerReady(true); }), nullptr));
}

void TalkingCharacter::holdStand(const std::string& standAnimation, float frameDelay) {
    // An action still running is left to finish, so a call on every frame does not restart the
    // pose; a new one-second hold is planned only when nothing runs.
    if (!speaking || (currentAction && !currentAction->isDone())) return;
    Vector<FiniteTimeAction*> hold;
    if (standAnimation.empty())
        hold.pushBack(CallFunc::create([this] { stopAnimation(); }));
    else
        hold.pushBack(CallFunc::create(
            [this, standAnimation, frameDelay] { playNamedAnimation(standAnimation, frameDelay, true); }));
    hold.pushBack(DelayTime::create(1.0f));
    runPlan(hold);
}

void TalkingCharacter::sayThen(const std::string& sentence, const std::function<void()>& next) {
    if (!Musicom::showSpeech(sentence, bubblePosition(), next)) {
        CCLOG("%s: another bubble is up; the hand-over goes on without \"%s\"", getName().c_str(), sentence.c_str());
        // Here next runs before sayThen returns, so a caller must finish its own state changes
        // before the call.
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
                    CallFunc::create([this, standAnimation] { playNamedAnimation(standAnimation, kTalkFrameDelay, true); }));
            actions.pushBack(DelayTime::create(stand->drawDuration()));
        } else if (auto* walk = dynamic_cast<ActionWalkTo*>(record)) {
            const float left = walk->firstPoint.x, right = walk->secondPoint.x;
            const float x = getPositionX();
            const float home = getInitialPosition().x;
            // The draw picks a target between the limits and m is the way to it. With limits 140
            // and 260 and x = 200, a draw of 0 gives -60 and 32767 gives 60.
            float m = left + (right - left) * float(GameRandom::next()) / 32767.0f - x;
            // A tiny step is stretched to 12 px, which at the walking speed takes one second; a
            // step of 3 becomes 12.
            if (std::fabs(m) < kShortestStep) m = m >= 0 ? kShortestStep : -kShortestStep;
            // Away from home, a step further out turns back half of the time.
            if ((x > home && m > 0) || (x < home && m < 0))
                if (GameRandom::next() % 2 == 0) m = -m;
            // The limits are applied last because stretching or turning the step may have taken it
            // past them: at x = 255 with the right limit at 260, a step of 12 becomes 5. A
            // creature standing outside at 300 gets at most -40 and so walks back in.
            m = std::max(left - x, std::min(m, right - x));
            const int d = m > 0 ? 1 : -1;
            // This is set while planning, but the sprite turns only when the stand before the walk
            // is over. Until then checkMove already probes the side of the coming walk.
            moveDirection = d;
            actions.pushBack(CallFunc::create([this, d] { setDirection(d); }));
            actions.pushBack(
                CallFunc::create([this, walkAnimation] { playNamedAnimation(walkAnimation, kTalkFrameDelay, true); }));
            actions.pushBack(MoveBy::create(std::fabs(m) / kWalkSpeed, Vec2(m, 0)));
        }
    }
    // A stand adds two actions and a walk three, so only a plan to which no record contributed is
    // skipped.
    if (actions.size() > 1) runPlan(actions);
}

void TalkingCharacter::raiseItemPicture(StackableItem category, int index, Vec2 start, Vec2 rise, Vec2 trailStep) {
    LayersGesture* layer = LayersGesture::current;
    if (!layer) return;
    Sprite* piece = CollectibleFunctions::createItemSprite(category, index);
    piece->setPosition(start);
    piece->setCascadeOpacityEnabled(true);
    layer->addChild(piece, 9999);
    piece->runAction(SmoothMove::create(1.2f, start + rise));

    const Size area = piece->getContentSize() * 1.6f;
    // The ten stars appear from 0.15 s to 1.5 s, their centres running from start to start plus
    // nine trail steps. The piece runs these actions, so they end with it.
    for (int i = 0; i < 10; ++i) {
        const Vec2 centre = start + trailStep * float(i);
        piece->runAction(Sequence::create(DelayTime::create((i + 1) * 0.15f),
                                          CallFunc::create([centre, area] { spawnStarSparkle(centre, area); }), nullptr));
    }
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName("get_item_lights2.png")) {
        Sprite* light = Sprite::createWithSpriteFrame(frame);
        light->setOpacity(0);
        light->setPosition(Vec2(piece->getContentSize() / 2));
        piece->addChild(light);
        // The light is fully shown at 2.2 s, starts to fade at 2.8 s and is gone at 3.2 s, just
        // when the piece removes itself. Changing one of these delays means adjusting the sequence
        // below too.
        light->runAction(Sequence::create(DelayTime::create(1.8f), FadeIn::create(0.4f), DelayTime::create(0.6f),
                                          FadeOut::create(0.4f), nullptr));
        light->runAction(RotateBy::create(10.0f, 420));
    }
    piece->runAction(Sequence::create(DelayTime::create(2.8f), CallFunc::create([piece] {
                                          // Cascading goes off before the opacity drops to 0;
                                          // otherwise the light, a child of the piece, would
                                          // vanish with it instead of fading out.
                                          piece->setCascadeOpacityEnabled(false);
                                          piece->setOpacity(0);
                                      }),
                                      DelayTime::create(0.4f), RemoveSelf::create(), nullptr));
}

namespace {

// A hazard may be listed by the collider's own tag or by its owner's type; a collider without an
// owner is judged by its tag alone.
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
    // The probe sits one pixel beyond half the body's width: an 18 px wide creature at x = 200
    // heading right has it at 210.
    front->setPosition(p + Vec2((w / 2 + 1) * d, 0));
    bool failed = false;
    // A trigger blocks the way only when it is a listed hazard, while a solid contact always does.
    for (const ContactInfo& c : engine->getContacts(front, ContactFilterBoth))
        if (!c.colliderB->trigger || listedOn(this, c.colliderB)) failed = true;
    // The probe's contacts are dropped before the early return, so a failed check leaves none
    // behind in the engine.
    engine->forgetContacts(front);
    if (failed) return false;

    Collider* foot = Collider::create(2, 2, "CheckMove", "CheckMove", this);
    foot->ignoreList = groundIgnored;
    foot->setPosition(p + Vec2(w / 2 * d, -h / 2));
    bool ground = false;
    const float probeTop = foot->getRect().getMaxY();
    for (const ContactInfo& c : engine->getContacts(foot, ContactFilterBoth)) {
        // Hazards are tested before triggers are skipped, because a hazard under the foot may
        // itself be a trigger.
        if (listedOn(this, c.colliderB)) failed = true;
        if (c.colliderB->trigger) continue;
        // Ground must end below the top of the probe: with probeTop at 89, a surface at 88 carries
        // the creature and one at 89 counts as a step.
        if (c.colliderB->getRect().getMaxY() >= probeTop) failed = true; // a step or a wall ahead
        else ground = true;
    }
    engine->forgetContacts(foot);
    // No contact at all means a ledge, so ground stays false and the step is refused.
    return !failed && ground;
}
