/*
 * Ends the program by throwing, so destructors run as the stack unwinds.
 */
#include "host/base/halt.h"

#include <utility>

namespace host {

void HALT(int status) {
    throw ProgramEnd{status, {}};
}

void end_program(int status, std::string message) {
    throw ProgramEnd{status, std::move(message)};
}

} // namespace host
