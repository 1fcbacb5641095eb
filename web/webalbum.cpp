#include "web/webalbum.h"

#include "album/captioncheck.h"
#include "album/optionstops.h"
#include "album/pagenames.h"
#include "host/base/halt.h"
#include "host/base/printable.h"
#include "host/posix/companionmodule.h"
#include "host/posix/localename.h"
#include "host/posix/machine.h"
#include "host/posix/outputfolder.h"
#include "host/posix/progressline.h"
#include "host/statements/iocheck.h"
#include "web/albumcaptions.h"
#include "web/manifest.h"
#include "web/picturecopies.h"
#include "web/webimage.h"
#include "web/webpages.h"
#include "web/workers.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string_view>

namespace web {

namespace {

std::string reason_of(int err) {
    return std::strerror(err);
}

// A size as the summary gives it: in MiB, to a tenth below 100, whole from there.
std::string mebibytes(long long bytes) {
    const long long tenths = (bytes * 10 + (1 << 19)) >> 20;
    if (tenths >= 1000) return std::to_string((tenths + 5) / 10) + " MiB";
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " MiB";
}

// A file of the album's folder as the user names it: the folder as typed, then the file,
// masked for the terminal.
std::string in_dir(const std::string &dir, std::string_view file) {
    return host::printable(dir + (dir.ends_with('/') ? "" : "/") + std::string(file));
}

// The album's folder, made when missing and held open; a failure ends the program with
// status 2.
void open_folder_or_stop(host::OutputFolder &folder, const std::string &dir) {
    if (const int err = folder.open(dir); err != 0)
        album::stop_with(host::printable(dir) + ": " +
                         (err == host::OutputFolder::refused
                              ? host::refusal_reason(host::Refusal::foreign_link)
                              : reason_of(err)));
}

// The thumbs folder, made when missing and held open: only the running user's own folder;
// anything else ends the program with status 2.
void hold_thumbs_or_stop(host::OutputFolder &folder, const std::string &dir) {
    if (const int err = folder.hold_subfolder("thumbs"); err != 0)
        album::stop_with(in_dir(dir, "thumbs") + ": " +
                         (err == host::OutputFolder::linked ? "a link, not used"
                          : err == host::OutputFolder::foreign
                              ? "a folder of another user, not used"
                              : reason_of(err)));
}

// Writes a page or the manifest unless the folder holds it as it is already: a rerun that
// changes nothing writes nothing. Returns 0 or errno, as OutputFolder::write_file.
int write_unless_same(const host::OutputFolder &folder, const std::string &name,
                      const std::string &bytes) {
    std::string there;
    if (folder.read_file(name, there) == 0 && there == bytes) return 0;
    return folder.write_file(name, bytes, 0);
}

// The files the earlier run listed: none on a first run, or when a link bore the manifest's
// name (it is replaced, never followed). Only the running user's own manifest is obeyed;
// another's, or one that cannot be read, ends the program with status 2 before anything is
// written or removed.
std::vector<MadeFile> earlier_files(const host::OutputFolder &folder, const std::string &dir) {
    std::string text;
    const int err = folder.read_file(std::string(manifest_name), text);
    if (err == ENOENT || err == ELOOP) return {};
    if (err != 0)
        album::stop_with(in_dir(dir, manifest_name) + ": " +
                         (err == host::OutputFolder::foreign ? "a file of another user, not used"
                          : err == host::OutputFolder::other_names
                              ? "a file with other names (hard "
                                "links), not used"
                              : reason_of(err)));
    return parse_manifest(text);
}

// Ends the program with status 2 after a complaint of the file that could not be written;
// the manifest then lists what this run made beside what the earlier one left, so that a
// later run can still remove all of it.
[[noreturn]] void stop_at(const host::OutputFolder &folder, std::vector<MadeFile> listed,
                          const std::vector<MadeFile> &made, const std::string &failed) {
    listed.insert(listed.end(), made.begin(), made.end());
    folder.write_file(std::string(manifest_name), manifest_text(listed), 0);
    album::stop_with(failed);
}

// The image library, loaded and started; a failure ends the program with status 2.
const ImageLibrary *image_library_or_stop() {
    std::string why;
    const auto entry = reinterpret_cast<const ImageLibrary *(*)()>(
        host::load_companion_module(image_module, image_module_entry, why));
    if (entry == nullptr) album::stop_with(std::string(image_module) + ": " + why);
    const ImageLibrary *images = entry();
    if (why = images->start("snapleaf-web"); !why.empty()) album::stop_with("libvips: " + why);
    return images;
}

// The copies of every picture: those still current kept, the others made on all cores,
// with the image library loaded only when a picture needs a new copy; the progress shown on a
// terminal.
std::vector<PictureCopies> copies_of(const host::OutputFolder &folder, const EarlierCopies &earlier,
                                     const std::vector<std::string> &names) {
    std::vector<PictureCopies> made(names.size());
    std::vector<std::size_t> to_make;
    for (std::size_t k = 0; k < names.size(); ++k)
        if (!keep_current(folder, earlier, names[k], made[k])) to_make.push_back(k);
    if (to_make.empty()) return made;
    const ImageLibrary *images = image_library_or_stop();
    // As many workers as memory holds when each decodes the largest picture, by its header.
    long long per_worker = 0;
    for (const std::size_t k : to_make) {
        const host::SourceFile source = host::open_source(names[k]);
        if (source.fd.get() >= 0)
            per_worker =
                std::max(per_worker, images->decode_bytes(source.fd.get(), picture_kind(names[k])));
    }
    host::ProgressLine progress;
    std::size_t finished = names.size() - to_make.size();
    const std::string of = " of " + std::to_string(names.size());
    run_workers(
        to_make.size(),
        worker_count(host::usable_processors(), to_make.size(), per_worker,
                     host::available_memory()),
        [&](std::size_t i) {
            const std::size_t k = to_make[i];
            return make_copies(folder, images, names[k], made[k]);
        },
        [&](std::size_t) { progress.show("web copies " + std::to_string(++finished) + of); },
        [images] { images->end_thread(); });
    progress.end();
    return made;
}

} // namespace

void make_web_album(album::Run &run, const std::string &dir, const std::string &typed_root) {
    const auto started = std::chrono::steady_clock::now();
    const std::string &root = typed_root;
    // Refused before anything is read or written: the copies would replace their pictures.
    if (host::is_current_folder(dir)) {
        album::complain(dir, "is the current folder; the web album needs a folder of its own");
        host::HALT(2);
    }

    const album::CheckOutcome check = album::check_findings(run, root);
    const AlbumCaptions captions = read_album_captions(run, check.pictures);
    const std::string read_as =
        captions.windows_1252 ? root + ".txt: not UTF-8, read as Windows-1252\n" : "";
    album::print_or_stop(read_as + check.findings);
    int status = check.status;

    host::OutputFolder folder;
    open_folder_or_stop(folder, dir);
    const std::vector<MadeFile> before = earlier_files(folder, dir);
    hold_thumbs_or_stop(folder, dir);
    // What a killed run left under a temporary name goes before anything is written.
    folder.sweep_temporaries();

    // Each picture once, however many entries name it.
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (const CaptionEntry &e : captions.entries)
        if (seen.insert(e.picture).second) names.push_back(e.picture);
    const std::vector<PictureCopies> made = copies_of(folder, earlier_copies(before), names);

    std::vector<MadeFile> now; // every file of this run
    std::map<std::string, const PictureCopies *> shown;
    long long read_bytes = 0;
    long long written = 0;
    const PictureCopies *stopped = nullptr;
    for (std::size_t k = 0; k < names.size(); ++k) {
        const PictureCopies &m = made[k];
        now.insert(now.end(), m.files.begin(), m.files.end());
        using Outcome = PictureCopies::Outcome;
        if (m.outcome == Outcome::left_out) {
            album::complain(names[k], m.reason);
            status = 1;
        } else if (m.outcome == Outcome::stopped && stopped == nullptr) {
            stopped = &m;
        } else if (m.outcome == Outcome::made || m.outcome == Outcome::kept) {
            shown[names[k]] = &m;
            read_bytes += m.source.size;
            written += m.written;
        }
    }
    if (stopped != nullptr)
        stop_at(folder, before, now, in_dir(dir, stopped->failed) + ": " + stopped->reason);

    // The pages are named as a run names them.
    Album pages{captions.title, album::page_base(root), {}, language_tag(host::message_locale())};
    for (const CaptionEntry &e : captions.entries) {
        const auto found = shown.find(e.picture);
        if (found == shown.end()) continue;
        const MadeFile &copy = found->second->files.front();
        const MadeFile &thumb = found->second->files.back();
        pages.pictures.push_back(
            {copy.file, e.caption, copy.width, copy.height, thumb.file, thumb.width, thumb.height});
    }
    const std::size_t count = page_count(pages);
    for (std::size_t n = 1; n <= count; ++n) {
        const std::string name = album::page_name(pages.base, static_cast<long long>(n));
        if (const int err = write_unless_same(folder, name, album_page(pages, n)); err != 0)
            stop_at(folder, before, now, in_dir(dir, name) + ": " + reason_of(err));
        now.push_back({name, root + ".txt"});
    }

    // Only what an earlier run made, and this one did not make again, is removed.
    std::set<std::string> kept;
    for (const MadeFile &m : now)
        kept.insert(m.file);
    for (const MadeFile &m : before)
        if (!kept.contains(m.file)) folder.remove(m.file);
    if (const int err = write_unless_same(folder, std::string(manifest_name), manifest_text(now));
        err != 0)
        album::stop_with(in_dir(dir, manifest_name) + ": " + reason_of(err));

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    char elapsed[32];
    std::snprintf(elapsed, sizeof elapsed, "%.1f s", seconds);
    album::print_or_stop("web: " + std::to_string(pages.pictures.size()) + " pictures, " +
                         mebibytes(read_bytes) + " -> " + mebibytes(written) + ", " +
                         std::to_string(count) + " pages in " + host::printable(dir) + ", " +
                         elapsed + "\n");
    host::HALT(status);
}

} // namespace web
