/*
 * Defines the start-up state that the header declares extern.
 */
#include "album/runstate.h"

namespace album {

std::string IFN;
host::TEXTFILE IFL;
host::STR12 FNROOT;
std::string MFN;
host::TEXTFILE MFL;
std::int16_t MCOUNT = 0;
host::STRING OFN;
host::TEXTFILE OFL;

} // namespace album
