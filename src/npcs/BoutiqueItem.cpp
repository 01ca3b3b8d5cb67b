// The shop item: its display, the payment in handfuls of marbles, the delivery and the saved state.
#include "npcs/BoutiqueItem.h"

#include "core/GameRandom.h"
#include "effects/CustomLabel.h"
#include "effects/LayersGesture.h"
#include "effects/SpriteBatchShader.h"
#include "effects/SmoothyMove.h"
#include "input/GameController.h"
#include "npcs/BoutiqueVendor.h"
#include "objects/CollectibleFunctions.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "player/PlayerConstants.h"
#include "player/PlayerObject.h"
#include "ui/GameHUD.h"
#include "ui/Interface.h"
#include "world/ObjectRegistry.h"

#include <algorithm>
#include <cmath>

// Sells one kind of goods for marbles paid in small handfuls while the heroine stands at the goods
// and holds Up. Each update decides whether Up belongs to this item, keeps the prompt in step and
// runs the payment timer; the handfuls add up in the given count until it equals the price. The
// last handful then starts a chain of delayed actions: the goods shrink away, the delivery counts
// the sale and poses her, and the goods reach her inventory a little later. The sold and given
// counts drive the display and are what gets saved, so a part payment is kept.
USING_NS_CC;
// By name, not the whole namespace: at file scope a using-directive would reach every source compiled
// after this one in its unit.
using CollectibleFunctions::LifeOrbBig;
using CollectibleFunctions::ObjectContained;
using CollectibleFunctions::createItemSprite;
using CollectibleFunctions::giveObject;
using CollectibleFunctions::nextRingLevel;
using CollectibleFunctions::nextSwordLevel;
using CollectibleFunctions::nextTunicLevel;
using CollectibleFunctions::objectFromName;
using CollectibleFunctions::objectToItem;

namespace {

// The same number as InputAction::Up; the prompt and the poll for the held key both use it.
constexpr int kUpAction = 13;
constexpr float kMarbleSpeed = 116; // px per second, horizontally
// The price font is the game's pixel font; this scale keeps its digits small under the goods.
constexpr float kPriceScale = 0.75f;
// Her middle within this of the goods' place, across, and her Up is theirs.
constexpr float kWareReach = 12;
// Only how far across she stands counts, jumping under the goods or not: the column reaches well
// above and below them.
constexpr float kWareAreaHeight = 480;

bool owns(StackableItem category, int index) { return Interface::hasItem(category, index, 1); }

// Each call uses up one random draw, so reordering the conditions that call it changes the draws
// that follow.
bool coin() { return GameRandom::next() % 2 == 0; }

// The handful for how long Up has been held and how many marbles are still owed; never so many that
// fewer than two would be left owed.
int handfulSize(float held, int owed) {
    // The rules run from the largest handful down, each with its own coin. Held 5 seconds with 6
    // owed: the first coin that can matter gives 3, and failing that the held > 3 rule gives 2.
    // With 3 or fewer owed no rule matches and the marbles go one by one, so a handful never
    // exceeds the debt.
    if (held > 4 && coin() && owed >= 9) return 6;
    if (held > 4 && coin() && owed >= 8) return 5;
    if (held > 8 && owed >= 8) return 5;
    if (held > 4 && coin() && owed >= 7) return 4;
    if (held > 4 && coin() && owed >= 6) return 3;
    if (held > 6 && owed >= 6) return 3;
    if (held > 3 && coin() && owed >= 5) return 2;
    if (held > 3 && owed >= 4) return 2;
    return 1;
}

float nextInterval(float held) {
    // Seconds until the next handful, shrinking as she keeps holding: 0.3 in the first second,
    // 0.02 from the fourth second on.
    if (held < 1) return 0.3f;
    if (held < 1.75f) return 0.2f;
    if (held < 2.5f) return 0.15f;
    if (held < 3.25f) return 0.1f;
    if (held < 4) return 0.04f;
    return 0.02f;
}

} // namespace

BoutiqueItem* BoutiqueItem::create(ValueMap& data) {
    auto* item = new BoutiqueItem();
    if (!item->initWithData(data)) {
        delete item;
        return nullptr;
    }
    // The autorelease pool takes over the construction reference, so whoever keeps the item must
    // retain it.
    item->autorelease();
    return item;
}

BoutiqueItem::~BoutiqueItem() {
    if (priceLabel) {
        // The label was added to a separate layer, not to the item, so it would stay on screen if
        // it were not removed here.
        priceLabel->removeFromParent();
        priceLabel->release();
    }
    CC_SAFE_RELEASE_NULL(wareArea);
    CC_SAFE_RELEASE_NULL(shownPrompt);
}

bool BoutiqueItem::initWithData(ValueMap& data) {
    GameObject::initWithData(data);
    // A quantity of -1 means endless stock: the checks below then ignore the sold count. Any other
    // value is the number of sales allowed.
    quantity = data["Quantity"].asInt();
    cost = data["Cost"].asInt();
    costGain = data["CostGain"].asInt();
    category = objectToItem(objectFromName(data["Contain"].asString())).category;
    return init();
}

bool BoutiqueItem::init() {
    const std::string sheetKey = "materialsSpriteSheet" + std::to_string(zDepth);
    setSpriteSheet(true, sheetKey, "materialsSpriteSheet");
    setSprite(createItemSprite(category, 0));
    sold = given = 0;
    holdTime = 0;
    payTimer = 0.5f;
    promptShown = false;
    setName("BoutiqueItem");
    addType("BoutiqueItem");
    onEnter();
    GameObject* found = ObjectRegistry::findObjectByName("Player");
    // Without a registered player this stays null, and update stops before any prompt or payment.
    player = found ? found->toPlayerObject() : nullptr;
    vendor = nullptr;

    priceLabel = CustomLabel::createBitmapOnly("0/" + std::to_string(price()), 0);
    priceLabel->retain();
    priceLabel->setScale(kPriceScale);
    priceLabel->setColor(Color3B(255, 0, 0));
    // Placed before the goods are shifted and set swaying, so the price stays still beneath them.
    priceLabel->setPosition(getPosition() + Vec2(4, -34));
    if (Layer* labels = LayersGesture::getLayer("labels5", 5)) labels->addChild(priceLabel);

    // The goods sway and bob, each move drawn once as the loop is built.
    placedPosition = getPosition();
    if (!wareArea) {
        // A place measures her by her trigger: the column answers while her middle is within reach.
        const float herWidth = player && player->triggerCollider ? player->triggerCollider->getSize().x : 0;
        // Two boxes touch while their centres are closer than half their summed widths. If she is
        // 10 wide, the area is 14 wide, and (14 + 10) / 2 gives the reach of 12. The floor of 1
        // keeps the width positive when she is 24 wide or more.
        wareArea = Collider::create(std::max(1.0f, 2 * kWareReach - herWidth), kWareAreaHeight,
                                    "BoutiqueItem", "BoutiqueItem", this);
        CC_SAFE_RETAIN(wareArea);
    }
    if (wareArea) wareArea->setPosition(placedPosition);
    const float sway = coin() ? 1.0f : -1.0f;
    // Starting 3 to one side and moving 6 across and back swings the goods evenly around their
    // place. The two legs last 1.3 to 1.59 seconds each, drawn separately, so neighbouring items
    // do not move in step.
    setPositionX(getPositionX() - 3 * sway);
    const float sway1 = 1.3f + (GameRandom::next() % 30) / 100.0f;
    const float sway2 = 1.3f + (GameRandom::next() % 30) / 100.0f;
    runAction(RepeatForever::create(Sequence::create(SmoothyMove::create(sway1, Vec2(6 * sway, 0)),
                                                     SmoothyMove::create(sway2, Vec2(-6 * sway, 0)), nullptr)));
    const float bob = coin() ? 1.0f : -1.0f;
    // Runs alongside the sway on the other axis. With bob at 1 the goods travel from 5 below their
    // place to 3 above it and back.
    setPositionY(getPositionY() - 5 * bob);
    const float bob1 = 1.6f + (GameRandom::next() % 30) / 100.0f;
    const float bob2 = 1.6f + (GameRandom::next() % 30) / 100.0f;
    runAction(RepeatForever::create(Sequence::create(SmoothyMove::create(bob1, Vec2(0, 8 * bob)),
                                                     SmoothyMove::create(bob2, Vec2(0, -8 * bob)), nullptr)));
    refreshDisplay();
    return true;
}

bool BoutiqueItem::unavailable() const {
    // These bars can lift again, unlike used-up stock: a crystal is refused while she owns one, a
    // life orb while her life is full. Life counts two per heart container, so 3 containers are
    // full at 6.
    return (category == ItemCrystal && owns(ItemCrystal, 0)) ||
           (category == ItemLifeOrb && Interface::life == 2 * Interface::heartContainers);
}

int BoutiqueItem::shownIndex() const {
    switch (category) {
    // Tunic, ring and sword show the next level she would get, so the picture has to be rebuilt
    // when her level changes.
    case ItemTunic: return std::max(1, nextTunicLevel());
    case ItemRing: return nextRingLevel();
    case ItemSword: return std::max(1, nextSwordLevel());
    case ItemLifeOrb: return 1;
    // Must match the index that giveGoods adds for a collection item.
    case ItemCollection: return 4;
    default: return 0;
    }
}

void BoutiqueItem::showPrice() {
    if (priceLabel) priceLabel->setString(std::to_string(given) + "/" + std::to_string(price()));
}

void BoutiqueItem::refreshDisplay() {
    shownUnavailable = unavailable();
    // Comes before the stock check and leaves the goods visible; only used-up stock hides the
    // sprite further down.
    if (shownUnavailable) {
        if (priceLabel) priceLabel->setString("Sold Out");
        return;
    }
    if (quantity == -1) {
        showPrice();
        return;
    }
    if (sold < quantity) {
        if (category == ItemTunic || category == ItemRing || category == ItemSword || category == ItemCollection) {
            removeSprite();
            setSprite(createItemSprite(category, shownIndex()));
            // The replacement sprite has to be brought to the item's current place.
            syncPosition();
        }
        showPrice();
        return;
    }
    if (sprite) sprite->setVisible(false);
    if (priceLabel) priceLabel->setString("Sold Out");
}

void BoutiqueItem::activate() {
    GameObject::activate();
    // What she owns and her life are shared state that may have changed while the item was not
    // being updated.
    refreshDisplay();
}

bool BoutiqueItem::answersUpNow() const {
    // After the last handful the given count equals the price until deliver clears it, so Up is
    // refused during that wait and nothing can be overpaid.
    return !unavailable() && (quantity == -1 || sold < quantity) && given < price();
}

void BoutiqueItem::showPrompt() {
    if (promptShown) return;
    promptShown = true;
    GameHUD* hud = GameHUD::getInstance();
    if (!hud) return;
    // Its last prompt, still fading out, makes way for the new one.
    if (shownPrompt) GameHUD::withdrawPrompt(shownPrompt);
    CC_SAFE_RELEASE_NULL(shownPrompt);
    hud->showActionPrompts({ActionPrompt{kUpAction, "Hold Up"}});
    // Kept and retained so that this very prompt can be withdrawn later, even once it is fading
    // out.
    shownPrompt = hud->rowPrompt(kUpAction);
    CC_SAFE_RETAIN(shownPrompt);
}

void BoutiqueItem::hidePrompt() {
    if (!promptShown) return;
    // The retained prompt is deliberately not released here: it may still be fading, and
    // showPrompt or upGoesElsewhere withdraws it if needed.
    promptShown = false;
    if (GameHUD* hud = GameHUD::getInstance()) hud->hideActionPrompts();
}

void BoutiqueItem::upGoesElsewhere() {
    // With the flag cleared, the hidePrompt calls from update return early and leave the HUD's row
    // to whatever now answers Up.
    promptShown = false;
    if (!shownPrompt) return;
    GameHUD::withdrawPrompt(shownPrompt);
    CC_SAFE_RELEASE_NULL(shownPrompt);
}

void BoutiqueItem::update(float dt) {
    GameObject::update(dt);
    if (!player) return;
    // Requested before the early return below, so closed or sold-out goods ask for the purse box
    // as well.
    if (player->controllable && !player->inCutscene && Interface::instance)
        Interface::instance->showItemBox(-1, ItemPurse, 0);
    const bool closed = unavailable();
    // The label follows the goods coming back on sale (or going off it) while she is in the shop.
    if (closed != shownUnavailable) refreshDisplay();
    if (closed || (quantity != -1 && sold >= quantity)) {
        hidePrompt();
        return;
    }
    // The prompt and the payment ask the one question, so that neither goes without the other.
    const bool offered = player->controllable && !player->inCutscene && player->upGoesTo(this);
    if (offered)
        showPrompt();
    else
        hidePrompt();

    const bool paying = offered && given < price() && player->body && player->body->grounded &&
                        player->getController() && player->getController()->isActionActive(kUpAction);
    if (!paying) {
        // Letting go, or losing any other condition, restarts the pace from slow but keeps what
        // was given. A zero timer also makes the first handful leave on the first frame of the
        // next hold.
        holdTime = payTimer = 0;
        return;
    }
    // Holds her in place while she pays, so she does not slide out of reach of the goods.
    player->body->direction.x = 0;
    player->body->velocity.x = 0;
    holdTime += dt;
    payTimer -= dt;
    if (payTimer > 0) return;
    payHandful();
}

void BoutiqueItem::payHandful() {
    // Looked up at payment time, and again with each handful until one is found.
    if (!vendor) vendor = ObjectRegistry::findObjectByName("Vendor");
    // Picks the look of the single marble that stands for the whole handful. A look such as
    // "bille3" names both the animation and, with "_0001.png" added, its first frame.
    std::string look = holdTime > 4 && GameRandom::next() % 3 == 0 ? "calo" : "bille";
    look += std::to_string(GameRandom::next() % 8 + 1);
    int n = handfulSize(holdTime, price() - given);
    n = std::min(n, Interface::itemCount(ItemPurse, 0));
    // With an empty purse the timer is not reset, so the payment is tried again on each frame she
    // keeps holding.
    if (n <= 0) return;
    given += n;
    Interface::removeItem(ItemPurse, 0, n);

    // The marble hops from her to the vendor; a shop without a vendor takes the marbles unseen.
    float flight = 0;
    if (vendor) {
        const Vec2 from = player->getPosition();
        const Vec2 d = vendor->getPosition() - from;
        flight = std::fabs(d.x) / kMarbleSpeed;
        const int rise = GameRandom::next() % 48 + 20;
        const float side = coin() ? -1.0f : 1.0f;
        // Height of the hop, up or down, growing with distance. For d = (116, 10) and a rise of
        // 48, v is 23: the marble moves 23 in the first quarter of its one-second flight and -13
        // in the rest, ending at the vendor's height.
        const float v = std::trunc(rise * side * std::fabs(d.x) / 240.0f);
        SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(look + "_0001.png");
        Node* batch = LayersGesture::getBatchNode(zDepth, "materialsSpriteSheet" + std::to_string(zDepth),
                                                  "materialsSpriteSheet");
        if (frame && batch) {
            Sprite* marble = Sprite::createWithSpriteFrame(frame);
            marble->setPosition(from);
            batch->addChild(marble, 5);
            if (Animation* spin = AnimationCache::getInstance()->getAnimation(look)) {
                spin->setDelayPerUnit(0.08f);
                marble->runAction(Animate::create(spin));
            }
            marble->runAction(Spawn::create(SmoothyMove::create(flight, Vec2(d.x, 0)),
                                            Sequence::create(SmoothyMove::create(0.25f * flight, Vec2(0, v)),
                                                             SmoothyMove::create(0.75f * flight, Vec2(0, d.y - v)),
                                                             nullptr),
                                            nullptr));
            marble->runAction(Sequence::create(DelayTime::create(flight), RemoveSelf::create(), nullptr));
        }
        // The vendor reacts when the marble arrives, not when it is paid.
        if (auto* seller = dynamic_cast<BoutiqueVendor*>(vendor))
            runAction(Sequence::create(DelayTime::create(flight), CallFunc::create([seller] { seller->pulse(); }),
                                       nullptr));
    }
    payTimer = nextInterval(holdTime);
    showPrice();
    // Exact equality is enough, since a handful is never larger than what is owed.
    if (given != price()) return;

    hidePrompt();
    player->lockControls();
    if (sprite) {
        Sprite* goods = sprite;
        runAction(Sequence::create(DelayTime::create(flight), CallFunc::create([goods] {
                                       goods->runAction(Spawn::create(ScaleTo::create(0.5f, 0.01f),
                                                                      FadeOut::create(0.5f), nullptr));
                                   }),
                                   nullptr));
    }
    // Waits for the flight and then the half-second shrink: a vendor 232 away means 2 + 0.5
    // seconds. Without a vendor the flight is 0.
    runAction(Sequence::create(DelayTime::create(flight + 0.5f), CallFunc::create([this] { deliver(); }), nullptr));
}

void BoutiqueItem::deliver() {
    ++sold;
    given = 0;
    const ObjectContained kind = objectFromName(data["Contain"].asString());
    player->lockControls();
    player->stopAnimation();
    // The running animation is dropped first, then the last frame of the chest-opening one is set
    // by hand as a still pose.
    player->currentAnimation = nullptr;
    auto pose = player->animations.find("player_openchest");
    if (pose != player->animations.end() && pose->second && !pose->second->getFrames().empty() && player->sprite)
        player->sprite->setSpriteFrame(pose->second->getFrames().back()->getSpriteFrame());
    // Built before giveGoods raises her level, so the item held up is the one she is about to
    // receive.
    player->showItemObtained(createItemSprite(category, shownIndex()), kind);
    PlayerObject* heroine = player;
    // One second after giveGoods, which runs at 1.5, so the goods are hers before she can move
    // again.
    runAction(Sequence::create(DelayTime::create(2.5f), CallFunc::create([heroine] { heroine->unlockControls(); }),
                               nullptr));
    playSound(AudioStrut::player_getitem);
    runAction(Sequence::create(DelayTime::create(1.5f), CallFunc::create([this] { giveGoods(); }), nullptr));
}

void BoutiqueItem::giveGoods() {
    switch (category) {
    case ItemTunic:
        Interface::addItem(ItemTunic, std::max(1, nextTunicLevel()), 1);
        // Tunic and sword change how she is drawn, so her sheet is refreshed after the new level
        // is added.
        player->refreshEquipmentSheet();
        break;
    case ItemRing: Interface::addItem(ItemRing, nextRingLevel(), 1); break;
    case ItemSword:
        Interface::addItem(ItemSword, std::max(1, nextSwordLevel()), 1);
        player->refreshEquipmentSheet();
        break;
    case ItemLifeOrb: giveObject(LifeOrbBig); break;
    case ItemCrystal: Interface::addItem(ItemCrystal, 0, 1); break;
    case ItemCollection: Interface::addItem(ItemCollection, 4, 1); break;
    default: giveObject(objectFromName(data["Contain"].asString())); break;
    }
    // Must come before the fade-in: it may replace the sprite, and the scale and opacity below
    // have to land on the new one.
    refreshDisplay();
    if (!sprite) return;
    sprite->setScale(0.01f);
    sprite->setOpacity(0);
    sprite->runAction(Spawn::create(ScaleTo::create(0.5f, 1.0f), FadeIn::create(0.5f), nullptr));
}

void BoutiqueItem::saveState(ValueMap& progress) {
    ValueMap& entry = savedStateEntry(progress);
    entry["QuantitySold"] = sold;
    entry["GivenBilles"] = given;
}

void BoutiqueItem::loadState(ValueMap& progress) {
    const ValueMap* entry = loadedStateEntry(progress);
    // An item with no saved entry keeps the zero counts set by init.
    if (!entry) return;
    auto read = [entry](const char* key) {
        auto found = entry->find(key);
        return found == entry->end() ? 0 : found->second.asInt();
    };
    sold = read("QuantitySold");
    given = read("GivenBilles");
    showPrice();
    refreshDisplay();
    if (sprite) {
        // Undoes the shrink and fade that a purchase may have left on the sprite.
        sprite->setScale(1);
        sprite->setOpacity(255);
    }
}
