// The object factory's class table: every class a room dictionary can name, by class name. It
// lives at the top of the game, the one place that sees the objects, events and the world alike.
#include "world/ObjectFactory.h"

#include "actors/Boss.h"
#include "bosses/Abyssiar.h"
#include "bosses/Harao.h"
#include "bosses/AnguisFinal.h"
#include "bosses/EndingRun.h"
#include "bosses/Anguis.h"
#include "bosses/AnguisStartLolEvent.h"
#include "bosses/BossRoomEvent.h"
#include "bosses/Raizara.h"
#include "bosses/Tara.h"
#include "enemies/AcidBlob.h"
#include "enemies/BigEarth.h"
#include "enemies/Crobz.h"
#include "enemies/DarkHead.h"
#include "enemies/DeathFlower.h"
#include "enemies/BigCrystal.h"
#include "enemies/BlueKnight.h"
#include "enemies/Crow.h"
#include "enemies/AcidFrogus.h"
#include "enemies/Bat.h"
#include "enemies/BigFish.h"
#include "enemies/DarkBlob.h"
#include "enemies/FireBlob.h"
#include "enemies/FishmanFire.h"
#include "enemies/FlyingBloodGlob.h"
#include "enemies/Ghost.h"
#include "enemies/GoblinSup.h"
#include "enemies/FieldFrogg.h"
#include "enemies/FireSnake.h"
#include "enemies/Fishkid.h"
#include "enemies/Gargole.h"
#include "enemies/Hornet.h"
#include "enemies/MagmaFlower.h"
#include "enemies/RedMouth.h"
#include "enemies/SkullShell.h"
#include "enemies/IceTower.h"
#include "enemies/LightHead.h"
#include "enemies/SmallFish.h"
#include "enemies/Spider.h"
#include "enemies/WaterSnake.h"
#include "enemies/WizardFire.h"
// the knights, the lizards, the ice and golden blobs, the red knight
#include "enemies/IceBlob.h"
#include "enemies/KnightFire.h"
#include "enemies/Lizard.h"
#include "enemies/LizardFire.h"
#include "enemies/RedKnight.h"
#include "enemies/SmallBlob.h"
#include "events/CristalEgg.h"
#include "events/ChooseBookLauncher.h"
#include "events/StartingGame.h"
// story events
#include "core/SaveSlots.h"
#include "events/FirstBookCS.h"
#include "events/KillEnnemiesEvent.h"
#include "events/KillPlimboEvent.h"
#include "events/PlimboEden.h"
#include "events/PopEvent.h"
#include "events/RoomContinue.h"
#include "events/StoryRun.h"
#include "shell/Brambleway.h"
#include "actors/LootMakers.h"
#include "objects/Bille.h"
#include "objects/CollectiblePickups.h"
#include "objects/Coffre.h"
#include "objects/Flower.h"
#include "objects/IcedObject.h"
#include "objects/Jarre.h"
#include "objects/MusicomCoffre.h"
#include "objects/PushableObject.h"
#include "objects/LifeOrb.h"
#include "objects/Luciole.h"
#include "events/Teleporter.h"
#include "events/FallInDarkness.h"
#include "player/PlimboDarkness.h"
#include "objects/ColorLight.h"
#include "objects/DiagoObject.h"
#include "objects/DropImpact.h"
#include "objects/DoorBoss.h"
#include "objects/DoorEggs.h"
#include "objects/DoorIced.h"
#include "objects/DoorKeyLocked.h"
#include "objects/DoorLavaKey.h"
#include "objects/DoorLucioleLocked.h"
#include "objects/DoorObject.h"
#include "objects/DoorOpened.h"
#include "objects/DoorOrbLocked.h"
#include "objects/DoorSpiked.h"
#include "objects/DoorTokenLocked.h"
#include "objects/DoorTrigger.h"
#include "objects/MagicalDoor.h"
#include "objects/EdenFloor.h"
#include "objects/LightObject.h"
#include "objects/LucioleDeco.h"
#include "objects/OnewayDownbloc.h"
#include "objects/OnewayUpbloc.h"
#include "objects/Rope.h"
#include "objects/SquareObject.h"
#include "objects/TwowayUpdownBloc.h"
#include "objects/Water.h"
#include "objects/WaterDepth.h"
#include "world/RepopArea.h"
// breaking, crumbling and switching blocks, fire holes, spiked platforms, grass and hazards
#include "objects/BigDestructibleBloc.h"
#include "objects/Cratere.h"
#include "objects/DeadZone.h"
#include "objects/DestructibleBloc.h"
#include "objects/FallBloc.h"
#include "objects/Grass.h"
#include "objects/OrbBloc.h"
#include "objects/SpikedPF.h"
#include "objects/Spikes.h"
#include "objects/Urchin.h"
// town characters and the shop
#include "npcs/BoutiqueItem.h"
#include "npcs/BoutiqueVendor.h"
#include "npcs/LizyBlacksmith.h"
// the musician frogs, the explorer, the sad fir tree, the gem quest and its statue
#include "npcs/Explorer.h"
#include "npcs/MusicianFrog.h"
#include "npcs/NutyGemQuest.h"
#include "npcs/SapinSad.h"
#include "npcs/SimpleNPC.h"
#include "npcs/Guardian.h"
#include "npcs/SnowGuardian.h"
#include "npcs/SwampGuardian.h"
#include "npcs/TokenNPC.h"
#include "world/RoomDeco.h"

USING_NS_CC;

namespace {

template <class T> ObjectFactory::Creator plain() {
    return [](ValueMap& data, LightingShader*) -> GameObject* { return T::create(data); };
}

// Classes that carry or drive a light get the room's lighting.
template <class T> ObjectFactory::Creator withLight() {
    return [](ValueMap& data, LightingShader* lighting) -> GameObject* { return T::create(data, lighting); };
}

// The enemies' loot, below the pick-ups in the layers, makes real marbles and life orbs through
// these; the table is linked wherever rooms are built.
const bool kLootMakersInstalled = [] {
    LootMakers::marbleMaker = [](Vec2 position, int bigChance, int zDepth) {
        Bille::createAt(bigChance, zDepth, position);
    };
    LootMakers::lifeOrbMaker = [](Vec2 position, bool big) { LifeOrb::createAt(big, position); };
    return true;
}();

// A beaten boss's heart container, frozen, ready to be taken; the boss base lies below the pick-ups.
const bool kBossRewardInstalled = [] {
    Boss::rewardMaker = [](int content) -> GameObject* {
        IcedObject* reward = IcedObject::create(content);
        if (reward) reward->free();
        return reward;
    };
    Boss::rewardTaken = [](GameObject* reward) {
        auto* iced = dynamic_cast<IcedObject*>(reward);
        return iced && iced->pickedUp;
    };
    return true;
}();

// The story's last scenes reach the run through these.
const bool kStoryRunInstalled = [] {
    StoryRun::saveEndGame = [] {
        Brambleway* run = Brambleway::current;
        if (!run) return false;
        run->storeProgress();
        ValueMap& endGame = run->progress["EndGame"].asValueMap();
        endGame["EndSave"] = true;
        endGame["EndedGame"] = true;
        return run->saveGame();
    };
    StoryRun::savedEndGame = [] {
        ValueMap saved = loadSaveSlot(currentSaveSlot);
        auto endGame = saved.find("EndGame");
        return endGame != saved.end() && endGame->second.getType() == Value::Type::MAP ? endGame->second.asValueMap()
                                                                                        : ValueMap();
    };
    StoryRun::goHome = [] {
        if (Brambleway::current) Brambleway::current->goHome();
    };
    StoryRun::quitToStartUp = [] { Brambleway::quitToStartUp(); };
    return true;
}();

// The final boss's ending reaches the run through this.
const bool kEndingRunInstalled = [] {
    EndingRun::goToEden = [] {
        if (Brambleway::current) Brambleway::current->goToEden();
    };
    return true;
}();

} // namespace

const std::map<std::string, ObjectFactory::Creator>& ObjectFactory::creators() {
    // The classes built so far; a class of the table missing here is skipped with a log line.
    static const std::map<std::string, Creator> table = {
        // town characters and the shop
        {"BoutiqueItem", plain<BoutiqueItem>()},
        {"BoutiqueVendor", plain<BoutiqueVendor>()},
        {"LizyBlacksmith", plain<LizyBlacksmith>()},
        {"SimpleNPC", plain<SimpleNPC>()},
        // story events
        {"FirstBookCS", plain<FirstBookCS>()},
        {"KillEnnemiesEvent", plain<KillEnnemiesEvent>()},
        // the boss arenas and their bosses
        {"BossRoomEvent", plain<BossRoomEvent>()},
        {"Abyssiar", plain<Abyssiar>()},
        {"Harao", plain<Harao>()},
        {"Raizara", plain<Raizara>()},
        {"Tara", plain<Tara>()},
        {"AnguisFinal", plain<AnguisFinal>()},
        {"Anguis", plain<Anguis>()},
        {"AnguisStartLolEvent", plain<AnguisStartLolEvent>()},
        {"KillPlimboEvent", plain<KillPlimboEvent>()},
        {"PlimboEden", plain<PlimboEden>()},
        {"PopEvent", plain<PopEvent>()},
        {"RoomContinue", plain<RoomContinue>()},
        {"TokenNPC", plain<TokenNPC>()},
        // the musician frogs, the explorer, the sad fir tree, the gem quest and its statue
        {"Explorer", plain<Explorer>()},
        {"FrogContrebasse", plain<FrogContrebasse>()},
        {"FrogViolin", plain<FrogViolin>()},
        {"NutyGemQuest", plain<NutyGemQuest>()},
        {"NutyStatue", plain<NutyStatue>()},
        {"SapinSad", plain<SapinSad>()},
        // the zones' guardians
        {"Guardian", plain<Guardian>()},
        {"SnowGuardian", plain<SnowGuardian>()},
        {"SwampGuardian", plain<SwampGuardian>()},
        {"AcidBlob", withLight<AcidBlob>()},
        {"BigEarth", plain<BigEarth>()},
        {"Crobz", plain<Crobz>()},
        {"DarkHead", withLight<DarkHead>()},
        {"DeathFlower", plain<DeathFlower>()},
        {"BigCrystal", plain<BigCrystal>()},
        {"BlueKnight", plain<BlueKnight>()},
        {"Crow", plain<Crow>()},
        {"AcidFrogus", plain<AcidFrogus>()},
        {"Bat", plain<Bat>()},
        {"BigFish", plain<BigFish>()},
        {"DarkBlob", plain<DarkBlob>()},
        {"FireBlob", withLight<FireBlob>()},
        {"Fishman", plain<Fishman>()},
        {"FishmanFire", plain<FishmanFire>()},
        {"FlyingBloodGlob", withLight<FlyingBloodGlob>()},
        {"FlyingGlob", withLight<FlyingGlob>()},
        {"Ghost", withLight<Ghost>()},
        {"Goblin", plain<Goblin>()},
        {"GoblinSup", plain<GoblinSup>()},
        {"FieldFrogg", plain<FieldFrogg>()},
        {"FireSnake", plain<FireSnake>()},
        {"Fishkid", plain<Fishkid>()},
        {"Gargole", plain<Gargole>()},
        {"Hornet", plain<Hornet>()},
        {"IceHornet", plain<IceHornet>()},
        {"SkullShell", plain<SkullShell>()},
        {"SkullShellSup", plain<SkullShellSup>()},
        {"MagmaFlower", plain<MagmaFlower>()},
        {"RedMouth", plain<RedMouth>()},
        {"IceTower", plain<IceTower>()},
        {"LightHead", withLight<LightHead>()},
        {"SmallFish", plain<SmallFish>()},
        {"Spider", plain<Spider>()},
        {"WaterSnake", plain<WaterSnake>()},
        {"Wizard", plain<Wizard>()},
        {"WizardFire", plain<WizardFire>()},
        {"IceBlob", withLight<IceBlob>()},
        {"Knight", plain<Knight>()},
        {"KnightFire", plain<KnightFire>()},
        {"Lizard", plain<Lizard>()},
        {"LizardFire", plain<LizardFire>()},
        {"RedKnight", plain<RedKnight>()},
        {"SmallBlob", withLight<SmallBlob>()},
        {"ColorLight", withLight<ColorLight>()},
        {"DiagoObject", plain<DiagoObject>()},
        {"DropImpact", plain<DropImpact>()},
        {"EdenFloor", plain<EdenFloor>()},
        // doors and locks
        {"DoorBoss", plain<DoorBoss>()},
        {"DoorEggs", plain<DoorEggs>()},
        {"DoorIced", plain<DoorIced>()},
        {"DoorKeyLocked", plain<DoorKeyLocked>()},
        {"DoorLavaKey", plain<DoorLavaKey>()},
        {"DoorLucioleLocked", plain<DoorLucioleLocked>()},
        {"DoorObject", plain<DoorObject>()},
        {"DoorOpened", plain<DoorOpened>()},
        {"DoorOrbLocked", plain<DoorOrbLocked>()},
        {"DoorSpiked", plain<DoorSpiked>()},
        {"DoorTokenLocked", plain<DoorTokenLocked>()},
        {"DoorTrigger", plain<DoorTrigger>()},
        {"MagicalDoor", plain<MagicalDoor>()},
        {"LightObject", withLight<LightObject>()},
        // pick-ups, flowers and fireflies
        {"Berry", plain<Berry>()},
        {"Bug", plain<Bug>()},
        {"Diamond", plain<Diamond>()},
        {"Flower", withLight<Flower>()},
        {"Luciole", withLight<Luciole>()},
        {"SmallKey", plain<SmallKey>()},
        {"Star", plain<Star>()},
        {"Token", plain<Token>()},
        // Not named by maps: rooms scatter fireflies themselves at a "Position".
        {"LucioleDeco",
         [](ValueMap& data, LightingShader* lighting) -> GameObject* {
             return LucioleDeco::create(PointFromString(data["Position"].asString()), lighting);
         }},
        {"OnewayDownbloc", plain<OnewayDownbloc>()},
        {"OnewayUpbloc", plain<OnewayUpbloc>()},
        {"RepopArea", plain<RepopArea>()},
        {"RoomDeco", plain<RoomDeco>()},
        {"Rope", plain<Rope>()},
        {"SquareObject", plain<SquareObject>()},
        {"StartingGame", plain<StartingGame>()},
        {"ChooseBookLauncher", plain<ChooseBookLauncher>()},
        {"TwowayUpdownBloc", plain<TwowayUpdownBloc>()},
        {"Water", plain<Water>()},
        {"WaterDepth", plain<WaterDepth>()},
        // breaking, crumbling and switching blocks, fire holes, spiked platforms, grass and hazards
        {"BigDestructibleBloc", plain<BigDestructibleBloc>()},
        {"Cratere", withLight<Cratere>()},
        {"DeadZone", plain<DeadZone>()},
        {"DestructibleBloc", plain<DestructibleBloc>()},
        {"FallBloc", plain<FallBloc>()},
        {"Grass", plain<Grass>()},
        {"OrbBloc", plain<OrbBloc>()},
        {"SpikedPF", plain<SpikedPF>()},
        {"Spikes", plain<Spikes>()},
        {"Urchin", plain<Urchin>()},
        // chests, ice blocks, pushable blocks and jars
        {"BigCoffre", plain<BigCoffre>()},
        {"BigJarre", plain<BigJarre>()},
        {"Coffre", plain<Coffre>()},
        {"IcedBloc", plain<IcedBloc>()},
        {"Jarre", plain<Jarre>()},
        {"MusicomCoffre", plain<MusicomCoffre>()},
        {"PushableObject", plain<PushableObject>()},
        // crystal eggs and teleporters
        {"CristalEgg", plain<CristalEgg>()},
        {"Teleporter", plain<Teleporter>()},
        // the fall into darkness and the companion of the dark room
        {"FallInDarkness", plain<FallInDarkness>()},
        {"PlimboDarkness", plain<PlimboDarkness>()},
    };
    return table;
}

const std::map<std::string, ObjectFactory::Measure>& ObjectFactory::arrivalSizes() {
    static const std::map<std::string, Measure> table = [] {
        // A leaf door shows its set's picture, whatever lock it carries.
        const Measure leaf = [](const ValueMap& data) {
            auto name = data.find("EditorName");
            return DoorObject::leafSize(name == data.end() ? std::string() : name->second.asString());
        };
        std::map<std::string, Measure> sizes = {
            {"RepopArea", [](const ValueMap&) { return Size(RepopArea::kSide, RepopArea::kSide); }},
            {"DoorTrigger", [](const ValueMap&) { return Size(DoorTrigger::kSide, DoorTrigger::kSide); }},
            {"DoorOpened", [](const ValueMap&) { return Size(DoorOpened::kWidth, DoorOpened::kHeight); }},
            {"DoorEggs", [](const ValueMap&) { return DoorEggs::bodySize(); }},
        };
        for (const char* door : {"DoorObject", "DoorBoss", "DoorIced", "DoorKeyLocked", "DoorLavaKey",
                                 "DoorLucioleLocked", "DoorOrbLocked", "DoorSpiked", "DoorTokenLocked"})
            sizes[door] = leaf;
        return sizes;
    }();
    return table;
}
