// Sea urchins.
#include "objects/Urchin.h"

#include "physics/Collider.h"

// Builds an urchin from a map dictionary: the editor name picks the picture, and the picture's
// size sets both the solid collider and the trigger around it.
USING_NS_CC;

Urchin* Urchin::create(ValueMap& data) {
    auto* urchin = new Urchin();
    if (!urchin->initWithData(data)) {
        delete urchin;
        return nullptr;
    }
    urchin->autorelease();
    return urchin;
}

bool Urchin::initWithData(ValueMap& data) {
    GameObject::initWithData(data);
    return initWithName(data["EditorName"].asString());
}

bool Urchin::initWithName(const std::string& editorName) {
    const std::string sheet = "materialsSpriteSheet";
    setSpriteSheet(true, sheet + std::to_string(zDepth), sheet);
    Size picture;
    // A missing frame is only logged: the urchin is still made, without a sprite.
    if (Sprite* body = Sprite::createWithSpriteFrameName(editorName + ".png")) {
        setSprite(body);
        picture = body->getContentSize();
    } else {
        CCLOG("Urchin: no picture \"%s.png\" in the loaded sheets", editorName.c_str());
    }
    // A 24 x 24 picture gives a 12 x 12 solid box here and a 22 x 22 trigger below.
    setCollider(Collider::create(picture.width / 2, picture.height / 2, "HitZone", "HitZone", this));
    setTriggerCollider(Collider::create(picture.width - 2, picture.height - 2, "HitZone", "HitZone", this));
    setName("Urchin");
    addType("Urchin");
    addType("HitZone");
    return true;
}
