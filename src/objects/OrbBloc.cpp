// Orb switch blocks.
#include "objects/OrbBloc.h"

#include "core/GameRandom.h"
#include "core/ItemKinds.h"
#include "physics/Collider.h"
#include "ui/Inventory.h"
#include "world/TiledSprite.h"
#include "world/TiledStandardSprite.h"

// Ties a block's solidity to the inventory. Map data gives the size and colour, and two stacked
// pictures, "on" and "off", are built over an empty body sprite. Each update asks owned() again
// and switches pictures and collider together, so an orb gained in play takes effect without any
// message to the block. Apart from that, twinkle() keeps itself going through an action on the
// "on" picture.
USING_NS_CC;

OrbBloc* OrbBloc::create(ValueMap& data) {
    auto* block = new OrbBloc();
    if (!block->initWithData(data)) {
        delete block;
        return nullptr;
    }
    // Autoreleased as every other object: the registry already holds the block.
    block->autorelease();
    return block;
}

OrbBloc::~OrbBloc() {
    // The pending call-back captures this block, so it is stopped before the reference is dropped:
    // another holder could keep the picture alive longer than the block.
    if (onSprite) onSprite->stopAllActions();
    CC_SAFE_RELEASE(onSprite);
    CC_SAFE_RELEASE(offSprite);
}

int OrbBloc::colourOf(const std::string& editorName) {
    static const char* const names[] = {"bluebloc", "greenbloc", "redbloc", "yellowbloc"};
    for (int i = 0; i < 4; ++i)
        if (editorName == names[i]) return i;
    return -1;
}

int OrbBloc::twinkleCount(int tiles) {
    int count = 0;
    // Rounds up: 10 tiles give 1, 11 give 2, and 0 give 0, which also keeps twinkle() from taking
    // a remainder by zero.
    for (int i = 0; tiles / 10.0f > i; ++i)
        ++count;
    return count;
}

bool OrbBloc::init() {
    const std::string sheet = "materialsSpriteSheet";
    setSpriteSheet(true, sheet + std::to_string(zDepth), sheet);
    addType("Wall");
    addType("Sol");
    addType("OrbBloc");
    setName("OrbBloc");
    return true;
}

bool OrbBloc::initWithData(ValueMap& data) {
    GameObject::initWithData(data);
    init();
    tiledSize = SizeFromString(data["TiledSize"].asString());
    const std::string editorName = data["EditorName"].asString();
    colour = colourOf(editorName);
    if (colour < 0) {
        CCLOG("OrbBloc: \"%s\" is no orb colour; the block stays off", editorName.c_str());
    }
    const Size size(tiledSize.width * 12, tiledSize.height * 12);
    Sprite* body = Sprite::create();
    body->setContentSize(size);
    setSprite(body);

    onSprite = TiledStandardSprite::create(tiledSize, editorName + "_on", true, false, 0.05f);
    offSprite = TiledStandardSprite::create(tiledSize, editorName + "_off", true, true, 0.05f);
    const bool on = owned();
    for (TiledStandardSprite* piece : {onSprite, offSprite}) {
        if (!piece) continue;
        // The block's own reference, beside the one the body sprite holds on its child; the
        // destructor gives it back.
        piece->retain();
        piece->setPosition(Vec2(size.width / 2, size.height / 2));
        body->addChild(piece);
    }
    if (onSprite) onSprite->setVisible(on);
    if (offSprite) offSprite->setVisible(!on);
    setCollider(Collider::create(size.width, size.height, "OrbBloc", "OrbBloc", this));
    if (collider) collider->setEnabled(on);
    twinkle();
    return true;
}

bool OrbBloc::owned() const {
    // An unknown colour (-1) stops here, before the inventory is asked for a negative index.
    return colour >= 0 && Inventory::getItemCount(ItemOrb, colour) >= 1;
}

void OrbBloc::update(float dt) {
    GameObject::update(dt);
    const bool on = owned();
    if (onSprite) onSprite->setVisible(on);
    if (offSprite) offSprite->setVisible(!on);
    if (collider) collider->setEnabled(on);
}

void OrbBloc::twinkle() {
    if (!onSprite) return;
    if (owned()) {
        // The tiles its pieces hold (each count kept to what a piece can hold).
        const int n = TiledSprite::tileCount(tiledSize.width) * TiledSprite::tileCount(tiledSize.height);
        for (int i = 0, count = twinkleCount(n); i < count; ++i) {
            const int tile = GameRandom::next() % n;
            // The delay runs from 0 to 3.96 s (99 * 4 / 100), so each start falls before the next
            // pass at 5 s.
            onSprite->startTileAnimation((GameRandom::next() % 100) * 4 / 100.0f, false, tile);
        }
    }
    // Scheduled even when the orb is missing, so that twinkling can begin once it is owned.
    onSprite->runAction(Sequence::create(DelayTime::create(kTwinklePeriod), CallFunc::create([this] { twinkle(); }),
                                         nullptr));
}
