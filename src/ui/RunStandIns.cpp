// Recorded stand-ins of the game run.
#include "ui/RunStandIns.h"

std::vector<std::string> RunStandIns::calls;

void RunStandIns::record(const std::string& call) {
    calls.push_back(call);
}

void RunStandIns::reset() {
    calls.clear();
}
