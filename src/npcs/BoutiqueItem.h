// A shop item: goods swaying in the air over a red price label ("given/price"). The heroine stands
// under them and holds Up; handfuls of marbles leave her purse and fly to the vendor, faster the
// longer she holds. Paid in full, the goods are hers, and the item comes back for the next sale at a
// price that may have risen, or reads "Sold Out". Marbles handed over toward an unfinished purchase
// are kept, also in the save.
#pragma once

#include "actors/GameObject.h"
#include "actors/UpPlace.h"
#include "core/ItemKinds.h"

class Collider;
class CustomLabel;
class PlayerObject;

class BoutiqueItem final : public GameObject, public UpPlace {
public:
    static BoutiqueItem* create(cocos2d::ValueMap& data);
    ~BoutiqueItem() override;
    bool init() override;
    bool initWithData(cocos2d::ValueMap& data) override;
    void update(float dt) override;
    void activate() override;
    void loadState(cocos2d::ValueMap& progress) override;
    void saveState(cocos2d::ValueMap& progress) override;

    // The price of the unit on sale: the first unit's cost plus the rise for each unit sold.
    int price() const { return cost + costGain * sold; }
    // The crystal while she owns one, the life orbs while her life is full.
    bool unavailable() const;
    void refreshDisplay();
    void deliver();
    void giveGoods();

    // The goods answer Up under the place the map gives them, whatever their sway: there the
    // "Hold Up" prompt shows and there her marbles go, both asking whether her Up is theirs.
    Collider* upArea() const override { return wareArea; }
    // On sale, and not in the middle of being handed over.
    bool answersUpNow() const override;
    void upGoesElsewhere() override;

    PlayerObject* player = nullptr; // not owned
    GameObject* vendor = nullptr;   // not owned
    int quantity = 0;
    int sold = 0;
    int cost = 0;
    int costGain = 0;
    StackableItem category = ItemKey;
    CustomLabel* priceLabel = nullptr; // one reference; a child of the room's label layer
    float payTimer = 0.5f;
    float holdTime = 0;
    int given = 0;
    bool promptShown = false;
    // Where the map puts the goods, before their sway: the "Hold Up" prompt is offered around it.
    cocos2d::Vec2 placedPosition;

private:
    BoutiqueItem() = default;
    void payHandful();
    void showPrice();
    void showPrompt();
    void hidePrompt();
    // The picture of the goods, shown and handed over: the next level for the levelled gear.
    int shownIndex() const;
    bool shownUnavailable = false;
    // Where Up is theirs: a column across the goods' place, her middle within 12 px of it. Never
    // put in the physics: nothing touches it, her Up measures it.
    Collider* wareArea = nullptr; // retained
    // The row's prompt it showed, kept until it has left the HUD (it may still fade out there).
    cocos2d::Node* shownPrompt = nullptr; // retained
};
