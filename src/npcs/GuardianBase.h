// What the three guardians share: their picture-per-frame sheet (loaded on activation, its
// textures freed on deactivation), the heroine and talk-point look-ups, the proximity test at the
// talk point, the closing of a speech and the saved "Done" flag.
#pragma once

#include "actors/GameObject.h"

#include <string>
#include <vector>

class PlayerObject;

class GuardianBase : public GameObject {
public:
    struct SheetAnimation {
        const char* name;
        int frames;
    };
    struct Sheet {
        const char* archive;
        std::vector<SheetAnimation> animations; // the first one is the stand loop
        float standFrameTime;
    };

    // Where the talk point is while it has not been found.
    static const cocos2d::Vec2 kNoTalkPoint;

    // The frame file of an animation: the name and the index on four digits.
    static std::string frameFile(const std::string& animation, int index);

    // Makes the body sprite and the animations from the archive's pictures, then loops the stand.
    void loadSheet();
    // Stops and drops the sprite and animations, and frees the pictures' textures.
    void unloadSheet();

    std::vector<std::string> sentences;
    PlayerObject* player = nullptr; // not owned
    bool done = false;
    bool speaking = false;
    float leaveTimer = 0;
    cocos2d::Vec2 talkPoint = kNoTalkPoint;
    int talkPointId = -1;

protected:
    explicit GuardianBase(const Sheet& sheet) : sheet(sheet) {}

    // The common reading of the map dictionary: base set-up, init, then "Sentences".
    bool readCommon(cocos2d::ValueMap& data);
    // Name, type, the heroine, the sheet, and the node entered so its actions run at once.
    void initCommon();
    // Copies the position of the object whose id is talkPointId; false (with a log line, once)
    // when the map holds no such object, and the talk point stays unset.
    bool findTalkPoint();
    bool hasTalkPoint() const { return talkPoint != kNoTalkPoint; }
    // Within 80 px beside the talk point, her feet less than 50 px above or below it.
    bool playerNearTalkPoint() const;
    // One log line for a guardian left silent by its map data, however often she comes by.
    void logSilentOnce(const std::string& why);
    // Entry i of the sentences, or false (with a log line, once) past the end of a short list.
    bool sentenceAt(int index, std::string& out);
    // Puts a speech up at the talk point with its subtitles; false while another bubble is up.
    bool showSentence(const std::string& sentence, const std::function<void()>& onDone);
    static void closeSpeech();
    static void playSound(int id);
    static void unlockAchievement(const char* name);
    void unlockPlayer();
    void writeDone(cocos2d::ValueMap& progress, const char* key, bool value) const;
    // The saved flag, or `fallback` when the entry or key is missing; false without an entry.
    bool readFlag(const cocos2d::ValueMap& progress, const char* key, bool fallback, bool* hadEntry = nullptr) const;

private:
    const Sheet& sheet;
    bool silenceLogged = false;
};
