// The walk through the demo world (see WorldWalk.h). The game's rules are read as small tables, one
// row per class: what it leads to, what it gives and what it asks. Items are the inventory's own
// (category, index), named in findings by their content names. The walk goes in rounds: in a round
// she goes everywhere the open ways allow and opens what she can with what she held when the round
// began; what she gains in it counts from the next round on. Something asked in the round she meets
// it is fair when she can have what it asks by the end of that round.
#include "WorldWalk.h"

#include "actors/Boss.h"
#include "actors/GameObject.h"
#include "bosses/Tara.h"
#include "core/ItemKinds.h"
#include "core/LanguageCodes.h"
#include "events/ChooseBook.h"
#include "events/CristalEgg.h"
#include "events/StartingGame.h"
#include "npcs/TokenNPC.h"
#include "objects/CollectibleFunctions.h"
#include "objects/DoorBoss.h"
#include "objects/DoorSpiked.h"
#include "objects/Flower.h"
#include "objects/SpikedPF.h"
#include "player/PlayerObject.h"
#include "shell/Brambleway.h"
#include "support/BuiltMaps.h"
#include "ui/Interface.h"
#include "ui/RuneLanguage.h"
#include "world/MapTP.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <tuple>

// Turns the built objects into a graph and explores it until nothing more can be gained. The World
// constructor fills its lookup tables, then reads each object into steps, which happen at most
// once, and one-directional ways, which may wait on a step. walk() spreads over the reached
// places, completes the steps whose needs are met and hands out their gains between rounds. What
// was met too early, or is still shut or unreached at the end, becomes the findings. Steps are
// linked by their index in one vector, so that vector must only grow. walkTheWorld builds a new
// World for each call, so no state is carried over.
USING_NS_CC;
using namespace CollectibleFunctions;

namespace mapcheck {
namespace {

using Item = std::pair<int, int>; // inventory category, index

struct Place {
    std::string map;
    int room = 0;
    int part = 0; // the stretch of the room between its guardians, counted from the left
    // The order map, room, part matters: the searches at the end of walk() look for the first
    // reached place of a room or map and rely on its places being neighbours.
    bool operator<(const Place& o) const {
        return std::tie(map, room, part) < std::tie(o.map, o.room, o.part);
    }
};

// The object a step was read from, kept so that a finding can point to it.
struct Origin {
    std::string map;
    int room = -1;
    long long id = -1;
};

// What opening a way or taking a gain asks of her.
struct Need {
    // Several held entries for one item ask for the largest count, while spent entries add up (see
    // opens). A need with every list empty is met at once.
    std::vector<std::pair<Item, int>> held;  // held at least, kept
    std::vector<std::pair<Item, int>> spent; // held at least, taken
    std::vector<std::string> words;          // rune words composed on the board
    std::vector<Item> asked;                 // the quest items among them that a character asks for
    std::string never;                       // why nothing ever opens it; empty when something may
};

// A lock, a chest, a character's request, a guardian: met at one of its places, done once its need
// is met (and the step before it done), then it gives its items and opens its ways.
struct Step {
    Origin origin;
    std::vector<Place> places;
    Need need;
    std::vector<Item> gives;
    // Index of the step that has to be done first, or -1 for none.
    int after = -1;
    // Both stay -1 until they happen. met is set when she reaches the step with the one before it
    // done, even if she cannot fulfil it yet; reportAsks compares gains with that round.
    int met = -1, done = -1; // rounds
};

// Leads in one direction only; a passage open both ways takes two entries.
struct Way {
    Place from, to;
    int step = -1; // -1: always open
};

// "home.plist" becomes "home", the form in which maps are keyed here. A name that is nothing but
// the suffix is returned as it is.
std::string bare(const std::string& file) {
    const std::string suffix = ".plist";
    return file.size() > suffix.size() &&
                   file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0
               ? file.substr(0, file.size() - suffix.size())
               : file;
}

// Accepts a list or a single text. A missing key or an empty single text gives no entries, but
// empty texts inside a list are kept.
std::vector<std::string> stringsOf(const ValueMap& data, const char* key) {
    std::vector<std::string> out;
    auto found = data.find(key);
    if (found == data.end()) return out;
    if (found->second.getType() == Value::Type::VECTOR) {
        for (const Value& v : found->second.asValueVector())
            out.push_back(v.asString());
    } else if (!found->second.asString().empty()) {
        out.push_back(found->second.asString());
    }
    return out;
}

// The inventory item a content kind puts in her hands; none for marbles, souls and unknown names.
std::optional<Item> itemOfKind(int kind) {
    if (kind < 0) return std::nullopt;
    const ItemRef ref = objectToItem(kind);
    // The pair of ItemKey and index 0 is believed only for SmallKey; any other kind that maps to
    // it counts as having no item.
    if (ref.category == ItemKey && ref.index == 0 && kind != SmallKey) return std::nullopt;
    return Item{ref.category, ref.index};
}
std::optional<Item> itemNamed(const std::string& content) {
    return itemOfKind(objectFromName(content));
}

// The first content kind that maps to the item supplies the name. Failing that, the interface's
// name is used, and last a plain "item 3/1" for category 3, index 1.
std::string nameOf(const Item& item) {
    for (int k = 0; k < ObjectContainedCount; ++k)
        if (itemOfKind(k) == item) return objectContainedNames[size_t(k)];
    const std::string name = Interface::itemName(item.first, item.second);
    return name.empty() ? "item " + std::to_string(item.first) + "/" + std::to_string(item.second) : name;
}

// The rune board. Without it no word can be composed, whatever runes she owns.
const Item kBoard{ItemMusicom, 0};

// The runes of a word, or nothing when it is no word of the board's syllables.
std::optional<std::vector<Item>> runesOf(const std::string& word) {
    std::vector<Item> runes;
    std::string spelt;
    for (int rune : splitSentence(word)) {
        // Pieces without a rune are left out here; the comparison below then decides whether
        // anything but blanks was lost.
        if (rune < 0) continue;
        runes.push_back({ItemRune, rune});
        spelt += runeSyllables[rune];
    }
    // The runes are spelt out again and compared with the word. If a piece such as "x" was
    // skipped, the spelling comes out shorter and the whole word is refused.
    if (runes.empty() || spelt != withoutBlanks(word)) return std::nullopt;
    return runes;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : ", ") + p;
    return out;
}

// Borrows the object and zone lists and keeps pointers into the objects, so both lists must
// outlive it and stay unchanged. walk() is meant to run once per World, as it does not reset what
// was reached or owned; entryRooms() is empty until then.
class World {
public:
    World(const std::vector<MapRooms>& maps, const std::vector<BuiltObject>& objects,
          const std::vector<std::string>& zones)
        : objects(objects), zones(zones) {
        for (const MapRooms& m : maps)
            rooms[m.map] = std::set<int>(m.rooms.begin(), m.rooms.end());
        library = bare(Brambleway::kLibraryMap);
        // This pass only collects tables. A room's first StartingGame becomes its start point;
        // later ones are ignored.
        for (const BuiltObject& o : objects) {
            byId[{o.map, o.room, o.id}] = &o;
            if (o.className == "ChooseBookLauncher") bookStandRooms.insert({o.map, o.room});
            if (o.className == "Guardian" || o.className == "SwampGuardian" || o.className == "SnowGuardian")
                splits[{o.map, o.room}].push_back(xOf(o));
            if (auto* flower = dynamic_cast<Flower*>(o.object))
                (flower->meltsIce() ? fireFlowers : frostFlowers).insert({o.map, o.room});
            if (o.className == "StartingGame" && !roomStarts.count({o.map, o.room}))
                roomStarts[{o.map, o.room}] = &o;
        }
        // read() finds a guardian's index by binary search, so the positions have to be in order.
        for (auto& [room, xs] : splits)
            std::sort(xs.begin(), xs.end());
        // Needs the finished tables: a door may lead to an object further on in the list, and the
        // part an object lies in depends on all guardians of its room.
        for (const BuiltObject& o : objects)
            read(o);
    }

    std::vector<Finding> walk();
    // The room she first entered each map by.
    const std::map<std::string, int>& entryRooms() const { return entered; }

private:
    static float xOf(const BuiltObject& o) { return o.object ? o.object->getPosition().x : 0.0f; }
    // Counts the guardians to the left of x. With guardians at 100 and 300, x 50 is part 0, 200 is
    // part 1 and 400 is part 2; an object exactly at 100 still belongs to part 0.
    int partOf(const std::string& map, int room, float x) const {
        auto found = splits.find({map, room});
        if (found == splits.end()) return 0;
        return int(std::count_if(found->second.begin(), found->second.end(), [x](float s) { return s < x; }));
    }
    Place placeOf(const BuiltObject& o) const { return {o.map, o.room, partOf(o.map, o.room, xOf(o))}; }
    // Where she lands in a room she enters without a door: at its start point.
    Place roomStart(const std::string& map, int room) const {
        // A room without a start point is entered at part 0, its leftmost stretch.
        auto found = roomStarts.find({map, room});
        return {map, room, found == roomStarts.end() ? 0 : placeOf(*found->second).part};
    }
    Place libraryArrival() const { return roomStart(library, Brambleway::kLibraryRoom); }

    // Returns the index that ways and follow-up steps store. Unlike a pointer, it stays valid when
    // the vector grows.
    int addStep(const BuiltObject& o, std::vector<Place> places, Need need, std::vector<Item> gives = {},
                int after = -1) {
        steps.push_back({{o.map, o.room, o.id}, std::move(places), std::move(need), std::move(gives), after});
        return int(steps.size()) - 1;
    }
    void addWay(const Place& from, const Place& to, int step = -1) { ways.push_back({from, to, step}); }

    // Ice melts when a burning flower of its room touches it; a frost flower burns once turned.
    Need meltNeed(const BuiltObject& o) const {
        Need need;
        // A burning flower makes the need empty, so the ice is no obstacle, even if the room has a
        // frost flower too.
        if (fireFlowers.count({o.map, o.room})) return need;
        if (frostFlowers.count({o.map, o.room}))
            need.words.push_back(Flower::kWord);
        else
            need.never = "no flower of its room melts the ice";
        return need;
    }
    // Joins two needs so that both must be met. The first reason for never opening is kept.
    static void add(Need& to, const Need& more) {
        to.held.insert(to.held.end(), more.held.begin(), more.held.end());
        to.spent.insert(to.spent.end(), more.spent.begin(), more.spent.end());
        to.words.insert(to.words.end(), more.words.begin(), more.words.end());
        to.asked.insert(to.asked.end(), more.asked.begin(), more.asked.end());
        if (to.never.empty()) to.never = more.never;
    }
    // A character's request for quest items, handed over (spent) or only shown.
    static Need asking(const std::vector<std::string>& contents, bool handedOver) {
        Need need;
        for (const std::string& content : contents) {
            const std::optional<Item> item = itemNamed(content);
            if (!item) {
                // The loop goes on after an unknown item, so the other items are still recorded
                // and reported.
                need.never = "asks for \"" + content + "\", which is no item";
                continue;
            }
            (handedOver ? need.spent : need.held).push_back({*item, 1});
            need.asked.push_back(*item);
        }
        return need;
    }
    // An unknown content gives no item, yet the caller still records the step, so its lock or word
    // is checked all the same.
    static std::vector<Item> contentOf(const BuiltObject& o) {
        const std::optional<Item> item = itemNamed(textOf(o.data, "Contain"));
        return item ? std::vector<Item>{*item} : std::vector<Item>{};
    }

    void readDoor(const BuiltObject& o, MapTP* door);
    void read(const BuiltObject& o);

    bool opens(const Need& need) const;
    std::string lacking(const Need& need) const;
    void reportAsks(std::vector<Finding>& out) const;

    const std::vector<BuiltObject>& objects;
    const std::vector<std::string>& zones;
    std::map<std::string, std::set<int>> rooms;
    std::string library;
    std::map<std::tuple<std::string, int, long long>, const BuiltObject*> byId;
    std::set<std::pair<std::string, int>> bookStandRooms, fireFlowers, frostFlowers;
    std::map<std::pair<std::string, int>, std::vector<float>> splits;
    std::map<std::pair<std::string, int>, const BuiltObject*> roomStarts;
    std::vector<Step> steps;
    std::vector<Way> ways;

    std::map<Place, int> reached;
    std::map<std::string, int> entered;
    std::map<Item, int> owned;
    std::map<Item, std::pair<int, Origin>> firstGain; // round and giver
};

// A door or exit: where its link leads, behind the lock its class set up.
void World::readDoor(const BuiltObject& o, MapTP* door) {
    if (door->linkedRoom < 0 || door->linkedDoor < 0) return; // she only arrives through it
    const std::string toMap = door->linkedMap.empty() ? o.map : door->linkedMap;
    if (!rooms.count(toMap) || !rooms[toMap].count(door->linkedRoom)) return; // the door check names it
    // When the linked object is not found in the room, she is taken to arrive in part 0.
    auto target = byId.find({toMap, door->linkedRoom, door->linkedDoor});
    const Place to = target != byId.end() ? placeOf(*target->second) : Place{toMap, door->linkedRoom, 0};
    if (!door->locked) {
        addWay(placeOf(o), to);
        return;
    }
    Need need;
    if (const PlayerObject::LockItem* lock = PlayerObject::lockItemFor(door->lockKind)) {
        const Item item{lock->category, lock->index};
        // A lock that takes all it needs is entered as spent alone. One that needs 3 and takes
        // none is entered as 3 held.
        if (lock->spent > 0) need.spent.push_back({item, lock->spent});
        if (lock->needed > lock->spent) need.held.push_back({item, lock->needed});
    } else if (door->lockKind == EggLock) {
        // All four eggs are asked for, and none is used up.
        for (int egg = 0; egg < 4; ++egg)
            need.held.push_back({{ItemEgg, egg}, 1});
    } else if (auto* runeDoor = dynamic_cast<DoorBoss*>(door)) {
        if (runeDoor->runeToUnlock.empty())
            need.never = "a rune lock without a word";
        else
            need.words.push_back(runeDoor->runeToUnlock);
    } else if (o.className == "DoorSpiked") {
        need.words.push_back(DoorSpiked::kWord);
    } else if (o.className == "DoorIced") {
        need = meltNeed(o);
    } else {
        need.never = "a lock nothing opens";
    }
    // The lock is met at the door's own place, so it can only be opened from this side. Once its
    // step is done, the way stays open for the rest of the walk.
    addWay(placeOf(o), to, addStep(o, {placeOf(o)}, need));
}

// One object's row: its ways, its gains, its asks.
void World::read(const BuiltObject& o) {
    // The order of the branches matters: the first match wins, so a class tested by name early on
    // never reaches a broader cast further down.
    const std::string& c = o.className;
    const Place at = placeOf(o);
    if (auto* start = dynamic_cast<StartingGame*>(o.object)) {
        // "Hold Up" at a world's start point; the library's own start point is beside the book stand.
        if (start->canGoBiblio && !bookStandRooms.count({o.map, o.room})) addWay(at, libraryArrival());
    } else if (c == "Teleporter") {
        // A world pad leads to the library's; the library's only back to a pad she came from.
        if (!(o.map == library && o.room == Brambleway::kLibraryRoom)) addWay(at, libraryArrival());
    } else if (auto* door = dynamic_cast<MapTP*>(o.object)) {
        // A RepopArea passes the cast but adds no way.
        if (c != "RepopArea") readDoor(o, door);
    } else if (c == "ChooseBookLauncher") {
        for (int book = 0; book < ChooseBook::kBookCount; ++book) {
            const std::string world = ChooseBook::worldOf(book);
            if (!rooms.count(world) || !rooms[world].count(ChooseBook::roomOf(book)))
                continue; // named as a zone
            // Each book is a lock of its own at the stand; the book is only held, so one visit can
            // open several worlds.
            Need need;
            need.held.push_back({{ItemBook, book}, 1});
            addWay(at, roomStart(world, ChooseBook::roomOf(book)), addStep(o, {at}, need));
        }
    } else if (c == "CristalEgg") {
        const int egg = CristalEgg::eggIndex(textOf(o.data, "EditorName"));
        // An egg name that is not recognised gives nothing, but the way to the library below is
        // added regardless.
        addStep(o, {at}, {}, egg >= 0 ? std::vector<Item>{{ItemEgg, egg}} : std::vector<Item>{});
        addWay(at, libraryArrival());
    } else if (c == "AnguisFinal") {
        addWay(at, roomStart(bare(Brambleway::kEdenMap), 0));
    } else if (c == "PlimboEden") {
        addWay(at, roomStart(bare(Brambleway::kHomeMap), 0));
    } else if (c == "Coffre" || c == "BigCoffre") {
        Need need;
        // Without the Iced flag the need stays empty and the chest opens at first sight.
        if (o.data.count("Iced") && o.data.at("Iced").asBool()) need = meltNeed(o);
        addStep(o, {at}, need, contentOf(o));
    } else if (c == "MusicomCoffre") {
        Need need;
        const std::string word = textOf(o.data, "Enigma");
        if (word.find_first_not_of(' ') == std::string::npos)
            need.never = "a rune chest without a word";
        else
            need.words.push_back(word);
        // An iced rune chest asks for its word and for whatever melts the ice.
        if (o.data.count("Iced") && o.data.at("Iced").asBool()) add(need, meltNeed(o));
        addStep(o, {at}, need, contentOf(o));
    } else if (c == "IcedBloc" || c == "IceTower") {
        addStep(o, {at}, meltNeed(o), contentOf(o));
    } else if (c == "BoutiqueItem") {
        // Paid in marbles, which every world gives.
        addStep(o, {at}, {}, contentOf(o));
    } else if (c == "SmallKey" || c == "Token" || c == "Diamond" || c == "Berry" || c == "Star" ||
               c == "Bug") {
        // The remaining class names match their content names once in lower case: "Token" becomes
        // "token".
        std::string content = c == "SmallKey" ? "smallkey" : c;
        std::transform(content.begin(), content.end(), content.begin(), ::tolower);
        const std::optional<Item> item = itemNamed(content);
        addStep(o, {at}, {}, item ? std::vector<Item>{*item} : std::vector<Item>{});
    } else if (c == "Luciole") {
        Need need;
        need.words.push_back(textOf(o.data, "Enigma"));
        addStep(o, {at}, need, {{ItemFirefly, 0}});
    } else if (c == "Flower") {
        // Turning a flower gives no item and opens no way by itself. The step exists so that
        // reportAsks can check when its word is asked; the platform below is treated alike.
        Need need;
        need.words.push_back(Flower::kWord);
        addStep(o, {at}, need);
    } else if (c == "SpikedPF") {
        Need need;
        need.words.push_back(SpikedPF::kWord);
        addStep(o, {at}, need);
    } else if (dynamic_cast<Boss*>(o.object)) {
        // A boss is beaten as soon as it is reached, except Tara, who has to be answered with a
        // word. The reward is the same content for every boss that gets here.
        Need need;
        if (c == "Tara") need.words.push_back(Tara::kAnswer);
        const std::optional<Item> reward = itemOfKind(Boss::kRewardContent);
        addStep(o, {at}, need, reward ? std::vector<Item>{*reward} : std::vector<Item>{});
    } else if (c == "Explorer") {
        // The content names written out in this row and those below have to remain known items,
        // because the result is used without a test.
        addStep(o, {at}, {}, {*itemNamed("lifeup")});
    } else if (c == "NutyGemQuest") {
        addStep(o, {at}, asking({"gem"}, true));
    } else if (c == "FrogContrebasse" || c == "FrogViolin") {
        addStep(o, {at}, asking({c == "FrogViolin" ? "violin" : "contrebasse"}, true));
    } else if (c == "SapinSad") {
        // All three items must be in hand together; nothing is handed over piece by piece.
        addStep(o, {at}, asking({"balls", "garland", "glasses"}, true), {*itemNamed("fish")});
    } else if (c == "LizyBlacksmith") {
        addStep(o, {at}, asking({"lavakey", "lavastone1", "lavastone2", "lavastone3"}, true),
                {*itemNamed("lavakeyrestored")});
    } else if (c == "TokenNPC") {
        Need need;
        // The trade takes kTradeCount pieces of one item and, like any step, happens once in the
        // walk.
        if (const std::optional<Item> item = itemNamed(textOf(o.data, "ObjectForToken")))
            need.spent.push_back({*item, TokenNPC::kTradeCount});
        else
            need.never = "trades for \"" + textOf(o.data, "ObjectForToken") + "\", which is no item";
        addStep(o, {at}, need, {*itemNamed("token")});
    } else if (c == "SimpleNPC") {
        // One request after the other; a quest item is only shown, and nothing is handed back.
        const std::string mode = textOf(o.data, "MusicomEnigma");
        // In any other mode the character asks for nothing, so no step is made.
        if (mode != "IsQuest" && mode != "IsEnigma") return;
        int before = -1;
        for (const std::string& answer : stringsOf(o.data, "Answers")) {
            Need need;
            if (mode == "IsQuest")
                need = asking({answer}, false);
            else
                need.words.push_back(answer);
            // Each answer waits for the one before it: three answers make a chain of three steps,
            // and a later one is not met until the earlier ones are done.
            before = addStep(o, {at}, need, {}, before);
        }
    } else if (c == "Guardian" || c == "SwampGuardian" || c == "SnowGuardian") {
        // The stretch of the room beyond a guardian opens once it is satisfied: all its enigmas
        // answered, or the snow guardian given a fish for the crossing.
        Need need;
        if (c == "SnowGuardian")
            need = asking({"fish"}, true);
        else
            for (const std::string& answer : stringsOf(o.data, "Answers"))
                need.words.push_back(answer);
        const auto& xs = splits[{o.map, o.room}];
        // The index of this guardian from the left is also the number of the part on its left.
        // With guardians at 100 and 300, the second has index 1 and divides part 1 from part 2.
        const int index = int(std::lower_bound(xs.begin(), xs.end(), xOf(o)) - xs.begin());
        const Place left{o.map, o.room, index}, right{o.map, o.room, index + 1};
        // She can meet the guardian from either side, and satisfying it once opens both
        // directions.
        const int step = addStep(o, {left, right}, need);
        addWay(left, right, step);
        addWay(right, left, step);
    }
}

// Only tests the need; walk() does the taking when it completes the step.
bool World::opens(const Need& need) const {
    if (!need.never.empty()) return false;
    auto holds = [this](const Item& item, int count) {
        auto found = owned.find(item);
        return found != owned.end() && found->second >= count;
    };
    // Kept items must be there besides those handed over: held entries of 1 and 3 come to 3, and a
    // spent entry of 1 raises that to 4. The held loop has to come first, as taking the maximum
    // after the sums would lose part of them.
    std::map<Item, int> total;
    for (const auto& [item, count] : need.held)
        total[item] = std::max(total[item], count);
    for (const auto& [item, count] : need.spent)
        total[item] += count;
    for (const auto& [item, count] : total)
        if (!holds(item, count)) return false;
    // Words use nothing up. One copy of each rune is enough, even where the word repeats a
    // syllable.
    for (const std::string& word : need.words) {
        const auto runes = runesOf(word);
        if (!runes || !holds(kBoard, 1)) return false;
        for (const Item& rune : *runes)
            if (!holds(rune, 1)) return false;
    }
    return true;
}

// What she still lacks for it at the walk's end.
std::string World::lacking(const Need& need) const {
    // A reason for never opening replaces the list of missing things.
    if (!need.never.empty()) return need.never;
    std::vector<std::string> parts;
    auto count = [this](const Item& item) {
        auto found = owned.find(item);
        return found == owned.end() ? 0 : found->second;
    };
    // Entries she can cover on their own are left out, so the text names only what falls short.
    for (const auto* list : {&need.held, &need.spent})
        for (const auto& [item, n] : *list)
            if (count(item) < n)
                parts.push_back(std::to_string(n) + " " + nameOf(item) + " (she has " +
                                std::to_string(count(item)) + ")");
    for (const std::string& word : need.words) {
        const auto runes = runesOf(word);
        if (!runes) {
            parts.push_back("the word \"" + word + "\", which is no rune word");
            continue;
        }
        std::vector<std::string> missing;
        if (count(kBoard) < 1) missing.push_back("the rune board");
        for (const Item& rune : *runes)
            if (count(rune) < 1) missing.push_back(runeSyllables[rune.second]);
        if (!missing.empty()) parts.push_back("the word \"" + word + "\" (never: " + joined(missing) + ")");
    }
    return joined(parts);
}

// Quest items and rune words asked before she can have them.
void World::reportAsks(std::vector<Finding>& out) const {
    // Tells where a gain came from, for the findings about things that come too late.
    auto from = [](const Origin& o) {
        return "map " + o.map + " room " + std::to_string(o.room) + " object " + std::to_string(o.id);
    };
    for (const Step& s : steps) {
        // A request she never came upon cannot have been asked too early, so it is passed over.
        if (s.met < 0) continue;
        const Origin& o = s.origin;
        for (const Item& item : s.need.asked) {
            // An item first gained in round 2 is fair for a request met in round 2, but too late
            // for one met in round 1.
            auto gain = firstGain.find(item);
            if (gain == firstGain.end())
                out.push_back(
                    {o.map, o.room, o.id, "asks for " + nameOf(item) + ", which she never obtains"});
            else if (gain->second.first > s.met)
                out.push_back({o.map, o.room, o.id,
                               "asks for " + nameOf(item) + " before she can have it: it comes later, from " +
                                   from(gain->second.second)});
        }
        // A word listed twice by the same step is reported once.
        std::set<std::string> seen;
        for (const std::string& word : s.need.words) {
            if (!seen.insert(word).second) continue;
            const auto runes = runesOf(word);
            if (!runes) {
                out.push_back({o.map, o.room, o.id, "asks the word \"" + word + "\", which is no rune word"});
                continue;
            }
            // The board is checked like a rune, so a word asked before she has it is reported too.
            std::vector<Item> needed{kBoard};
            needed.insert(needed.end(), runes->begin(), runes->end());
            std::vector<std::string> never, later;
            // Keeps a rune that occurs twice in the word from being named twice.
            std::set<Item> listed;
            for (const Item& item : needed) {
                if (!listed.insert(item).second) continue;
                const std::string name = item == kBoard ? "the rune board" : runeSyllables[item.second];
                auto gain = firstGain.find(item);
                if (gain == firstGain.end())
                    never.push_back(name);
                else if (gain->second.first > s.met)
                    later.push_back(name + " (from " + from(gain->second.second) + ")");
            }
            // Missing runes take precedence: if even one never comes, those that merely come late
            // are not mentioned.
            if (!never.empty())
                out.push_back({o.map, o.room, o.id,
                               "asks the word \"" + word + "\", but she never gets " + joined(never)});
            else if (!later.empty())
                out.push_back({o.map, o.room, o.id,
                               "asks the word \"" + word + "\" before she can compose it: " + joined(later) +
                                   " come later"});
        }
    }
}

std::vector<Finding> World::walk() {
    std::vector<Finding> out;
    // The walk begins at the start point of room 0 in the new game's map, with nothing owned.
    reached[roomStart(newGameMapName, 0)] = 0;
    entered[newGameMapName] = 0;
    for (int round = 0;; ++round) {
        // Gains wait here until the round is over, so what she can open does not depend on whether
        // the giver stands earlier or later in the list.
        std::vector<std::pair<Item, Origin>> gained;
        // Goes over all ways and steps again as long as something changed, since a new place may
        // hold a step and a finished step may open a way or release the next one.
        for (bool moved = true; moved;) {
            moved = false;
            for (const Way& w : ways)
                if (reached.count(w.from) && !reached.count(w.to) &&
                    (w.step < 0 || steps[size_t(w.step)].done >= 0)) {
                    reached[w.to] = round;
                    // insert leaves an existing entry alone, so the room recorded is the one by
                    // which she first came to the map.
                    entered.insert({w.to.map, w.to.room});
                    moved = true;
                }
            for (Step& s : steps) {
                if (s.done >= 0) continue;
                // Reaching any one of the step's places is enough.
                if (std::none_of(s.places.begin(), s.places.end(),
                                 [this](const Place& p) { return reached.count(p) > 0; }))
                    continue;
                if (s.after >= 0 && steps[size_t(s.after)].done < 0) continue;
                // Set before the need is tested, so that a request she cannot fulfil yet still
                // counts as met in this round.
                if (s.met < 0) s.met = round;
                if (!opens(s.need)) continue;
                // Taken at once, not at the end of the round: with one key and two doors, the door
                // earlier in the list opens and the other finds none left.
                for (const auto& [item, count] : s.need.spent)
                    owned[item] -= count;
                s.done = round;
                for (const Item& item : s.gives)
                    gained.push_back({item, s.origin});
                moved = true;
            }
        }
        // Without new items no further need can be met, so another round would change nothing. As
        // each step is done only once, the gains run out and the loop ends.
        if (gained.empty()) break;
        for (const auto& [item, origin] : gained) {
            ++owned[item];
            // Only the first gain is kept. It carries the round just finished, although the item
            // can be used only from the next one.
            firstGain.insert({item, {round, origin}});
        }
    }

    reportAsks(out);

    auto reachedRoom = [this](const std::string& map, int room) {
        // Part -1 sorts before any real part, so the search lands on the room's first reached
        // place if there is one. Otherwise it lands on another room or the end, which the
        // comparison rules out.
        auto found = reached.lower_bound({map, room, -1});
        return found != reached.end() && found->first.map == map && found->first.room == room;
    };
    auto reachedMap = [this](const std::string& map) {
        // The same search one level up: room -1 sorts before every room of the map.
        auto found = reached.lower_bound({map, -1, -1});
        return found != reached.end() && found->first.map == map;
    };
    if (!reachedRoom(library, Brambleway::kLibraryRoom))
        out.push_back({library, Brambleway::kLibraryRoom, -1, "a new game never leads to the library"});
    for (const std::string& zone : zones) {
        if (!rooms.count(zone))
            out.push_back({zone, -1, -1, "is in the level selection but has no map"});
        else if (!reachedMap(zone))
            out.push_back({zone, -1, -1, "no way leads here from the library"});
    }
    // The exact part counts here: an arena behind an unsatisfied guardian is reported even if the
    // rest of its room was reached.
    for (const BuiltObject& o : objects)
        if (o.className == "BossRoomEvent" && !reached.count(placeOf(o)))
            out.push_back({o.map, o.room, o.id, "the boss arena is not reached from the library"});

    // The shut ways that keep her from a place, named once per lock and place.
    std::set<std::pair<int, Place>> named;
    for (const Way& w : ways) {
        // Only locks she can stand before are named. Those further on are left out, since an
        // earlier obstacle already keeps her from them.
        if (w.step < 0 || reached.count(w.to) || !reached.count(w.from)) continue;
        const Step& s = steps[size_t(w.step)];
        // Several ways may share one lock; each pair of lock and destination is reported a single
        // time.
        if (s.done >= 0 || !named.insert({w.step, w.to}).second) continue;
        out.push_back({s.origin.map, s.origin.room, s.origin.id,
                       "the way to map " + w.to.map + " room " + std::to_string(w.to.room) +
                           " stays shut: it needs " + lacking(s.need)});
    }
    return out;
}

} // namespace

std::vector<Finding> walkTheWorld(const std::vector<MapRooms>& maps, const std::vector<BuiltObject>& objects,
                                  const std::vector<std::string>& zones, std::map<std::string, int>* entered) {
    World world(maps, objects, zones);
    // Has to come before entryRooms() is read, because the walk fills it.
    std::vector<Finding> out = world.walk();
    // Callers that do not need the entry rooms pass a null pointer.
    if (entered) *entered = world.entryRooms();
    return out;
}

} // namespace mapcheck
