// What the services below the run ask of the running game run: its HUD place, the way back to
// the library and the camera's shake. The run at the top of the game implements it, so nothing below includes the run.
#pragma once

#include "cocos2d.h"

#include <string>

class GameRun {
public:
    // The running game run, or null when none was created in this process.
    static GameRun* running();

    // The node the HUD's notices are put on; null before the HUD is attached.
    virtual cocos2d::Node* hudPlace() const = 0;
    // The covered move back to the library's start point.
    virtual void returnToLibrary() = 0;
    // The teleporters' two journeys: to the library's pad (covered, then linked back to the pad
    // she left), and the ordinary covered change to a map, room and object.
    virtual void teleportToLibrary() = 0;
    virtual void goToMap(const std::string& mapName, int roomId, int objectId) = 0;
    // The covered entry into a book's world at a room's start point (map name without ".plist").
    virtual void goToWorld(const std::string& mapName, int roomId) = 0;

    // --- what the pause and death menus ask of the run ---
    // Writes the live objects' state into the progress state.
    virtual void storeProgress() = 0;
    // Writes the progress state to the current slot; false when the slot could not be written.
    virtual bool saveGame() = 0;
    // Ends the run and shows the title menu.
    virtual void quitRunToTitle() = 0;
    // The run's progress state (the heroine's "Player" entry, the rooms' saved entries).
    virtual cocos2d::ValueMap& progressState() = 0;
    // The current map's file name; empty without a map.
    virtual std::string currentMapName() const = 0;
    // The heroine as the death menu draws her: her position in the room, the room layer's position
    // and whether her body sprite is flipped.
    virtual cocos2d::Vec2 heroinePosition() const = 0;
    virtual cocos2d::Vec2 roomLayerPosition() const = 0;
    virtual bool heroineFlipped() const = 0;
    // The crystal's revival: she is put back on her feet at her own respawn point, then, once the
    // menu has faded, given back her controls.
    virtual void reviveHeroineInPlace() = 0;
    virtual void finishHeroineRevive() = 0;

    // --- what the enemies ask of the run's camera ---
    // The camera shakes by up to `amplitude` pixels on each axis until the shake is stopped.
    virtual void shakeCamera(const cocos2d::Vec2& amplitude) = 0;
    virtual void stopCameraShake() = 0;

    // --- what the readers of the slot ask ---
    // The file of the save slot the run plays: what a damaged value read from it is logged with.
    virtual std::string saveSlotFile() const = 0;

protected:
    GameRun() = default;
    ~GameRun() = default;
};
