// The library's floating books and the choice among them.
#include "events/ChooseBook.h"

#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"
#include "core/AnimationBuilder.h"
#include "core/GameRun.h"
#include "effects/ActionPrompts.h"
#include "effects/LayersGesture.h"
#include "effects/SmoothFadeIn.h"
#include "effects/SmoothyMove.h"
#include "effects/SmoothyMoveTo.h"
#include "input/GameController.h"
#include "input/InputBinding.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "ui/GameHUD.h"
#include "ui/Inventory.h"
#include "world/Camera2D.h"
#include "world/ObjectRegistry.h"

// Shows a row of swaying books and runs the choice among them as a small state machine. The flags
// opened, picked and launching mark the stage: open() leads to pick() and then confirm(), while
// close() and putBack() lead back. The active flag gates input; each of these steps clears it, and
// except for confirm() they restore it through activateAfter() once their movement has had time to
// end. update() refreshes ownership and the highlight before that gate, so the shelf stays current
// even while input is off.
USING_NS_CC;

namespace {
// Each book's own sway: seconds per leg up and down, then right and left.
const float kBobLeg[ChooseBook::kBookCount] = {1.8f, 2.6f, 2.0f, 2.4f};
const float kSwayLeg[ChooseBook::kBookCount] = {1.4f, 1.8f, 2.4f, 2.0f};
const char* const kWorlds[ChooseBook::kBookCount] = {"forest", "swamp", "snow", "volcano"};
const Vec2 kPromptPlace(-16, -115);
constexpr float kRiseStart = 0.05f;
constexpr float kRiseSpeed = 0.5f;

struct Light {
    const char* frame;
    float x;
    float leg;
    float seconds;
};
const Light kLights[] = {{"lumiere0.png", -7, 14, 3.5f}, {"lumiere1.png", -14, 12, 4.0f}, {"lumiere2.png", 3, -10, 3.0f}};

// Goes out by `leg` and back by the same amount, so a full round has no net shift and can run
// beside other relative moves.
Action* swayForever(const Vec2& leg, float seconds) {
    return RepeatForever::create(
        Sequence::create(SmoothyMove::create(seconds, leg), SmoothyMove::create(seconds, -leg), nullptr));
}

float bookX(int index) {
    // Gives -66, -22, 22 and 66, a row centred on the container's origin. pick() and putBack()
    // rely on the same numbers.
    return -66 + ChooseBook::kBookStep * index;
}
} // namespace

ChooseBook* ChooseBook::create() {
    auto* overlay = new ChooseBook();
    if (!overlay->init()) {
        delete overlay;
        return nullptr;
    }
    overlay->autorelease();
    return overlay;
}

ChooseBook::~ChooseBook() {
    CC_SAFE_RELEASE(prompt);
}

bool ChooseBook::isOwned(int book) {
    return Inventory::getItemCount(ItemBook, book) >= 1;
}

int ChooseBook::nextOwned(int from, int step) {
    for (int k = 0; k < kBookCount; ++k) {
        // The remainder is taken twice because C++ keeps the sign of a negative one: from 0 with
        // step -1, k = 1 gives (-1 + 4) % 4 = 3.
        const int index = ((from + step * k) % kBookCount + kBookCount) % kBookCount;
        if (isOwned(index)) return index;
    }
    return -1;
}

const char* ChooseBook::worldOf(int book) {
    return kWorlds[book];
}

int ChooseBook::roomOf(int book) {
    return book == 0 ? 1 : 0;
}

bool ChooseBook::init() {
    if (!Sprite::init()) return false;
    active = opened = picked = launching = anyBookOwned = false;
    setVisible(false);
    container = Node::create();
    addChild(container);
    for (int i = 0; i < kBookCount; ++i) {
        SpriteFrame* frame =
            SpriteFrameCache::getInstance()->getSpriteFrameByName(Inventory::itemName(ItemBook, i) + ".png");
        // A missing frame gives an empty sprite instead of null, since the rest of the class uses
        // every entry of books unchecked.
        Sprite* book = frame ? Sprite::createWithSpriteFrame(frame) : Sprite::create();
        book->setPosition(bookX(i), 0);
        book->setVisible(isOwned(i));
        // Two sways of different length overlap into a wandering path. For book 0 the rounds last
        // 3.6 s and 2.8 s, so the pattern repeats after 25.2 s.
        book->runAction(swayForever(Vec2(0, 12), kBobLeg[i]));
        book->runAction(swayForever(Vec2(10, 0), kSwayLeg[i]));
        container->addChild(book);
        books[size_t(i)] = book;
    }
    cursor = Sprite::createWithSpriteFrameName("selection.png");
    if (!cursor) cursor = Sprite::create();
    cursor->setPosition(books[0]->getPosition());
    container->addChild(cursor);
    selectedIndex = 0;
    prompt = createActionPrompt(InputAction::Up, "Hold Up");
    // The prompt goes in and out of the HUD, so this reference keeps it alive between showings;
    // the destructor releases it.
    CC_SAFE_RETAIN(prompt);
    promptShown = false;
    GameObject* found = ObjectRegistry::findObjectByName("Player");
    player = found ? found->toPlayerObject() : nullptr;
    // With no player the controller stays null too, and the overlay shows its books without
    // reading input.
    playerController = player ? player->getController() : nullptr;
    scheduleUpdate();
    return true;
}

void ChooseBook::showPrompt() {
    // The launcher calls this on every frame she may open the choice, so repeated calls must do
    // nothing.
    if (promptShown) return;
    if (GameHUD* hud = GameHUD::getInstance()) hud->showFading(prompt, kPromptPlace, 0.5f, -1);
    promptShown = true;
    active = true;
}

void ChooseBook::hidePrompt() {
    GameHUD::fadeOutAndRemove(0.5f, prompt);
    promptShown = false;
    active = false;
}

void ChooseBook::withdrawPrompt() {
    // Once the choice is under way the active flag belongs to its steps, and clearing it here
    // would leave her stuck without input.
    if (opened || picked || launching) return;
    GameHUD::withdrawPrompt(prompt);
    if (!promptShown) return;
    promptShown = false;
    active = false;
}

bool ChooseBook::pressed(int action) const {
    if (!playerController) return false;
    auto found = playerController->heldFrames.find(action);
    // Counts a key on the first frame it is held, so one long press of Ok cannot both pick a book
    // and confirm it.
    return found != playerController->heldFrames.end() && found->second == 1;
}

void ChooseBook::activateAfter(float delay) {
    runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([this] { setActive(true); }), nullptr));
}

void ChooseBook::update(float) {
    anyBookOwned = false;
    for (int i = 0; i < kBookCount; ++i) {
        // Ownership is read again each frame, so a book gained or lost while the overlay exists
        // shows at once.
        const bool owned = isOwned(i);
        books[size_t(i)]->setVisible(owned);
        anyBookOwned = anyBookOwned || owned;
    }
    // The highlight rests on an owned book: the first one when the one under it is not owned.
    if (anyBookOwned && !isOwned(selectedIndex) && !picked && !launching) selectedIndex = nextOwned(selectedIndex, 1);
    // Copied every frame because the book under the highlight keeps swaying.
    cursor->setPosition(books[size_t(selectedIndex)]->getPosition());
    cursor->setVisible(anyBookOwned);

    if (!active || !player) return;

    if (!opened && !picked) {
        // Opening needs her on the ground, in control, outside a cutscene, and Up held for more
        // than half a second.
        const bool grounded = player->body && player->body->grounded;
        if (grounded && player->controllable && !player->inCutscene && playerController &&
            playerController->isActionActive(InputAction::Up) && playerController->heldTime[InputAction::Up] > 0.5f)
            open();
        return;
    }
    // Tested before the ownership check below, so that an empty shelf can still be left with Back.
    if (opened && !picked && pressed(InputAction::Back)) {
        close();
        return;
    }
    if (!anyBookOwned) return;
    if (launching) {
        active = false;
    } else if (picked) {
        if (pressed(InputAction::Back))
            putBack();
        else if (pressed(InputAction::Ok))
            confirm();
    } else if (opened) {
        // Adding kBookCount - 1 starts the search one place to the left without going negative:
        // from 0 it tries 3, 2, 1 and then 0 itself, so a single owned book stays selected.
        if (pressed(InputAction::Left))
            selectedIndex = nextOwned(selectedIndex + kBookCount - 1, -1);
        else if (pressed(InputAction::Right))
            selectedIndex = nextOwned(selectedIndex + 1, 1);
        else if (pressed(InputAction::Ok) && isOwned(selectedIndex))
            pick();
    }
}

void ChooseBook::open() {
    GameHUD* hud = GameHUD::getInstance();
    GameHUD::fadeOutAndRemove(0.5f, prompt);
    if (hud) {
        hud->hideActionPrompts();
        // Copied because the row is built half a second later, after the prompt has faded. With no
        // book owned it offers Back alone.
        const bool owned = anyBookOwned;
        hud->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([hud, owned] {
                                            std::vector<ActionPrompt> row;
                                            if (owned) row.push_back({InputAction::Ok, "Ok"});
                                            row.push_back({InputAction::Back, "Back"});
                                            hud->showActionPrompts(row);
                                        }),
                                        nullptr));
    }
    player->setControllable(false);
    if (player->body) {
        // Taking control away does not clear the motion she already has; zeroing both values stops
        // her from sliding on.
        player->body->setDirectionX(0);
        player->body->setVelocityX(0);
    }
    active = false;
    opened = true;
    if (anyBookOwned) selectedIndex = nextOwned(0, 1);
    if (Camera2D* camera = Camera2D::current) {
        // The camera's areas hold their corners: a band one view high round the books, across
        // the room's whole width, pins the view on them.
        const Rect bounds = camera->getBounds();
        const float booksY = getPositionY() + container->getPositionY();
        // The last number is the top edge, not a height: with booksY = 200 the band runs from 65
        // to 335, 270 px in all.
        camera->setSecondaryBounds(Rect(bounds.getMinX(), booksY - 135, bounds.size.width, booksY + 135));
        camera->setSecondaryBoundsMode(true);
    }
    activateAfter(0.5f);
}

void ChooseBook::close() {
    if (GameHUD* hud = GameHUD::getInstance()) hud->hideActionPrompts();
    if (Camera2D* camera = Camera2D::current) camera->setSecondaryBoundsMode(false);
    player->setControllable(true);
    active = false;
    opened = false;
    activateAfter(0.5f);
    runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] { showPrompt(); }), nullptr));
}

void ChooseBook::pick() {
    picked = true;
    Sprite* book = books[size_t(selectedIndex)];
    // Brings the chosen book to the middle of the row: book 3 rests at 66 and moves by 66 - 132 =
    // -66, to 0. The move is relative, so the sways can go on.
    book->runAction(MoveBy::create(0.8f, Vec2(66 - kBookStep * selectedIndex, 0)));
    cursor->runAction(FadeOut::create(0.8f));
    for (int i = 0; i < kBookCount; ++i)
        if (i != selectedIndex) books[size_t(i)]->runAction(FadeOut::create(0.5f));
    active = false;
    // Input waits for the full 0.8 s slide; an earlier Back would start the return move while this
    // one still ran.
    activateAfter(0.8f);
}

void ChooseBook::putBack() {
    Sprite* book = books[size_t(selectedIndex)];
    // The exact opposite of the move in pick(), so the book ends in its own place of the row.
    book->runAction(MoveBy::create(0.8f, Vec2(kBookStep * selectedIndex - 66, 0)));
    active = false;
    opened = true;
    picked = false;
    cursor->runAction(FadeIn::create(0.8f));
    // The others wait 0.3 s and fade in for 0.5 s, finishing together with the returning book.
    for (int i = 0; i < kBookCount; ++i)
        if (i != selectedIndex)
            books[size_t(i)]->runAction(Sequence::create(DelayTime::create(0.3f), FadeIn::create(0.5f), nullptr));
    activateAfter(0.8f);
}

void ChooseBook::addLights() {
    Node* parent = getParent();
    Layer* layer = LayersGesture::getLayer("lumieresland", parent ? parent->getLocalZOrder() - 1 : -1);
    if (!layer) return;
    Node* group = Node::create();
    // The group hangs in another layer, not under this node, so the overlay's and the container's
    // offsets are added up here.
    group->setPosition(getPosition() + container->getPosition());
    // Lets the fade run on the group reach the lights inside it; it ends at 76.5, which is 30% of
    // 255.
    group->setCascadeOpacityEnabled(true);
    group->setOpacity(0);
    layer->addChild(group);
    group->runAction(SmoothFadeIn::create(3.0f, 0, 76.5f));
    for (const Light& row : kLights) {
        Sprite* light = Sprite::createWithSpriteFrameName(row.frame);
        if (!light) continue;
        // With the sprite's centred anchor, half its height down puts its top edge level with the
        // group's origin.
        light->setPosition(row.x, -light->getContentSize().height / 2);
        light->runAction(swayForever(Vec2(row.leg, 0), row.seconds));
        group->addChild(light);
    }
}

void ChooseBook::confirm() {
    addLights();
    // The final stage: no key leads out of it, and update() turns input off again should a delayed
    // activation arrive.
    launching = true;
    active = false;
    if (GameHUD* hud = GameHUD::getInstance()) hud->hideActionPrompts();

    player->setObjectPosition(Vec2(getPositionX(), player->getPositionY()));
    player->lockControls();
    if (Animation* rise = buildAnimation("player_doublejumpfall", "playerSpriteSheet"))
        player->runAnimation(rise, 12.5f, true, false);
    if (RigidBody* body = player->body) {
        // With gravity off she rises at a steady speed. The cap is changed along with the speed,
        // from 0.05 to 0.5 after 0.8 s, since the low one would hold her back.
        body->gravity = false;
        body->setVelocityY(kRiseStart);
        body->setMaxVelocityY(kRiseStart);
        runAction(Sequence::create(DelayTime::create(0.8f), CallFunc::create([body] {
                                       body->setVelocityY(kRiseSpeed);
                                       body->setMaxVelocityY(kRiseSpeed);
                                   }),
                                   nullptr));
    }

    Sprite* book = books[size_t(selectedIndex)];
    // The endless sways must stop first, or they would keep shifting the book while it heads for
    // the container's origin.
    book->stopAllActions();
    book->runAction(SmoothyMoveTo::create(1.0f, Vec2::ZERO));
    if (SoundEngine* sound = SoundEngine::getInstance()) sound->playEffect(AudioStrut::openbook);
    runAction(Sequence::create(DelayTime::create(0.8f), CallFunc::create([] {
                                   if (SoundEngine* sound = SoundEngine::getInstance())
                                       sound->playEffect(AudioStrut::teleport_out);
                               }),
                               nullptr));
    const std::string opening = Inventory::itemName(ItemBook, selectedIndex) + "_open";
    // Without a cached opening animation the book still glides to its place and the journey goes
    // on.
    if (Animation* animation = AnimationCache::getInstance()->getAnimation(opening)) {
        animation->setDelayPerUnit(0.075f);
        book->runAction(Animate::create(animation));
    }
    // The index is copied so that the delayed jump depends on neither this object nor a later
    // selection.
    const int chosen = selectedIndex;
    runAction(Sequence::create(DelayTime::create(3.5f), CallFunc::create([chosen] {
                                   if (GameRun* run = GameRun::running()) run->goToWorld(worldOf(chosen), roomOf(chosen));
                               }),
                               nullptr));
}
