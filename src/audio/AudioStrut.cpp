// The sound name tables and the registration that turns table positions into sound ids.
#include "audio/AudioStrut.h"

#include "audio/SoundEngine.h"
#include "platform/FileUtils.h"

// Fixes the sound ids of a game run by the order of the name tables and hands the files to the
// sound engine in that order. registerGameRunSounds walks the music table, then the effect table,
// resolving each name through soundPath. The enums in the header mirror these tables, so a change
// to one needs the same change in the other.
USING_NS_CC;

// Each position must match SoundsFXs: player_attaque is the sixth entry and has id 5. An entry too
// many does not compile, but one too few does: the last slot becomes a null pointer, which
// registration would turn into a std::string.
const char* const soundEffectNames[AudioStrut::SoundsFXsCount] = {
    "musicom_cursor",
    "newgame",
    "validate",
    "cancel",
    "save",
    "player_attaque",
    "player_dashattaque",
    "player_fallimpact",
    "player_jump",
    "player_doublejump",
    "player_step1",
    "player_step2",
    "player_step3",
    "player_step4",
    "player_swordimpact",
    "player_waterimpact",
    "player_getitem",
    "player_getlife",
    "player_getsoul",
    "player_getmarble1",
    "player_getmarble2",
    "player_getmarble3",
    "player_getmarble4",
    "player_ouch",
    "player_death",
    "player_rodeo",
    "marble1",
    "marble2",
    "marble3",
    "marble4",
    "player_jarcrush",
    "openchest",
    "openmusicomchest",
    "specialdoor_open",
    "metaldoor_close",
    "metaldoor_open",
    "wooddoor_close",
    "wooddoor_open",
    "unlock",
    "teleport_in",
    "teleport_out",
    "openbook",
    "player_hitmonster",
    "player_monsterdie",
    "blob_jump",
    "blob_shoot",
    "blob_fallimpact",
    "impact1",
    "monster_shoot",
    "frog_attack",
    "monster_spark",
    "sword_swing",
    "fire",
    "musicom_open",
    "musicom_close",
    "musicom_shatter",
    "musicom_enigma",
    "musicom_rune_back",
    "musicom_rune_ra",
    "musicom_rune_ha",
    "musicom_rune_u",
    "musicom_rune_o",
    "musicom_rune_ka",
    "musicom_rune_da",
    "musicom_rune_i",
    "musicom_rune_e",
    "musicom_rune_za",
    "musicom_rune_fa",
    "musicom_rune_ta",
    "musicom_rune_n",
    "indice",
    "guardian_mad",
    "guardian_punchimpact",
    "guardian_scream",
    "guardian_talk",
    "guardian_punchimpact2",
    "hitboss",
    "anguis_lol",
    "vivazed_ballimpact",
    "vivazed_ballshoot",
    "vivazed_bolt",
    "vivazed_charge",
    "vivazed_hurt",
    "vivazed_inout",
    "vivazed_magic",
    "vivazed_scream",
    "vivazed_wave",
    "tv_on",
    "tv_off",
    "enter_pause",
    "cancel_pause",
    "enterworld",
};

// The file names carry an "x-" prefix that the SoundsBGMs names lack, so only the position links
// the two: Forest is 4 and finds "x-Forest".
const char* const musicNames[AudioStrut::SoundsBGMsCount] = {
    "x-MagmaPalace", "x-WaterPalace",  "x-EarthPalace",  "x-IcePalace",   "x-Forest",
    "x-Cave",        "x-EggRoom",      "x-GetEgg",       "x-Snow",        "x-Battle",
    "x-Return",      "x-Home",         "x-Morning",      "x-Books",       "x-Garden",
    "x-Garden2",     "x-Swamp",        "x-Volcano",      "x-Volcanocave", "x-Shop",
    "x-RetroIntro",  "x-BeforeBattle", "x-AnguisBattle", "x-LastBattle",  "x-Room",
};

// Has to stay equal to the start of soundEffectNames; inserting a name before "save" in one table
// alone would make the shared ids point at different sounds.
const char* const MenusSFXs[AudioStrut::kMenuEffectCount] = {"musicom_cursor", "newgame", "validate",
                                                             "cancel", "save"};

namespace AudioStrut {

// "save" with ".wav" looks up "save.wav". A failed lookup is only logged, and the empty path goes
// back to the caller.
std::string soundPath(const std::string& name, const std::string& extension) {
    const std::string file = name + extension;
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) CCLOG("sound: \"%s\" not found in the resource folders", file.c_str());
    return path;
}

void registerGameRunSounds(SoundEngine* engine, std::vector<std::string>* loadingList) {
    CC_GUARD(engine, , "registerGameRunSounds: no sound engine");
    for (const char* name : musicNames)
        engine->addMusic(soundPath(name, ".ogg"));
    for (const char* name : soundEffectNames) {
        // Called even when the path came back empty, so the order of calls keeps step with the
        // table positions.
        engine->addEffect(soundPath(name, ".wav"));
        // The list is optional, and receives the bare file name rather than the resolved path,
        // including names whose file was not found.
        if (loadingList) loadingList->push_back(std::string(name) + ".wav");
    }
}

} // namespace AudioStrut
