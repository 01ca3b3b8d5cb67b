// A room's large painted picture, dropped while the room is left and read again on entry.
#include "world/RoomDeco.h"

#include "core/ResourceArchives.h"

USING_NS_CC;

RoomDeco* RoomDeco::create(ValueMap& data) {
    auto* deco = new RoomDeco();
    if (!deco->initWithData(data)) {
        delete deco;
        return nullptr;
    }
    deco->autorelease();
    return deco;
}

bool RoomDeco::initWithData(ValueMap& data) {
    GameObject::initWithData(data);
    editorName = data["EditorName"].asString();
    return init();
}

Sprite* RoomDeco::readPicture() const {
    Sprite* picture = createSpriteFromArchive("rooms.dat", editorName + ".png");
    if (!picture) {
        CCLOG("RoomDeco: rooms.dat has no %s.png", editorName.c_str());
        return nullptr;
    }
    picture->getTexture()->setAliasTexParameters();
    return picture;
}

bool RoomDeco::init() {
    setSpriteSheet(true, editorName + std::to_string(zDepth), editorName);
    setSprite(readPicture());
    setName("RoomDeco");
    addType("RoomDeco");
    return true;
}

void RoomDeco::deactivate() {
    Director::getInstance()->getTextureCache()->removeTextureForKey(editorName + ".png");
    GameObject::deactivate();
    removeSprite();
}

void RoomDeco::activate() {
    if (Sprite* picture = readPicture()) {
        picture->setPosition(getObjectPosition());
        setSprite(picture);
    }
    if (!disabled) GameObject::activate();
    // The batch node still holds the picture of the last entry; it draws the one just read.
    if (sprite)
        if (auto* batch = dynamic_cast<SpriteBatchNode*>(sprite->getParent()))
            batch->setTexture(sprite->getTexture());
}
