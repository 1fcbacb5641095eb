#include "album/captionnames.h"

#include "album/captionline.h"
#include "album/captionread.h"
#include "host/base/utf8char.h"
#include "host/statements/statements.h"
#include "util/upper.h"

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
        utf8_ = utf8_ && host::is_utf8(text);
    }
    bool declare_utf8() const { return high_ && utf8_; }

  private:
    bool high_ = false; // a byte above 127 was seen
    bool utf8_ = true;  // every text seen is UTF-8
};

} // namespace

void store_caption_name(Run &run, const host::STRING &line) {
    if (run.NFFILS == MAXFN) {
        ++run.extra_names;
        return;
    }
    // The entry takes the name as written, then is upper-cased in place. It is written whole
    // rather than assigned: an assignment reads the old length first, and on the table's
    // fresh pages that read would cost a fault of its own before the write's.
    host::STRING &FOTON = run.FFNAMS[++run.NFFILS];
    FOTON = host::STRING(image_name(line));
    util::UPPER(FOTON);
}

void CAPTIONNAMES(Run &run) {
    run.NFFILS = 0;
    run.extra_names = 0;
    CharsetEvidence charset;
    charset.take(run.IFN); // the root, which the page titles show
    host::RESET(run.IFL);
    CaptionReader reader(run.IFL);
    host::STRING ALINE; // the title line
    reader.read_title(ALINE);
    charset.take(ALINE);
    CaptionLine line;
    while (!reader.at_end()) {
        reader.next(line);
        charset.take(line.text);
        if (line.kind == LineKind::name) store_caption_name(run, line.text);
    }
    host::CLOSE(run.IFL);
    run.utf8_pages = charset.declare_utf8();
    if (run.extra_names > 0) {
        host::WRITELN("WARNING -- ", run.extra_names, " more file names in caption file beyond ",
                      MAXFN, " are not reconciled");
    }
}

} // namespace album
