// The Eden ending's timeline: the figure's approach, the walk out, the credits and the monsters.
#include "events/PlimboEden.h"

#include "audio/SoundEngine.h"
#include "core/AnimationBuilder.h"
#include "core/GameRun.h"
#include "core/ResourceArchives.h"
#include "effects/CustomLabel.h"
#include "effects/SmoothFadeIn.h"
#include "effects/SmoothFadeOut.h"
#include "effects/SmoothyMove.h"
#include "events/StoryRun.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "player/Plimbo.h"
#include "ui/GameHUD.h"
#include "ui/Interface.h"
#include "world/Camera2D.h"
#include "world/ObjectRegistry.h"
#include "world/GameRoom.h"

#include <algorithm>
#include <cstdio>

// Plays the ending as a chain of timed steps, where a callback at the end of one starts the next.
// update() waits for the player to come near, start() brings the two together, and playEnding(),
// rollCredits(), afterCredits() and showEndCS() follow in that order. The figure runs some of the
// actions and the player runs the walks, so the lengths on both sides are computed to meet. The
// black cover sits on the running scene and the monsters' layer on the game node, outside the
// figure. EndCS then runs alone and reaches goHome() through its callback.
USING_NS_CC;

namespace {

constexpr float kEdenFrameTime = 0.06f;
constexpr float kWalkFps = 1.0f / 0.08f;
constexpr int kReturnTune = 10; // "x-Return"
constexpr float kStopShort = 88; // she stops this far left of the figure
const char* const kEdenPlimboAnimations[] = {"plimbo_stand", "plimbo_fear", "plimbo_roll", "plimbo_talk"};

// Falls back to an empty sprite, so the timelines hung on it still run when the picture is
// missing. It starts transparent for FadeIn to bring up.
Sprite* edenBlackSquare(float scale) {
    Sprite* black = createSpriteFromArchive("divers.dat", "BlackSquareSword.png");
    if (!black) black = Sprite::create();
    black->setScale(scale);
    black->setOpacity(0);
    return black;
}

SoundEngine* edenSound() { return SoundEngine::getInstance(); }

} // namespace

// Placeholder names of this demo; the real ones come with the finished game.
const char* const PlimboEden::kCredits[12][2] = {
    {"Story", "The demo team"},
    {"Graphics and Sounds", "Made by the content builder"},
    {"Development", "The engine and game programmers"},
    {"Game Concept", "The demo team"},
    {"Game Design", "The demo team"},
    {"Level Design", "The map makers of this demo"},
    {"Monster Design", "The demo team"},
    {"Artwork", "Drawn by the content builder"},
    {"Special Assets", "DejaVu fonts"},
    {"Special thanks", "Everyone who played this demo"},
    {"Developed by", "The demo team"},
    {"Edited by", "The demo team"},
};

PlimboEden* PlimboEden::create(ValueMap& data) {
    auto* figure = new PlimboEden();
    if (!figure->initWithData(data)) {
        delete figure;
        return nullptr;
    }
    figure->autorelease();
    return figure;
}

bool PlimboEden::initWithData(ValueMap& data) {
    if (!GameObject::initWithData(data)) return false;
    return init();
}

bool PlimboEden::init() {
    GameObject* found = ObjectRegistry::findObjectByName("Player");
    player = found ? found->toPlayerObject() : nullptr;
    armed = true;
    setSpriteSheet(false, "events" + std::to_string(zDepth), "");
    for (const char* name : kEdenPlimboAnimations)
        addAnimation(buildAnimation(name, "plimbo"), name);
    Sprite* body = Sprite::createWithSpriteFrameName("plimbo_stand_0000.png");
    setSprite(body ? body : Sprite::create());
    playAnimation("plimbo_stand", true);
    setName("PlimboEden");
    addType("PlimboEden");
    // The bob moves the figure itself: every frame puts its picture back on its position.
    runAction(RepeatForever::create(
        Sequence::create(SmoothyMove::create(1.0f, Vec2(0, 10)), SmoothyMove::create(1.0f, Vec2(0, -10)), nullptr)));
    // The real companion waits hidden until the figure hands over to it.
    if (auto* companion = dynamic_cast<Plimbo*>(ObjectRegistry::findObjectByName("Plimbo"))) {
        // playEnding() undoes both, so that only one of the two is seen at a time.
        companion->disappeared = true;
        if (companion->sprite) companion->sprite->setVisible(false);
    }
    return true;
}

// Takes no frame rate: it turns the seconds per frame into about 16.7 frames a second for the base
// method. The qualified call is needed, since this overload hides the base one.
void PlimboEden::playAnimation(const std::string& name, bool loop) {
    GameObject::playAnimation(name, 1.0f / kEdenFrameTime, loop, false);
}

void PlimboEden::update(float dt) {
    GameObject::update(dt);
    if (!armed || !player || !player->body) return;
    // A jump past the figure does not start the scene; it waits until she is on the ground.
    if (player->getPosition().distance(getPosition()) < kNearDistance && player->body->grounded) start();
}

void PlimboEden::deactivate() {
    GameObject::deactivate();
    // The layer hangs on the game node, so it would outlast the figure's turn in the room. The
    // cleanup also stops its timer, whose callback points to this figure.
    if (auto* game = dynamic_cast<Node*>(GameRun::running())) game->removeChildByTag(kEndLayerTag, true);
}

void PlimboEden::start() {
    if (!armed || !player) return;
    armed = false;
    player->lockControls();
    const float x = getPositionX();
    const Vec2 her = player->getPosition();
    const float fps = 1.0f / kEdenFrameTime;
    float lead = 0;
    if (x - kStopShort > her.x) {
        // With the figure at 500 and her at 300 she walks to 412, so d is 112.
        const float d = x - kStopShort - her.x;
        PlayerObject* heroine = player;
        player->facing = 1;
        player->playAnimationNamed("player_marche", fps, true);
        GameRoom::runOnVisitor(
            player, Sequence::create(MoveBy::create(d / 22, Vec2(d, 0)), CallFunc::create([heroine, fps] {
                                         heroine->playAnimationNamed("player_stand", fps, true);
                                     }),
                                     nullptr));
        // The figure waits at the slower rate of 18 pixels a second: 112 pixels give 6.2 s,
        // against 5.1 s of walking at 22, so she has arrived before it rolls.
        lead = d / 18;
    } else {
        player->facing = x > her.x ? 1 : -1;
        player->playAnimationNamed("player_stand", fps, true);
    }
    // The count test keeps operator[] from adding an empty entry and then reading through it.
    const float roll = kEdenFrameTime * float(animations.count("plimbo_roll")
                                              ? animations["plimbo_roll"]->getFrames().size()
                                              : 0);
    // Beside her place after the walk, not where she is now: 412 + 16 = 428 in the case above, or
    // 466 if she stood still at 450.
    const Vec2 side(std::max(her.x, x - kStopShort) + 16, her.y + 14);
    const auto play = [this](const char* name, bool loop) {
        return CallFunc::create([this, name, loop] { playAnimation(name, loop); });
    };
    runAction(Sequence::create(DelayTime::create(lead), DelayTime::create(0.5f), play("plimbo_roll", false),
                               DelayTime::create(roll), play("plimbo_stand", true), DelayTime::create(0.5f),
                               MoveTo::create(1.0f, side), DelayTime::create(0.5f), play("plimbo_roll", false),
                               DelayTime::create(roll), play("plimbo_stand", true), DelayTime::create(1.0f),
                               CallFunc::create([this] { playEnding(); }), nullptr));
}

void PlimboEden::playEnding() {
    if (auto* companion = dynamic_cast<Plimbo*>(ObjectRegistry::findObjectByName("Plimbo"))) {
        // Moved before it is shown, so it appears where the figure was.
        companion->setObjectPosition(getPosition());
        if (companion->sprite) companion->sprite->setVisible(true);
        companion->disappeared = false;
    }
    // Only the picture goes: the figure must stay, as its actions and callbacks carry the rest.
    if (sprite) sprite->setVisible(false);
    if (!player) return;
    Camera2D* camera = Camera2D::current;
    const float width = camera ? camera->getBounds().size.width : 480;
    const float walk = width + 36 - player->getPositionX();
    const float cameraY = camera ? camera->getPosition().y : 0;
    // A third of her way out, with the 1 s wait before it. From 300 in a room 480 wide she has 216
    // pixels to go, which at 28 a second and with that 1 s make 8.7 s, so a leg is 2.9 s. The
    // sound begins to fade after two legs and the screen after three, just as she stops.
    const float leg = (walk / 28 + 1) / 3;
    if (Scene* scene = Director::getInstance()->getRunningScene()) {
        Sprite* black = edenBlackSquare(200);
        scene->addChild(black, 99);
        black->runAction(Sequence::create(
            DelayTime::create(2 * leg), CallFunc::create([] {
                if (SoundEngine* s = edenSound()) {
                    s->fadeOutEffects(4.5f);
                    s->fadeOutMusic(3.5f, 0);
                }
            }),
            DelayTime::create(leg), FadeIn::create(1.0f), CallFunc::create([camera, cameraY] {
                if (GameHUD* hud = GameHUD::existing())
                    if (Interface* panel = hud->getPanel()) panel->setVisible(false);
                if (!camera) return;
                // The cut to the second area happens under full black, so it is not seen. x lies
                // 240 right of that area's left edge; the height is the one from before the fade.
                camera->setSecondaryBoundsMode(true);
                camera->setPosition(camera->secondaryBounds.origin.x + 240, cameraY);
            }),
            DelayTime::create(1.0f), CallFunc::create([] {
                if (SoundEngine* s = edenSound()) {
                    s->playMusic(kReturnTune);
                    s->fadeInMusic(2.5f, 1.0f);
                }
            }),
            DelayTime::create(1.0f), FadeOut::create(1.0f), RemoveSelf::create(), nullptr));
    }
    PlayerObject* heroine = player;
    // The 4 s pause matches the black cover: 1 s to fade in, two waits of 1 s and 1 s to fade out.
    // She moves on when the view is clear again.
    GameRoom::runOnVisitor(player,
                           Sequence::create(DelayTime::create(1.0f), CallFunc::create([heroine] {
                                                heroine->facing = 1;
                                                heroine->playAnimationNamed("player_marche", kWalkFps, true);
                                            }),
                                            MoveBy::create(walk / 28, Vec2(walk, 0)), DelayTime::create(4.0f),
                                            MoveBy::create(320.0f / 26, Vec2(320, 0)),
                                            CallFunc::create([this] { rollCredits(); }), nullptr));
}

void PlimboEden::rollCredits() {
    // Must match the number of rows in kCredits; the walk below is timed by it.
    constexpr int cards = 12;
    for (int i = 0; i < cards; ++i) {
        Sprite* card = createSpriteFromArchive("endgame.dat", "staffscroll_back.png");
        if (!card) card = Sprite::create();
        card->setCascadeOpacityEnabled(true);
        const Vec2 centre(card->getContentSize().width / 2, card->getContentSize().height / 2);
        CustomLabel* heading = CustomLabel::createBitmapOnly(kCredits[i][0], 0);
        heading->setMaxSize(Size(480, 36));
        heading->setPosition(centre + Vec2(0, 12));
        card->addChild(heading);
        CustomLabel* names = CustomLabel::createBitmapOnly(kCredits[i][1], 0);
        names->setMaxSize(Size(480, 36));
        names->setPosition(centre + Vec2(0, -12));
        names->setScale(0.75f);
        card->addChild(names);
        // The card has no parent until its turn comes, up to 77 s later, so it is kept alive here
        // and released in the callback, with or without a HUD.
        card->retain();
        runAction(Sequence::create(DelayTime::create(7.0f * i), CallFunc::create([card] {
                                       if (GameHUD* hud = GameHUD::existing())
                                           hud->showFading(card, Vec2(0, -100), 1.0f, 4.0f);
                                       card->release();
                                   }),
                                   nullptr));
    }
    if (!player) return;
    // 87 s for 12 cards: the last one starts at 77 s and has 10 s before the next step. At 26
    // pixels a second she covers 2262 pixels.
    const float seconds = 7.0f * cards + 3;
    GameRoom::runOnVisitor(player, Sequence::create(MoveBy::create(seconds, Vec2(26 * seconds, 0)),
                                                    CallFunc::create([this] { afterCredits(); }), nullptr));
}

void PlimboEden::afterCredits() {
    if (!player) return;
    GameRoom::runOnVisitor(player, Sequence::create(MoveBy::create(3.0f, Vec2(84, 0)),
                                                    CallFunc::create([this] { showEndCS(); }),
                                                    MoveBy::create(480.0f / 28, Vec2(480, 0)), nullptr));
}

void PlimboEden::showEndCS() {
    auto* game = dynamic_cast<Node*>(GameRun::running());
    if (!game) return;
    if (EndCS* monsters = EndCS::create([this] { goHome(); })) game->addChild(monsters, 99, kEndLayerTag);
}

void PlimboEden::goHome() {
    if (StoryRun::goHome) StoryRun::goHome();
}

EndCS* EndCS::create(std::function<void()> onFinished) {
    auto* layer = new EndCS();
    if (!layer->initWithCallback(std::move(onFinished))) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool EndCS::initWithCallback(std::function<void()> callback) {
    if (!Layer::init()) return false;
    onFinished = std::move(callback);
    Sprite* black = edenBlackSquare(100);
    addChild(black, -1);
    black->runAction(FadeIn::create(1.0f));
    for (int j = 0; j < kPictures; ++j) {
        char name[32];
        std::snprintf(name, sizeof name, "monsterslist_%04d.png", j);
        Sprite* monster = createSpriteFromArchive("endgame.dat", name);
        // A missing picture leaves its 6 s empty; the others keep their times.
        if (!monster) continue;
        monster->getTexture()->setAliasTexParameters();
        monster->setOpacity(0);
        addChild(monster);
        // Each picture takes 1.5 + 3 + 1.5 = 6 s, so the next starts as it ends. The first comes
        // at 3 s, and the twentieth runs from 117 to 123 s, inside the 125 s of kDuration.
        monster->runAction(Sequence::create(DelayTime::create(6.0f * j + 3), SmoothFadeIn::create(1.5f, 0, 255),
                                            DelayTime::create(3.0f), SmoothFadeOut::create(1.5f, 255, 0),
                                            RemoveSelf::create(), nullptr));
    }
    runAction(Sequence::create(DelayTime::create(kDuration), CallFunc::create([this] { finish(); }), nullptr));
    return true;
}

void EndCS::finish() {
    if (onFinished) onFinished();
}
