// The object factory: turns each object dictionary of a room into a game object, a decoration
// sprite or a contribution to the room's camera limits. The whole choice of class lives in one
// table in ObjectFactory.cpp.
#pragma once

#include "cocos2d.h"

#include <functional>
#include <map>
#include <string>

class GameObject;
class GameRoom;
class LightingShader;

class ObjectFactory {
public:
    // What one object dictionary becomes.
    enum class Result {
        Nothing,         // a type or name outside the tables
        Object,          // a game object of `className`
        DecoSprite,      // "Deco": a plain sprite in a decoration batch node
        TiledDeco,       // "Editable" with "Deco" true: a tiled sprite in a tile batch node
        AnimatedTiles,   // "Scalable" water walls and grounds: an animated tiled strip
        CameraLimits,    // "camera_limits"
        CameraLimitsBis, // "camera_limits_bis"
    };
    struct Choice {
        Result result = Result::Nothing;
        std::string className;
        bool withLighting = false;
    };

    using Creator = std::function<GameObject*(cocos2d::ValueMap& data, LightingShader* lighting)>;

    // The row of the table that the dictionary's "Type", "EditorName" (and "LockerName",
    // "BlocType", "InitialID", "TokenNPC", "EggDoor", "Deco") select.
    static Choice choose(const cocos2d::ValueMap& data);

    // The classes that exist so far, by class name. Defined with the game's top layer
    // (shell/ObjectClasses.cpp), the one place that sees every class the table names.
    static const std::map<std::string, Creator>& creators();

    // The size an object of a class that a way sets her on (a door, a marker, an exit) takes once
    // built, its objectSize, read from its data: the class's own measure, the one it builds itself
    // with. Defined with the classes too; a class without one is nothing a way sets her on.
    using Measure = std::function<cocos2d::Size(const cocos2d::ValueMap& data)>;
    static const std::map<std::string, Measure>& arrivalSizes();

    // Builds every object of the room's "Objects" dictionary, then its fireflies.
    static void buildObjects(GameRoom* room);
    // One object dictionary; the new object (already appended to the room's list) or null.
    static GameObject* buildObject(GameRoom* room, cocos2d::ValueMap& data);

    // The camera limits rule: the first limits object of a kind sets the corners, later ones widen
    // them (origin = smaller of P + S/2, size fields = larger of P - S/2, per axis).
    static void addCameraLimits(cocos2d::Rect& limits, int& count, const cocos2d::Vec2& position,
                                const cocos2d::Size& size);

private:
    // buildObject once the row is known.
    static GameObject* buildChosen(GameRoom* room, cocos2d::ValueMap& data, const Choice& choice);
};

// An object's property, or the empty value (0, false, "") when the object has none: unlike
// ValueMap's operator[], reading adds nothing to the object's data.
const cocos2d::Value& valueOr(const cocos2d::ValueMap& data, const std::string& key);
