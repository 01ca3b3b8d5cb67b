// The in-game heads-up panel: the row of hearts, the vigor gauge under it, the orb and skill panels
// that slide down while the heroine rests, and the item boxes that slide in from the left with a
// count. It also holds the process-wide life, heart containers and vigor charge that the heroine,
// the pick-ups and the menus share, and plays the shows of a new skill, orb or heart container.
//
// The values and the inventory calls are static, so they work with or without a panel on screen;
// what they show goes to the live panel (`instance`) when there is one.
#pragma once

#include "cocos2d.h"
#include "ui/Inventory.h"

#include <functional>
#include <string>
#include <vector>

class LightingShader;
class LightSource;

// The vigor gauge: full when vigorTimer reaches vigorFillTime (2.5 s with the second ring, else 5 s).
extern float vigorTimer;
extern float vigorFillTime;

class Interface final : public cocos2d::Sprite {
public:
    // The vigor gauge's refill time at the start of a run.
    static constexpr float kVigorFillTime = 5.0f;
    // The heroine's life in half hearts, 0 to twice the containers.
    static int life;
    // Heart containers, 0 to 20; full life is twice this.
    static int heartContainers;
    // Whether the orb and skill panels are (being) shown.
    static bool panelsShown;
    // The live panel; set by its initialisation, cleared by its destructor and by resetInventory.
    static Interface* instance;
    // The lighting of the room on screen, for the glow of an obtained skill or orb; set by the game
    // run, null when no room is lit.
    static std::function<LightingShader*()> roomLighting;

    // The orb and skill panels' two places: above the top of the screen, and shown.
    static constexpr float kHiddenPanelY = 326.0f;
    static constexpr float kShownPanelY = 254.0f;

    // Action tags of the panel's nodes.
    static constexpr int kSlideTag = 1515;
    static constexpr int kBoxSlideInTag = 4325;
    static constexpr int kBoxLeaveTag = 4324;
    static constexpr int kIconPulseTag = 56;
    // The heart row's glide back to the centre, and the wait before hide puts the boxes away.
    static constexpr int kHeartGlideTag = 1516;
    static constexpr int kHideBoxesTag = 1517;
    static constexpr float kItemBoxDuration = 2.5f;

    // A box showing one item's icon (tag 1) and count (tag 0); its own tag is index + 100 x category.
    class ItemBox final : public cocos2d::Sprite {
    public:
        static ItemBox* create(StackableItem category, int index);
        virtual bool initWithItem(StackableItem category, int index);
        // Shows the item's current count.
        void refreshCount();
        StackableItem category = ItemKey;
        int index = 0;

    private:
        ItemBox() = default;
    };

    static Interface* create();
    ~Interface() override;
    bool init() override;
    void update(float dt) override;

    // Slide the orb and skill panels in with the purse, key and firefly boxes, or take them away
    // (after what is left of the slide-in). They act on the live panel and keep panelsShown.
    // Whatever the order and timing of the calls, each panel ends at the place last asked for.
    static void show();
    static void hide();

    // Opens or refreshes the item's box; a duration <= 0 keeps it open until hideItemBox.
    void showItemBox(float duration, StackableItem category, int index);
    void hideItemBox(StackableItem category, int index);
    void removeItemBox(ItemBox* box);
    // Each slide goes to the panel's shown or hidden place. A panel finishes the slide or dip it
    // is running first, then goes on to the place last asked for.
    void slideOrbPanelIn(float duration);
    void slideOrbPanelOut(float duration);
    void slideSkillPanelIn(float duration);
    void slideSkillPanelOut(float duration);

    // Give the skill or orb k (0 to 3, table order) with its show when the panel is at rest.
    void playSkillObtained(int skill);
    void playOrbObtained(int orb);

    // One more container (up to 20), full life, and the new heart's show on the live panel.
    static void addHeartContainer();
    // Containers = n held within 0..20, life = 2n; the live panel's hearts follow.
    static void setHeartContainers(int count);
    // life = clamp(life + n, 0, 2 x containers).
    static void addLife(int amount);
    // Makes the whole panel invisible (a scripted scene hides it).
    void hidePanel();

    // The inventory, with the category as a number: an item's name ("" for a pair outside the
    // table), its count, and the counting calls (an outside pair changes nothing).
    static std::string itemName(int category, int index);
    static int itemCount(int category, int index);
    static void addItem(int category, int index, int amount);
    static void setItemCount(int category, int index, int count);
    static bool hasItem(int category, int index, int amount);
    // Takes amount when at least that many are held.
    static bool removeItem(int category, int index, int amount);
    // Every count to 0, containers and life to 0, the gauge emptied and its refill time back to the
    // start's; the live panel is forgotten.
    static void resetInventory();

    // The panel's parts, read by the HUD and by tests.
    std::vector<std::vector<cocos2d::Sprite*>> heartRows; // empty, half, full per container
    cocos2d::Sprite* heartPanel = nullptr;
    cocos2d::Sprite* vigorBack = nullptr;
    cocos2d::Sprite* vigorFill = nullptr;
    cocos2d::Sprite* vigorFlash = nullptr;
    cocos2d::Sprite* vigorPanel = nullptr;
    cocos2d::Sprite* vigorRingBack = nullptr;
    cocos2d::Sprite* vigorRingFill = nullptr;
    cocos2d::Sprite* vigorRingFlash = nullptr;
    cocos2d::Sprite* vigorRingPanel = nullptr;
    cocos2d::Sprite* orbPanel = nullptr;
    std::vector<cocos2d::Sprite*> orbIcons;
    cocos2d::Sprite* skillPanel = nullptr;
    std::vector<cocos2d::Sprite*> skillIcons;
    int itemBoxTop = 212;
    int itemBoxStep = 32;
    std::vector<ItemBox*> itemBoxes;
    float showTimer = 0.0f;

    ItemBox* findItemBox(StackableItem category, int index) const;

private:
    // Where a rest panel was last asked to go, and how long that slide takes.
    struct PanelGoal {
        float y = kHiddenPanelY;
        float duration = 0.7f;
    };

    Interface() = default;
    PanelGoal& goalOf(const cocos2d::Node* panel);
    void slidePanel(cocos2d::Sprite* panel, float y, float duration);
    // Starts the slide to the panel's goal when the panel is elsewhere and runs no slide or dip.
    void settlePanel(cocos2d::Sprite* panel);
    // The width of the screen in panel units (480 on a 16:9 window).
    float visibleWidth() const;
    std::vector<cocos2d::Sprite*> makeHeart();
    void placeHearts();
    void resizeHeartPanel();
    void rebuildHearts(int count);
    void updateGauge(cocos2d::Sprite* panel, cocos2d::Sprite* fill, const cocos2d::Rect& fullRect,
                     cocos2d::Sprite* flash, float width, float flashOpacity);
    void playObtained(cocos2d::Sprite* panel, cocos2d::Sprite* icon, StackableItem category, int k,
                      const char* achievement);
    void glowAt(const cocos2d::Vec2& position);
    void dropLight(LightSource* light);

    PanelGoal orbPanelGoal;
    PanelGoal skillPanelGoal;
    cocos2d::Rect vigorFillRect;
    cocos2d::Rect vigorRingFillRect;
    // Glows of obtained items still lit, with the room lighting that lists each.
    std::vector<std::pair<LightSource*, LightingShader*>> glows;
};
