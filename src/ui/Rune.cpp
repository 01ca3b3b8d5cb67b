// A rune of the board and its press.
#include "ui/Rune.h"

#include "core/GameRandom.h"
#include "effects/LayersGesture.h"
#include "effects/SmoothFadeIn.h"
#include "effects/SmoothFadeOut.h"
#include "effects/SmoothScaleTo.h"
#include "effects/SmoothyMove.h"
#include "ui/Musicom.h"
#include "ui/MusicomHooks.h"
#include "ui/RuneLanguage.h"

// Shows one rune and plays it when pressed. play() starts the dip, the end of the dip calls
// release(), and release() brings the rune home and clears the playing flag, which blocks further
// presses until then. The index chosen at creation selects the picture, the note and the entry in
// runeAvailable.
USING_NS_CC;

namespace {
constexpr float kDip = 0.3f;
}

Rune* Rune::create(Vec2 position, int index) {
    auto* rune = new Rune();
    if (!rune->init(position, index)) {
        delete rune;
        return nullptr;
    }
    rune->autorelease();
    return rune;
}

bool Rune::init(Vec2 position, int runeIndex) {
    // Checked before any use, because the index goes unchecked into the rune tables from here on.
    if (runeIndex < 0 || runeIndex >= RuneLetterCount) return false;
    const std::string picture = std::string(runeSyllables[runeIndex]) + ".png";
    if (!initWithSpriteFrameName(picture)) {
        log("rune board: no picture \"%s\" in the loaded sheets", picture.c_str());
        if (!Sprite::init()) return false;
    }
    index = runeIndex;
    home = position;
    setPosition(position);
    playing = false;
    // Unlearned runes are hidden but still updated, which is how update() can reveal them later.
    setVisible(runeAvailable[size_t(index)]);
    scheduleUpdate();
    return true;
}

void Rune::update(float) {
    // A rune learned while the board exists shows at once.
    setVisible(runeAvailable[size_t(index)]);
}

// The floating picture needs a room, installed hooks and a heroine; without them the rune still
// dips and sounds.
void Rune::play() {
    if (playing) return;
    LayersGesture* room = LayersGesture::current;
    Vec2 heroine;
    MusicomHooks* hooks = MusicomHooks::get();
    if (room && hooks && hooks->heroinePosition(heroine)) {
        if (Sprite* spoken =
                Sprite::createWithSpriteFrameName(std::string(runeSyllables[index]) + "_dial.png")) {
            spoken->setPosition(heroine + Vec2(float(GameRandom::next() % 36 - 18), 0));
            spoken->setOpacity(0);
            spoken->setScale(0);
            room->addChild(spoken, 100);
            spoken->runAction(Sequence::create(SmoothFadeIn::create(0.5f, 0, 255),
                                               SmoothFadeOut::create(0.5f, 255, 0), nullptr));
            spoken->runAction(Sequence::create(SmoothScaleTo::create(0.5f, 0, 1),
                                               SmoothScaleTo::create(0.5f, 1, 0), nullptr));
            // One second matches the two halves of the fade and of the scaling, so the picture is
            // already gone from sight when it is removed.
            spoken->runAction(
                Sequence::create(SmoothyMove::create(1.0f, Vec2(0, 36)), RemoveSelf::create(), nullptr));
        }
    }
    // setPlaying() can clear the flag from outside during a dip, so an older dip is stopped first.
    stopActionByTag(kMoveTag);
    // The target is counted from home, not from the present position, so repeated presses cannot
    // shift the rune.
    Action* dip = Sequence::create(MoveTo::create(kDip, home + Vec2(0, -11)),
                                   CallFunc::create([this] { release(); }), nullptr);
    dip->setTag(kMoveTag);
    runAction(dip);
    playing = true;
    Musicom::playSound(58 + index);
}

void Rune::release() {
    if (!playing) return;
    // Going down and coming back take 0.3 s each; the flag falls only when the rune is home.
    runAction(MoveTo::create(kDip, home));
    runAction(
        Sequence::create(DelayTime::create(kDip), CallFunc::create([this] { playing = false; }), nullptr));
}
