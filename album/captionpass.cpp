#include "album/captionpass.h"

#include "album/captionline.h"
#include "album/globals.h"
#include "host/statements.h"
#include "util/blanks.h"
#include "util/upper.h"
#include "util/utf8.h"

#include <algorithm>
#include <string_view>

namespace album {

namespace {

// Whether the pages need to say they are UTF-8, from every text that can reach them: only
// when one holds a byte above 127, and only when all are UTF-8, since a caption file in
// another character set is left to the browser's guess.
class CharsetEvidence {
  public:
    void take(std::string_view text) {
        if (std::ranges::none_of(text, [](char c) { return static_cast<unsigned char>(c) > 127; }))
            return; // ASCII is UTF-8 too
        high_ = true;
        utf8_ = utf8_ && util::is_utf8(text);
    }
    bool declare_utf8() const { return high_ && utf8_; }

  private:
    bool high_ = false; // a byte above 127 was seen
    bool utf8_ = true;  // every text seen is UTF-8
};

} // namespace

void CAPTIONNAMES() {
    NFFILS = 0;
    extra_names = 0;
    CharsetEvidence charset;
    charset.take(IFN); // the root, which the page titles show
    host::RESET(IFL);
    read_title(IFL, ALINE);
    charset.take(ALINE);
    LL = 0;
    for (;;) {
        if (host::ISEOF(IFL)) break;
        host::READLN(IFL, LINE);
        charset.take(LINE);
        util::DEBLANK(LINE);
        const LineKind kind = classify_line(LL, LINE);
        if (kind == LineKind::name) {
            FOTON.assign(image_name(LINE));
            util::UPPER(FOTON);
            if (NFFILS < MAXFN) {
                ++NFFILS;
                FFNAMS[NFFILS] = FOTON;
            } else {
                ++extra_names;
            }
        }
        LL = next_ll(LL, kind, LINE);
    }
    host::CLOSE(IFL);
    utf8_pages = charset.declare_utf8();
    if (extra_names > 0) {
        host::WRITELN("WARNING -- ", extra_names, " more file names in caption file beyond ", MAXFN,
                      " are not reconciled");
    }
}

} // namespace album
