#include "web/albumcaptions.h"

#include "album/captionline.h"
#include "album/captionread.h"
#include "host/base/utf8char.h"
#include "host/statements/statements.h"
#include "web/cp1252.h"

#include <string_view>

namespace web {

namespace {

// The caption on a name line: what follows the name, without the blanks between.
std::string after_name(const host::STRING &line) {
    std::string_view rest = std::string_view(line).substr(album::image_name(line).size());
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
    album::CaptionReader reader(run.IFL);
    host::STRING title;
    reader.read_title(title);
    read.title = title.str();
    std::size_t entry = 0;
    bool open = false; // the lines read belong to an entry that is taken
    album::CaptionLine line;
    while (!reader.at_end()) {
        reader.next(line);
        if (line.kind == LineKind::name) {
            ++entry;
            open = entry <= pictures.size() && !pictures[entry - 1].empty();
            if (open) read.entries.push_back({pictures[entry - 1], after_name(line.text)});
        } else if (line.kind == LineKind::continuation && open) {
            std::string &caption = read.entries.back().caption;
            if (!caption.empty()) caption += '\n';
            caption += std::string_view(line.text);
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
