/*
 * Runs the caption name pass and the album pass inside the test process and hands back what they
 * showed. Both entry points write the caption file and bind it to a fresh run through
 * bind_captions, while a FakeConsole declared first collects the output. The link decoder stands
 * apart and touches neither.
 */
#include "tests/albumrun.h"

#include "album/albumpass.h"
#include "album/captionnames.h"
#include "host/statements/statements.h"
#include "tests/fakes.h"

#include <cctype>

namespace testing_support {

namespace {
// The album pass looks names up in the listing: a fresh run has none.
void bind_captions(album::Run &run, const std::string &captions, const std::string &root) {
    put_file(root + ".txt", captions);
    run.FNROOT = host::STR12(root);
    run.IFN = root + ".txt";
    host::ASSIGN(run.IFL, run.IFN);
    host::RESET(run.IFL);
}
} // namespace

CaptionRun caption_run(const std::string &captions, const std::string &root) {
    FakeConsole con;
    auto state = std::make_unique<album::Run>();
    bind_captions(*state, captions, root);
    album::CAPTIONNAMES(*state);
    CaptionRun run;
    for (int i = 1; i <= state->NFFILS; ++i)
        run.names.push_back(state->FFNAMS[i].str());
    run.shown = con.shown;
    run.state = std::move(state);
    return run;
}

std::string album_run(const std::string &captions, const std::string &root) {
    FakeConsole con;
    album::Run run;
    bind_captions(run, captions, root);
    // This pass gets the captions bound but closed, where the name pass gets them open.
    host::CLOSE(run.IFL);
    album::ALBUMPASS(run);
    return con.shown;
}

std::string unescaped(const std::string &s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A % without two digits after it is copied as it stands: "%E" stays, "%E9t" gives byte E9
        // and t.
        if (s[i] == '%' && i + 2 < s.size() &&
            std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

} // namespace testing_support
