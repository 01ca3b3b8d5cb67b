// Recorded stand-ins of the game run.
#include "shell/RunStandIns.h"

// Keeps an ordered log of requests with a life and container count in static state, shared until
// reset clears it.
std::vector<std::string> RunStandIns::calls;
int RunStandIns::life = 0;
int RunStandIns::heartContainers = 0;

void RunStandIns::record(const std::string& call) {
    calls.push_back(call);
}

void RunStandIns::setHeartContainers(int count) {
    heartContainers = count;
    life = 2 * count;
}

void RunStandIns::reset() {
    calls.clear();
    life = heartContainers = 0;
}
