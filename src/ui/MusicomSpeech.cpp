// Rune speech: the bubble of rune pictures over a speaker, the translated subtitle line under the
// screen, and the rune pictures of one word for the word book.
#include "ui/Musicom.h"

#include "core/GameRandom.h"
#include "effects/CustomLabel.h"
#include "effects/LayersGesture.h"
#include "effects/LocalizedText.h"
#include "effects/SmoothFadeIn.h"
#include "effects/SmoothFadeOut.h"
#include "effects/SmoothScaleTo.h"
#include "effects/SmoothyMove.h"
#include "ui/Lexicom.h"
#include "ui/MusicomHooks.h"

#include <cmath>

// Turns rune sentences into pictures and into translated text. splitSentence() cuts a sentence
// into rune indexes, with -1 for a blank, and each index picks the picture, note and place of its
// rune. The bubble hangs in the current room under kSpeechTag, which is how a later call finds it
// again. Subtitles use two nodes of the board instead, so showing or hiding one leaves the other
// alone.
USING_NS_CC;

namespace {

// Seconds between the starts of neighbouring entries and also the length of a rune's entrance, so
// one has appeared just as the next begins.
constexpr float kRuneStep = 0.4f;

// Callers drop the -1 of a blank first, as it would read outside runeSyllables. A missing picture
// gives an empty sprite, so the result is used unchecked.
Sprite* speechPicture(int rune) {
    const std::string name = std::string(runeSyllables[rune]) + "_dial.png";
    if (Sprite* sprite = Sprite::createWithSpriteFrameName(name)) return sprite;
    log("rune speech: no picture \"%s\" in the loaded sheets", name.c_str());
    return Sprite::create();
}

// How far the box (left, bottom) - (right, top) must move to lie inside the camera's bounds.
Vec2 shiftIntoCamera(int left, int bottom, int right, int top) {
    Rect bounds;
    MusicomHooks* hooks = MusicomHooks::get();
    if (!hooks || !hooks->cameraBounds(bounds)) return Vec2::ZERO;
    // The camera keeps its limits as corners: the size fields hold the right and top edges.
    const float b0 = bounds.origin.x, b1 = bounds.origin.y, b2 = bounds.size.width, b3 = bounds.size.height;
    float dx = 0, dy = 0;
    // The left edge is tested first, so a box wider than the camera lines up on the left; the
    // bottom wins in the same way. With the camera's left at 100 and the box's at 72, dx is 28.
    if (b0 >= left)
        dx = b0 - left;
    else if (right >= b2)
        dx = b2 - right;
    if (b1 >= bottom)
        dy = b1 - bottom;
    else if (top >= b3)
        dy = b3 - top;
    return Vec2(std::trunc(dx), std::trunc(dy));
}

} // namespace

bool Musicom::showSpeech(std::string sentence, Vec2 position, std::function<void()> onDone) {
    Musicom* board = getInstance();
    return board && board->buildSpeechBubble(sentence, position, std::move(onDone));
}

// Returns false, and never calls onDone, when there is no room or a bubble is still up; one fading
// out in hideSpeech() counts until it is removed. Otherwise onDone comes after 0.4 * (n - 1) + 1
// seconds, 2.6 for five entries.
bool Musicom::buildSpeechBubble(const std::string& sentence, Vec2 position, std::function<void()> onDone) {
    LayersGesture* room = LayersGesture::current;
    if (!room || room->getChildByTag(kSpeechTag)) return false;
    Sprite* bubble = Sprite::create();
    bubble->setCascadeOpacityEnabled(true);
    bubble->setTag(kSpeechTag);
    room->addChild(bubble, 9999);

    const std::vector<int> entries = splitSentence(sentence);
    const int n = int(entries.size());
    // Long sentences break in two at a blank near their middle.
    int s = n;
    // s becomes the index of the blank that breaks the line, or stays n for a single line. Twelve
    // entries are searched from index 5; a blank at 6 puts 0 to 5 above and 7 to 11 below. If the
    // first blank found is at n - 2, the line stays whole, as one entry would stand alone below.
    if (n > 10) {
        for (int i = (n - 2) / 2; i <= n - 2; ++i) {
            if (entries[size_t(i)] < 0) {
                if (i < n - 2) s = i;
                break;
            }
        }
    }
    const bool twoLines = s < n;

    const float x = position.x, y = position.y;
    // Half the side of a square box: 8 for each entry, as they stand 16 apart, plus 12 of margin.
    // Ten entries give 92.
    const int h1 = 8 * s + 12;
    int left = int(x - h1), bottom = int(y - h1), right = int(x + h1), top = int(y + h1);
    if (twoLines) {
        const int h2 = 8 * (n - s) + 12;
        left = std::min(left, int(x - h2));
        bottom = std::min(bottom, int(y - h2));
        right = std::max(right, int(x + h2));
        top = std::max(top, int(y + h2));
    }
    bubble->setPosition(position + shiftIntoCamera(left, bottom, right, top));

    for (int i = 0; i < n; ++i) {
        const int rune = entries[size_t(i)];
        if (rune < 0) continue; // a blank keeps its time and its room, and shows nothing
        // Three entries on one line stand at x -16, 0 and 16. In the lower line the extra - 1
        // skips the blank at s, so its first rune takes column 0.
        Vec2 at;
        if (!twoLines)
            at = Vec2(float(16 * i - 8 * (n - 1)), 0);
        else if (i < s)
            at = Vec2(float(16 * i - 8 * s), 24);
        else
            at = Vec2(float(16 * (i - s - 1) - 8 * (n - s - 1)), -2);
        Sprite* picture = speechPicture(rune);
        picture->setPosition(at);
        picture->setOpacity(0);
        picture->setScale(0);
        bubble->addChild(picture);

        const float t = kRuneStep * float(i);
        const float rise = float(22 + GameRandom::next() % 5);
        picture->runAction(Sequence::create(DelayTime::create(t),
                                            CallFunc::create([rune] { playSound(58 + rune); }), nullptr));
        picture->runAction(
            Sequence::create(DelayTime::create(t), SmoothFadeIn::create(kRuneStep, 0, 255), nullptr));
        picture->runAction(
            Sequence::create(DelayTime::create(t), SmoothScaleTo::create(kRuneStep, 0, 1), nullptr));
        picture->runAction(
            Sequence::create(DelayTime::create(t), SmoothyMove::create(kRuneStep, Vec2(0, rise)), nullptr));
        const float drift = 2.1f + float(GameRandom::next() % 7) / 10;
        const float reach = float(9 + GameRandom::next() % 3);
        // The bobbing waits until the rise is over, since both move the picture. The captured
        // pointer holds because the picture itself runs this action.
        picture->runAction(Sequence::create(
            DelayTime::create(t + kRuneStep), CallFunc::create([picture, drift, reach] {
                picture->runAction(RepeatForever::create(Sequence::create(
                    MoveBy::create(drift, Vec2(0, -reach)), MoveBy::create(drift, Vec2(0, reach)), nullptr)));
            }),
            nullptr));
    }
    // The speaker's next step waits for this; it comes one second after the last entry starts,
    // whether that entry is a rune or a trailing blank.
    if (onDone)
        bubble->runAction(Sequence::create(DelayTime::create(kRuneStep * float(n - 1) + 1.0f),
                                           CallFunc::create([onDone] { onDone(); }), nullptr));

    Lexicom::getInstance()->noticeWords(sentence);
    return true;
}

void Musicom::hideSpeech() {
    LayersGesture* room = LayersGesture::current;
    Node* bubble = room ? room->getChildByTag(kSpeechTag) : nullptr;
    if (!bubble) return;
    // The pictures fade along through the bubble's cascading opacity. Removal also ends the
    // bubble's actions, so an onDone still waiting then is not called.
    bubble->runAction(Sequence::create(SmoothFadeOut::create(0.5f, 255, 0), RemoveSelf::create(), nullptr));
}

void Musicom::showSubtitles(std::string sentence) {
    Musicom* board = getInstance();
    if (!board) return;
    const std::string line = capitaliseFirstLetter(translateSentence(sentence, localizedSection("Lexicom")));
    Sprite* background = board->subtitleBackground;
    CustomLabel* label = board->subtitleLabel;
    background->setVisible(true);
    background->setOpacity(0);
    // A fade left from an earlier call would go on changing the opacity against the new one.
    background->stopAllActions();
    background->runAction(FadeIn::create(0.5f));
    label->setVisible(true);
    label->setOpacity(0);
    label->setString(line);
    label->stopAllActions();
    label->runAction(FadeIn::create(0.5f));
}

void Musicom::hideSubtitles() {
    Musicom* board = getInstance();
    if (!board) return;
    Sprite* background = board->subtitleBackground;
    CustomLabel* label = board->subtitleLabel;
    // Hiding lowers the opacity but leaves the nodes visible, so opacity 0 on both means there is
    // nothing to fade.
    if (background->getOpacity() == 0 && label->getOpacity() == 0) return;
    background->runAction(FadeOut::create(0.5f));
    label->runAction(FadeOut::create(0.5f));
}

// Spaced like a one-line bubble, but still and silent. The node is autoreleased: the caller must
// give it a parent or retain it.
Node* Musicom::createRuneWord(std::string word) {
    Sprite* node = Sprite::create();
    const std::vector<int> entries = splitSentence(word);
    const int n = int(entries.size());
    for (int i = 0; i < n; ++i) {
        if (entries[size_t(i)] < 0) continue;
        Sprite* picture = speechPicture(entries[size_t(i)]);
        picture->setPosition(Vec2(float(16 * i - 8 * (n - 1)), 0));
        node->addChild(picture);
    }
    return node;
}
