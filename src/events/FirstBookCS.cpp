// The first book's flight to the stand.
#include "events/FirstBookCS.h"

#include "core/ItemKinds.h"
#include "effects/ColorTo.h"
#include "effects/LayersGesture.h"
#include "effects/SmoothFadeIn.h"
#include "effects/SmoothyMoveTo.h"
#include "events/ChooseBook.h"
#include "events/ChooseBookLauncher.h"
#include "objects/CollectibleFunctions.h"
#include "player/PlayerObject.h"
#include "ui/Inventory.h"
#include "world/Camera2D.h"
#include "world/ObjectRegistry.h"

// run is tried each frame until the start conditions hold, then clears armed and puts one
// 16-second sequence on the book sprite. That sequence calls the other steps, which start their
// own actions on the book, its light and the focus object that the camera follows; their waits are
// counted to fit inside it. finish returns control and marks the scene done, and that flag is what
// gets saved.
USING_NS_CC;

namespace {

constexpr int kForestBook = 0, kSwampBook = 1, kBlueOrb = 0, kGreenOrb = 1;
const Vec2 kBesideStand(-66, 0);
const Color3B kGrey(166, 166, 166);

// Null when no object has that name or the one that has it is of another type.
ChooseBookLauncher* launcher() {
    return dynamic_cast<ChooseBookLauncher*>(ObjectRegistry::findObjectByName("ChooseBookLauncher"));
}

// Both follow modes off, the eased one (with the arena's area it goes with) and a slow one an
// earlier scene may have left on: the view keeps up with the flying book, and with her after it.
void followAtNormalPace(Camera2D* camera) {
    camera->setSecondaryBoundsMode(false);
    camera->setSlowFollow(false);
}

} // namespace

FirstBookCS* FirstBookCS::create(ValueMap& data) {
    auto* scene = new FirstBookCS();
    if (!scene->GameObject::initWithData(data) || !scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool FirstBookCS::init() {
    GameObject* found = ObjectRegistry::findObjectByName("Player");
    player = found ? found->toPlayerObject() : nullptr;
    armed = true;
    done = false;
    zDepth = 20;
    setName("FirstBookCS");
    addType("FirstBookCS");
    return true;
}

void FirstBookCS::update(float dt) {
    GameObject::update(dt);
    run();
}

void FirstBookCS::loadState(ValueMap& progress) {
    auto entry = progress.find(savedStateKey());
    if (entry == progress.end()) return;
    // An entry without Done reads as false and leaves the scene armed.
    done = entry->second.asValueMap()["Done"].asBool();
    armed = !done;
}

// done is still false while the book flies, so a save made then lets the scene be played again
// after loading.
void FirstBookCS::saveState(ValueMap& progress) { progress[savedStateKey()].asValueMap()["Done"] = done; }

void FirstBookCS::setDisplayVisible(bool visible) {
    if (ChooseBookLauncher* stand = launcher())
        if (ChooseBook* display = stand->getBook()) display->setVisible(visible);
}

void FirstBookCS::run() {
    if (!armed || done) return;
    // The forest book starts the scene only while the swamp book and both orbs are missing;
    // otherwise it stays quiet without being marked done.
    if (Inventory::getItemCount(ItemBook, kForestBook) < 1 || Inventory::getItemCount(ItemBook, kSwampBook) >= 1 ||
        Inventory::getItemCount(ItemOrb, kBlueOrb) >= 1 || Inventory::getItemCount(ItemOrb, kGreenOrb) >= 1)
        return;
    if (!player) {
        GameObject* found = ObjectRegistry::findObjectByName("Player");
        player = found ? found->toPlayerObject() : nullptr;
    }
    // This return disarms nothing, so the scene waits for her to be free and tries again on the
    // next frame.
    if (!player || !player->controllable || player->inCutscene) return;
    // The stand is found through the launcher; a room without either cannot play the scene.
    ChooseBookLauncher* stand = launcher();
    GameObject* mark = stand ? ObjectRegistry::findObjectById(stand->data["BooksPositionID"].asInt()) : nullptr;
    if (!mark) {
        log("first book scene %d: no %s in the room; the scene is skipped", id,
            stand ? "book stand mark" : "ChooseBookLauncher");
        armed = false;
        // Marked done as well as disarmed, so a save records it and loading does not arm the scene
        // again.
        done = true;
        return;
    }
    Layer* layer = LayersGesture::getLayer("FirstBookCS", 20);
    if (!layer) return;
    armed = false;
    player->lockControls();
    target = mark->getPosition() + kBesideStand;

    book = CollectibleFunctions::createItemSprite(ItemBook, kForestBook);
    book->setPosition(player->getPosition() + Vec2(0, 36));
    book->setVisible(false);
    book->setOpacity(0);
    book->setScale(0.01f);
    book->setColor(kGrey);
    layer->setLocalZOrder(20);
    layer->addChild(book);
    setDisplayVisible(false);

    // One second of wait, three calls in a row, then 15 seconds: 16 in all. The sequence does not
    // wait for the actions those calls start, so the 15 must cover the longest chain the view
    // depends on, the focus object's 5 + 4 + 2 + 4.
    book->runAction(Sequence::create(
        DelayTime::create(1.0f), Show::create(), CallFunc::create([this] { showLights(); }),
        CallFunc::create([this] { flyToStand(); }), CallFunc::create([this] { fadeLights(); }),
        DelayTime::create(15.0f), CallFunc::create([this] {
            if (Camera2D* camera = Camera2D::current) {
                // Comes before finish, which destroys the focus object the camera has been
                // following.
                camera->setTarget(player);
                followAtNormalPace(camera);
            }
            finish();
            setDisplayVisible(true);
        }),
        RemoveSelf::create(), CallFunc::create([this] { book = lights = nullptr; }), nullptr));
}

void FirstBookCS::showLights() {
    if (!book) return;
    lights = Sprite::createWithSpriteFrameName("get_item_lights2.png");
    if (lights) {
        // A child's position counts from its parent's lower left corner, so half the size centres
        // the light. As a child it also grows, moves and leaves with the book.
        lights->setPosition(book->getContentSize().width / 2, book->getContentSize().height / 2);
        lights->setOpacity(0);
        book->addChild(lights, -1);
        lights->runAction(RotateBy::create(30.0f, 1080));
        lights->runAction(Sequence::create(DelayTime::create(2.0f), SmoothFadeIn::create(1.0f, 0, 175), nullptr));
    }
    book->runAction(ScaleTo::create(1.0f, 1.0f));
    book->runAction(FadeIn::create(1.0f));
}

void FirstBookCS::flyToStand() {
    if (!book || !player) return;
    startPoint = player->getPosition();
    focus = GameObject::create();
    focus->setObjectPosition(book->getPosition());
    // It never joins the scene tree: entered as a running node, as the room's objects are, so its
    // moves run and the view follows them.
    focus->onEnter();
    if (Camera2D* camera = Camera2D::current) {
        camera->setTarget(focus);
        followAtNormalPace(camera);
    }
    focus->runAction(Sequence::create(DelayTime::create(5.0f), SmoothyMoveTo::create(4.0f, target),
                                      DelayTime::create(2.0f), SmoothyMoveTo::create(4.0f, startPoint), nullptr));
    // The same wait, time and goal as the focus object's first leg, so book and view travel
    // together and arrive at 9 seconds.
    book->runAction(Sequence::create(DelayTime::create(5.0f), SmoothyMoveTo::create(4.0f, target), nullptr));
    book->runAction(Sequence::create(DelayTime::create(5.0f), ColorTo::create(2.0f, Color3B::WHITE), nullptr));
}

void FirstBookCS::fadeLights() {
    // Goes out between 10 and 11 seconds: after the landing at 9, and before the view turns back
    // at 11.
    if (lights) lights->runAction(Sequence::create(DelayTime::create(10.0f), FadeOut::create(1.0f), nullptr));
}

void FirstBookCS::releaseFocus() {
    if (!focus) return;
    focus->destroyObject();
    focus->release();
    focus = nullptr;
}

void FirstBookCS::finish() {
    if (player) player->unlockControls();
    done = true;
    // The view is hers again: the object it followed leaves the registry.
    releaseFocus();
}
