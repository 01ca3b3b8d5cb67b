// The book launcher.
#include "events/ChooseBookLauncher.h"

#include "events/ChooseBook.h"
#include "physics/Collider.h"
#include "player/PlayerObject.h"
#include "world/ObjectRegistry.h"

// Puts the book overlay into the room as this object's sprite and decides each frame whether its
// prompt shows. The overlay handles the input and the choice itself; this object supplies the
// place and the condition for opening.
USING_NS_CC;

ChooseBookLauncher* ChooseBookLauncher::create(ValueMap& data) {
    auto* object = new ChooseBookLauncher();
    if (!object->initWithData(data)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

bool ChooseBookLauncher::initWithData(ValueMap& data) {
    if (!GameObject::initWithData(data)) return false;
    if (!init()) return false;
    auto found = data.find("BooksPositionID");
    // Without the property the id falls back to 0.
    booksPositionId = found != data.end() ? found->second.asInt() : 0;
    return true;
}

bool ChooseBookLauncher::init() {
    zDepth = 20;
    setSpriteSheet(false, "ChooseBook", "ChooseBook");
    book = ChooseBook::create();
    setSprite(book);
    setTriggerCollider(Collider::create(kTriggerSize, kTriggerSize, "ChooseBookLauncher", "ChooseBookLauncher", this));
    player = ObjectRegistry::findObjectByName("Player");
    setName("ChooseBookLauncher");
    addType("ChooseBookLauncher");
    return true;
}

void ChooseBookLauncher::upGoesElsewhere() {
    if (book) book->withdrawPrompt();
}

void ChooseBookLauncher::update(float dt) {
    GameObject::update(dt);
    if (!book) return;
    // The books float over their spot; without one they stay over the launcher.
    GameObject* target = ObjectRegistry::findObjectById(booksPositionId);
    // The container's position is relative to the launcher: a target at x 300 and a launcher at
    // 260 give 40. The target is looked up anew each frame, so it may appear or move later.
    book->getContainer()->setPosition(target && target != this ? target->getPosition() - getPosition() : Vec2::ZERO);

    PlayerObject* heroine = player ? player->toPlayerObject() : nullptr;
    // On the stand and nearer it than any door or chest she touches as well: Up is the stand's.
    const bool onLauncher = heroine && heroine->upGoesTo(this);
    // Opening the choice takes her control away, so a following pass reaches hidePrompt(), which
    // resets promptShown and lets the prompt return after the choice closes.
    if (onLauncher && heroine->controllable && !heroine->inCutscene)
        book->showPrompt();
    else if (book->isPromptShown())
        book->hidePrompt();
}
