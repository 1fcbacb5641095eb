// The caption name pass on arbitrary caption files, read from memory (tests/memoryfiles.h):
// names within the table, whole and upper-cased, and every name line counted.
#include "album/captionnames.h"
#include "album/run.h"
#include "host/base/halt.h"
#include "host/base/ioresult.h"
#include "host/base/nullconsole.h"
#include "host/services/console.h"
#include "host/services/textfile.h"
#include "tests/memoryfiles.h"

#include <cstdlib>

namespace {

// The run that every input reuses: its name tables are hundreds of kilobytes, and making and
// freeing them for each input under the address sanitizer costs more than the pass. The
// pass counts its names from none; the entries an input filled are cleared after it.
album::Run &reused_run() {
    static album::Run run;
    return run;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static host::NullConsole con;
    static testing_support::MemoryFiles files;
    host::use_console(&con);
    files.put("p.txt", {reinterpret_cast<const char *>(data), size});
    album::Run &run = reused_run();
    host::ASSIGN(run.IFL, "p.txt");
    try {
        album::CAPTIONNAMES(run);
    } catch (const host::ProgramEnd &) {
        std::abort(); // reading memory cannot fail
    }
    if (run.NFFILS < 0 || run.NFFILS > album::MAXFN) std::abort();
    if (run.extra_names > 0 && run.NFFILS != album::MAXFN) std::abort();
    for (int i = 1; i <= run.NFFILS; ++i) {
        const std::string_view name(run.FFNAMS[i]);
        if (name.find(' ') != std::string_view::npos) std::abort(); // a name ends at a blank
        for (const char c : name)
            if (c >= 'a' && c <= 'z') std::abort();
    }
    for (int i = 1; i <= run.NFFILS; ++i)
        run.FFNAMS[i] = host::STRING();
    return 0;
}
