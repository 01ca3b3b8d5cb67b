// Recorded stand-ins of the rune wheel and the title menu.
#include "ui/MenuStandIns.h"

#include "ui/Interface.h"
#include "ui/Inventory.h"
#include "ui/RunStandIns.h"

#include "cocos2d.h"

#include <algorithm>

namespace MenuStandIns {

bool runeAvailable(int rune) {
    RunStandIns::record("Musicom::isRuneAvailable");
    return Inventory::getItemCount(ItemRune, rune) >= 1;
}

void clearRuneWheel() {
    RunStandIns::record("Musicom::hideSubtitles");
    RunStandIns::record("Musicom::hideSpeech");
    RunStandIns::record("Musicom::cancelEnigma");
}

void addLife(int n) {
    RunStandIns::record("Interface::addLife");
    Interface::life = std::min(std::max(Interface::life + n, 0), 2 * Interface::heartContainers);
}

} // namespace MenuStandIns
