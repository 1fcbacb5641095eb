#include "album/captioninit.h"

#include "album/imagekinds.h"

#include "album/optionstops.h"
#include "album/unlisted.h"
#include "dirlist/sortfile.h"
#include "host/base/ioresult.h"
#include "host/base/printable.h"
#include "host/statements/statements.h"

#include <string>
#include <string_view>

namespace album {

namespace {

// Why no caption line should name a file of this name, or nothing when one can: a line ends
// at a line feed, a name at its first blank, and a Ctrl-Z at a line's start ends the file.
std::string_view unnamable(std::string_view name) {
    if (name.find(' ') != std::string_view::npos) return "holds a blank";
    if (name.find('\n') != std::string_view::npos) return "holds a line end";
    if (name.starts_with('\x1a')) return "starts with Ctrl-Z";
    // Whoever may write in the folder chooses its names: one that a terminal would obey, or
    // that turns the text around it, is not copied for the user to open in an editor.
    if (host::holds_unprintable(name)) return "holds a control character or a text-reordering mark";
    return {};
}

} // namespace

int init_captions(Run &run, const std::string &root) {
    const host::ComplaintReports complaints;
    const std::string &IFN = run.IFN = root + ".txt";
    host::TEXTFILE &IFL = run.IFL;
    const dirlist::Listing &listing = *run.listing;
    list_images_or_stop(run);
    host::ASSIGN(IFL, IFN);
    if (!host::create_new(IFL)) {
        complain(IFN, "exists already, and is left as it is");
        return 1;
    }
    // A title holding a line end would make a name line of what follows it.
    host::WRITE(IFL, host::printable(root), "\n\n");
    int named = 0;
    for (int i = 1; i <= listing.NUMFILS; ++i) {
        const host::STRING name = dirlist::spelling(listing, i);
        if (const std::string_view why = unnamable(name); !why.empty()) {
            complain(name, "left out: no caption line can name a file whose name " +
                               std::string(why) + "; rename it");
            continue;
        }
        host::WRITE(IFL, name, "\n\n");
        ++named;
    }
    // The file takes its name only here: a failure before leaves nothing of it, since a
    // run that fails commits no file.
    host::CLOSE(IFL);
    std::string said = host::printable(IFN) + ": " + host::decimal(named).str() +
                       (named == 1 ? " picture listed" : " pictures listed");
    const int left_out = listing.NUMFILS - named;
    if (left_out > 0) said += ", " + host::decimal(left_out).str() + " left out";
    if (listing.NUMFILS == 0)
        said += ": no " + kinds_named(true, "or") + " file in this folder\n";
    else
        said += "; add a caption after each name\n";
    print_or_stop(said + unlisted_line(IFN, unlisted_pictures()));
    return 0;
}

} // namespace album
