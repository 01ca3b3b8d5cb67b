// The snow guardian's coasts, its fish and its crossings.
#include "npcs/SnowGuardian.h"

#include "audio/AudioStrut.h"
#include "core/ItemKinds.h"
#include "npcs/TalkingCharacter.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "ui/Interface.h"
#include "ui/Musicom.h"

#include <cmath>

// Ferries the player between two coasts on a creature's back and lets her give it a fish. Each
// update first places the guardian if needed, then carries her along during a crossing, checks
// whether she has just stepped on its back, and last handles the talk near the coast. The flag
// exchangePending spans the fish exchange, from its bubble until endExchange, and blocks new
// sentences meanwhile. Both the exchange and the crossing lock her controls, and endExchange and
// endCrossing give them back.
USING_NS_CC;

namespace {

const GuardianBase::Sheet kSnowSheet = {"snow_guardian.dat", {{"snow_guardian_stand", 29}}, 0.06f};

constexpr int kFishIndex = 11;
constexpr float kCrossingTime = 10;

int readInt(ValueMap& data, const char* key) {
    // A missing key reads as 0. Using find also avoids adding an empty entry to the map, as
    // operator[] would.
    auto found = data.find(key);
    return found != data.end() ? found->second.asInt() : 0;
}

} // namespace

SnowGuardian::SnowGuardian() : GuardianBase(kSnowSheet) {}

SnowGuardian* SnowGuardian::create(ValueMap& data) {
    auto* guardian = new SnowGuardian();
    if (!guardian->initWithData(data)) {
        delete guardian;
        return nullptr;
    }
    guardian->autorelease();
    return guardian;
}

bool SnowGuardian::initWithData(ValueMap& data) {
    GameObject::initWithData(data);
    init();
    eastCoast = Vec2(float(readInt(data, "EastCoastX")), float(readInt(data, "EastCoastY")));
    westCoast = Vec2(float(readInt(data, "WestCoastX")), float(readInt(data, "WestCoastY")));
    sentences = TalkingCharacter::readStrings(data, "Sentences");
    return true;
}

bool SnowGuardian::init() {
    Collider* body = Collider::create(468, 318, "SnowGuardian", "SnowGuardian", this);
    body->setOffset(-91, -10);
    if (!collider) setCollider(body);
    speaking = false;
    leaveTimer = 0;
    done = placed = false;
    lastPlatform = nullptr;
    initCommon();
    return true;
}

float SnowGuardian::bodyWidth() const { return sprite ? sprite->getContentSize().width : 0; }
float SnowGuardian::bodyHeight() const { return sprite ? sprite->getContentSize().height : 0; }

bool SnowGuardian::playerHoldsFish() const { return Interface::itemCount(ItemQuest, kFishIndex) >= 1; }

bool SnowGuardian::atEastCoast() const {
    // The comparison is strict, so a guardian exactly halfway counts as being at the west coast.
    return getPosition().distance(westCoast) > getPosition().distance(eastCoast);
}

// The side is the coast nearer to her, or to the guardian itself when there is no player. With the
// east coast at x 1000 and a width of 400 it is placed at 1000 - 12 - 200 = 788; with the west
// coast at 200 it is placed at 412.
void SnowGuardian::placeAtCoast() {
    const Vec2 her = player ? player->getPosition() : getPosition();
    const bool east = her.distance(westCoast) > her.distance(eastCoast);
    const float w = bodyWidth();
    if (east) {
        setObjectPosition(Vec2(eastCoast.x - 12 - w / 2, getPositionY()));
        setFlipX(true);
        talkPoint = getPosition() + Vec2(320, 120);
    } else {
        setObjectPosition(Vec2(westCoast.x + 12 + w / 2, getPositionY()));
        setFlipX(false);
        talkPoint = getPosition() + Vec2(-320, 120);
    }
    const float y0 = getInitialPosition().y;
    // Before the fish it floats a quarter of its height above its initial y. exchangeFish moves it
    // down by that same quarter, so both ways end at the same height.
    setObjectPositionY(done ? y0 : y0 + bodyHeight() / 4);
}

void SnowGuardian::update(float dt) {
    if (!placed) {
        // Lowered again by init, loadState, activate and deactivate, so this step runs once after
        // each of them.
        placed = true;
        customUpdate();
    }
    GameObject::update(dt);
    // She rides on its back: carried by what it moved this frame.
    if (crossing && player) player->moveBy(Vec2(getPositionX() - crossingLastX, 0));
    crossingLastX = getPositionX();
    leaveTimer -= dt;
    GameObject* standingOn = nullptr;
    if (player && player->body && player->body->platform)
        standingOn = dynamic_cast<GameObject*>(player->body->platform);
    // A crossing starts only on arrival from another platform. lastPlatform keeps its value while
    // she is in the air, so hopping on its back does not start a second one.
    if (standingOn == this && lastPlatform != this) startCrossing();
    if (standingOn) lastPlatform = standingOn;

    // Once done it has had its fish: a second one is never asked for.
    const bool offerFish = !done && playerHoldsFish();
    const int line = done ? 2 : offerFish ? 1 : 0;
    // The coast is the one nearest the guardian, so she gets no talk while waiting on the far
    // side.
    const Vec2 coast = atEastCoast() ? eastCoast : westCoast;
    const bool near = player && standingOn != this && player->getPosition().distance(coast) < 24;
    if (near) {
        if (speaking) {
            leaveTimer = 1;
            return;
        }
        std::string sentence;
        if (exchangePending || !sentenceAt(line, sentence)) return;
        // If the bubble is refused, speaking stays false and the sentence is tried again on the
        // next update.
        if (!showSentence(sentence, offerFish ? std::function<void()>([this] { exchangeFish(); }) : nullptr)) return;
        playSound(AudioStrut::guardian_talk);
        Musicom::showSubtitles(sentence);
        speaking = true;
        leaveTimer = 1;
        // She is held for the hand-over only once its bubble is up, so another speaker's bubble
        // can never keep her locked.
        if (offerFish && player) {
            exchangePending = true;
            player->lockControls();
            player->playAnimationNamed("player_stand", 20, true);
        }
        return;
    }
    // The timer is set to 1 while she is near, so the bubble closes about a second after she
    // leaves. A pending exchange keeps it open.
    if (speaking && leaveTimer <= 0 && !exchangePending) {
        closeSpeech();
        speaking = false;
    }
    if (!speaking) leaveTimer = 1;
}

void SnowGuardian::exchangeFish() {
    Interface::removeItem(ItemQuest, kFishIndex, 1);
    // Set as soon as the fish is taken, not after the show, so a save made in between already
    // counts it as given.
    done = true;
    runAction(MoveBy::create(2, Vec2(0, -bodyHeight() / 4)));
    unlockAchievement("ACH_GUARDIAN_ICE");
    if (player)
        player->showItemReward([this] { endExchange(); }, "fish");
    else
        endExchange();
}

void SnowGuardian::endExchange() {
    closeSpeech();
    speaking = false;
    exchangePending = false;
    leaveTimer = 1;
    unlockPlayer();
}

void SnowGuardian::startCrossing() {
    speaking = false;
    leaveTimer = 1;
    playSound(AudioStrut::musicom_enigma);
    closeSpeech();
    if (!player) return;
    player->lockControls();
    player->playAnimationNamed("player_stand", 20, true);
    // Coasts 800 apart and a width of 400 put the two resting places 376 apart, while the move is
    // 800 - 24 - 400 + 192 = 568, which is 192 farther.
    const float distance = std::fabs(eastCoast.x - westCoast.x) - 24 - bodyWidth() + 192;
    const float dx = atEastCoast() ? -distance : distance;
    crossing = true;
    // Taken at the start so that the first carry covers only what the crossing itself has moved.
    crossingLastX = getPositionX();
    runAction(Sequence::create(MoveBy::create(kCrossingTime, Vec2(dx, 0)), CallFunc::create([this] { endCrossing(); }),
                               nullptr));
}

void SnowGuardian::endCrossing() {
    // Passes on what was moved since the last update, because update stops carrying her once
    // crossing is false.
    if (crossing && player) player->moveBy(Vec2(getPositionX() - crossingLastX, 0));
    crossing = false;
    unlockPlayer();
}

void SnowGuardian::activate() {
    GameObject::activate();
    loadSheet();
    placed = false;
}

void SnowGuardian::deactivate() {
    unloadSheet();
    GameObject::deactivate();
    placed = false;
}

void SnowGuardian::saveState(ValueMap& progress) { writeDone(progress, "Done", done); }

void SnowGuardian::loadState(ValueMap& progress) {
    bool hadEntry = false;
    // Without a saved entry the current done value is kept.
    const bool saved = readFlag(progress, "Done", done, &hadEntry);
    if (hadEntry) done = saved;
    placed = false;
}
