// The album builder's program-wide state: run-state set at start-up and the passes' working values.
#pragma once

#include "dirlist/globals.h"
#include "host/base/shortstr.h"
#include "host/base/table.h"
#include "host/services/textfile.h"

#include <cstdint>
#include <string>

namespace album {

using dirlist::MAXFN;             ///< the caption name table has the lister's capacity
inline constexpr int FOTOPG = 10; ///< closed items on one album page

extern std::string IFN;     ///< caption file name: the root name and ".txt", whole
extern host::TEXTFILE IFL;  ///< the caption file, bound to IFN
extern host::STR12 FNROOT;  ///< page-name base: the root's last component, <= 12 bytes
extern host::STRING MFN;    ///< report file name, always "missing.txt"
extern host::TEXTFILE MFL;  ///< the report file, open for writing from start-up to the end
extern std::int16_t MCOUNT; ///< unmatched names in both directions, 0..2000
extern host::STRING OFN;    ///< name of the page being written, empty before the first
extern host::TEXTFILE OFL;  ///< the page being written; one page is open at a time

extern host::Table<host::STRING, MAXFN> FFNAMS; ///< caption image names, upper-cased, 1..NFFILS
extern std::int16_t NFFILS;                     ///< entries of FFNAMS in use, 0..MAXFN
extern long long extra_names; ///< name lines beyond MAXFN that found no room in FFNAMS, >= 0
extern bool utf8_pages; ///< pages say UTF-8: IFN or caption lines hold a byte above 127, all UTF-8

extern host::STRING ALINE; ///< the title line as read, without a byte-order mark
extern host::STRING LINE;  ///< the current caption line, stripped
extern std::int16_t LL;    ///< classification state: -1 page start, else previous length 0..255
extern host::STRING FOTON; ///< image name of the current name line, as written

extern long long FCOUNT;     ///< number of the page being written, from 1; never wraps
extern std::int16_t NFOTO;   ///< items closed on the current page, 0..FOTOPG
extern bool FILEDONE;        ///< the caption file ended after a page
extern host::STRING HSAVE;   ///< the album title kept for the headings
extern host::STRING HSTRING; ///< heading of the page being started
extern host::STRING TSTR;    ///< the name being sought by the reconciliation

extern std::uint16_t FWORD; ///< attribute mask of every listing: 63
extern std::string DMASK;   ///< full search pattern of the listing under way, any length

} // namespace album
