#include "web/picturecopies.h"

#include "album/imagekinds.h"
#include "host/statements/iocheck.h"
#include "web/picturesize.h"

#include <cstring>
#include <iterator>
#include <string_view>
#include <utility>

namespace web {

namespace {

constexpr std::string_view thumbs = "thumbs/";

std::string reason_of(int err) {
    return std::strerror(err);
}

// The copies of an earlier run are kept when the picture is the file it was, unchanged (its
// device, inode, size and times), and each copy is still there as it was made: its size and
// time. A picture rewritten in place with its old size and time has a
// new change time; one written anew and renamed, a new inode too.
bool still_current(const host::OutputFolder &folder, const EarlierCopies &earlier,
                   const std::string &name, const std::string &copy_name,
                   const host::FileStamp &source, PictureCopies &made) {
    const auto found = earlier.find(name);
    if (found == earlier.end()) return false;
    const std::vector<MadeFile> &files = found->second;
    const std::size_t wanted = is_jpeg(name) ? 2 : 1;
    if (files.size() != wanted || files.front().file != copy_name ||
        (wanted == 2 && files.back().file != std::string(thumbs) + copy_name))
        return false;
    long long written = 0;
    for (const MadeFile &m : found->second) {
        host::FileStamp copy;
        if (!(m.stamp == source) || !folder.stamp(m.file, copy) || copy.size != m.copy_size ||
            !(copy.mtime == m.copy_mtime))
            return false;
        written += copy.size;
    }
    made.files = found->second;
    made.written = written;
    return true;
}

// Why a GIF or BMP with this beginning is left out: it is not what its name says, or its
// header claims more pixels than any camera makes; empty when it is to be copied.
std::string unfit(std::string_view name, std::string_view head, PictureSize &size) {
    const bool gif = album::kind_of(name) == "GIF";
    const bool signed_so =
        gif ? head.starts_with("GIF87a") || head.starts_with("GIF89a") : head.starts_with("BM");
    if (!signed_so) return gif ? "not a GIF picture" : "not a BMP picture";
    size = header_size(head);
    return too_many_pixels(size.width, size.height);
}

} // namespace

bool is_jpeg(std::string_view name) {
    return album::kind_of(name) == "JPEG";
}

bool keep_current(const host::OutputFolder &folder, const EarlierCopies &earlier,
                  const std::string &name, const std::string &copy, PictureCopies &made) {
    const host::SourceFile source = host::open_source(name);
    if (source.fd.get() < 0 || !still_current(folder, earlier, name, copy, source.stamp, made))
        return false;
    made.source = source.stamp;
    made.outcome = PictureCopies::Outcome::kept;
    return true;
}

EarlierCopies earlier_copies(const std::vector<MadeFile> &before) {
    EarlierCopies earlier;
    for (const MadeFile &m : before)
        earlier[m.source].push_back(m);
    return earlier;
}

bool make_copies(const host::OutputFolder &folder, const ImageLibrary *images,
                 const std::string &name, const std::string &copy_name, PictureCopies &made) {
    const host::SourceFile source = host::open_source(name);
    if (source.fd.get() < 0) {
        made.outcome = PictureCopies::Outcome::left_out;
        made.reason = source.refused ? host::refusal_reason(host::Refusal::foreign_link)
                                     : reason_of(source.err);
        return true;
    }
    made.source = source.stamp;
    // Writes a copy and lists it with its size and time as the folder then holds them,
    // which a folder of coarser times than the picture's (exFAT) holds cut.
    const auto list = [&](const std::string &file, long long bytes, int width, int height) {
        made.written += bytes;
        host::FileStamp copy;
        if (!folder.stamp(file, copy)) copy.size = unfinished; // gone at once: made again
        made.files.push_back({file, name, source.stamp, copy.size, copy.mtime, width, height});
    };
    const auto write = [&](const std::string &file, std::string_view bytes, int width, int height) {
        const int err = folder.write_file(file, bytes, &source.stamp.mtime);
        if (err == 0) {
            list(file, static_cast<long long>(bytes.size()), width, height);
            return true;
        }
        made.outcome = PictureCopies::Outcome::stopped;
        made.failed = file;
        made.reason = reason_of(err);
        return false;
    };
    if (is_jpeg(name)) {
        WebImage image;
        if (std::string why = images->make(source.fd.get(), image); !why.empty()) {
            made.outcome = PictureCopies::Outcome::left_out;
            made.reason = std::move(why);
            return true;
        }
        if (!write(copy_name, image.copy, image.width, image.height) ||
            !write(std::string(thumbs) + copy_name, image.thumb, image.thumb_width,
                   image.thumb_height))
            return false;
    } else {
        // Copied as a stream, never whole in memory, and only as much as the picture held
        // when it was opened: a file that another user keeps growing cannot fill the disk.
        std::string head;
        PictureSize size;
        std::string why;
        if (const int err = host::read_start(source.fd.get(), 32, head); err != 0)
            why = reason_of(err);
        if (why.empty()) why = unfit(name, head, size);
        if (!why.empty()) {
            made.outcome = PictureCopies::Outcome::left_out;
            made.reason = std::move(why);
            return true;
        }
        host::Copied copied;
        if (const int err = folder.copy_file(copy_name, source.fd.get(), source.stamp.size,
                                             &source.stamp.mtime, copied);
            err != 0) {
            made.outcome = copied.read_failed ? PictureCopies::Outcome::left_out
                                              : PictureCopies::Outcome::stopped;
            made.failed = copied.read_failed ? "" : copy_name;
            made.reason = reason_of(err);
            return copied.read_failed;
        }
        list(copy_name, copied.bytes, size.width, size.height);
    }
    made.outcome = PictureCopies::Outcome::made;
    return true;
}

} // namespace web
