// The ice tower's pacing, its reward, its melt and its saved state.
#include "enemies/IceTower.h"

#include "actors/EnemyCommon.h"
#include "core/AnimationBuilder.h"
#include "core/GameRandom.h"
#include "objects/CollectibleFunctions.h"
#include "objects/DoorIced.h"
#include "objects/IcedObject.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"

// Paces a heavy enemy through randomly chosen plans while it carries a separate reward object
// along. think() turns one of three recorded sequences into cocos2d actions, and updateBehaviour()
// reverses a blocked walk, moves the reward with the tower and tests for fire. The melted flag
// divides its life in two: once it is set, the reward is no longer moved along and is set free,
// either after a fade or at once when a saved state is loaded. The watch area and the reward are
// retained here and released in the destructor.
USING_NS_CC;

namespace {
const char* const kIceTowerAnimation = "icetower";
constexpr float kIceTowerFrameDelay = 0.08f;
} // namespace

IceTower* IceTower::create(ValueMap& data) {
    auto* tower = new IceTower();
    if (!tower->initWithData(data)) {
        delete tower;
        return nullptr;
    }
    tower->autorelease();
    return tower;
}

IceTower::~IceTower() {
    // Both macros accept null: content is null when the tower carries nothing, and area when setup
    // failed early.
    CC_SAFE_RELEASE(area);
    CC_SAFE_RELEASE(content);
}

bool IceTower::initWithData(ValueMap& data) {
    if (!NeoEnnemi::initWithData(data)) return false;
    // A reward of a name no item bears: it carries nothing.
    auto found = data.find("Contain");
    // Without a "Contain" entry the reward is a life orb. The kind must be known before init(),
    // which creates the reward.
    contentKind = found == data.end() ? CollectibleFunctions::LifeOrb
                                      : CollectibleFunctions::objectFromName(found->second.asString());
    return init();
}

bool IceTower::init() {
    setSpriteSheet(true, "icetowers" + std::to_string(zDepth), "icetowers");
    setSprite(Sprite::createWithSpriteFrameName(std::string(kIceTowerAnimation) + "_0000.png"));
    addAnimation(buildAnimation(kIceTowerAnimation, "icetowers"), kIceTowerAnimation);
    playNamedAnimation(kIceTowerAnimation, kIceTowerFrameDelay, true);

    setRigidBody(EnemyCommon::walkerBody());

    const std::vector<std::string> others = {"Ennemi", "NPC", "Collectible"};
    Collider* main = Collider::create(40, 84, "IceTower", "IceTower", this);
    main->ignoreList = others;
    setCollider(main);
    Collider* trigger = Collider::create(40, 84, "IceTower", "IceTower", this);
    trigger->ignoreList = others;
    setTriggerCollider(trigger);
    listedTypes = {"DeadZone", "HitZone"};

    auto* stand = addRecord(new ActionStand(1.0f, 4.5f));
    const Vec2 start = getPosition();
    auto* walk = addRecord(new ActionWalkTo(0, start - Vec2(60, 0), start + Vec2(60, 0)));
    auto* turn = addRecord(new ActionTurn());
    // The order must match the Plan enum, because think() uses the plan as an index: 0 stands then
    // walks, 1 walks, 2 turns then walks. The records are shared between the sequences.
    sequences = {{stand, walk}, {walk}, {turn, walk}};

    life = maxLife = 50;
    attackPower = 2;
    defence = 50;
    dropChance = 40;
    deathEffectSize = 1;
    richLoot = true;

    // The watch area stays where the tower was placed.
    area = Collider::create(180, 48, "IceTowerArea", "IceTowerArea", this);
    area->trigger = true;
    area->retain();
    area->setPosition(getPosition());
    melted = false;
    setName("IceTower");
    addType("IceTower");
    createContent();
    onEnter();
    return true;
}

void IceTower::createContent() {
    // content stays null here and also when creation fails, so its users test it first.
    if (contentKind == -1) return;
    content = IcedObject::create(contentKind);
    if (!content) return;
    content->retain();
    content->setObjectPosition(getPosition());
}

void IceTower::activate() {
    NeoEnnemi::activate();
    // Carried, free or taken, the reward is part of the room even when the tower is gone.
    if (content) content->activate();
}

void IceTower::deactivate() {
    NeoEnnemi::deactivate();
    if (content) content->deactivate();
}

void IceTower::destroyObject() {
    // The reward is told first, while the tower still exists.
    if (content) content->leaveWithHolder();
    NeoEnnemi::destroyObject();
}

void IceTower::think() {
    GameObject* hero = EnemyCommon::findPlayer();
    const bool near = hero && hero->triggerCollider && area->getRect().intersectsRect(hero->triggerCollider->getRect());
    // With the heroine inside the watch area the tower turns and walks; otherwise a remainder of 0
    // or 1 picks between the first two plans. Without a heroine, near is false.
    const int plan = near ? TurnWalk : GameRandom::next() % 2;
    Vector<FiniteTimeAction*> actions;
    for (ActionIA* record : sequences[plan]) {
        if (dynamic_cast<ActionTurn*>(record)) {
            // Set while the plan is being built, so the walk that follows in the same sequence
            // already takes the new side. A heroine at exactly the same x counts as being on the
            // left.
            walkDirection = hero && hero->getPositionX() > getPositionX() ? 1 : -1;
            const int side = walkDirection;
            actions.pushBack(DelayTime::create(0.1f));
            actions.pushBack(CallFunc::create([this, side] { setDirection(side); }));
        } else if (auto* stand = dynamic_cast<ActionStand*>(record)) {
            const float d = stand->drawDuration();
            actions.pushBack(CallFunc::create([this] { stopAnimation(); }));
            actions.pushBack(DelayTime::create(d));
        } else if (dynamic_cast<ActionWalkTo*>(record)) {
            // Gives 48 to 143 px. At 12 px a second, 48 px takes 4 s and 96 px takes 8 s.
            const float dist = static_cast<float>(48 + GameRandom::next() % 96);
            moveDirection = walkDirection;
            const int side = moveDirection;
            // A stand earlier in the plan stops the animation, so the walk has to start it again.
            actions.pushBack(CallFunc::create([this] { playNamedAnimation(kIceTowerAnimation, kIceTowerFrameDelay, true); }));
            actions.pushBack(CallFunc::create([this, side] { setDirection(side); }));
            // 12 px a second.
            actions.pushBack(MoveBy::create(dist / 12, Vec2(side * dist, 0)));
        }
    }
    runPlan(actions);
}

void IceTower::updateBehaviour(float dt) {
    // A blocked way reverses walkDirection before the walk is stopped, so the next walk leads away
    // from the obstacle unless a turn picks the side anew.
    if (!checkMove()) {
        walkDirection = -walkDirection;
        stopCurrentAction();
    }
    NeoEnnemi::updateBehaviour(dt);
    // From the start of the melt the reward is left where it is, no longer pulled along, and fire
    // is not tested again.
    if (melted) return;
    if (content) {
        content->roomId = roomId;
        content->setObjectPosition(getPosition());
    }
    if (collider && IceMelter::fireTouches(collider->getRect())) melt();
}

void IceTower::melt() {
    // The flag is set before the fade begins, so a second call cannot start another one.
    if (melted || !sprite) return;
    melted = true;
    sprite->runAction(Sequence::create(FadeOut::create(kMeltTime), CallFunc::create([this] {
                                           if (collider) collider->setEnabled(false);
                                           if (triggerCollider) triggerCollider->setEnabled(false);
                                           sprite->setVisible(false);
                                           vanish();
                                       }),
                                       nullptr));
    // A separate action on the same sprite with the same length as the fade, so the reward is
    // freed as the tower goes.
    if (IcedObject* reward = content)
        sprite->runAction(Sequence::create(DelayTime::create(kMeltTime), CallFunc::create([reward] { reward->free(); }),
                                           nullptr));
}

// Reaches the end state of melt() without the fade. The room id is copied here because
// updateBehaviour() stops doing so once melted is set.
void IceTower::applyMelted() {
    melted = true;
    vanish();
    if (collider) collider->setEnabled(false);
    if (triggerCollider) triggerCollider->setEnabled(false);
    if (sprite) sprite->setVisible(false);
    if (content && !content->pickedUp) {
        content->roomId = roomId;
        content->free();
    }
}

void IceTower::loadState(ValueMap& roomState) {
    const ValueMap* entry = loadedStateEntry(roomState);
    if (!entry) return;
    // A missing key reads as false.
    auto flag = [entry](const char* key) {
        auto found = entry->find(key);
        return found != entry->end() && found->second.asBool();
    };
    melted = flag("Melted");
    if (melted) applyMelted();
    // Comes after applyMelted(), which may just have freed the reward: one already taken is hidden
    // again.
    if (flag("PickedUp") && content) content->hidePickedUp();
}

void IceTower::saveState(ValueMap& roomState) {
    ValueMap& entry = savedStateEntry(roomState);
    // A tower with no reward is saved as picked up; loadState() also tests content, so the flag
    // then has no effect.
    entry["PickedUp"] = Value(!content || content->pickedUp);
    entry["Melted"] = Value(melted);
}
