// The game run: the layer that owns one game's world, heroine, camera, input controller, HUD,
// current map and progress state, from its entry string to the first room.
#pragma once

#include "core/GameGlobals.h"

#include "cocos2d.h"
#include "core/GameRun.h"
#include "shell/RunEntry.h"
#include "world/GameMap.h"

#include <string>
#include <vector>

class Camera2D;
class Collider;
class GameController;
class GameObject;
class MapTP;
class PlayerObject;
class Plimbo;

class Brambleway final : public cocos2d::Layer, public GameRun {
public:
    // The running game run, or null when none was created in this process; GameRun::running() reads it.
    static Brambleway* current;

    // "new" or "continue" followed by a slot digit, or a map name without extension.
    static Brambleway* create(const std::string& entry);
    ~Brambleway() override;

    virtual bool initWithEntry(const std::string& entry);

    // Registers the sounds and hands the sheets, animations and effects to the loading screen.
    void preload();
    void onPreloaded();
    void createWorld();
    void createPlayer();
    void createPlimbo();
    void attachHud();
    // Chooses, loads and enters the first map of the run (or the named map later on); `opened` is
    // that map as the gate let her in. A first map the gate refuses ends the run back at the title.
    void loadMap(const std::string& mapFile, GameMap* opened = nullptr);

    // Where a way into a map brings her: the room, what she lands on there, and whether she must
    // be able to play there (a respawn, a continue, the place a save names).
    struct Arrival {
        Arrival(int room, GameMap::Landing on, int object, bool control, cocos2d::Vec2 at = cocos2d::Vec2::ZERO)
            : roomId(room), landing(on), objectId(object), inControl(control), spot(at) {}
        int roomId = 0;
        GameMap::Landing landing = GameMap::Landing::Object;
        int objectId = -1;
        bool inControl = false;
        // Where an `Anywhere` landing puts her.
        cocos2d::Vec2 spot;
    };
    // The one gate of every way into a map (a door, a pad, a book, Eden, home, a respawn, a
    // continue, the level selection, a new game): the map of that file read (or `current` itself
    // when it is that map), when its name stays inside the resources, its file exists and she can
    // land in it as `at` asks (GameMap::canLand). Otherwise null, with one log line naming the map,
    // the room, why, and `otherwise` (what happens instead); no line when `otherwise` is null.
    static GameMap* admit(const std::string& mapFile, const Arrival& at, const char* otherwise,
                          GameMap* current = nullptr);
    void loadProgress();
    void restoreProgress();
    void storeProgress() override;
    // False when the slot could not be written (the old slot then stays as it was).
    bool saveGame() override;

    // --- doors and map changes ---
    // The heroine's door hook: travels to the door's linked map, room and object.
    void onPlayerTouchedMapTP(cocos2d::Ref* door);
    // Covers the screen, switches room or map while covered, and uncovers it; a request made
    // while a transition runs is dropped. A map she cannot enter is refused before anything
    // starts: she stays where she stood, in control.
    void goToMap(const std::string& mapName, int roomId, int objectId) override;
    // The switch itself: the room or map entered, her and the companion placed at the target.
    void changeMap(const std::string& mapName, int roomId, int objectId);
    // Whether mapName names another map than the current one.
    bool isOtherMap(const std::string& mapName) const;
    // A transition is running, from goToMap to the screen uncovered.
    bool mapTransition = false;

    // Drops the current map and everything of it in the physics engine; only her colliders stay.
    void unloadMap();
    // The map's title, shown on the HUD when the language's "MapsName" has one for it.
    void showMapTitle();

    // --- scripted transitions to the library, Eden and home ---
    // Each go covers the screen in grey while the sound fades and switches the map while covered:
    // back to the library's start point, to the library's teleporter pad, to Eden after the last
    // fight, and home at the very end.
    void returnToLibrary() override;
    void teleportToLibrary() override;
    void goToWorld(const std::string& mapName, int roomId) override;
    // Stores the progress, switches to the map (name without ".plist") at the room's start point and
    // restores the progress there; the map's title follows.
    void changeWorld(const std::string& mapName, int roomId);
    void goToEden();
    void goHome();
    void enterLibraryAtStart();
    // Links the library pad back to the pad she used here, and her arrival plays on it.
    void enterLibraryAtTeleporter();
    void enterEden();
    void enterHome();

    cocos2d::Node* hudPlace() const override { return hud; }

    // --- death, respawn, pause and the end of the run ---
    // The heroine's died hook: the death menu over the run.
    void onPlayerDied();
    // What the death menu's continue does: the covered respawn, full life, control back.
    void continueAfterDeath();
    // The heroine back at the map's respawn point (or her own when the map names none).
    void respawnPlayer();
    // Unloads and drops the current map.
    void releaseMap();
    // The room's objects resume and pause with the layer (the pause menu's scene covers it).
    void onEnter() override;
    void onExit() override;
    // The pause menu over a still of the running scene, in a pushed scene of its own.
    static void openPauseMenu(GameController* controller, bool canSave);
    // Both end the running run in full (map, objects, physics, sounds, controllers, HUD, caches);
    // the first then shows the title menu, the second the start-up scene.
    static void quitToTitle();
    static void quitToStartUp();

    void quitRunToTitle() override { quitToTitle(); }
    std::string currentMapName() const override;
    cocos2d::ValueMap& progressState() override { return progress; }
    cocos2d::Vec2 heroinePosition() const override;
    cocos2d::Vec2 roomLayerPosition() const override;
    bool heroineFlipped() const override;
    void reviveHeroineInPlace() override;
    void finishHeroineRevive() override;
    void shakeCamera(const cocos2d::Vec2& amplitude) override;
    void stopCameraShake() override;
    std::string saveSlotFile() const override;

    // The scale that makes a picture of that size cover the screen, a whole number.
    static float overlayScale(const cocos2d::Size& picture, const cocos2d::Size& screen);

    GameMap* map = nullptr;
    cocos2d::Node* hud = nullptr; // the HUD layer's place, at z 99
    GameController* controller = nullptr;
    PlayerObject* player = nullptr;       // retained
    Camera2D* camera = nullptr;           // retained
    Plimbo* companion = nullptr;          // retained
    cocos2d::Node* playerBatch = nullptr; // retained across map changes
    // The companion's batch node, retained like the heroine's.
    cocos2d::Node* companionBatch = nullptr;
    std::string entry;
    cocos2d::ValueMap progress;
    cocos2d::Sprite* fadeOverlay = nullptr;

    static constexpr const char* kLibraryMap = "biblioin.plist";
    static constexpr int kLibraryRoom = 8;
    // Where the companion is set down beside her when she is placed in a room.
    inline static const cocos2d::Vec2 kCompanionBeside{16, -22};
    // Where the last fight's ending leads, and the house she comes home to at the very end.
    static constexpr const char* kEdenMap = "eden.plist";
    static constexpr const char* kHomeMap = "maison2.plist";

    // Bare, with nothing built: create() is the way in; tests use it to stand for a run.
    Brambleway() = default;

private:
    // The teardown both quits share; the scene to show next, made once the run's pictures are
    // purged, replaces the whole scene stack.
    static void endRun(cocos2d::Scene* (*makeNext)());
    // Before she leaves the room: the rune board's subtitle line and speech bubble fade away and
    // its enigma mode ends (the board itself stays as it is).
    static void quietRuneBoard();
    // The objects the layer pauses and resumes with the scene: those of the current room (and the
    // heroine's) that the room's culling handles, and bosses and projectiles whatever the culling.
    std::vector<GameObject*> objectsPausedWithLayer() const;
    // Reads "EndGame" "EndSave" of the progress state.
    bool endSaveAsked() const;
    // goToMap, knowing the door she went through (null for the teleporter): a refused door keeps
    // her in front of it.
    void travel(const std::string& mapName, int roomId, int objectId, MapTP* door);
    // The map the running transition enters, read and checked when it began; the switch takes it.
    GameMap* nextMap = nullptr; // retained
    // Keeps the map the gate let her into for the switch that follows the cover.
    void holdNextMap(GameMap* next);
    // The map the switch enters: the one held when the way began when it is that file, else the
    // gate asked again (null, logged, on a refusal).
    GameMap* takeNextMap(const std::string& mapFile, const Arrival& at, const char* otherwise);
    // The check every way makes of the place it puts her at, once its map is the run's: where that
    // place is there but no place to stand by the map's data (GameMap::standsAt), one log line, and
    // she stands at the room's start, else at the map's start, in control, without the way's own
    // arrival; true then. A place that is missing is left to the way's own fall-back.
    bool landOtherwise(const Arrival& at);
    // Where she is put back after a fall out of the room: her own respawn point when she can stand
    // there, else the room's start, else the map's start; false when the map has none of them.
    bool putBackWhereSheStands();
    // Whether the current room's last scene has begun: its own walks take her where they will.
    bool lastSceneStarted() const;
    // Where the current map's respawn point brings her, as the gate sees it.
    Arrival respawnArrival() const;
    // Whether the gate lets her in at the current map's respawn point, as a save records it; read
    // once the map is loaded.
    bool respawnEnterable = false;
    // Every frame, every time: she out of the room (more than a screen beyond its own extent, or at
    // no place at all) ends as a fall into a pit does, whether or not she is in control (a scene
    // that holds her lets go of her first), put back only where she can stand, else at the room's
    // or the map's start, else in the library, else at the title. In a room of a last scene before
    // its scene begins, the fall ends the scene the way its map goes on: home from Eden, the title
    // from the house.
    void endFallOutOfRoom();
    // The game time of the run, counted every frame by the catch: what "soon after" is measured in.
    float catchClock = 0;
    // A put-back place she is caught again within this many seconds of being set down at, without
    // having stood anywhere in control since, has failed.
    static constexpr float kRecentCatch = 5.0f;
    // The last put-back: the map file and room, and, once she is set down, the place she was set at
    // and when. `when` is -1 until then, and again once she has stood in control: nothing is held
    // against a place after that.
    struct PutBack {
        std::string map;
        int roomId = -1;
        cocos2d::Vec2 at;
        float when = -1;
    };
    PutBack lastPutBack;
    // A put-back was chosen and she is not yet set down there (the pit's fade runs).
    bool putBackPending = false;
    // The heroine's respawn hook: a put-back chosen is where she now stands.
    void heroineSetDown();
    // The places of the current room that failed as put-backs, never tried again while she stays in
    // it; `failedIn` says which map and room they belong to.
    std::vector<cocos2d::Vec2> failedPlaces;
    PutBack failedIn;
    // What the put-backs taught ends with the room's visit and with her: her death, a Continue, a
    // room left.
    void forgetPutBacks();
    // Whether a put-back to `at` failed in the current room.
    bool failedHere(const cocos2d::Vec2& at) const;
    // The catch has sent her on out of this map (the library, the next step of a last scene, the
    // title): it waits for the map she is sent to.
    bool sentOn = false;
    // Sends the run to the title on the next frame: the steps that found no way on are still running.
    void quitToTitleSoon();
    Collider* pitFloor = nullptr; // retained
};

// The save slot 0..2 of the run; 4 before any slot was chosen.
extern int currentSaveSlot;

// Puts the process-wide state a run writes back to how a fresh process starts: the inventory
// counts, life and heart containers, the vigor gauge, the HUD panels, the save slot, the
// difficulty, the world's lighting, weather and runes, and the rune wheel. The run's teardown
// calls it, and so do tests that start from a clean process.
void resetRunState();
