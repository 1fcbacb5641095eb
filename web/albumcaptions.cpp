#include "web/albumcaptions.h"

#include "album/captionline.h"
#include "album/captionread.h"
#include "host/base/utf8char.h"
#include "host/statements/statements.h"
#include "web/cp1252.h"

#include <string_view>

namespace web {

namespace {

// The caption on a name line, whole: what follows the name, without the blanks between.
std::string after_name(const album::CaptionLine &line) {
    std::string_view rest =
        std::string_view(line.whole).substr(album::image_name(line.text).size());
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
        rest.remove_prefix(1);
    return std::string(rest);
}

} // namespace

AlbumCaptions read_album_captions(album::Run &run, const std::vector<std::string> &pictures) {
    using album::LineKind;
    const host::ComplaintReports complaints;
    AlbumCaptions read;
    host::RESET(run.IFL);
    // The pages show each line whole, however long: a cut may fall inside a tag.
    album::CaptionReader reader(run.IFL, album::Lines::whole);
    album::CaptionLine line;
    reader.read_title(line);
    read.title = line.whole;
    std::size_t entry = 0;
    bool open = false; // the lines read belong to an entry that is taken
    while (!reader.at_end()) {
        reader.next(line);
        if (line.kind == LineKind::name) {
            ++entry;
            open = entry <= pictures.size() && !pictures[entry - 1].empty();
            if (open) read.entries.push_back({pictures[entry - 1], after_name(line)});
        } else if (line.kind == LineKind::continuation && open) {
            std::string &caption = read.entries.back().caption;
            if (!caption.empty()) caption += '\n';
            caption += line.whole;
        } else if (line.kind == LineKind::blank) {
            open = false;
        }
    }
    host::CLOSE(run.IFL);
    bool utf8 = host::is_utf8(read.title);
    for (const CaptionEntry &e : read.entries)
        utf8 = utf8 && host::is_utf8(e.caption);
    if (utf8) return read;
    read.windows_1252 = true;
    read.title = cp1252_to_utf8(read.title);
    for (CaptionEntry &e : read.entries)
        e.caption = cp1252_to_utf8(e.caption);
    return read;
}

} // namespace web
