// The two musician frogs waiting for their instruments: the double bass frog and the violin frog.
// Each says one sentence without its instrument and another when she carries it; then she is walked
// up to the frog, hands the instrument over, and the frog plays and thanks her. From then on it plays
// whenever it speaks. The frogs never move.
#pragma once

#include "npcs/TalkingCharacter.h"

class MusicianFrog : public TalkingCharacter {
public:
    // What tells the two frogs apart.
    struct Kind {
        const char* name;   // name, collider name and tag, last type
        const char* prefix; // of its frames and animations
        int instrument;     // quest item index
    };

    bool init() override;
    bool initWithData(cocos2d::ValueMap& data) override;
    void loadState(cocos2d::ValueMap& progress) override;
    void saveState(cocos2d::ValueMap& progress) override;
    void updateBehaviour(float dt) override;

    void updateDialogue(float dt);
    bool holdsInstrument() const;

    // Hand-over steps.
    void handOver();
    void onItemShown();
    void onThanksShown();
    void onHandOverDone();

    const Kind& kind;
    int talkStage = 0; // 3 once the instrument is handed over
    std::vector<std::string> answers;
    bool done = false;
    bool playing = false; // started playing since it was made (not saved)
    bool silent = false;  // its lines are short: it never talks

protected:
    explicit MusicianFrog(const Kind& kind) : kind(kind) {}
    std::string standName() const { return std::string(kind.prefix) + "stand"; }
    std::string playName() const { return std::string(kind.prefix) + "play"; }
};

class FrogContrebasse final : public MusicianFrog {
public:
    static const Kind kKind;
    static FrogContrebasse* create(cocos2d::ValueMap& data) { return adopt(new FrogContrebasse(), data); }

private:
    FrogContrebasse() : MusicianFrog(kKind) {}
};

class FrogViolin final : public MusicianFrog {
public:
    static const Kind kKind;
    static FrogViolin* create(cocos2d::ValueMap& data) { return adopt(new FrogViolin(), data); }

private:
    FrogViolin() : MusicianFrog(kKind) {}
};
