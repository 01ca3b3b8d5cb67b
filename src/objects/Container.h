// The chests: one content each, opened once per game run, perhaps sealed in ice until a burning
// flower touches them. `Container` holds what every chest shares (content, opened and iced states,
// the marble spill, the saved entry, the run's chest count); the pictures are the kinds' own.
#pragma once

#include "actors/GameObject.h"
#include "actors/UpPlace.h"

#include <functional>

// What a chest, the rune chest and a frozen reward ask of the heroine beyond a door's lock, unlock
// and stand. She implements it; nothing here includes her.
class ChestHeroine {
public:
    static ChestHeroine* of(GameObject* object) { return dynamic_cast<ChestHeroine*>(object); }
    // A cut-scene walk to `target`, then `onArrive`.
    virtual void chestWalkTo(const std::function<void()>& onArrive, cocos2d::Vec2 target) = 0;
    // Held up above her in the opening pose's last frame: the icon of a content kind.
    virtual void holdUpContent(cocos2d::Node* icon, int content) = 0;
    // Her tunic and sword pictures follow what she owns now.
    virtual void refreshEquipment() = 0;

protected:
    ~ChestHeroine() = default;
};

namespace CollectibleFunctions {
// A new node, not added anywhere, showing a content kind; an empty sprite for none, marbles and the
// crystal. The levelled gear shows the level a give hands out now, so every giver makes the icon
// before the give.
cocos2d::Node* createContentIcon(int content);
} // namespace CollectibleFunctions

class Container : public GameObject, public UpPlace {
public:
    // Up opens a chest over its trigger while it is shut and free of ice; a rune chest answers its
    // word, not Up.
    Collider* upArea() const override;
    bool answersUpNow() const override;
    // The run's count of chests opened, in the progress state's "Player" entry.
    static int openedCount();

    bool initWithData(cocos2d::ValueMap& data) override;
    // A chest made without map data.
    virtual bool initDefault();
    // The lid opens: counted once, the picture changes, marbles start to spill.
    virtual void open() = 0;
    // The content is handed to her (marbles spill on their own instead).
    virtual void giveContent();
    // The marble spill, one marble every 0.1 s.
    virtual void releaseContent();
    // The opened look, restored from a save.
    virtual void showOpened() = 0;
    // One marble of the content's kind; one small (0) or big (1) marble.
    virtual void spawnContentMarble();
    virtual void spawnMarble(int kind);

    void update(float dt) override;
    void syncPosition() override;
    void loadState(cocos2d::ValueMap& roomState) override;
    void saveState(cocos2d::ValueMap& roomState) override;

    // Counts the chest in the run (once) and, for marbles, starts the spill.
    void countOpened();

    int content = -1;
    bool opened = false;
    int quantity = 1;
    bool marbleContent = false;
    bool iced = false;
    cocos2d::Sprite* iceOverlay = nullptr;

protected:
    Container() = default;
    void resetContainer();
    // Adds one to the run's count, and reports the round number of chests found to the store.
    static void countChestInRun();
    // Empty body of the open picture's size holding both pictures, centred; the trigger over it.
    void buildChestBody(cocos2d::Sprite* openedPicture, cocos2d::Sprite* closedPicture);
    void meltIfFireTouches();
};
