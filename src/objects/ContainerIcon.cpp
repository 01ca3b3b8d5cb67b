// The icon of a content kind, held up or raised when a chest, a rune chest or the ice gives it.
#include "core/AnimationBuilder.h"
#include "objects/CollectibleFunctions.h"
#include "objects/Container.h"
#include "ui/RuneLanguage.h"

USING_NS_CC;

namespace CollectibleFunctions {

namespace {
const char* const kSheet = "materialsSpriteSheet";

Sprite* frameSprite(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    return frame ? Sprite::createWithSpriteFrame(frame) : Sprite::create();
}

// The first frame, then the animation for ever at 0.1 s a frame.
Sprite* animatedSprite(const std::string& frame, const std::string& animationName) {
    Sprite* icon = frameSprite(frame);
    Animation* cached = buildAnimation(animationName, kSheet);
    if (cached && !cached->getFrames().empty()) {
        Animation* looping = cached->clone();
        looping->setDelayPerUnit(0.1f);
        looping->setLoops(1);
        icon->runAction(RepeatForever::create(Animate::create(looping)));
    }
    return icon;
}

} // namespace

Node* createContentIcon(int content) {
    if (content == MusicomItem) return frameSprite("musicom_item.png");
    if (content >= Gem && content <= Fish) return createItemSprite(ItemQuest, content - Gem);
    switch (content) {
    case SmallKey: return animatedSprite("key_0000.png", "key");
    case MiniAme: return animatedSprite("miniame_0000.png", "miniame");
    case Ame: return animatedSprite("ame_0000.png", "ame");
    case LifeOrb: return animatedSprite("lifeorbsmall_0000.png", "lifeorbsmall");
    case LifeOrbBig: return animatedSprite("lifeorb_0000.png", "lifeorb");
    case LifeUp: return animatedSprite("lifeup_0000.png", "lifeup");
    // The level a give hands out now: the icon is made before the give, by every giver.
    case Tunique: return createItemSprite(ItemTunic, nextTunicLevel());
    case Ring: return createItemSprite(ItemRing, nextRingLevel());
    case Sword: return createItemSprite(ItemSword, nextSwordLevel());
    default: break;
    }
    static const char* const skillFrames[] = {"get_bouee.png", "get_doublejump.png", "get_masterscroll.png",
                                              "get_walljump.png"};
    static const char* const orbFrames[] = {"orb_blue.png", "orb_green.png", "orb_red.png", "orb_yellow.png"};
    if (content >= Bouee && content <= WallJump) return frameSprite(skillFrames[content - Bouee]);
    if (content >= BlueOrb && content <= YellowOrb) return frameSprite(orbFrames[content - BlueOrb]);
    if (content >= ForestBook && content <= LavaBook) return createItemSprite(ItemBook, content - ForestBook);
    if (content >= RuneRa && content <= RuneN) return frameSprite(std::string(runeSyllables[content - RuneRa]) + ".png");
    if (content >= Diamond && content <= Token) return createItemSprite(ItemCollection, content - Diamond);
    return Sprite::create();
}

} // namespace CollectibleFunctions
