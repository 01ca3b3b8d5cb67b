// The entry string is read as a whole, never by searching inside it.
#include "shell/RunEntry.h"

#include <gtest/gtest.h>

namespace {

struct EntryCase {
    const char* text;
    RunEntry::Kind kind;
    int slot;
};

TEST(RunEntryTest, ReadsSlotEntriesWholeAndEverythingElseAsAMap) {
    const EntryCase cases[] = {
        {"new0", RunEntry::Kind::NewGame, 0},
        {"new2", RunEntry::Kind::NewGame, 2},
        {"continue1", RunEntry::Kind::Continue, 1},
        // Names that merely contain the words are maps.
        {"newforest", RunEntry::Kind::Map, -1},
        {"snowcave_new1", RunEntry::Kind::Map, -1},
        {"continue_new0", RunEntry::Kind::Map, -1},
        {"renew1", RunEntry::Kind::Map, -1},
        // A slot is one digit naming an existing slot.
        {"new", RunEntry::Kind::Map, -1},
        {"new12", RunEntry::Kind::Map, -1},
        {"new3", RunEntry::Kind::Map, -1},
        {"continuex", RunEntry::Kind::Map, -1},
        {"", RunEntry::Kind::Map, -1},
        {"forest", RunEntry::Kind::Map, -1},
    };
    for (const EntryCase& c : cases) {
        const RunEntry entry = RunEntry::parse(c.text);
        EXPECT_EQ(entry.kind, c.kind) << c.text;
        EXPECT_EQ(entry.slot, c.slot) << c.text;
    }
}

} // namespace
