// The run's state set at start-up: the caption file, the report, the page-name base and the
// page being written, and the count of mismatches that decides whether the report stays.
#pragma once

#include "host/base/shortstr.h"
#include "host/services/textfile.h"

#include <cstdint>
#include <string>

namespace album {

extern std::string IFN;     ///< caption file name: the root name and ".txt", whole
extern host::TEXTFILE IFL;  ///< the caption file, bound to IFN
extern host::STR12 FNROOT;  ///< page-name base: the root's last component, <= 12 bytes
extern std::string MFN;     ///< report file name, always "missing.txt", whole
extern host::TEXTFILE MFL;  ///< the report file, open for writing from start-up to the end
extern std::int16_t MCOUNT; ///< unmatched names in both directions, 0..2000
extern host::STRING OFN;    ///< name of the page being written, empty before the first
extern host::TEXTFILE OFL;  ///< the page being written; one page is open at a time

} // namespace album
