// Recorded stand-ins of the rune wheel and the run's world change.
#include "ui/MenuStandIns.h"

#include "ui/Inventory.h"
#include "ui/RunStandIns.h"

#include "cocos2d.h"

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

void goToWorld(const std::string& world, int room) {
    RunStandIns::record("Brambleway::goToWorld " + world + " " + std::to_string(room));
}

} // namespace MenuStandIns
