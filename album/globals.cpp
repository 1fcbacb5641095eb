/*
 * Defines the album program's shared state once, with its counters at zero and its flags false
 * until the passes set them.
 */
#include "album/globals.h"

namespace album {

std::string IFN;
host::TEXTFILE IFL;
host::STR12 FNROOT;
host::STRING MFN;
host::TEXTFILE MFL;
std::int16_t MCOUNT = 0;
host::STRING OFN;
host::TEXTFILE OFL;

host::Table<host::STRING, MAXFN> FFNAMS;
std::int16_t NFFILS = 0;
long long extra_names = 0;
bool utf8_pages = false;

host::STRING ALINE;
host::STRING LINE;
// 0 is the state after a blank line, where text starts an entry.
std::int16_t LL = 0;
host::STRING FOTON;

long long FCOUNT = 0;
std::int16_t NFOTO = 0;
bool FILEDONE = false;
host::STRING HSAVE;
host::STRING HSTRING;
host::STRING TSTR;

std::uint16_t FWORD = 0;
std::string DMASK;

} // namespace album
