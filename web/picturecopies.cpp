#include "web/picturecopies.h"

#include "album/imagekinds.h"
#include "host/statements/iocheck.h"
#include "web/picturesize.h"

#include <cstring>
#include <string_view>
#include <utility>

namespace web {

namespace {

constexpr std::string_view thumbs = "thumbs/";

std::string reason_of(int err) {
    return std::strerror(err);
}

// The copies of an earlier run are kept when the picture has the size and time it had, and
// each copy is still there, carrying that time.
bool still_current(const host::OutputFolder &folder, const EarlierCopies &earlier,
                   const std::string &name, const host::FileStamp &source, PictureCopies &made) {
    const auto found = earlier.find(name);
    if (found == earlier.end()) return false;
    if (found->second.size() != 2) return false;
    long long written = 0;
    for (const MadeFile &m : found->second) {
        host::FileStamp copy;
        if (!(m.stamp == source) || !folder.stamp(m.file, copy) || copy.mtime_ns != source.mtime_ns)
            return false;
        written += copy.size;
    }
    made.files = found->second;
    made.written = written;
    return true;
}

// Why a GIF with this beginning is left out: it is not what its name says, or its header
// claims more pixels than any camera makes; empty when it is to be copied.
std::string unfit_gif(std::string_view head, PictureSize &size) {
    if (!head.starts_with("GIF87a") && !head.starts_with("GIF89a")) return "not a GIF picture";
    size = header_size(head);
    return too_many_pixels(size.width, size.height);
}

// True when a GIF of this size and length is published as it is, with its animation.
bool kept_whole(const PictureSize &size, long long length) {
    return size.width <= copy_width && size.height <= copy_height && length <= gif_kept_bytes;
}

} // namespace

PictureKind picture_kind(std::string_view name) {
    const std::string_view kind = album::kind_of(name);
    return kind == "GIF" ? PictureKind::gif : kind == "BMP" ? PictureKind::bmp : PictureKind::jpeg;
}

std::string converted_name(std::string_view name, bool png) {
    return std::string(name) + (png ? ".png" : ".jpeg");
}

bool keep_current(const host::OutputFolder &folder, const EarlierCopies &earlier,
                  const std::string &name, PictureCopies &made) {
    const host::SourceFile source = host::open_source(name);
    if (source.fd.get() < 0 || !still_current(folder, earlier, name, source.stamp, made))
        return false;
    made.source = source.stamp;
    made.outcome = PictureCopies::Outcome::kept;
    return true;
}

EarlierCopies earlier_copies(const std::vector<MadeFile> &before) {
    EarlierCopies earlier;
    for (const MadeFile &m : before) {
        const std::string_view file = std::string_view(m.file).starts_with(thumbs)
                                          ? std::string_view(m.file).substr(thumbs.size())
                                          : std::string_view(m.file);
        if (file == m.source || file == converted_name(m.source, false) ||
            file == converted_name(m.source, true))
            earlier[m.source].push_back(m);
    }
    return earlier;
}

bool make_copies(const host::OutputFolder &folder, const ImageLibrary *images,
                 const std::string &name, PictureCopies &made) {
    const host::SourceFile source = host::open_source(name);
    if (source.fd.get() < 0) {
        made.outcome = PictureCopies::Outcome::left_out;
        made.reason = source.refused ? host::refusal_reason(host::Refusal::foreign_link)
                                     : reason_of(source.err);
        return true;
    }
    made.source = source.stamp;
    const auto write = [&](const std::string &file, std::string_view bytes) {
        const int err = folder.write_file(file, bytes, source.stamp.mtime_ns);
        if (err == 0) {
            made.written += static_cast<long long>(bytes.size());
            return true;
        }
        made.outcome = PictureCopies::Outcome::stopped;
        made.failed = file;
        made.reason = reason_of(err);
        return false;
    };
    const auto left_out = [&](std::string why) {
        made.outcome = PictureCopies::Outcome::left_out;
        made.reason = std::move(why);
        return true;
    };
    const PictureKind kind = picture_kind(name);
    // A small GIF keeps its bytes, checked first by signature and pixel limit.
    bool whole = false;
    PictureSize size;
    if (kind == PictureKind::gif) {
        std::string head;
        if (const int err = host::read_start(source.fd.get(), 32, head); err != 0)
            return left_out(reason_of(err));
        if (std::string why = unfit_gif(head, size); !why.empty()) return left_out(why);
        whole = kept_whole(size, source.stamp.size);
    }
    WebImage image;
    if (std::string why = images->make(source.fd.get(), kind, !whole, image); !why.empty())
        return left_out(why);
    const std::string converted = converted_name(name, image.png);
    const std::string copy = kind == PictureKind::jpeg || whole ? name : converted;
    if (whole) {
        // Copied as a stream, never whole in memory, and only as much as the picture held
        // when it was opened: a file that another user keeps growing cannot fill the disk.
        host::Copied copied;
        if (const int err = folder.copy_file(name, source.fd.get(), source.stamp.size,
                                             source.stamp.mtime_ns, copied);
            err != 0) {
            made.outcome = copied.read_failed ? PictureCopies::Outcome::left_out
                                              : PictureCopies::Outcome::stopped;
            made.failed = copied.read_failed ? "" : name;
            made.reason = reason_of(err);
            return copied.read_failed;
        }
        made.written += copied.bytes;
        made.files.push_back({name, name, source.stamp, size.width, size.height});
    } else {
        if (!write(copy, image.copy)) return false;
        made.files.push_back({copy, name, source.stamp, image.width, image.height});
    }
    const std::string thumb = std::string(thumbs) + (kind == PictureKind::jpeg ? name : converted);
    if (!write(thumb, image.thumb)) return false;
    made.files.push_back({thumb, name, source.stamp, image.thumb_width, image.thumb_height});
    made.outcome = PictureCopies::Outcome::made;
    return true;
}

} // namespace web
