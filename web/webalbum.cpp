#include "web/webalbum.h"

#include "album/captioncheck.h"
#include "album/optionstops.h"
#include "album/pagenames.h"
#include "dirlist/sortfile.h"
#include "host/base/halt.h"
#include "host/base/printable.h"
#include "host/posix/companionmodule.h"
#include "host/posix/exactentry.h"
#include "host/posix/folderlock.h"
#include "host/posix/localename.h"
#include "host/posix/machine.h"
#include "host/posix/outputfolder.h"
#include "host/posix/pathinfo.h"
#include "host/posix/progressline.h"
#include "host/posix/sourcepicture.h"
#include "host/posix/standardstreams.h"
#include "host/statements/iocheck.h"
#include "web/albumcaptions.h"
#include "web/albumindex.h"
#include "web/copynames.h"
#include "web/imagemodule.h"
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
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace web {

namespace {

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
                              : std::strerror(err)));
}

// The thumbs folder, made when missing and held open: only the running user's own folder;
// anything else ends the program with status 2.
void hold_thumbs_or_stop(host::OutputFolder &folder, const std::string &dir) {
    if (const int err = folder.hold_subfolder("thumbs"); err != 0)
        album::stop_with(in_dir(dir, "thumbs") + ": " +
                         (err == host::OutputFolder::linked ? "a link, not used"
                          : err == host::OutputFolder::foreign
                              ? "a folder of another user, not used"
                              : std::strerror(err)));
}

// Writes a page or the manifest unless the folder holds it as it is already: a rerun that
// changes nothing writes nothing. Returns 0 or errno, as OutputFolder::write_file.
int write_unless_same(const host::OutputFolder &folder, const std::string &name,
                      const std::string &bytes) {
    if (folder.holds(name, bytes)) return 0;
    return folder.write_file(name, bytes, nullptr);
}

// The folder's manifest: empty on a first run, or when a link bore its name (it is replaced,
// never followed). Only the running user's own manifest is obeyed; another's, or one that
// cannot be read (taken as absent, the files it lists would never be removed), ends the
// program with status 2 before anything is written or removed. on_disk is given its text as
// read, none when there was none to read.
Manifest manifest_or_stop(const host::OutputFolder &folder, const std::string &dir,
                          std::optional<std::string> &on_disk) {
    std::string text;
    const int err = folder.read_file(std::string(manifest_name), text);
    if (err == ENOENT || err == ELOOP) return {};
    if (err != 0)
        album::stop_with(in_dir(dir, manifest_name) + ": " +
                         (err == host::OutputFolder::foreign
                              ? host::refusal_reason(host::Refusal::foreign_file)
                          : err == host::OutputFolder::other_names
                              ? host::refusal_reason(host::Refusal::hard_links)
                              : std::strerror(err)));
    Manifest manifest = parse_manifest(text);
    on_disk = std::move(text);
    return manifest;
}

// Writes the manifest unless on_disk, what this run read or last wrote (the folder is held
// under its lock), is its text already. A failure ends the program with status 2.
void write_manifest_or_stop(const host::OutputFolder &folder, const std::string &dir,
                            const Manifest &manifest, std::optional<std::string> &on_disk) {
    std::string text = manifest_text(manifest);
    if (on_disk == text) return;
    if (const int err = folder.write_file(std::string(manifest_name), text, nullptr); err != 0)
        album::stop_with(in_dir(dir, manifest_name) + ": " + std::strerror(err));
    on_disk = std::move(text);
}

// Gives field the value, and says in changed when that was another.
template <typename T> void change(T &field, T value, bool &changed) {
    if (field == value) return;
    field = std::move(value);
    changed = true;
}

// Lists made in files in place of the entry of the same file, or beside the others.
void record(std::vector<MadeFile> &files, const MadeFile &made) {
    const auto same = std::ranges::find(files, made.file, &MadeFile::file);
    if (same != files.end())
        *same = made;
    else
        files.push_back(made);
}

// Ends the program with status 2 after a complaint of the file that could not be written;
// the manifest then lists what this run made beside what it listed before, so that a later
// run can still remove all of it.
[[noreturn]] void stop_at(const host::OutputFolder &folder, Manifest &manifest,
                          const std::string &base, const std::vector<MadeFile> &made,
                          const std::string &failed) {
    std::vector<MadeFile> &listed = album_of(manifest, base).files;
    for (const MadeFile &m : made)
        record(listed, m);
    folder.write_file(std::string(manifest_name), manifest_text(manifest), nullptr);
    album::stop_with(failed);
}

// The image library, loaded and started; a failure ends the program with status 2.
const ImageLibrary *image_library_or_stop() {
    std::string why;
    const auto entry = reinterpret_cast<const ImageLibrary *(*)()>(
        host::load_companion_module(image_module, image_module_entry, why));
    if (entry == nullptr) album::stop_with(std::string(image_module) + ": " + why);
    const ImageLibrary *images = entry();
    if (why = start_images(*images, "snapleaf-web"); !why.empty())
        album::stop_with("libvips: " + why);
    return images;
}

// The copies an earlier run of any album made, each file once (this album's listing first).
EarlierCopies copies_listed(const Manifest &manifest, const std::string &base) {
    std::vector<const MadeFile *> files;
    std::unordered_set<std::string_view> seen;
    std::size_t listed = 0;
    for (const AlbumListing &a : manifest.albums)
        listed += a.files.size();
    files.reserve(listed);
    seen.reserve(listed);
    const auto add = [&](const AlbumListing &a) {
        for (const MadeFile &m : a.files)
            if (seen.insert(m.file).second) files.push_back(&m);
    };
    for (const AlbumListing &a : manifest.albums)
        if (a.base == base) add(a);
    for (const AlbumListing &a : manifest.albums)
        if (a.base != base) add(a);
    return earlier_copies(files);
}

// The pictures whose copies are to be made: those the earlier copies do not hold as they are
// now. The others are kept, as made says.
std::vector<std::size_t> to_be_made(const host::OutputFolder &folder, const EarlierCopies &earlier,
                                    const std::vector<std::string> &names,
                                    const std::vector<std::string> &copies,
                                    std::vector<PictureCopies> &made) {
    std::vector<std::size_t> to_make;
    const host::SourceFolder pictures;
    for (std::size_t k = 0; k < names.size(); ++k)
        if (!keep_current(folder, pictures, earlier, names[k], copies[k], made[k]))
            to_make.push_back(k);
    return to_make;
}

// Makes the copies of the pictures to_make on all cores, with the image library loaded only
// when a picture needs a new copy; the progress shown on a terminal.
void make_all(const host::OutputFolder &folder, const std::vector<std::string> &names,
              const std::vector<std::string> &copies, const std::vector<std::size_t> &to_make,
              std::vector<PictureCopies> &made) {
    if (to_make.empty()) return;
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
            return make_copies(folder, images, names[k], copies[k], made[k]);
        },
        [&](std::size_t) { progress.show("web copies " + std::to_string(++finished) + of); },
        [images] { images->end_thread(); });
    progress.end();
}

// The pictures of the folder that no caption names, as spelt on disk, in name order.
std::vector<std::string> without_caption(const album::Run &run,
                                         const std::vector<std::string> &captioned) {
    const std::unordered_set<std::string_view> named(captioned.begin(), captioned.end());
    std::vector<std::string> left;
    for (int j = 1; j <= run.listing->NUMFILS; ++j)
        if (std::string name = dirlist::spelling(*run.listing, j).str(); !named.contains(name))
            left.push_back(std::move(name));
    return left;
}

// The line that names the pictures left out for want of a caption; empty when there is none.
std::string left_out_line(const std::string &caption_file, const std::vector<std::string> &left) {
    if (left.empty()) return {};
    std::string line = host::printable(caption_file) + ": " + std::to_string(left.size()) +
                       (left.size() == 1 ? " picture" : " pictures") +
                       " without a caption left out: ";
    for (std::size_t k = 0; k < left.size(); ++k)
        line.append(k == 0 ? "" : ", ").append(host::printable(left[k]));
    return line + "\n";
}

} // namespace

void make_web_album(album::Run &run, CaptionSnapshot &snapshot, const std::string &dir,
                    const std::string &typed_root) {
    const auto started = std::chrono::steady_clock::now();
    const std::string &root = typed_root;
    // Refused before anything is read or written: the copies would replace their pictures.
    if (host::is_current_folder(dir)) {
        album::complain(dir, "is the current folder; the web album needs a folder of its own");
        host::HALT(2);
    }

    // One snapshot of the caption file serves the check and the pages: read twice, a file
    // saved in between would put its captions under the pictures of the other.
    snapshot.serve(root + ".txt");
    const album::CheckOutcome check = album::check_findings(run, root);
    const AlbumCaptions captions = read_album_captions(run, check.pictures);
    const std::string read_as =
        captions.windows_1252 ? root + ".txt: not UTF-8, read as Windows-1252\n" : "";
    // A picture without a caption is left out by choice; a caption without its picture, or
    // names beyond those a run reconciles, are faults of the album.
    const bool unmatched_names =
        run.extra_names > 0 || std::ranges::any_of(check.pictures, &std::string::empty);
    album::print_or_stop(read_as + check.findings +
                         left_out_line(root + ".txt", without_caption(run, check.pictures)));
    int status = unmatched_names ? 1 : 0;

    host::OutputFolder folder;
    open_folder_or_stop(folder, dir);
    // One writer at a time: another run's files would be neither listed nor kept by this one.
    if (const int err = host::lock_folder(folder.descriptor(),
                                          [&] {
                                              album::complain(dir, "another run is writing this "
                                                                   "folder; waiting for it");
                                          });
        err != 0)
        album::stop_with(dir + ": " + std::strerror(err));
    std::optional<std::string> manifest_on_disk;
    Manifest manifest = manifest_or_stop(folder, dir, manifest_on_disk);
    hold_thumbs_or_stop(folder, dir);
    // What a killed run left under a temporary name goes before anything is written.
    folder.sweep_temporaries();

    // The pages are named as a run names them; that name is the album's in the folder.
    Album pages{captions.title, album::page_base(root), {}, language_tag(host::message_locale())};
    const std::string &base = pages.base;
    // Whether the manifest is to list anything but what it was read with: a run that makes
    // and removes nothing leaves it as it is, without composing it.
    bool listing_changed = false;
    // The files of the earlier format's one album are this album's to keep or remove.
    if (!manifest.albums.empty() && manifest.albums.front().base.empty() && !base.empty()) {
        listing_changed = true;
        std::vector<MadeFile> adopted = std::move(manifest.albums.front().files);
        manifest.albums.erase(manifest.albums.begin());
        for (const MadeFile &m : adopted)
            record(album_of(manifest, base).files, m);
    }

    // Each picture once, however many entries name it.
    std::vector<std::string> names;
    std::unordered_set<std::string_view> seen;
    seen.reserve(captions.entries.size());
    for (const CaptionEntry &e : captions.entries)
        if (seen.insert(e.picture).second) names.push_back(e.picture);
    const std::vector<std::string> copies =
        copy_names(names, host::is_case_blind(folder.descriptor()));
    std::vector<PictureCopies> made(names.size());
    const std::vector<std::size_t> to_make =
        to_be_made(folder, copies_listed(manifest, base), names, copies, made);

    // The journal: every file this run may make is listed before it is made, unfinished
    // until the run ends, so that no stop leaves a file of its making unlisted.
    {
        std::vector<MadeFile> &listed = album_of(manifest, base).files;
        bool added = false;
        const auto ahead = [&](const std::string &file, const std::string &source) {
            if (std::ranges::find(listed, file, &MadeFile::file) != listed.end()) return;
            MadeFile pending{file, source};
            pending.stamp.size = unfinished;
            listed.push_back(std::move(pending));
            added = true;
        };
        for (const std::size_t k : to_make)
            for (const std::string &file : possible_files(names[k], copies[k])) {
                // A file already there that no run listed is not this program's: it is
                // listed once this run has made it, never before, so that no stop has it
                // removed by a later run.
                host::FileStamp there;
                if (folder.stamp(file, there) &&
                    std::ranges::none_of(listed, [&](const MadeFile &m) { return m.file == file; }))
                    continue;
                ahead(file, names[k]);
            }
        // As many pages as all entries would fill, should every picture be shown.
        for (std::size_t n = 1; n <= pages_for(captions.entries.size()); ++n)
            ahead(album::page_name(base, static_cast<long long>(n)), root + ".txt");
        ahead(std::string(index_name), root + ".txt");
        // What the manifest read lists already needs no listing again.
        listing_changed = listing_changed || added;
        if (listing_changed) write_manifest_or_stop(folder, dir, manifest, manifest_on_disk);
    }
    make_all(folder, names, copies, to_make, made);

    std::vector<MadeFile> now; // every file of this run
    std::unordered_map<std::string_view, const PictureCopies *> shown;
    long long read_bytes = 0;
    long long written = 0;
    std::size_t made_anew = 0; // pictures whose copies were made; the others shown were kept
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
            made_anew += m.outcome == Outcome::made ? 1 : 0;
            read_bytes += m.source.size;
            written += m.written;
        }
    }
    if (stopped != nullptr)
        stop_at(folder, manifest, base, now, in_dir(dir, stopped->failed) + ": " + stopped->reason);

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
        const std::string name = album::page_name(base, static_cast<long long>(n));
        if (const int err = write_unless_same(folder, name, album_page(pages, n)); err != 0)
            stop_at(folder, manifest, base, now, in_dir(dir, name) + ": " + std::strerror(err));
        now.push_back({name, root + ".txt"});
    }

    // The folder's index shows this album as it is now beside the others.
    {
        AlbumListing &mine = album_of(manifest, base);
        const AlbumPicture none{};
        const AlbumPicture &first = pages.pictures.empty() ? none : pages.pictures.front();
        change(mine.title, pages.title, listing_changed);
        change(mine.first_page, album::page_name(base, 1), listing_changed);
        change(mine.thumb, first.thumb, listing_changed);
        change(mine.thumb_width, first.thumb_width, listing_changed);
        change(mine.thumb_height, first.thumb_height, listing_changed);
    }
    const std::string index(index_name);
    if (const int err =
            write_unless_same(folder, index, index_page(manifest, pages.locale_language));
        err != 0)
        stop_at(folder, manifest, base, now, in_dir(dir, index) + ": " + std::strerror(err));
    now.push_back({index, root + ".txt"});

    // Only what this album listed, did not make again, and no other album lists, is removed.
    std::size_t removed = 0; // pictures whose copy went
    {
        AlbumListing &mine = album_of(manifest, base);
        // A listing that is this run's files already names nothing to remove.
        if (mine.files != now) {
            listing_changed = true;
            std::unordered_set<std::string_view> kept;
            kept.reserve(now.size());
            for (const MadeFile &m : now)
                kept.insert(m.file);
            // Moved whole, the files stay where kept sees them.
            const std::vector<MadeFile> listed = std::exchange(mine.files, std::move(now));
            for (const MadeFile &m : listed) {
                // In a folder blind to case, a name differing from a kept file's in case
                // alone reaches that file: only an entry of exactly the name listed is
                // removed.
                if (kept.contains(m.file) || listed_elsewhere(manifest, base, m.file) ||
                    !folder.has_exact_entry(m.file))
                    continue;
                folder.remove(m.file);
                // A picture's copy: neither its thumbnail nor a page (made from a caption
                // file).
                if (!m.source.ends_with(".txt") && !m.file.starts_with("thumbs/")) ++removed;
            }
        }
    }
    if (listing_changed) write_manifest_or_stop(folder, dir, manifest, manifest_on_disk);

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    char elapsed[32];
    std::snprintf(elapsed, sizeof elapsed, "%.1f s", seconds);
    // Every file is whole by now: a standard output that takes no more (a pipe into head)
    // changes nothing of the album, and the status stays the album's.
    host::write_stdout("web: " + std::to_string(pages.pictures.size()) + " pictures, " +
                       mebibytes(read_bytes) + " -> " + mebibytes(written) + ", " +
                       std::to_string(count) + " pages in " + host::printable(dir) + "; made " +
                       std::to_string(made_anew) + ", kept " +
                       std::to_string(shown.size() - made_anew) + ", removed " +
                       std::to_string(removed) + "; " + elapsed + "\n");
    host::HALT(status);
}

} // namespace web
