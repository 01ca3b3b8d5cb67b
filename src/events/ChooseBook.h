// The book shelf of the library: the books she owns float over a spot of the room; standing on the
// launcher and holding Up opens the choice, Left and Right pick a book, Ok takes it out and Ok
// again opens it, and she rises into it on her way to that book's world.
#pragma once

#include "cocos2d.h"

#include <array>

class GameController;
class GameObject;
class PlayerObject;

class ChooseBook final : public cocos2d::Sprite {
public:
    static constexpr int kBookCount = 4;
    static constexpr float kBookStep = 44.0f;

    static ChooseBook* create();
    ~ChooseBook() override;
    bool init() override;
    void update(float dt) override;

    // The "Hold Up" prompt in the HUD, once per stay on the launcher.
    void showPrompt();
    // Fades the prompt out when it shows; the overlay stops reading input.
    void hidePrompt();
    // Her Up goes to another place: the prompt goes at once, shown or still fading out (not once the
    // choice is open: that holds her at the stand).
    void withdrawPrompt();
    void setActive(bool value) { active = value; }

    static bool isOwned(int book);
    // The first owned book from `from` on in the direction `step` (+1 or -1), wrapping; -1 when
    // she owns none.
    static int nextOwned(int from, int step);
    // The world map and room a book leads to.
    static const char* worldOf(int book);
    static int roomOf(int book);

    cocos2d::Node* getContainer() const { return container; }
    cocos2d::Sprite* getBook(int index) const { return books[size_t(index)]; }
    int getSelectedIndex() const { return selectedIndex; }
    bool isActive() const { return active; }
    bool isOpened() const { return opened; }
    bool isPicked() const { return picked; }
    bool isLaunching() const { return launching; }
    bool isPromptShown() const { return promptShown; }

private:
    ChooseBook() = default;
    bool pressed(int action) const;
    void open();
    void close();
    void pick();
    void putBack();
    void confirm();
    void addLights();
    // Input back after `delay` seconds.
    void activateAfter(float delay);

    cocos2d::Node* prompt = nullptr;
    bool active = false;
    bool opened = false;
    cocos2d::Node* container = nullptr;
    std::array<cocos2d::Sprite*, kBookCount> books{};
    cocos2d::Sprite* cursor = nullptr;
    int selectedIndex = 0;
    bool picked = false;
    bool launching = false;
    PlayerObject* player = nullptr;
    GameController* playerController = nullptr;
    bool promptShown = false;
    bool anyBookOwned = false;
};
