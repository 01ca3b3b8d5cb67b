// The arena's start, its fight, its end and what it keeps in the progress state.
#include "bosses/BossRoomEvent.h"

#include "actors/Boss.h"
#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"
#include "objects/MagicalDoor.h"
#include "physics/Collider.h"
#include "player/PlayerObject.h"
#include "world/Camera2D.h"
#include "world/GameRoom.h"
#include "world/ObjectRegistry.h"

// Takes a boss arena from the heroine's first step inside to the beaten boss, and remembers the
// outcome. startEvent collects the heroine, the doors and the boss and sends her walking;
// startFight follows as the callback of that walk, and endFight reopens the arena. armed blocks a
// second start while a fight is on, and done closes the arena for good. Both are rebuilt by
// loadState from the progress state.
USING_NS_CC;

namespace {

// The music's id: its place in the music table, 0 when it is not there.
int musicId(const std::string& name) {
    for (int i = 0; i < AudioStrut::SoundsBGMsCount; ++i)
        if (name == musicNames[i]) return i;
    // 0 is also the table's first entry, so an unknown name selects that music.
    return 0;
}

} // namespace

BossRoomEvent* BossRoomEvent::create(ValueMap& data) {
    auto* event = new BossRoomEvent();
    if (!event->initWithData(data)) {
        delete event;
        return nullptr;
    }
    event->autorelease();
    return event;
}

bool BossRoomEvent::initWithData(ValueMap& data) {
    if (!GameObject::initWithData(data)) return false;
    // Must come before the keys are read: init sets restoreMusic to true and would overwrite a
    // stored false.
    init();
    const Size area = SizeFromString(data["SpriteSize"].asString());
    auto music = data.find("BossMusic");
    bossMusic = music != data.end() ? music->second.asString() : "x-Battle";
    auto restore = data.find("RestoreZik");
    if (restore != data.end()) restoreMusic = restore->second.asBool();
    setTriggerCollider(Collider::create(area.width, area.height, "BossRoomEvent", "BossRoomEvent", this));
    return true;
}

bool BossRoomEvent::init() {
    player = nullptr;
    boss = nullptr;
    armed = true;
    done = false;
    restoreMusic = true;
    setName("BossRoomEvent");
    addType("BossRoomEvent");
    return true;
}

Boss* BossRoomEvent::findRoomBoss() const {
    GameRoom* room = GameRoom::currentRoom();
    if (room)
        for (GameObject* object : room->findObjectsByType("Boss"))
            if (auto* found = dynamic_cast<Boss*>(object)) return found;
    log("boss room event %d: the room holds no object of type Boss", id);
    return nullptr;
}

bool BossRoomEvent::bossMusicPlays() const {
    SoundEngine* engine = SoundEngine::getInstance();
    // The range test comes first because currentMusic is used as an index into musicNames.
    return engine && engine->currentMusic >= 0 && engine->currentMusic < AudioStrut::SoundsBGMsCount &&
           bossMusic == musicNames[engine->currentMusic];
}

int BossRoomEvent::startEvent() {
    // The heroine can go on standing in the area, so every later call has to end here until reset
    // arms the event again.
    if (!armed || done) return 0;
    if (!player) player = dynamic_cast<PlayerObject*>(ObjectRegistry::findObjectByName("Player"));
    if (GameRoom* room = GameRoom::currentRoom())
        for (GameObject* object : room->findObjectsByType("MagicalDoor"))
            if (auto* door = dynamic_cast<MagicalDoor*>(object)) doors.push_back(door);
    if (!boss) boss = findRoomBoss();
    // A room without its boss is a map mistake: she keeps her freedom and nothing shuts.
    if (!boss || !player) {
        // Disarmed as well, so the search and its log line are not repeated each time she stands
        // here.
        armed = false;
        return 0;
    }

    const float w = triggerCollider ? triggerCollider->getRect().size.width : objectSize.width;
    const float x = getPositionX();
    Vec2 target = player->getPosition();
    // In the middle half of the area she stays where she is. With the area at x 1000 and both
    // widths 400, that is 900 to 1100; from 810 she is sent to 1000 - 200 + 24 = 824, just inside
    // the nearer edge.
    if (!(target.x > x - w / 4 && target.x < x + w / 4)) {
        if (x > target.x)
            target.x = x - objectSize.width / 2 + 24;
        else
            target.x = x + objectSize.width / 2 - 24;
    }
    // The doors, the boss and the camera wait in startFight, so nothing shuts before she has
    // reached her place.
    player->walkTo([this] { startFight(); }, target);

    SoundEngine* engine = SoundEngine::getInstance();
    // If the boss's music is already playing it is left alone, here and in startFight, and so does
    // not start over.
    if (engine && !bossMusicPlays()) engine->fadeInMusic(1, 0);
    armed = false;
    return 0;
}

void BossRoomEvent::startFight() {
    setDoorsClosed(true);
    if (boss) {
        SoundEngine* engine = SoundEngine::getInstance();
        const int music = musicId(bossMusic);
        if (engine && (!engine->isMusicPlaying() || !bossMusicPlays())) engine->musicFade = 0;
        // Actions on a cocos2d node that is not running stay paused, and the fight's start depends
        // on the sequence below.
        onEnter();
        // After 0.5 s she gets her controls back and the boss starts in the same step; the music
        // follows at 1 s.
        runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] {
                                       if (player) player->unlockControls();
                                   }),
                                   CallFunc::create([this] {
                                       if (boss) boss->startBattle();
                                   }),
                                   DelayTime::create(0.5f), CallFunc::create([this, music] {
                                       SoundEngine* sound = SoundEngine::getInstance();
                                       // Checked again when the second is over, since the music
                                       // may have changed since the sequence was built.
                                       if (!sound || bossMusicPlays()) return;
                                       sound->playMusic(music);
                                       sound->musicFade = 0;
                                       sound->fadeInMusic(0, 1);
                                   }),
                                   nullptr));
    }
    if (Camera2D* camera = Camera2D::current) camera->setSecondaryBoundsMode(true);
}

void BossRoomEvent::endFight() {
    setDoorsClosed(false);
    // Set at once, while the heroine's cutscene flag is cleared only a second later, so the arena
    // cannot start again in between.
    done = true;
    runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this] {
                                   if (player) player->inCutscene = false;
                               }),
                               nullptr));
    if (restoreMusic)
        if (SoundEngine* engine = SoundEngine::getInstance()) engine->fadeInMusic(1, 0);
    if (Camera2D* camera = Camera2D::current) camera->setSecondaryBoundsMode(false);
}

void BossRoomEvent::setDoorsClosed(bool closed) {
    for (MagicalDoor* door : doors)
        door->setClosed(closed);
}

void BossRoomEvent::reset() {
    // Armed even after a win, but startEvent also tests done, so a beaten boss does not fight
    // again.
    armed = true;
    if (boss) boss->reset();
}

void BossRoomEvent::activate() {
    // A won arena takes no further part in the room's switching on and off; deactivate holds to
    // the same rule.
    if (done || disabled) return;
    GameObject::activate();
}

void BossRoomEvent::deactivate() {
    if (done) return;
    GameObject::deactivate();
}

void BossRoomEvent::saveState(ValueMap& roomState) {
    ValueMap& entry = savedStateEntry(roomState);
    entry["Done"] = Value(done);
    auto picked = entry.find("LifePicked");
    // Once true, the mark stays: it is joined with the new answer below, and left untouched when
    // there is no boss or reward to ask.
    const bool wasPicked = picked != entry.end() && picked->second.asBool();
    if (boss && boss->reward) {
        // rewardTaken is a hook that may be unset; the reward then counts as not taken.
        const bool taken = Boss::rewardTaken && Boss::rewardTaken(boss->reward);
        entry["LifePicked"] = Value(wasPicked || taken);
        entry["ContainedGOX"] = Value(boss->reward->getPositionX());
        entry["ContainedGOY"] = Value(boss->reward->getPositionY());
    }
}

void BossRoomEvent::loadState(ValueMap& roomState) {
    const ValueMap* entry = loadedStateEntry(roomState);
    if (!entry) return;
    // A missing key gives an empty Value, which reads as false or 0.
    auto read = [entry](const char* key) {
        auto it = entry->find(key);
        return it == entry->end() ? Value() : it->second;
    };
    done = read("Done").asBool();
    armed = !done;
    if (!boss) boss = findRoomBoss();
    // Won but not picked up: the reward is made again and set 12 above its saved y, so a stored
    // 100 becomes 112.
    if (done && !read("LifePicked").asBool() && boss) {
        boss->spawnReward();
        if (boss->reward)
            boss->reward->setObjectPosition(Vec2(read("ContainedGOX").asFloat(), read("ContainedGOY").asFloat() + 12));
    }
    if (done) {
        // Without its trigger the won arena can no longer notice the heroine, and the beaten boss
        // loses its body.
        removeTriggerCollider();
        if (boss) boss->removeBody();
    }
}
