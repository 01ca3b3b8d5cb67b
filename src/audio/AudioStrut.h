// The effect and music name tables that fix the sound ids of a game run, and their registration.
#pragma once

#include <string>
#include <vector>

class SoundEngine;

namespace AudioStrut {

// Effect ids: positions in soundEffectNames.
enum SoundsFXs : int {
    musicom_cursor,
    newgame,
    validate,
    cancel,
    save,
    player_attaque,
    player_dashattaque,
    player_fallimpact,
    player_jump,
    player_doublejump,
    player_step1,
    player_step2,
    player_step3,
    player_step4,
    player_swordimpact,
    player_waterimpact,
    player_getitem,
    player_getlife,
    player_getsoul,
    player_getmarble1,
    player_getmarble2,
    player_getmarble3,
    player_getmarble4,
    player_ouch,
    player_death,
    player_rodeo,
    marble1,
    marble2,
    marble3,
    marble4,
    player_jarcrush,
    openchest,
    openmusicomchest,
    specialdoor_open,
    metaldoor_close,
    metaldoor_open,
    wooddoor_close,
    wooddoor_open,
    unlock,
    teleport_in,
    teleport_out,
    openbook,
    player_hitmonster,
    player_monsterdie,
    blob_jump,
    blob_shoot,
    blob_fallimpact,
    impact1,
    monster_shoot,
    frog_attack,
    monster_spark,
    sword_swing,
    fire,
    musicom_open,
    musicom_close,
    musicom_shatter,
    musicom_enigma,
    musicom_rune_back,
    musicom_rune_ra,
    musicom_rune_ha,
    musicom_rune_u,
    musicom_rune_o,
    musicom_rune_ka,
    musicom_rune_da,
    musicom_rune_i,
    musicom_rune_e,
    musicom_rune_za,
    musicom_rune_fa,
    musicom_rune_ta,
    musicom_rune_n,
    indice,
    guardian_mad,
    guardian_punchimpact,
    guardian_scream,
    guardian_talk,
    guardian_punchimpact2,
    hitboss,
    anguis_lol,
    vivazed_ballimpact,
    vivazed_ballshoot,
    vivazed_bolt,
    vivazed_charge,
    vivazed_hurt,
    vivazed_inout,
    vivazed_magic,
    vivazed_scream,
    vivazed_wave,
    tv_on,
    tv_off,
    enter_pause,
    cancel_pause,
    enterworld,
    SoundsFXsCount
};

// Music ids: positions in musicNames.
enum SoundsBGMs : int {
    MagmaPalace,
    WaterPalace,
    EarthPalace,
    IcePalace,
    Forest,
    Cave,
    EggRoom,
    GetEgg,
    Snow,
    Battle,
    Return,
    Home,
    Morning,
    Books,
    Garden,
    Garden2,
    Swamp,
    Volcano,
    Volcanocave,
    Shop,
    RetroIntro,
    BeforeBattle,
    AnguisBattle,
    LastBattle,
    Room,
    SoundsBGMsCount
};

constexpr int kMenuEffectCount = 5;

// The full path of a sound file found through the resource search paths, "" (and a log line
// naming the file) when it is nowhere.
std::string soundPath(const std::string& name, const std::string& extension);

// A game run's registration: every music (name + ".ogg"), then every effect (name + ".wav"), in
// table order, so that the ids equal the table positions. The effect file names (name + ".wav")
// are appended to loadingList for the loading screen.
void registerGameRunSounds(SoundEngine* engine, std::vector<std::string>* loadingList);

} // namespace AudioStrut

// Names without extension, indexed by id.
extern const char* const soundEffectNames[AudioStrut::SoundsFXsCount];
extern const char* const musicNames[AudioStrut::SoundsBGMsCount];
// The menu effects, with the same ids 0 to 4 as in soundEffectNames.
extern const char* const MenusSFXs[AudioStrut::kMenuEffectCount];
