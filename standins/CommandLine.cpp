// Command-line joining.
#include "CommandLine.h"

namespace platform {

// Builds one string from argv[1] onwards; a null entry adds no text, only its separating blank.
std::string joinCommandLine(int argc, const char* const* argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        if (argv[i]) line += argv[i];
    }
    return line;
}

} // namespace platform
