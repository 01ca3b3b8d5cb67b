// The animation names of the slimes, frogs, bats, crystals, knights, crawlers and flowers, each in
// the order its class's behaviour knows them by. A class builds every entry from its sheet at
// start-up and starts or recognises an animation by its entry.
#include "enemies/AcidBlob.h"
#include "enemies/AcidFrogus.h"
#include "enemies/Bat.h"
#include "enemies/BigCrystal.h"
#include "enemies/BigEarth.h"
#include "enemies/BlueKnight.h"
#include "enemies/Crobz.h"
#include "enemies/DarkBlob.h"
#include "enemies/DeathFlower.h"

const std::string AcidBlob::animationNames[6] = {"acidblob_stand", "acidblob_walk",       "acidblob_prejump",
                                                 "acidblob_jump",  "acidblob_fallimpact", "acidblob_defense"};
const std::string AcidFrogus::animationNames[5] = {"acidfrogus_stand", "acidfrogus_attack", "acidfrogus_prejump",
                                                   "acidfrogus_jump", "acidfrogus_fallimpact"};
// Stored and drawn as "bat_" followed by the entry.
const std::string Bat::animationNames[2] = {"stand", "fly"};
const std::string BigCrystal::animationNames[3] = {"bigcrystal_stand", "bigcrystal_walk", "bigcrystal_defense"};
const std::string BigEarth::animationNames[2] = {"doublespike_stand", "doublespike_walk"};
const std::string BlueKnight::animationNames[3] = {"blueknight_stand", "blueknight_walk", "blueknight_attack"};
// Stored and drawn as "crobz_" followed by the entry.
const std::string Crobz::animationNames[2] = {"stand", "walk"};
const std::string DarkBlob::animationNames[5] = {"darkblob_stand", "darkblob_jump", "darkblob_fall",
                                                 "darkblob_fallimpact", "darkblob_shoot"};
const std::string DeathFlower::animationNames[1] = {"deathflower_stand"};
