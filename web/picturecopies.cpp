#include "web/picturecopies.h"

#include "host/base/upcase.h"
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

} // namespace

bool is_jpeg(std::string_view name) {
    if (name.size() < 4) return false;
    std::string ending(name.substr(name.size() - 4));
    for (char &c : ending)
        c = static_cast<char>(host::UPCASE(static_cast<unsigned char>(c)));
    return ending == ".JPG";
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
        made.reason = source.refused ? "a link of another user, not used" : reason_of(source.err);
        return true;
    }
    made.source = source.stamp;
    // Writes a copy and lists it with its size and time as the folder then holds them,
    // which a folder of coarser times than the picture's (exFAT) holds cut.
    const auto write = [&](const std::string &file, std::string_view bytes, int width, int height) {
        const int err = folder.write_file(file, bytes, &source.stamp.mtime);
        if (err == 0) {
            made.written += static_cast<long long>(bytes.size());
            host::FileStamp copy;
            if (!folder.stamp(file, copy)) copy.size = unfinished; // gone at once: made again
            made.files.push_back({file, name, source.stamp, copy.size, copy.mtime, width, height});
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
        std::string bytes;
        if (const int err = host::read_whole(source.fd.get(), bytes); err != 0) {
            made.outcome = PictureCopies::Outcome::left_out;
            made.reason = reason_of(err);
            return true;
        }
        const PictureSize size = header_size(bytes);
        if (!write(copy_name, bytes, size.width, size.height)) return false;
    }
    made.outcome = PictureCopies::Outcome::made;
    return true;
}

} // namespace web
