// The album pass on arbitrary caption files, the caption file, the report and the pages in
// memory (tests/memoryfiles.h), so that no file is written: every page finished, the chain
// closed, and exactly as many images on the pages as the caption name pass found entries.
// Captions are copied as typed, so a caption file that spells out the line opening an image
// may show more of them; only such a file may. Every page but the last of pictures closes
// exactly ten items, and that one ten at most, unless the file spells out the line that
// closes one. Every page declares UTF-8 when the caption name pass decided so, and is UTF-8
// then; none does otherwise.
#include "album/albumpass.h"
#include "album/captionnames.h"
#include "album/run.h"
#include "host/base/halt.h"
#include "host/base/ioresult.h"
#include "host/base/nullconsole.h"
#include "host/base/utf8char.h"
#include "host/services/console.h"
#include "host/statements/statements.h"
#include "tests/memoryfiles.h"
#include "tests/pagemarkup.h"
#include "util/closefl.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The line that opens an image on a page and the line that closes an item; the writer ends
// each with CR LF.
constexpr std::string_view image_line = testing_support::item_start;
constexpr std::string_view item_closing =
    testing_support::item_end.substr(0, testing_support::item_end.size() - 2);

testing_support::MemoryFiles &files() {
    static testing_support::MemoryFiles in_memory;
    return in_memory;
}

// The bytes of a page that the pass wrote; a missing page fails the run.
const std::string &page(const std::string &name) {
    const std::string *bytes = files().find(name);
    if (bytes == nullptr) std::abort();
    return *bytes;
}

// A page's start when it declares UTF-8.
constexpr std::string_view utf8_head = "<HTML>\r\n<HEAD>\r\n<META HTTP-EQUIV=\"Content-Type\" "
                                       "CONTENT=\"text/html; charset=utf-8\">\r\n";

// Whether the page declares UTF-8 exactly when the pass decided so, and is UTF-8 when it does.
bool charset_kept(const album::Run &run, const std::string &page) {
    const bool declared = page.starts_with(utf8_head);
    return declared == run.utf8_pages && (!declared || host::is_utf8(page));
}

// The lines of text, each without its CR LF, that are exactly line. Lines are told by their
// length first: a search for the line at every "<" costs the pass more than the page did.
long long lines_equal_to(std::string_view text, std::string_view line) {
    long long n = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        if (end == line.size() + 1 && text[line.size()] == '\r' && text.starts_with(line)) ++n;
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return n;
}

// The run that every input reuses. Its name tables are hundreds of kilobytes: made and freed
// for each input under the address sanitizer, they cost more than the passes. Each pass
// sets what it reads before it reads it, as a fresh run has it; the entries of the caption
// names that an input filled are cleared after it.
album::Run &reused_run() {
    static album::Run run;
    return run;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const bool spelt_out = input.find(image_line) != std::string_view::npos;
    const bool closing_spelt_out = input.find(item_closing) != std::string_view::npos;
    static host::NullConsole con;
    host::use_console(&con);
    files().put("p.txt", input);
    album::Run &run = reused_run();
    run.FNROOT = "p";
    long long FCOUNT = 0; // the closing page's number
    try {
        // The files as start-up leaves them: the report open, the caption file bound.
        host::ASSIGN(run.MFL, "missing.txt");
        host::REWRITE(run.MFL);
        host::ASSIGN(run.IFL, "p.txt");
        album::CAPTIONNAMES(run);
        FCOUNT = album::ALBUMPASS(run);
        util::CLOSEFL(run.IFL, run.MFL);
    } catch (const host::ProgramEnd &) {
        std::abort(); // memory cannot fail
    }
    if (host::IORESULT() != 0) std::abort();
    long long images = 0;
    for (long long n = 1; n < FCOUNT; ++n) {
        const std::string &text = page(n == 1 ? "p.htm" : "p" + std::to_string(n) + ".htm");
        const std::string next = "<A HREF=\"p" + std::to_string(n + 1) + ".htm\">Next file</A>";
        if (!text.ends_with("</HTML>\r\n")) std::abort();
        if (lines_equal_to(text, next) < 1 || !charset_kept(run, text)) std::abort();
        images += lines_equal_to(text, image_line);
        const long long closed = lines_equal_to(text, item_closing);
        const long long room = album::FOTOPG;
        const bool full = n < FCOUNT - 1;
        if (closing_spelt_out ? full && closed < room : full ? closed != room : closed > room)
            std::abort();
    }
    const std::string &closing = page("p" + std::to_string(FCOUNT) + ".htm");
    if (closing.find("<H2>last file</H2>") == std::string::npos || !charset_kept(run, closing))
        std::abort();
    const long long entries = run.NFFILS + run.extra_names;
    if (spelt_out ? images < entries : images != entries) std::abort();
    // Nothing that the input made outlives it: libFuzzer runs an input again to look for a
    // leak whenever it leaves more allocated than it found.
    files().clear();
    for (int i = 1; i <= run.NFFILS; ++i)
        run.FFNAMS[i] = host::STRING();
    return 0;
}
