// The game-over layer: over a black backdrop the heroine's copy dies and bursts into marbles (part
// of the purse is lost), then a four-entry menu offers "Continue", "Save and Continue", "Quit" and
// "Save and Quit". With the revive crystal she is brought back at once instead, with no menu.
#pragma once

#include "cocos2d.h"

#include <functional>
#include <string>

class GameController;
class ParticlesFX;

class DeathMenu final : public cocos2d::Layer {
public:
    static constexpr int kTag = 6567;
    static constexpr int kWorldMirrorTag = 3056;
    static constexpr int kBackdropTag = 6529;
    static constexpr int kHeroCopyTag = 5439;
    static constexpr int kPanelTag = 9032;
    static constexpr int kEntryTags[4] = {6323, 9408, 2678, 4165};
    static constexpr int kSelectTag = 5120;
    static constexpr int kNeutralTag = 7012;
    static constexpr int kConfirmTag = 541;
    static constexpr int kSavedTag = 623;
    enum Entry : int { EntryContinue = 0, EntrySaveContinue = 1, EntryQuit = 2, EntrySaveQuit = 3 };

    static DeathMenu* create(GameController* controller, std::function<void()> onClose);
    ~DeathMenu() override;
    virtual bool init(GameController* controller, std::function<void()> onClose);
    void update(float dt) override;

    // Particles of a burst for m marbles: m / 5, at least 10 and at most 160.
    static int particleCount(int marbles);
    // The purse after the burst: half of it, 10 % more for each of the three better tunics held.
    static int purseAfterDeath(int marbles);

    void startSequence();
    void playDeathAnimation();
    void burstMarbles();
    void showMenu();
    void finishRevive();
    void askSaveConfirmation();
    void saveGame();
    void afterSave();
    void close();
    void quitToTitle();
    void setInputEnabled(bool value) { inputEnabled = value; }
    void setConfirmOpen(bool value) { confirmOpen = value; }

    cocos2d::Node* createButton(int tag, const cocos2d::Vec2& position, const std::string& textKey);
    // The four entries' words take one size, the largest that fits every button.
    void writeEntriesInOneSize();
    cocos2d::Sprite* makeMarbleParticle();

    int getSelectedIndex() const { return selectedIndex; }
    bool isInputEnabled() const { return inputEnabled; }
    bool isConfirmOpen() const { return confirmOpen; }
    bool isSequenceStarted() const { return sequenceStarted; }
    ParticlesFX* getBurst() const { return burst; }

private:
    DeathMenu() = default;
    void runReviveSequence();
    void runDeathSequence();
    void refreshEntries();
    // Input off, the black fade, then the end of the run after 1.5 s.
    void startQuitting();

    GameController* controller = nullptr;
    int selectedIndex = 0;
    bool sequenceStarted = false;
    std::function<void()> onClose;
    bool inputEnabled = false;
    bool confirmOpen = false;
    cocos2d::Node* worldMirror = nullptr;
    cocos2d::Sprite* backdrop = nullptr;
    cocos2d::Sprite* heroCopy = nullptr;
    cocos2d::Node* panel = nullptr;
    ParticlesFX* burst = nullptr;
};
