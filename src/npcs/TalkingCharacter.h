// What the talking characters of the towns share: the small wandering creature body, the talk cycle's
// pieces (who is near, the speech that closes a second after she leaves, the stand hold while talking,
// walking her up for a hand-over) and the stand-then-walk wandering with its step check.
#pragma once

#include "actors/NonPlayable.h"
#include "core/ItemKinds.h"

#include <functional>
#include <string>
#include <vector>

class PlayerObject;

class TalkingCharacter : public NonPlayable {
public:
    // The string value of each element of the array `key` of data, in order; empty when absent.
    static std::vector<std::string> readStrings(cocos2d::ValueMap& data, const std::string& key);

    // Entry i of the sentences, or "" past the end of a short list.
    std::string sentenceAt(int index) const;
    // The number of sentences up to the last one that is not empty.
    int talkCount() const;

    // The wandering goes on: what runs stops and the next step is planned.
    void onActionFinished() override { nextAction(); }

    // "Done" of a saved entry (see GameObject::loadedStateEntry); false without one.
    static bool savedDone(const cocos2d::ValueMap* entry);
    // Sheet, body sprite (its first frame, logged when missing) and the named animations of a
    // town figure drawn in the room's batch of `sheet`.
    static void dress(GameObject* figure, const std::string& sheet, const std::string& firstFrame,
                      const std::vector<std::string>& animations);

    // Callbacks of the talk.
    void setPlayerReady(bool ready) { playerReady = ready; }
    void onSpeechShown() { speechDone = true; }

    std::vector<std::string> sentences;
    PlayerObject* player = nullptr; // not owned
    bool playerReady = false;
    bool speechDone = false;
    bool speaking = false;
    float leaveTimer = 0;
    std::string editorName;

protected:
    TalkingCharacter() = default;

    // Finishes a fresh character from its map dictionary: null (and deleted) when that fails.
    template <class T> static T* adopt(T* fresh, cocos2d::ValueMap& data) {
        if (!fresh->initWithData(data)) {
            delete fresh;
            return nullptr;
        }
        fresh->autorelease();
        return fresh;
    }

    // The body of a town creature: gravity, the 18 x 24 solid and 24 x 24 trigger boxes named `tag`,
    // the listed hazards, and the stand (`shortestStand` to 6 s) then walk (60 px either side) records.
    void buildBody(const std::string& tag, float shortestStand = 1.0f);
    // The behaviour step after the talk: the wandering, or the idle step with the AI off.
    void aiStep(float dt);
    // The heroine, looked up by name; logged when the room has none.
    void findPlayer();
    // Whether the map gave at least the sentences and answers this character reads; what is short
    // is logged, and a character without its lines stays silent.
    bool linesComplete(size_t sentencesNeeded, size_t answersGiven = 0, size_t answersNeeded = 0) const;
    // One frame of a quest talk, measured against `floorY`: the leave timer, `startTalk` when she is
    // near and a talk may start, and `handOver` (bubble closed) once she stands ready and it has ended.
    void talkStep(float dt, float floorY, const std::function<void()>& startTalk,
                  const std::function<void()>& handOver);
    // A picture of the item rising from `start` by `rise` over her, with its trail of stars (one
    // every `trailStep`) and its light, then fading away.
    static void raiseItemPicture(StackableItem category, int index, cocos2d::Vec2 start, cocos2d::Vec2 rise,
                                 cocos2d::Vec2 trailStep);
    // She is within 64 px and her feet are between 5 px under and 48 px over `floorY`.
    bool playerNear(float floorY) const;
    // Grounded, in control and in no scripted scene: a talk may start.
    bool playerCanTalk() const;
    // Shows the sentence in a bubble over the character with its subtitles; false when another bubble
    // is up (nothing changed). On success the walk stops and the talk flags start over.
    bool startSpeech(const std::string& sentence);
    // The bubble and subtitles go once she has been away for a second.
    void updateFarSpeech();
    // Walks her to 36 px from the character, or locks her where she is when already that close;
    // playerReady goes true on arrival. `standPose` also shows her standing.
    void walkPlayerIn(bool standPose);
    // While speaking, a running stand pose (or a still frame when `standAnimation` is empty) keeps
    // the wandering from starting a walk.
    void holdStand(const std::string& standAnimation, float frameDelay = 0.04f);
    // A hand-over's line: the bubble with its subtitles, then `next` when it has been shown. When
    // another bubble holds the screen `next` runs at once, so she is never left locked waiting.
    void sayThen(const std::string& sentence, const std::function<void()>& next);
    // Hides the bubble and subtitles.
    static void closeSpeech();
    // Gives her control back after a hand-over and ends the talk.
    void endHandOver();
    // The stand-then-walk sequence; an empty stand animation stands on the current frame.
    void wander(const std::string& standAnimation, const std::string& walkAnimation);
    // The step check ahead: no hazard in front and solid ground under the front foot. The ground
    // probe ignores the colliders tagged or typed as `groundIgnored`.
    bool checkMove(const std::vector<std::string>& groundIgnored);
    // The creature's position where bubbles appear.
    cocos2d::Vec2 bubblePosition() const { return getPosition() + cocos2d::Vec2(0, 6); }
};
