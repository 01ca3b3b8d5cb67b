// Fuzzes save slots: the input is a slot file, loaded as the slot screen and a continued game do,
// the heroine's entry applied, and the state written back and read again.
#include "FuzzFiles.h"

#include "core/SaveSlots.h"
#include "player/PlayerObject.h"
#include "ui/Interface.h"

#include <cstdlib>

USING_NS_CC;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_files::folder();
    fuzz_files::writeInput(data, size, "savedStates0.bin");
    ValueMap state = loadSaveSlot(0);
    // One heroine for the whole run, as a continued game has one to load the entry into.
    static PlayerObject* const heroine = [] {
        PlayerObject* made = PlayerObject::create(Vec2::ZERO);
        made->retain();
        return made;
    }();
    ValueMap loaded = state;
    heroine->loadState(loaded);
    if (Interface::heartContainers < 0 || Interface::heartContainers > 20) std::abort();
    // What was read survives the straight write (the slot screen's copy) unchanged.
    writeSaveSlot(1, state, false);
    if (!state.empty() && loadSaveSlot(1) != state) std::abort();
    return 0;
}
