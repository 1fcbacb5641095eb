#include "web/webalbum.h"

#include "album/captioncheck.h"
#include "album/optionstops.h"
#include "host/base/halt.h"
#include "host/base/pathparts.h"
#include "host/posix/outputfolder.h"
#include "host/posix/progressline.h"
#include "util/blanks.h"
#include "util/utf8.h"
#include "web/albumcaptions.h"
#include "web/manifest.h"
#include "web/picturesize.h"
#include "web/webimage.h"
#include "web/webpages.h"
#include "web/workers.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string_view>

namespace web {

namespace {

constexpr std::string_view thumbs = "thumbs/";

// What became of one picture.
struct Made {
    enum class Outcome { made, kept, left_out, stopped, not_started };
    Outcome outcome = Outcome::not_started;
    std::string reason;          // why it was left out, or why the album stops
    std::string failed;          // the file of DIR that could not be written, when stopped
    host::FileStamp source;      // the picture's size and time
    long long written = 0;       // bytes of its copy and thumbnail
    std::vector<MadeFile> files; // what it left in DIR
};

bool is_jpeg(std::string_view name) {
    if (name.size() < 4) return false;
    std::string ending(name.substr(name.size() - 4));
    for (char &c : ending)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return ending == ".JPG";
}

std::string reason_of(int err) {
    return std::strerror(err);
}

// The files an earlier run made for each picture, by the picture.
using Earlier = std::map<std::string, std::vector<MadeFile>>;

// The copies of an earlier run are kept when the picture has the size and time it had, and
// each copy is still there, carrying that time.
bool still_current(const host::OutputFolder &folder, const Earlier &earlier,
                   const std::string &name, const host::FileStamp &source, Made &made) {
    const auto found = earlier.find(name);
    if (found == earlier.end()) return false;
    const std::size_t wanted = is_jpeg(name) ? 2 : 1;
    if (found->second.size() != wanted) return false;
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

// Makes the copies of one picture; false when the album must stop.
bool make_copies(const host::OutputFolder &folder, const Earlier &earlier, const std::string &name,
                 Made &made) {
    const host::SourceFile source = host::open_source(name);
    if (source.fd.get() < 0) {
        made.outcome = Made::Outcome::left_out;
        made.reason = source.refused ? "a link of another user, not used" : reason_of(source.err);
        return true;
    }
    made.source = source.stamp;
    if (still_current(folder, earlier, name, source.stamp, made)) {
        made.outcome = Made::Outcome::kept;
        return true;
    }
    const auto write = [&](const std::string &file, std::string_view bytes) {
        const int err = folder.write_file(file, bytes, source.stamp.mtime_ns);
        if (err == 0) {
            made.written += static_cast<long long>(bytes.size());
            return true;
        }
        made.outcome = Made::Outcome::stopped;
        made.failed = file;
        made.reason = reason_of(err);
        return false;
    };
    if (is_jpeg(name)) {
        WebImage image;
        if (std::string why = make_web_image(source.fd.get(), image); !why.empty()) {
            made.outcome = Made::Outcome::left_out;
            made.reason = std::move(why);
            return true;
        }
        if (!write(name, image.copy)) return false;
        made.files.push_back({name, name, source.stamp, image.width, image.height});
        const std::string thumb = std::string(thumbs) + name;
        if (!write(thumb, image.thumb)) return false;
        made.files.push_back({thumb, name, source.stamp, image.thumb_width, image.thumb_height});
    } else {
        std::string bytes;
        if (const int err = host::read_whole(source.fd.get(), bytes); err != 0) {
            made.outcome = Made::Outcome::left_out;
            made.reason = reason_of(err);
            return true;
        }
        if (!write(name, bytes)) return false;
        const PictureSize size = header_size(bytes);
        made.files.push_back({name, name, source.stamp, size.width, size.height});
    }
    made.outcome = Made::Outcome::made;
    return true;
}

std::string mebibytes(long long bytes) {
    const long long tenths = (bytes * 10 + (1 << 19)) >> 20;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " MiB";
}

std::string in_dir(const std::string &dir, std::string_view file) {
    return dir + (dir.ends_with('/') ? "" : "/") + std::string(file);
}

// Writes the manifest; a failure is said, since the next run could not tidy up after this.
int write_manifest(const host::OutputFolder &folder, const std::vector<MadeFile> &files) {
    return folder.write_file(std::string(manifest_name), manifest_text(files), 0);
}

} // namespace

void make_web_album(const std::string &dir, const std::string &typed_root) {
    const auto started = std::chrono::steady_clock::now();
    std::string root = typed_root;
    util::DEBLANK(root);
    if (dir.empty() || root.empty()) {
        album::complain("--web", "needs a folder and a root name: snapleaf --web DIR ROOT");
        host::HALT(2);
    }
    if (host::is_current_folder(dir)) {
        album::complain(dir, "is the current folder; the web album needs a folder of its own");
        host::HALT(2);
    }
    const album::CheckOutcome check = album::check_findings(root);
    const AlbumCaptions captions = read_album_captions(check.pictures);
    std::string said;
    if (captions.windows_1252) said = root + ".txt: not UTF-8, read as Windows-1252\n";
    album::print_or_stop(said + check.findings);
    int status = check.status;

    if (const std::string why = start_image_library("snapleaf-web"); !why.empty())
        album::stop_with("libvips: " + why);
    host::OutputFolder folder;
    if (const int err = folder.open(dir); err != 0) album::stop_with(dir + ": " + reason_of(err));
    if (const int err = folder.make_folder("thumbs"); err != 0)
        album::stop_with(in_dir(dir, "thumbs") + ": " + reason_of(err));

    std::string text;
    std::vector<MadeFile> before;
    if (folder.read_file(std::string(manifest_name), text) == 0) before = parse_manifest(text);
    Earlier earlier;
    for (const MadeFile &m : before)
        if (m.file == m.source || m.file == std::string(thumbs) + m.source)
            earlier[m.source].push_back(m);

    // Each picture once, however many entries name it.
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (const CaptionEntry &e : captions.entries)
        if (seen.insert(e.picture).second) names.push_back(e.picture);
    std::vector<Made> made(names.size());
    host::ProgressLine progress;
    std::size_t finished = 0;
    const std::string of = " of " + std::to_string(names.size());
    run_workers(
        names.size(),
        [&](std::size_t k) { return make_copies(folder, earlier, names[k], made[k]); },
        [&](std::size_t) { progress.show("web copies " + std::to_string(++finished) + of); },
        end_image_thread);
    progress.end();

    std::vector<MadeFile> now;
    std::map<std::string, const Made *> by_name;
    long long read_bytes = 0;
    long long written = 0;
    const Made *stopped = nullptr;
    for (std::size_t k = 0; k < names.size(); ++k) {
        const Made &m = made[k];
        now.insert(now.end(), m.files.begin(), m.files.end());
        if (m.outcome == Made::Outcome::left_out) {
            album::complain(names[k], m.reason);
            status = 1;
        } else if (m.outcome == Made::Outcome::stopped && stopped == nullptr) {
            stopped = &m;
        } else if (m.outcome == Made::Outcome::made || m.outcome == Made::Outcome::kept) {
            by_name[names[k]] = &m;
            read_bytes += m.source.size;
            written += m.written;
        }
    }
    if (stopped != nullptr) {
        // What this run finished stays listed with what the earlier one left, so that a
        // later run can still remove it.
        std::vector<MadeFile> listed = before;
        listed.insert(listed.end(), now.begin(), now.end());
        write_manifest(folder, listed);
        album::stop_with(in_dir(dir, stopped->failed) + ": " + stopped->reason);
    }

    // The pages are named as a run names them: from the root's last component, at most 12
    // bytes of whole characters.
    Album pages{captions.title, std::string(util::utf8_prefix(host::last_component(root), 12)), {}};
    for (const CaptionEntry &e : captions.entries) {
        const auto found = by_name.find(e.picture);
        if (found == by_name.end()) continue;
        const std::vector<MadeFile> &files = found->second->files;
        const MadeFile &copy = files.front();
        const MadeFile &thumb = files.back();
        pages.pictures.push_back(
            {e.picture, e.caption, copy.width, copy.height, thumb.file, thumb.width, thumb.height});
    }
    const std::size_t count = page_count(pages);
    const std::string caption_file = root + ".txt";
    for (std::size_t n = 1; n <= count; ++n) {
        const std::string name = page_name(pages.base, n);
        if (const int err = folder.write_file(name, album_page(pages, n), 0); err != 0) {
            std::vector<MadeFile> listed = before;
            listed.insert(listed.end(), now.begin(), now.end());
            write_manifest(folder, listed);
            album::stop_with(in_dir(dir, name) + ": " + reason_of(err));
        }
        now.push_back({name, caption_file});
    }

    // Only what an earlier run made, and this one did not make again, is removed.
    std::set<std::string> kept;
    for (const MadeFile &m : now)
        kept.insert(m.file);
    for (const MadeFile &m : before)
        if (!kept.contains(m.file)) folder.remove(m.file);
    if (const int err = write_manifest(folder, now); err != 0)
        album::stop_with(in_dir(dir, manifest_name) + ": " + reason_of(err));

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    char elapsed[32];
    std::snprintf(elapsed, sizeof elapsed, "%.1f s", seconds);
    album::print_or_stop("web: " + std::to_string(pages.pictures.size()) + " pictures, " +
                         mebibytes(read_bytes) + " -> " + mebibytes(written) + ", " +
                         std::to_string(count) + " pages in " + dir + ", " + elapsed + "\n");
    host::HALT(status);
}

} // namespace web
