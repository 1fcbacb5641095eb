#include "album/captioncheck.h"

#include "album/imagekinds.h"

#include "album/captionline.h"
#include "album/captionnames.h"
#include "album/captionread.h"
#include "album/inventory.h"
#include "album/namematch.h"
#include "album/optionstops.h"
#include "album/unlisted.h"
#include "dirlist/sortfile.h"
#include "host/base/ioresult.h"
#include "host/base/printable.h"
#include "host/base/table.h"
#include "host/statements/statements.h"
#include "util/blanks.h"
#include "util/nearwords.h"
#include "util/upper.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace album {

namespace {

using Marks = host::Table<bool, MAXFN>; // one flag for each entry of a name table
constexpr int kept_bytes = 255;         // the bytes of a line that the text files keep

// A line of the caption file that a finding may come from, as the reading meets it.
struct Note {
    enum class Kind {
        name,    // a name line whose name was stored: entry is its entry of FFNAMS
        title,   // the title line begins with a listed image: entry is its entry of FNAMS
        caption, // a continuation line does
        beyond,  // the first name line for which FFNAMS had no room
        cut      // a line longer than the pages keep: entry is 0
    };
    Kind kind;
    long long line;        // its number in the file, the title being 1
    int entry;             // see kind; 0 for beyond and cut
    host::STRING typed;    // the name, or the line's first word, as typed; empty for cut
    std::size_t bytes = 0; // for cut: the line's bytes as written
};

// Notes a line that the plain pages show cut, since the web album shows it whole.
void note_cut(std::vector<Note> &notes, const CaptionLine &line) {
    if (line.cut()) notes.push_back({Note::Kind::cut, line.number, 0, {}, line.bytes});
}

host::STRING upper(std::string_view s) {
    host::STRING u(s);
    util::UPPER(u);
    return u;
}

// Notes a line whose first word names a listed image: a blank line missing before a
// continuation line, or an image named in the title line, would explain a mismatch.
void note_first_word(const Run &run, std::vector<Note> &notes, Note::Kind kind, long long line,
                     const host::STRING &stripped) {
    const std::string_view word = image_name(stripped);
    if (word.empty()) return;
    if (const int j = dirlist::find_name(*run.listing, upper(word)); j != 0)
        notes.push_back({kind, line, j, host::STRING(word)});
}

// Reads run's caption file IFL, open for reading, as the caption name pass does: FFNAMS,
// NFFILS and extra_names as it leaves them, and the notes in the file's order.
std::vector<Note> read_captions(Run &run) {
    std::vector<Note> notes;
    run.NFFILS = 0;
    run.extra_names = 0;
    CaptionReader reader(run.IFL, Lines::whole);
    CaptionLine line;
    reader.read_title(line);
    note_cut(notes, line);
    util::DEBLANK(line.text);
    note_first_word(run, notes, Note::Kind::title, 1, line.text);
    while (!reader.at_end()) {
        reader.next(line);
        note_cut(notes, line);
        if (line.kind == LineKind::continuation)
            note_first_word(run, notes, Note::Kind::caption, line.number, line.text);
        if (line.kind != LineKind::name) continue;
        const int stored = run.NFFILS;
        store_caption_name(run, line.text);
        const host::STRING typed(image_name(line.text));
        if (run.NFFILS > stored)
            notes.push_back({Note::Kind::name, line.number, run.NFFILS, typed});
        else if (run.extra_names == 1)
            notes.push_back({Note::Kind::beyond, line.number, 0, typed});
    }
    host::CLOSE(run.IFL);
    return notes;
}

// The form in which a caption name is measured against the images' names (upper-cased,
// ending as the listing's kinds do): upper-cased, cut at a tab, since what follows is
// caption typed on, and an ending of a listed format that the listing does not take (a
// JPEG's ".jpeg") read as that format's listed one, so that names differing in that alone
// are nearest.
std::string near_form(std::string_view name) {
    return upper(with_listed_ending(name.substr(0, name.find('\t')))).str();
}

// For each unmatched name, the nearest unmatched name of the other side: one within two
// edits (util::NearWords) of the caption's near form that is no nearer to a third name, the
// fewest edits first, then the first in name order; 0 where there is none.
struct Nearest {
    std::vector<int> picture; // for entry i of FFNAMS: an entry of FNAMS
    std::vector<int> caption; // for entry j of FNAMS: an entry of FFNAMS
};

Nearest find_nearest(const Run &run, const Marks &listed, const Marks &present) {
    const auto &FNAMS = run.listing->FNAMS;
    const int NUMFILS = run.listing->NUMFILS;
    const auto &FFNAMS = *run.FFNAMS;
    const int NFFILS = run.NFFILS;
    constexpr int near_limit = 2;
    constexpr int far = near_limit + 1;
    const auto slot = [](int k) { return static_cast<std::size_t>(k); }; // an entry's index
    std::vector<int> captions; // the unmatched caption names, in name order
    for (int i = 1; i <= NFFILS; ++i)
        if (!present[i]) captions.push_back(i);
    std::stable_sort(captions.begin(), captions.end(),
                     [&FFNAMS](int a, int b) { return FFNAMS[a] < FFNAMS[b]; });
    std::vector<int> pictures;      // the unmatched images, in name order already
    std::vector<std::string> names; // their names, as the listing took them
    for (int j = 1; j <= NUMFILS; ++j) {
        if (listed[j]) continue;
        pictures.push_back(j);
        names.push_back(FNAMS[j].str());
    }
    const util::NearWords near(std::move(names));
    // Every near pair once, in the order of both sides, and each name's fewest edits.
    struct Pair {
        int i, j, edits;
    };
    std::vector<Pair> pairs;
    std::vector<int> caption_least(slot(NFFILS) + 1, far);
    std::vector<int> picture_least(slot(NUMFILS) + 1, far);
    for (const int i : captions) {
        near.each_near(near_form(FFNAMS[i]), near_limit, [&](std::size_t k, int d) {
            const int j = pictures[k];
            pairs.push_back({i, j, d});
            caption_least[slot(i)] = std::min(caption_least[slot(i)], d);
            picture_least[slot(j)] = std::min(picture_least[slot(j)], d);
        });
    }
    Nearest n{std::vector<int>(slot(NFFILS) + 1), std::vector<int>(slot(NUMFILS) + 1)};
    std::vector<int> caption_best(slot(NFFILS) + 1, far);
    std::vector<int> picture_best(slot(NUMFILS) + 1, far);
    for (const Pair &p : pairs) {
        if (p.edits == picture_least[slot(p.j)] && p.edits < caption_best[slot(p.i)]) {
            caption_best[slot(p.i)] = p.edits;
            n.picture[slot(p.i)] = p.j;
        }
        if (p.edits == caption_least[slot(p.i)] && p.edits < picture_best[slot(p.j)]) {
            picture_best[slot(p.j)] = p.edits;
            n.caption[slot(p.j)] = p.i;
        }
    }
    return n;
}

std::string counted(long long n, std::string_view one, std::string_view many) {
    return host::decimal(n).str() + " " + std::string(n == 1 ? one : many);
}

// What follows a caption name without a picture where the file's shape likely explains
// it: a tab after the name, or an ending that is not listed and no slip of typing (the
// file of that name is there, there is no near picture, or it differs in such an ending
// alone).
std::string shape_hint(const Run &run, const Unlisted &other, std::string_view typed, int nearest) {
    if (const auto tab = typed.find('\t'); tab != std::string_view::npos)
        return "; hint: a tab follows " + host::printable(typed.substr(0, tab)) +
               ", but only a blank ends a name";
    if (listed_kind(typed)) return {};
    const host::STRING name = upper(typed);
    const bool there = std::ranges::any_of(
        other.names, [&name](const std::string &n) { return upper(n) == name; });
    if (!there && nearest != 0 && run.listing->FNAMS[nearest] != near_form(typed)) return {};
    if (const std::string_view ending = unlisted_ending(typed); !ending.empty())
        return "; hint: " + std::string(ending) + " files are not listed, only " +
               kinds_named(false, "and");
    return "; hint: only " + kinds_named(false, "and") + " files are listed";
}

// The finding of one note, with its line end; empty when the note found nothing.
std::string finding(const Run &run, const Unlisted &other, const Note &note, const Marks &listed,
                    const Marks &present, const Nearest &nearest) {
    const std::string where =
        host::printable(run.IFN) + ":" + host::decimal(note.line).str() + ": ";
    const std::string typed = host::printable(note.typed);
    switch (note.kind) {
    case Note::Kind::name: {
        if (present[note.entry]) return {};
        std::string line = where + typed + " has no picture";
        const int j = nearest.picture[static_cast<std::size_t>(note.entry)];
        if (j != 0) line += "; nearest: " + host::printable(dirlist::spelling(*run.listing, j));
        return line + shape_hint(run, other, note.typed, j) + "\n";
    }
    case Note::Kind::title:
        if (listed[note.entry]) return {};
        return where + typed + " begins the title line; hint: the first line is the album title\n";
    case Note::Kind::caption:
        if (listed[note.entry]) return {};
        return where + typed +
               " begins a caption line; hint: a blank line before it would start its entry\n";
    case Note::Kind::beyond:
        return where + typed + " and the names after it are beyond the first " +
               host::decimal(MAXFN).str() + ", which a run reconciles\n";
    case Note::Kind::cut:
        return where + host::decimal(static_cast<long long>(note.bytes)).str() +
               " bytes; the plain pages cut it at " + host::decimal(kept_bytes).str() + "\n";
    }
    return {};
}

} // namespace

CheckOutcome check_findings(Run &run, const std::string &root) {
    run.IFN = root + ".txt";
    const host::ComplaintReports complaints;
    host::ASSIGN(run.IFL, run.IFN);
    host::RESET(run.IFL);
    list_images_or_stop(run);
    const std::vector<Note> notes = read_captions(run);
    Marks listed;
    Marks present;
    match_names(run, listed, present);
    const Nearest nearest = find_nearest(run, listed, present);
    const Unlisted other = unlisted_pictures();
    const dirlist::Listing &listing = *run.listing;
    const int NUMFILS = listing.NUMFILS;
    const int NFFILS = run.NFFILS;
    const long long extra_names = run.extra_names;

    // The typed spelling of each caption name, for the pictures' nearest names.
    std::vector<std::size_t> note_of(static_cast<std::size_t>(NFFILS) + 1);
    for (std::size_t k = 0; k < notes.size(); ++k)
        if (notes[k].kind == Note::Kind::name)
            note_of[static_cast<std::size_t>(notes[k].entry)] = k;

    std::string out;
    int missing = 0;
    for (const Note &note : notes) {
        out += finding(run, other, note, listed, present, nearest);
        if (note.kind == Note::Kind::name && !present[note.entry]) ++missing;
    }
    int lost = 0;
    const std::string file = host::printable(run.IFN);
    for (int j = 1; j <= NUMFILS; ++j) {
        if (listed[j]) continue;
        ++lost;
        out += file + ": " + host::printable(dirlist::spelling(listing, j)) + " has no caption";
        if (const int i = nearest.caption[static_cast<std::size_t>(j)]; i != 0)
            out +=
                "; nearest: " + host::printable(notes[note_of[static_cast<std::size_t>(i)]].typed);
        out += "\n";
    }
    out += file + ": " + host::decimal(missing).str() + " of " + counted(NFFILS, "name", "names") +
           " without a picture, " + host::decimal(lost).str() + " of " +
           counted(NUMFILS, "picture", "pictures") + " without a caption";
    if (extra_names > 0)
        out += ", " + counted(extra_names, "name", "names") + " beyond " +
               host::decimal(MAXFN).str() + " not reconciled";
    out += "\n";
    out += unlisted_line(run.IFN, other);
    std::vector<std::string> pictures(static_cast<std::size_t>(NFFILS));
    int near = 0; // the listing entry of the picture before
    for (const Note &note : notes)
        if (note.kind == Note::Kind::name && present[note.entry])
            pictures[static_cast<std::size_t>(note.entry - 1)] =
                dirlist::listed_spelling(listing, note.typed, near).str();
    return {out, missing + lost + extra_names > 0 ? 1 : 0, std::move(pictures)};
}

int check_captions(Run &run, const std::string &root) {
    const CheckOutcome outcome = check_findings(run, root);
    print_or_stop(outcome.findings);
    return outcome.status;
}

} // namespace album
