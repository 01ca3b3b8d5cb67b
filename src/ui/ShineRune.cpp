// An answer slot of an enigma.
#include "ui/ShineRune.h"

#include "ui/RuneLanguage.h"

// An answer slot is a notch sprite that remembers the rune it expects and shows the one put into
// it. create fixes the expected rune and the notch's side; setRune then swaps or clears the child
// picture, keeping shownRune and runePicture in step.
USING_NS_CC;

ShineRune* ShineRune::create(Vec2 position, int expected) {
    auto* slot = new ShineRune();
    if (!slot->init(position, expected)) {
        delete slot;
        return nullptr;
    }
    slot->autorelease();
    return slot;
}

bool ShineRune::init(Vec2 position, int expected) {
    const bool upper = isUpperRowRune(expected);
    const char* notch = upper ? "encoche_haut.png" : "encoche_bas.png";
    if (!initWithSpriteFrameName(notch)) {
        log("rune board: no picture \"%s\" in the loaded sheets", notch);
        if (!Sprite::init()) return false;
    }
    setPosition(position + Vec2(0, upper ? 6.0f : -6.0f));
    setCascadeOpacityEnabled(true);
    expectedRune = expected;
    shownRune = -1;
    runePicture = nullptr;
    return true;
}

void ShineRune::setRune(int rune) {
    if (rune < 0) {
        if (!runePicture) return;
        // The picture is let go of at once while its sprite fades for 0.3 s and removes itself, so
        // a new rune can go in during the fade.
        runePicture->runAction(Sequence::create(FadeOut::create(0.3f), RemoveSelf::create(), nullptr));
        runePicture = nullptr;
        shownRune = -1;
        return;
    }
    if (rune >= RuneLetterCount) return;
    if (runePicture) runePicture->removeFromParent();
    shownRune = rune;
    runePicture = Sprite::createWithSpriteFrameName(std::string(runeSyllables[rune]) + "_ok.png");
    // An empty sprite stands in for a missing picture, so runePicture is non-null whenever
    // shownRune is a rune.
    if (!runePicture) runePicture = Sprite::create();
    runePicture->setPosition(Vec2(getContentSize().width / 2, getContentSize().height / 2));
    addChild(runePicture);
}
