// The heroine's copy in the equipment she owns.
#include "ui/DressedSprite.h"

#include "core/ResourceArchives.h"
#include "ui/Interface.h"

USING_NS_CC;

DressedSprite* DressedSprite::create() {
    auto* sprite = new (std::nothrow) DressedSprite();
    if (!sprite) return nullptr;
    // Read before the first frame comes, so even that one shows her clothes.
    sprite->equipment = getTextureFromArchive("player.dat", equipmentSheetName());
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

std::string DressedSprite::equipmentSheetName() {
    int tunics = 0;
    for (int i = 1; i <= 3; ++i)
        if (Interface::itemCount(ItemTunic, i) >= 1) ++tunics;
    int swords = 0;
    for (int i = 1; i <= 2; ++i)
        if (Interface::itemCount(ItemSword, i) >= 1) ++swords;
    // Her plain sheet is "playerSpriteSheet"; each equipment sheet is a variant of it.
    return std::string("playerSpriteSheet_armor") + std::to_string(tunics) + "_sword" + std::to_string(swords) + ".png";
}
