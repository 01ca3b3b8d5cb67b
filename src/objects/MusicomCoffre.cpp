// MusicomCoffre: the word, the hum, and the reward rising over the open chest.
#include "objects/MusicomCoffre.h"

#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"
#include "core/AnimationBuilder.h"
#include "core/GameRandom.h"
#include "effects/LayersGesture.h"
#include "effects/SpriteBatchShader.h"
#include "effects/OneShotEffects.h"
#include "effects/SmoothFadeIn.h"
#include "effects/SmoothFadeOut.h"
#include "effects/SmoothyMove.h"
#include "physics/Collider.h"
#include "ui/Musicom.h"
#include "world/MapTP.h"
#include "world/ObjectRegistry.h"

// Takes a chest from humming its word to handing over its content. While it is unsolved, update
// offers the word to the rune board when the player is near and keeps the hum going. A solved word
// leads through wordSolved, the walk to the chest, open, showReward and finishReward, each started
// by the end of the one before. The solved and opened flags keep these steps from running twice,
// and the player's controls are locked from open to finishReward.
USING_NS_CC;

namespace {
const char* const kMusicomCoffreSheet = "materialsSpriteSheet";
const char* const kMusicomCoffreAnimation = "coffre_musicom";
// The hum: the first note this long into a cycle, then one note per step.
constexpr float kHumLead = 6.0f;
constexpr float kHumStep = 0.8f;
} // namespace

MusicomCoffre* MusicomCoffre::create(ValueMap& data) {
    auto* chest = new MusicomCoffre();
    if (!chest->initWithData(data)) {
        delete chest;
        return nullptr;
    }
    chest->autorelease();
    return chest;
}

// The registered callback captures this chest, so it must not outlive it.
MusicomCoffre::~MusicomCoffre() { Musicom::unregisterEnigma(id); }

bool MusicomCoffre::initWithData(ValueMap& data) {
    if (!Container::initWithData(data)) return false;
    if (!init()) return false;
    auto found = data.find("Enigma");
    enigma = found == data.end() ? std::string() : found->second.asString();
    // heroineNear and hum both refuse a word made only of blanks, so such a chest neither hums nor
    // offers anything.
    if (enigma.find_first_not_of(' ') == std::string::npos)
        log("rune chest %d: no Enigma word; it can never be opened", id);
    return true;
}

bool MusicomCoffre::init() {
    setSpriteSheet(true, kMusicomCoffreSheet + std::to_string(zDepth), kMusicomCoffreSheet);
    Animation* opening = buildAnimation(kMusicomCoffreAnimation, kMusicomCoffreSheet);
    addAnimation(opening, kMusicomCoffreAnimation);
    SpriteFrame* first = SpriteFrameCache::getInstance()->getSpriteFrameByName("coffre_musicom_0000.png");
    closedSprite = first ? Sprite::createWithSpriteFrame(first) : Sprite::create();
    // The last frame of the lid animation serves as the picture of the open chest. Where frames
    // are missing an empty sprite takes their place, because later code uses both sprites without
    // checking them.
    const auto& frames = opening ? opening->getFrames() : Vector<AnimationFrame*>();
    openedSprite =
        frames.empty() ? Sprite::create() : Sprite::createWithSpriteFrame(frames.back()->getSpriteFrame());
    buildChestBody(openedSprite, closedSprite);
    player = ObjectRegistry::findObjectByName("Player");
    solved = false;
    humming = false;
    setName("Coffre");
    addType("Musicom");
    addType("Coffre");
    onEnter();
    return true;
}

// Near means less than 60 pixels to either side, with the bottom of the player's collider more
// than 5 below and less than 40 above the bottom of the trigger; both limits are excluded.
bool MusicomCoffre::heroineNear() const {
    if (enigma.find_first_not_of(' ') == std::string::npos || !player || !player->collider || !triggerCollider)
        return false;
    if (std::abs(player->getPosition().x - getPosition().x) >= 60.0f) return false;
    const float rise = player->collider->getRect().getMinY() - triggerCollider->getRect().getMinY();
    return rise > -5.0f && rise < 40.0f;
}

// Falls in a straight line from 1 at 60 pixels to 0 at 200: at 130 it is 70 / 140 = 0.5.
float MusicomCoffre::humVolume(float distance) {
    if (distance > 200.0f) return 0.0f;
    if (distance < 60.0f) return 1.0f;
    return (200.0f - distance) / 140.0f;
}

void MusicomCoffre::update(float) {
    // Once solved, the chest neither registers its word again nor starts another hum.
    if (solved || opened) return;
    if (heroineNear())
        Musicom::registerEnigmaWord(id, [this] { wordSolved(); }, nullptr, true, false, false, enigma);
    else
        Musicom::unregisterEnigma(id);
    if (!humming) hum();
}

// Queues one whole cycle at once. Three runes sound at 6.0, 6.8 and 7.6 seconds and the flag is
// lowered at 8.4, after which update starts the next cycle. Blanks are skipped but keep their
// place in the timing.
void MusicomCoffre::hum() {
    if (enigma.find_first_not_of(' ') == std::string::npos) return;
    const std::vector<int> runes = Musicom::splitRunes(enigma);
    for (size_t i = 0; i < runes.size(); ++i) {
        if (runes[i] < 0) continue;
        humming = true;
        const int rune = runes[i];
        runAction(Sequence::create(DelayTime::create(kHumLead + kHumStep * float(i)),
                                   CallFunc::create([this, rune] { humNote(rune); }), nullptr));
    }
    runAction(Sequence::create(DelayTime::create(kHumLead + kHumStep * float(runes.size())),
                               CallFunc::create([this] { humming = false; }), nullptr));
}

void MusicomCoffre::humNote(int rune) {
    if (!player) return;
    const float volume = humVolume(player->getPosition().distance(getPosition()));
    if (SoundEngine* sound = SoundEngine::getInstance())
        sound->playEffectWithVolume(AudioStrut::musicom_rune_ra + rune, volume);
}

void MusicomCoffre::wordSolved() {
    if (solved) return;
    // Silences the notes still queued; the action that lowers humming goes too, but update no
    // longer gets that far.
    stopAllActions();
    Musicom::cancelEnigma();
    // Heard once: the word typed again later must not walk her back to an open chest.
    Musicom::unregisterEnigma(id);
    // Set before the walk starts, since open refuses to run without it and update must not offer
    // the word meanwhile. Without a heroine the chest opens on the spot.
    solved = true;
    if (ChestHeroine* heroine = ChestHeroine::of(player)) heroine->chestWalkTo([this] { open(); }, getPosition());
    else open();
}

void MusicomCoffre::open() {
    if (!solved || opened) return;
    if (DoorHeroine* heroine = DoorHeroine::of(player)) {
        heroine->doorLockControls();
        heroine->doorStand(20);
    }
    setAnimation(animations[kMusicomCoffreAnimation], 20, false);
    Animation* cached = animations[kMusicomCoffreAnimation];
    // Cloned because the speed and loop count are changed next, and the stored animation should
    // keep its own. At 20 frames a second, a lid of 10 frames takes half a second.
    Animation* lid = cached ? cached->clone() : nullptr;
    if (lid) {
        lid->setDelayPerUnit(1.0f / 20.0f);
        lid->setLoops(1);
        closedSprite->runAction(
            Sequence::create(Animate::create(lid), CallFunc::create([this] { showReward(); }), nullptr));
    } else {
        // With no animation to wait for, the reward comes at once, so the controls are still given
        // back in the end.
        showReward();
    }
    if (SoundEngine* sound = SoundEngine::getInstance()) sound->playEffect(AudioStrut::openmusicomchest);
}

void MusicomCoffre::showReward() {
    Animation* lid = animations[kMusicomCoffreAnimation];
    const float frames = lid ? float(lid->getFrames().size()) : 0.0f;
    // Made before the give: the levelled gear shows the level owned until now.
    Node* icon = CollectibleFunctions::createContentIcon(content);
    icon->setPosition(getPosition());
    icon->setOpacity(0);
    // The icon's opacity also applies to its children, so the light stays unseen until the icon
    // itself is shown.
    icon->setCascadeOpacityEnabled(true);
    if (auto* batch = LayersGesture::getBatchNode(20, std::string(kMusicomCoffreSheet) + "20", kMusicomCoffreSheet)) batch->addChild(icon);
    else if (LayersGesture::current) LayersGesture::current->addChild(icon, 20);

    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName("get_item_lights2.png")) {
        Sprite* light = Sprite::createWithSpriteFrame(frame);
        light->setPosition(Vec2(icon->getContentSize().width / 2, icon->getContentSize().height / 2));
        light->setOpacity(0);
        icon->addChild(light, -1);
        const float r = float(125 + GameRandom::next() % 125);
        const float fadeIn = 0.6f + float(GameRandom::next() % 4) / 10.0f;
        const float turnTime = 8.0f + float(GameRandom::next() % 5);
        const float sign = GameRandom::next() % 2 == 1 ? 1.0f : -1.0f;
        const float turn = sign * float(380 + GameRandom::next() % 60);
        light->runAction(SmoothFadeIn::create(fadeIn, 0, r));
        light->runAction(RotateBy::create(turnTime, turn));
        // The light is gone 5 seconds after the reward starts, whatever its random brightness and
        // turn.
        light->runAction(Sequence::create(DelayTime::create(4.5f), SmoothFadeOut::create(0.5f, r, 0),
                                          RemoveSelf::create(), nullptr));
    }
    // With 10 frames the icon appears after 0.5 + 0.5 = 1 second, rises 48 pixels in 2, holds for
    // 0.8 and fades in 0.5, so finishReward runs at about 4.3 seconds.
    icon->runAction(Sequence::create(DelayTime::create(0.5f + 0.05f * frames), CallFunc::create([icon] {
                                         icon->setOpacity(255);
                                     }),
                                     SmoothyMove::create(2.0f, Vec2(0, 48)), DelayTime::create(0.8f),
                                     SmoothFadeOut::create(0.5f, 255, 0),
                                     CallFunc::create([this] { finishReward(); }), nullptr));
    // One burst of stars every 0.2 seconds, up to 5.0. The position is read when each fires, so
    // the stars follow the icon as it rises.
    for (int i = 0; i < 25; ++i)
        icon->runAction(Sequence::create(DelayTime::create(0.2f * float(i + 1)), CallFunc::create([icon] {
                                             const Size size = icon->getContentSize();
                                             // At least 1, because the remainder by 0 below is
                                             // undefined for an icon without a size.
                                             const int w = std::max(1, int(size.width));
                                             const int h = std::max(1, int(size.height));
                                             const Vec2 at = icon->getPosition() - Vec2(size.width / 2, size.height / 2) +
                                                             Vec2(float(GameRandom::next() % w), float(GameRandom::next() % h));
                                             playSheetFx("ame_stars", at, kMusicomCoffreSheet, 20, false, 0.1f);
                                         }),
                                         nullptr));
    // A chest of marbles gives nothing here: its spill belongs to the plain chests.
    if (!marbleContent) giveContent();
    // The content is given and the chest counted at the start of the show, not its end;
    // finishReward only swaps the pictures and frees the controls.
    opened = true;
    countChestInRun();
}

void MusicomCoffre::finishReward() {
    openedSprite->setVisible(true);
    closedSprite->setVisible(false);
    if (DoorHeroine* heroine = DoorHeroine::of(player)) heroine->doorUnlockControls();
}

// Puts the chest straight into its final look, with no show and no gift. Setting solved is what
// keeps update from humming or offering the word.
void MusicomCoffre::showOpened() {
    openedSprite->setVisible(true);
    closedSprite->setVisible(false);
    solved = true;
    if (triggerCollider) triggerCollider->setEnabled(false);
}

void MusicomCoffre::activate() {
    GameObject::activate();
    if (!disabled) return;
    resume();
    if (sprite) sprite->resume();
}

void MusicomCoffre::destroyObject() {
    // Withdrawn here already, as the destructor may run later if something still holds a
    // reference.
    Musicom::unregisterEnigma(id);
    Container::destroyObject();
}
