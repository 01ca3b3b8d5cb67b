// The preloading lists of a game run.
#include "shell/Preloading.h"

// Supplies the names a run preloads, without loading anything itself: the sheets are a fixed list,
// the animations a fixed list plus numbered families added in a loop. Each call builds a new
// vector, so a caller may change its copy freely.
std::vector<std::string> Preloading::sheetNames() {
    return {"uiSpriteSheet", "ui_musicom",   "materialsSpriteSheet", "fxsSpriteSheet", "lightsSpriteSheet",
            "blueSpriteSheet", "playerSpriteSheet", "luciole",       "plimbo",         "nuties",
            "froggs",        "sapins",       "lizies",       "explorers",   "blobzs",
            "bats",          "crows",        "ghosts",       "fishes",      "heads",
            "bigcrystals",   "icetowers",    "hornets",      "icehornets",  "crobzs",
            "spiders",       "watersnakes",  "firesnakes",   "redmouths",   "magmaflowers",
            "deathflowers",  "fieldfrogus",  "fishkids",     "blueknights", "redknights",
            "fishmans",      "fishmans2",    "goblins",      "goblins2",    "knights",
            "knights2",      "lizards",      "lizards2",     "wizards",     "wizards2",
            "gargoles",      "skullshells",  "skullshells2", "acidfrogus",  "flyingblobs"};
}

// Starts from 56 written names and appends 16 numbered ones, which gives 72. Nothing sorts the
// list or removes duplicates, so "waterimpact" stays in it twice.
std::vector<std::string> Preloading::animationNames() {
    std::vector<std::string> names = {
        "ame",           "ame_stars",        "coffres_open",     "miniame",          "key",
        "spark1",        "lifeorbsmall",     "lifeorb",          "lifeup",           "door_metal",
        "door_basic",    "door_boss",        "door_lock_ice",    "door_spike_lock",  "door_spike_unlock",
        "waterground1",  "waterground2",     "waterwall1",       "waterwall2",       "waterwall_top",
        "waterwall_foot", "waterwall_middle", "projectile",      "death_big",        "death_medium",
        "death_small",   "waterimpact",      "hitmonstre",       "dash",             "neutralimpact",
        "walljump",      "fog",              "fog2",             "waterimpact",      "bloc_up",
        "bloc_down",     "bloc_fall",        "bloc_fallon",      "bluebloc_on",      "bluebloc_off",
        "greenbloc_on",  "greenbloc_off",    "redbloc_on",       "redbloc_off",      "yellowbloc_on",
        "yellowbloc_off", "bloc_spike_lock", "bloc_spike_unlock", "frost_flower",    "fire_flower",
        "lazerball",     "firehole",         "lavabook_open",    "snowbook_open",    "swampbook_open",
        "forestbook_open"};
    // The passes add bille1, calo1, bille2, calo2 and so on up to calo8. The death menu's marble
    // burst builds the same names from a number between 1 and 8 and looks them up in the animation
    // cache, so the two ranges must stay equal.
    for (int i = 1; i <= 8; ++i) {
        names.push_back("bille" + std::to_string(i));
        names.push_back("calo" + std::to_string(i));
    }
    return names;
}
