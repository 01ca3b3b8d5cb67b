// A map: reads its property list (metadata, respawn point, defaults, needed sheets, rooms, start
// block), keeps its rooms and the current one, and moves the heroine between them.
#pragma once

#include "cocos2d.h"
#include "world/GameRoom.h"
#include "world/RoomAtmosphere.h"

#include <string>
#include <vector>

class Camera2D;
class GameObject;
class GameRoom;
class LayersGesture;
class Rain;
class RainImpacts;
class Snow;
class SpriteBackgrounds;

class GameMap : public cocos2d::Layer, public RoomAtmosphere {
public:
    // True at start-up: a map opened directly starts the heroine from its "Player" block.
    static bool applyMapStartData;
    // No place of a map lies further than this from its origin, in pixels, on either axis (the
    // game's maps stay within a few thousand): a position or size beyond it, or not a number,
    // is damage.
    static constexpr double kMapReach = 1000000.0;
    // Whether every number of a point, size or rectangle text ("{x,y}", "{{x,y},{w,h}}") is
    // finite and within kMapReach. A text without numbers reads as (0, 0) and is within.
    static bool withinReach(const std::string& text);

    // What a way into a map puts her on in the room it enters.
    enum class Landing {
        Object,     // the object of that id (a door, a respawn marker, a saved place)
        StartPoint, // the room's start point
        Teleporter, // the room's teleporter pad
        OpenDoor,   // the room's open door, the one she walks in through at the end
        MapStart,   // the map's own start (its room and position): the room id is not used
        Anywhere,   // a spot the way sets itself
    };

    static GameMap* create(const std::string& fileName);
    ~GameMap() override;

    bool init() override;
    virtual bool initWithFile(const std::string& fileName);
    void update(float dt) override;
    // Draws the map, then, while the current room is lit, its lighting over it.
    void visit(cocos2d::Renderer* renderer, const cocos2d::Mat4& parentTransform, uint32_t parentFlags) override;

    void parseMap();
    void loadSheetTextures();
    GameRoom* findRoom(int roomId) const;
    // Whether a way can bring her into the room and stand her somewhere in it: on what it asks for,
    // or, as entering a room does when that is missing or no place to stand, on the room's start
    // point or the map's own start; each a place she can stand (standsAt). `spot`: where an
    // `Anywhere` landing puts her. `inControl`: she must be able to play there (a respawn, a
    // continue), so a room of the last scenes, where she only watches, is refused. Read from the
    // map's data, before any room is built. False with the reason in `why`.
    bool canLand(int roomId, Landing landing, int objectId, bool inControl, std::string* why,
                 const cocos2d::Vec2& spot = cocos2d::Vec2::ZERO) const;
    // Whether she can be put at `at` (her middle) in the room, read from the map's data: a finite
    // place within the room's own extent (its grid of tiles, GameRoom::ownExtent) where her body,
    // let fall, comes to rest on a floor, or falls into an exit zone before the catch would take
    // her (GameRoom::footing). False with the reason in `why`.
    bool standsAt(int roomId, const cocos2d::Vec2& at, std::string* why) const;
    // A pad's arrival sets her down this far over the pad before her body holds again.
    static constexpr float kPadLandingReach = 34.0f;
    // Where a landing asks to put her in the room (the room of the map's start for `MapStart`),
    // read from the map's data, as her position: where landing on the object it names sets her
    // (landingOn), the map's start, or `spot`. False when the room lacks what it asks for.
    bool askedSpot(int roomId, Landing landing, int objectId, const cocos2d::Vec2& spot, cocos2d::Vec2* at) const;
    // Where a way that lands her on the object of that map data sets her, the object placed and
    // sized as its room builds it: on a door, a marker, an exit or the house's open door, her feet
    // on its bottom line a thousandth of a pixel over it, by its own size (a marker's 48 px, a
    // door's picture; ObjectFactory::arrivalSizes); dropped from a start point; where her body
    // holds again in a pad's arrival. False for anything else. Every way that sets her on an
    // object asks this, and so does the check of each, before or after the room is built alike;
    // `heroineHeight`: her picture's, as the game builds her (the way passes her own).
    static bool landingOn(const cocos2d::ValueMap& object, cocos2d::Vec2* at,
                          float heroineHeight = GameRoom::kHeroinePictureHeight);
    // Whether the room's start point, else (in the map's start room) the map's start, is a place
    // she can stand; the reason in `why` when not.
    bool roomStartStands(int roomId, std::string* why) const;
    bool mapStartStands(std::string* why) const;
    // Whether `at` lies out of the current room: at no place, or more than a screen beyond the room's
    // own extent (below its lowest line when it has no level piece).
    bool outOfRoom(const cocos2d::Vec2& at) const;
    // Whether `at` lies more than a screen beyond the box of a room's own extent: where the catch
    // takes her.
    static bool beyondRoom(const cocos2d::Rect& own, const cocos2d::Vec2& at);
    // The one line of a place of the map refused: "<map> cannot be entered at room <r> (<why>):
    // <what happens instead>".
    void logRefusal(int roomId, const std::string& why, const std::string& instead) const;
    // Whether the room plays one of the game's last scenes, which hold her to their end.
    bool playsLastScene(int roomId) const;
    // The map's own start, where she is put back when a place asked for is missing.
    bool hasFallbackStart() const { return fallbackRoomId != -1 && findRoom(fallbackRoomId); }

    void enterRoom(int roomId);
    // Enters the room and puts her at the object (-1: at the start point, with its arrival). When
    // the room lacks that object (any other negative id names none) she stands at the room's start
    // point, else at the map's start, with one log line; false when the map has neither.
    bool enterRoomAt(int roomId, int objectId);
    // She stands on the floor under the start point, the companion beside her, the camera on her.
    void standUnderStart(GameObject* start);
    // Where she is put back when the place asked for is not there or no place to stand: on the floor
    // under the current room's start point, else at the map's start (its room entered when it is
    // another), each only where she can stand (standsAt), a refused one logged with `otherwise`
    // as what happens next. False, nothing done, when the map has neither.
    bool standAtRoomStart(const char* otherwise = "nothing of the map is left to stand at");
    bool standAtMapStart(const char* otherwise = "nothing of the map is left to stand at");
    // Where standAtRoomStart would put her within the current room; false when the room has no
    // start point she can stand at and is not the map's start room, or its start is no place either.
    bool roomStartSpot(cocos2d::Vec2* at) const;
    // The lowest line of the current room: the bottom of its own extent, or without level pieces
    // the lowest solid piece it was built with.
    float getRoomBottom() const { return roomBottom; }
    // Applies the map's start block once, at start-up; true when it did.
    bool startFromMapData();
    void loadCurrentRoomState(cocos2d::ValueMap& progress);
    void unload();
    void setRainActive(bool on);
    void setSnowActive(bool on);

    std::string getFileName() const { return fileName; }
    std::string getMapName() const { return mapName; }
    std::string getRepopMapName() const { return repopMapName; }

    LayersGesture* holderLayer = nullptr;
    cocos2d::ValueMap mapDictionary; // without its rooms' dictionaries, which move into the rooms
    std::string fileName;
    std::string mapName;
    GameObject* player = nullptr;    // not owned
    Camera2D* camera = nullptr;      // not owned
    GameObject* companion = nullptr; // not owned
    SpriteBackgrounds* background = nullptr;
    std::string cameraZoom;
    std::vector<GameRoom*> rooms; // one reference each
    // The current room's weather: the layers are children of the map, behind and before the room.
    Rain* rainBack = nullptr;
    Rain* rainFront = nullptr;
    RainImpacts* rainImpacts = nullptr; // one reference held
    Snow* snowBack = nullptr;
    Snow* snowFront = nullptr;
    GameRoom* currentRoom = nullptr;
    std::vector<std::string> neededSheets;
    // The start block as applied: startRoomId stays -1 while it is not.
    cocos2d::Vec2 startPosition;
    int startRoomId = -1;
    // The map's start (its "Player" block, absent keys read as (0, 0) and room 0), read whether or
    // not the block is applied; the room -1 when its position lies beyond reach.
    cocos2d::Vec2 fallbackPosition;
    int fallbackRoomId = -1;
    int startLife = 5;
    std::string repopMapName;
    int repopRoomId = -1;
    int repopObjectId = -1;
    cocos2d::Sprite* lightBackground = nullptr; // one reference held

protected:
    GameMap() = default;
    // A required dictionary of `where`; logs once when it is missing, so the map still loads.
    cocos2d::ValueMap& section(cocos2d::ValueMap& where, const std::string& key, const std::string& what);
    void readStartBlock(cocos2d::ValueMap& start);
    // Leaves out of the room's objects each one placed or sized beyond reach, with one log line.
    void keepObjectsWithinReach(cocos2d::ValueMap& roomData, int roomId);
    void startRain(float intensity);
    void startSnow(float intensity);
    void removeRain();
    void removeSnow();
    // Puts her (the companion beside her, the camera on her) at `at`.
    void placeHeroine(const cocos2d::Vec2& at);
    // Where she stands on the floor under the start point: the top of the highest solid piece
    // in its column, else the start point itself.
    cocos2d::Vec2 floorUnderStart(GameObject* start) const;
    // The top of the highest solid piece crossing `reach` at or below `belowY`; false when none.
    bool floorIn(const cocos2d::Rect& reach, float belowY, float* top) const;
    float roomBottom = 0;
};
