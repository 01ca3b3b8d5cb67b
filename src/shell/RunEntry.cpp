// Reading a game run's entry string.
#include "shell/RunEntry.h"

#include "core/SaveSlots.h"

namespace {

// The slot when text is prefix followed by one digit naming a save slot, else -1.
int slotAfter(const std::string& text, const std::string& prefix) {
    if (text.size() != prefix.size() + 1 || text.compare(0, prefix.size(), prefix) != 0) return -1;
    const char digit = text.back();
    if (digit < '0' || digit >= char('0' + kSaveSlotCount)) return -1;
    return digit - '0';
}

} // namespace

RunEntry RunEntry::parse(const std::string& entry) {
    RunEntry result;
    if ((result.slot = slotAfter(entry, "continue")) >= 0)
        result.kind = Kind::Continue;
    else if ((result.slot = slotAfter(entry, "new")) >= 0)
        result.kind = Kind::NewGame;
    return result;
}
