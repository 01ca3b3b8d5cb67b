// The final villain's last form, shown as "Super Anguis". Before the fight his small first form stands
// in the room; when the arena starts the fight he laughs, is swallowed by light and becomes a large
// body with a separate head and two separate hands, which he drives through six attack patterns
// drawn at random. Only the heroine's sword on his head zone hurts him; six strikes kill him, and his
// death show hands over to the ending light, which lifts her into the light and on to Eden.
#pragma once

#include "actors/Boss.h"
#include "bosses/AnguisPart.h"

#include <vector>

class AnguisHand;
class AnguisHead;
class AnguisLeftHand;
class AnguisRightHand;
class PlayerObject;

class AnguisFinal final : public Boss {
public:
    // The archive of the final form's animations and white pictures.
    static const char* const kArchive;
    // Draws a redraw loop makes before it takes its fallback.
    static constexpr int kMaxRedraws = 64;
    static constexpr int kWhiteScreenTag = 25;
    static constexpr int kFirstFormIdleTag = 222;
    static constexpr int kFirstFormLaughTag = 333;

    static AnguisFinal* create(cocos2d::ValueMap& data);
    ~AnguisFinal() override;

    bool initWithData(cocos2d::ValueMap& data) override;
    bool init() override;
    void update(float dt) override;
    void onTriggerEnter(ContactInfo& contact) override;
    void reset() override;
    // The parts go for good with the boss.
    void destroyObject() override;
    void pauseObject() override;
    void resumeObject() override;
    void activate() override;
    void deactivate() override;
    void startBattle() override;
    void onDefeated() override;
    void playDeathSequence() override;
    void loadResources() override;
    void unloadResources() override;
    void die() override;

    void chooseNextPattern();
    void setVulnerable(bool on) { vulnerable = on; }
    void hurtReaction();
    void playBodyAnimation();
    void transform();

    // --- shared by the patterns and the death ---
    void slamHand(AnguisHand* hand);
    void resolveHandSlam(AnguisHand* hand);
    void whiteScreenIn();
    void whiteScreenOut();
    // Whether the white screen of the quake is up.
    bool whiteScreenShown() const;
    void spawnExplosion(cocos2d::Vec2 position, bool big);
    void spawnRandomExplosion();

    // --- the patterns ---
    void attackHandSlam();
    void attackBallFans();
    void attackFistPunches();
    void attackHandPatrol();
    void attackFloorSweep();
    void attackQuake();
    void fireLazerBall(cocos2d::Vec2 origin, cocos2d::Vec2 target, float speed);
    void spawnSlamDebris(AnguisHand* hand);
    // A patrol spot for a hand of width `handWidth` at least 150 px from `previous`, on the left side
    // of the arena (or the right); past kMaxRedraws draws, the end of the zone farther from it.
    float patrolCandidate(float previous, float handWidth, bool right);

    // --- the death and the ending ---
    void flashBodyWhite();
    void deathExplosions();
    void spawnLightRay(int spin);
    void finalBlast();
    void startEndingLights();
    void liftPlayer();

    float duration(AnguisAnimations animation) const;
    // Every part, in the order left hand, right hand, head.
    std::vector<AnguisPart*> parts() const;

    int phase = 0;
    int lastPattern = 6;
    std::vector<float> animationDurations;
    PlayerObject* player = nullptr;
    cocos2d::Rect arena;
    AnguisRightHand* rightHand = nullptr; // retained
    AnguisLeftHand* leftHand = nullptr;   // retained
    AnguisHead* head = nullptr;           // retained
    cocos2d::Vec2 leftHandHome;
    cocos2d::Vec2 rightHandHome;
    cocos2d::Vec2 headHome;
    bool vulnerable = true;
    cocos2d::Sprite* firstFormSprite = nullptr;     // retained
    cocos2d::Animation* hahaAnimation = nullptr;  // retained
    cocos2d::Animation* standAnimation = nullptr; // retained

private:
    AnguisFinal() = default;
    // Every action of the boss and its three parts stops; the pattern under way ends.
    void stopPattern();
    // The heroine taken over for a scene: stopped, no control, no hits, in the cut-scene.
    void lockPlayer();
    // What an interrupted pattern leaves on the parts and the screen: zones, walls, shake, overlay.
    void clearPatternLeftovers();
    void appendImpact(cocos2d::Vector<cocos2d::FiniteTimeAction*>& steps, bool sound) const;
    cocos2d::Animation* firstFormAnimation(const std::string& name, float delay) const;
};
