// The heroine's copy in the equipment she owns.
#include "player/DressedSprite.h"

#include "core/ResourceArchives.h"
#include "player/PlayerObject.h"

USING_NS_CC;

DressedSprite* DressedSprite::create() {
    auto* sprite = new (std::nothrow) DressedSprite();
    if (!sprite) return nullptr;
    // Read before the first frame comes, so even that one shows her clothes.
    sprite->equipment = getTextureFromArchive("player.dat", PlayerObject::equipmentSheetName());
    if (sprite->equipment) {
        sprite->equipment->retain();
        sprite->equipment->setAliasTexParameters();
    }
    if (!sprite->init()) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

DressedSprite::~DressedSprite() {
    CC_SAFE_RELEASE(equipment);
}

void DressedSprite::setTexture(Texture2D* texture) {
    Sprite::setTexture(texture && equipment ? equipment : texture);
}
