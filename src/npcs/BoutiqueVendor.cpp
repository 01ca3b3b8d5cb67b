// The shop's vendor: its picture, its float and its pulse.
#include "npcs/BoutiqueVendor.h"

#include "core/ResourceArchives.h"
#include "effects/SmoothScaleTo.h"
#include "effects/SmoothyMove.h"

// Builds the vendor sprite from an archive, keeps it bobbing in an endless loop, and swells the
// sprite on request through a tagged action separate from the bobbing.
USING_NS_CC;

BoutiqueVendor* BoutiqueVendor::create(ValueMap& data) {
    auto* vendor = new BoutiqueVendor();
    if (!vendor->initWithData(data)) {
        delete vendor;
        return nullptr;
    }
    vendor->autorelease();
    return vendor;
}

bool BoutiqueVendor::initWithData(ValueMap& data) {
    GameObject::initWithData(data);
    return init();
}

bool BoutiqueVendor::init() {
    setSpriteSheet(false, "vendeur", "vendeur");
    if (Sprite* picture = createSpriteFromArchive("divers.dat", "vendeur.png")) {
        if (picture->getTexture()) picture->getTexture()->setAliasTexParameters();
        setSprite(picture);
    }
    setName("Vendor");
    addType("Vendor");
    // Entering the node comes before runAction, since cocos2d-x starts an action paused on a node
    // that is not running.
    onEnter();
    runAction(RepeatForever::create(Sequence::create(SmoothyMove::create(1.2f, Vec2(0, 14)),
                                                     SmoothyMove::create(1.2f, Vec2(0, -14)), nullptr)));
    return true;
}

void BoutiqueVendor::pulse() {
    // The tag marks a swell in progress: a marble landing within its 0.2 s adds nothing, so the
    // scale still ends back at 1.0.
    if (!sprite || sprite->getActionByTag(kPulseTag)) return;
    Action* swell = Sequence::create(SmoothScaleTo::create(0.1f, 1.0f, 1.2f), SmoothScaleTo::create(0.1f, 1.2f, 1.0f), nullptr);
    swell->setTag(kPulseTag);
    sprite->runAction(swell);
}
