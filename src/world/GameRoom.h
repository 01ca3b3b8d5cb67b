// One room of a map: the layer of its batch nodes, the list of its objects (built on first entry),
// its light, music, zoom, camera limits and weather settings, and its part of the saved progress.
#pragma once

#include "effects/LayersGesture.h"
#include "world/RoomAtmosphere.h"

#include <string>
#include <vector>

class Camera2D;
class GameObject;
class LightingShader;
class LightSource;

class GameRoom : public LayersGesture, public RoomAtmosphere {
public:
    // Takes the room's dictionary by value: a map moves each room's own in, nothing is copied.
    static GameRoom* create(cocos2d::ValueMap room);
    // Destroys the objects it still holds (a map released without unloading).
    ~GameRoom() override;

    bool init() override;
    // New batch nodes draw with the room's lighting.
    SpriteBatchShader* createBatchNode(const std::string& texture) override;
    virtual bool initWithData(cocos2d::ValueMap room);
    void update(float dt) override;

    // Reads the room's own keys, then builds its objects through the factory.
    void buildRoom();
    void enter();
    void leave();
    void saveState(cocos2d::ValueMap& mapState);
    void loadState(cocos2d::ValueMap& mapState);
    void destroyObjects();
    void addLucioleDeco(bool randomOffset, const cocos2d::Vec2& position);

    // The room's own extent: the box around the level pieces of its grid of tiles, read from its data
    // when it is made, whatever camera limits the file gives; false when it has no level piece.
    bool ownExtent(cocos2d::Rect* box) const;
    // Her body as the game builds it: the box the physics moves and stands on the ground, held this
    // far under her position while she stands; her picture is this tall, its bottom at her feet.
    static constexpr float kHeroineWidth = 14;
    static constexpr float kHeroineHeight = 32;
    static constexpr float kHeroineBodyDrop = 8;
    static constexpr float kHeroinePictureHeight = 48;
    // Her trigger, by which doors and exits know her: as tall as her body, narrower.
    static constexpr float kHeroineTriggerWidth = 10;
    // Her standing body when she is at `position`.
    static cocos2d::Rect heroineBody(const cocos2d::Vec2& position);
    // What the physics step does with her body set down still at `body` and let fall straight
    // down, read from the room's level pieces as the blocks build their colliders: the first piece
    // whose top she crosses from above holds her (a block, a two-way block or a ceiling piece whose
    // top is at or under her feet, not a hair over them, a floor slope's surface); a floor slope she
    // touches lifts her onto its surface; a block she is already inside at her feet, under her
    // middle, holds nothing (the step only stops a body that comes into a block from outside) and
    // makes the place no place to stand, and a two-way block over her feet holds nothing either; a
    // ceiling slope that touches her body, where she is set down or where she comes to rest, pushes
    // her down through what holds her, and makes the place no place to stand. An exit zone takes
    // her on as the game takes her, by her trigger: one that leads down as soon as she falls into
    // it, any other only where she comes to rest on a floor inside it.
    struct Footing {
        enum Kind { Floor, Exit, InsideBlock, UnderCeiling, Nothing } kind = Nothing;
        float top = 0; // where her feet come to rest (Floor) or meet the exit zone (Exit)
    };
    Footing footing(const cocos2d::Rect& body) const;
    // Camera limits (either set) reaching more than a screen beyond the room's own extent are kept
    // to it, with one log line; a room without level pieces keeps them as the file gives them.
    void keepCameraLimitsToRoom();

    GameObject* findObjectByName(const std::string& name) const;
    std::vector<GameObject*> findObjectsByType(const std::string& type) const;
    // The room whose layer is the current world layer: the room she is in while she plays. Null when
    // that layer is no room.
    static GameRoom* currentRoom();

    std::string getBackgroundMusic() const { return musicName; }
    std::string getBackgroundName() const { return backgroundName; }
    cocos2d::Rect getCameraLimits() const { return cameraLimits; }
    cocos2d::Rect getCameraLimitsBis() const { return cameraLimitsBis; }
    // "Room_" + id: the room's entry in its map's saved state.
    std::string stateKey() const { return "Room_" + std::to_string(roomId); }
    // Where the room's own values come from, for a log line: "map <file>, room <id>".
    std::string source() const;
    // The same for a value of the object of that map id in the room being built (the current
    // world layer): "map <file>, room <id>, object <id>".
    static std::string objectSource(int objectId);
    // Actions an object of a room runs on a visitor, the heroine or the companion (a scripted walk,
    // a carried fall), carry this tag: leaving the room stops them, so none of them moves her on,
    // or calls back into an object that goes with the room.
    static constexpr int kRoomActionTag = 9371;
    // Runs the action on the visitor as the room's.
    static cocos2d::Action* runOnVisitor(cocos2d::Node* visitor, cocos2d::Action* action);
    // Stops every action the rooms' objects run on the visitor and on its body sprite.
    static void stopRoomActions(GameObject* visitor);
    // Whether an object at `o` of size `s` lies outside the view margins of a camera at `c`, zoom z.
    static bool outOfView(const cocos2d::Vec2& o, const cocos2d::Size& s, const cocos2d::Vec2& c, float z);

    cocos2d::ValueMap roomDictionary;
    bool built = false;
    bool entered = false;
    std::vector<GameObject*> objects; // no references: the registry keeps the objects alive
    GameObject* player = nullptr;
    GameObject* companion = nullptr;
    bool lightingOn = false;
    LightingShader* lighting = nullptr; // one reference held
    LightSource* playerLight = nullptr; // owned
    Camera2D* camera = nullptr;
    cocos2d::Rect cameraLimits;
    cocos2d::Rect cameraLimitsBis;
    bool lucioles = false;

protected:
    GameRoom() = default;
    // Moves the heroine's or the companion's batch node from the current world layer onto this room.
    void takeBatchNode(const std::string& key, const std::string& texture);
    void startMusic();
    // The heroine's glow follows her every frame.
    void updatePlayerLight();
    // Reads the level pieces and exit zones of the room's data, once, when the room is made.
    void readOwnGround();

    // A level piece of the grid as its collider holds her: a box, a floor slope, a block that holds
    // her only coming down onto it, or a ceiling piece; a slope with the orientation of its collider.
    struct Piece {
        enum Kind { Box, Slope, FromAbove, Ceiling } kind = Box;
        int orientation = 0;
        cocos2d::Rect box;
    };
    // An exit zone, and whether it takes her in the air (one that leads down) or only on the ground.
    struct Passage {
        cocos2d::Rect zone;
        bool inTheAir = false;
    };
    std::vector<Piece> levelPieces; // the pieces with a collider, ropes left out
    std::vector<Passage> passages;
    cocos2d::Rect extent;
    bool hasExtent = false;
};
