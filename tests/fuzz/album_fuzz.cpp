// The album pass on arbitrary caption files, the caption file, the report and the pages in
// memory (tests/memoryfiles.h), so that no file is written: every page finished, the chain
// closed, and exactly as many images on the pages as the caption name pass found entries.
// Captions are copied as typed, so a caption file that spells out the line opening an image
// may show more of them; only such a file may. Every page declares UTF-8 when the caption
// name pass decided so, and is UTF-8 then; none does otherwise.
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

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The line that opens an image on a page; the writer ends it with CR LF.
constexpr std::string_view image_line = testing_support::item_start;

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

long long count_of(const std::string &text, std::string_view what) {
    long long n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static host::NullConsole con;
    host::use_console(&con);
    files().put("p.txt", {reinterpret_cast<const char *>(data), size});
    album::Run run;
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
        const std::string next = "<A HREF=\"p" + std::to_string(n + 1) + ".htm\">Next file</A>\r\n";
        if (text.size() < 9 || text.compare(text.size() - 9, 9, "</HTML>\r\n") != 0) std::abort();
        if (count_of(text, next) < 1 || !charset_kept(run, text)) std::abort();
        images += count_of(text, std::string(image_line) + "\r\n");
    }
    const std::string &closing = page("p" + std::to_string(FCOUNT) + ".htm");
    if (closing.find("<H2>last file</H2>") == std::string::npos || !charset_kept(run, closing))
        std::abort();
    const long long entries = run.NFFILS + run.extra_names;
    const bool spelt_out =
        std::string_view(reinterpret_cast<const char *>(data), size).find(image_line) !=
        std::string_view::npos;
    if (spelt_out ? images < entries : images != entries) std::abort();
    // Nothing that the input made outlives it: libFuzzer runs an input again to look for a
    // leak whenever it leaves more allocated than it found.
    files().clear();
    return 0;
}
