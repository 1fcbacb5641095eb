#include "web/picturecopies.h"

#include "album/imagekinds.h"
#include "host/statements/iocheck.h"
#include "web/imagemodule.h"
#include "web/picturesize.h"

#include <cstring>
#include <string_view>
#include <utility>

namespace web {

namespace {

constexpr std::string_view thumbs = "thumbs/";

// True when file is one a picture copied under the name copy can have: copy itself, or a
// converted copy of it.
bool copy_of(std::string_view file, const std::string &copy) {
    return file == copy || file == converted_name(copy, false) ||
           file == converted_name(copy, true);
}

// The copies of an earlier run are kept when the picture is the file it was, unchanged (its
// device, inode, size and times), and each copy is still there as it was made: its size and
// time. A picture rewritten in place with its old size and time has a new change time; one
// written anew and renamed, a new inode too.
bool still_current(const host::OutputFolder &folder, const EarlierCopies &earlier,
                   const std::string &name, const std::string &copy, const host::FileStamp &source,
                   PictureCopies &made) {
    const auto found = earlier.find(name);
    if (found == earlier.end()) return false;
    const std::vector<const MadeFile *> &files = found->second;
    if (files.size() != 2 || !copy_of(files.front()->file, copy) ||
        !files.back()->file.starts_with(thumbs) ||
        !copy_of(std::string_view(files.back()->file).substr(thumbs.size()), copy))
        return false;
    long long written = 0;
    for (const MadeFile *m : files) {
        host::FileStamp now;
        if (!(m->stamp == source) || !folder.stamp(m->file, now) || now.size != m->copy_size ||
            !(now.mtime == m->copy_mtime))
            return false;
        written += now.size;
    }
    made.files = {*files.front(), *files.back()};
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

std::string converted_name(std::string_view copy, bool png) {
    return std::string(copy) + (png ? ".png" : ".jpeg");
}

std::vector<std::string> possible_files(std::string_view name, const std::string &copy) {
    const PictureKind kind = picture_kind(name);
    if (kind == PictureKind::jpeg) return {copy, std::string(thumbs) + copy};
    std::vector<std::string> files;
    if (kind == PictureKind::gif) files.push_back(copy);
    for (const bool png : {false, true}) {
        files.push_back(converted_name(copy, png));
        files.push_back(std::string(thumbs) + converted_name(copy, png));
    }
    return files;
}

bool keep_current(const host::OutputFolder &folder, const host::SourceFolder &pictures,
                  const EarlierCopies &earlier, const std::string &name, const std::string &copy,
                  PictureCopies &made) {
    // One look tells a plain file; a link, or what the rules may refuse, is opened as a copy
    // would open it. A picture kept is not read: what a change since would decode is judged
    // by the next run, as any change after this one.
    host::FileStamp stamp;
    if (!pictures.look(name, stamp)) {
        const host::SourceFile source = host::open_source(name);
        if (source.fd.get() < 0) return false;
        stamp = source.stamp;
    }
    if (!still_current(folder, earlier, name, copy, stamp, made)) return false;
    made.source = stamp;
    made.outcome = PictureCopies::Outcome::kept;
    return true;
}

EarlierCopies earlier_copies(const std::vector<const MadeFile *> &before) {
    EarlierCopies earlier;
    earlier.reserve(before.size());
    for (const MadeFile *m : before)
        earlier[m->source].push_back(m);
    return earlier;
}

bool make_copies(const host::OutputFolder &folder, const ImageLibrary *images,
                 const std::string &name, const std::string &copy, PictureCopies &made) {
    const host::SourceFile source = host::open_source(name);
    if (source.fd.get() < 0) {
        made.outcome = PictureCopies::Outcome::left_out;
        made.reason = source.refused != host::Refusal::none ? host::refusal_reason(source.refused)
                                                            : std::strerror(source.err);
        return true;
    }
    made.source = source.stamp;
    // Lists a copy with its size and time as the folder then holds them, which a folder of
    // coarser times than the picture's (exFAT) holds cut.
    const auto list = [&](const std::string &file, long long bytes, int width, int height) {
        made.written += bytes;
        host::FileStamp now;
        if (!folder.stamp(file, now)) now.size = unfinished; // gone at once: made again
        made.files.push_back({file, name, source.stamp, now.size, now.mtime, width, height});
    };
    const auto write = [&](const std::string &file, std::string_view bytes, int width, int height) {
        const int err = folder.write_file(file, bytes, &source.stamp.mtime);
        if (err == 0) {
            list(file, static_cast<long long>(bytes.size()), width, height);
            return true;
        }
        made.outcome = PictureCopies::Outcome::stopped;
        made.failed = file;
        made.reason = std::strerror(err);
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
            return left_out(std::strerror(err));
        if (std::string why = unfit_gif(head, size); !why.empty()) return left_out(why);
        whole = kept_whole(size, source.stamp.size);
    }
    WebImage image;
    if (std::string why = make_image(*images, source.fd.get(), kind, !whole, image); !why.empty())
        return left_out(why);
    const std::string converted = converted_name(copy, image.png);
    if (whole) {
        // Copied as a stream, never whole in memory, and only as much as the picture held
        // when it was opened: a file that another user keeps growing cannot fill the disk.
        host::Copied copied;
        if (const int err = folder.copy_file(copy, source.fd.get(), source.stamp.size,
                                             &source.stamp.mtime, copied);
            err != 0) {
            made.outcome = copied.read_failed ? PictureCopies::Outcome::left_out
                                              : PictureCopies::Outcome::stopped;
            made.failed = copied.read_failed ? "" : copy;
            made.reason = std::strerror(err);
            return copied.read_failed;
        }
        list(copy, copied.bytes, size.width, size.height);
    } else if (!write(kind == PictureKind::jpeg ? copy : converted, image.copy, image.width,
                      image.height)) {
        return false;
    }
    const std::string thumb = std::string(thumbs) + (kind == PictureKind::jpeg ? copy : converted);
    if (!write(thumb, image.thumb, image.thumb_width, image.thumb_height)) return false;
    made.outcome = PictureCopies::Outcome::made;
    return true;
}

} // namespace web
