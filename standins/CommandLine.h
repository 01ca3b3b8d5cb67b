// The process command line as the game reads it: the arguments after the program name.
#pragma once

#include <string>

namespace platform {

// Joins argv[1..argc-1] with single blanks; empty when there are no arguments.
std::string joinCommandLine(int argc, const char* const* argv);

} // namespace platform
