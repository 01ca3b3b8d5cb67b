// The three save slots: Base64 text of the progress state's XML property list, one file per slot.
//
// Slot N is "savedStates" + N + ".bin" in the writable folder. Every write replaces the file in
// one step (FileUtils::writeFileAtomically), so a crash leaves the old slot or the new one. The
// verified write goes through "savedStates" + N + ".tmp", read back and compared with the bytes
// written before it replaces the slot, so a save that fails leaves the previous slot as it was.
#pragma once

#include "base/Data.h"
#include "base/Value.h"

#include <string>

constexpr int kSaveSlotCount = 3;

// Full path of slot N's file, and of its temporary file.
std::string saveSlotPath(int slot);
std::string saveSlotTempPath(int slot);
// The file of the slot the running game run plays, to name it in a log line ("the save slot"
// without a run).
std::string playedSlotFile();

// --- file functions: a relative path is found by the resource lookup, an absolute one is used as is ---
// The file's bytes; empty when it cannot be read.
cocos2d::Data readFileData(const std::string& path);
// The decoded bytes of a Base64 text file; empty when missing or not Base64.
cocos2d::Data readBase64File(const std::string& path);
// A property list stored as Base64 text; empty when nothing could be read or parsed.
cocos2d::ValueMap readValueMapFromBase64File(const std::string& path);
// A plain XML property list.
cocos2d::ValueMap readValueMapFromFile(const std::string& path);
// Writes the XML property list, replacing the file. False when it could not be written.
bool writeValueMapToFile(const cocos2d::ValueMap& dict, const std::string& path);
// Writes the Base64 text of the bytes, replacing the file. False when it could not be written.
bool writeBase64File(const std::string& path, const cocos2d::Data& data);
// Writes the bytes up to the first zero byte, replacing the file in one step.
bool writeDataAsText(const std::string& path, const cocos2d::Data& data);

// --- slots ---
// The progress state in the slot; empty for a missing, empty or damaged file (an empty slot). A
// slot holding the heroine but naming no map that can be loaded is damaged too; its file is kept.
cocos2d::ValueMap loadSaveSlot(int slot);
// Writes the state to the slot: verified when safe is asked, a game run exists and the slot file
// exists already; otherwise straight (the slot screen's copy and erase: an empty state erases).
// False when the slot file could not be written, whichever way was taken.
bool writeSaveSlot(int slot, const cocos2d::ValueMap& state, bool safe);
// The heroine's heart containers and life in a slot's "Player" entry, as the game takes them when
// it loads the slot and as the slot screen shows them: within the heart bar (0 to
// kMaxHeartContainers containers, life 0 to twice that). An absent key reads as 0; a value outside
// is cut down and logged once for the slot's file.
struct SavedHearts {
    int containers = 0;
    int life = 0;
};
SavedHearts savedHearts(const cocos2d::ValueMap& player, const std::string& file);

// The verified write itself: up to three tries of writing the ".tmp" file and reading it back;
// a ".tmp" holding exactly the bytes written, of a state with at least one entry, replaces the slot. False when every try failed, the
// slot file then being as it was.
bool writeSaveSlotVerified(int slot, const cocos2d::ValueMap& state);
