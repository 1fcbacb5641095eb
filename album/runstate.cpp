#include "album/runstate.h"

namespace album {

std::string IFN;
constinit host::TEXTFILE IFL;
host::STR12 FNROOT;
host::STRING MFN;
constinit host::TEXTFILE MFL;
std::int16_t MCOUNT = 0;
host::STRING OFN;
constinit host::TEXTFILE OFL;

} // namespace album
