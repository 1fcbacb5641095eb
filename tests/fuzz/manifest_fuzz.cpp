// The manifest of a web album's folder on arbitrary text, as another user may leave it there:
// whatever it lists, for any album, is a plain file of the folder or of its thumbs folder,
// never the manifest itself, and what it lists reads back the same once written. An album's
// list made from the same bytes, written and read back, keeps each of its files that is
// plain, in order, and nothing else.
#include "web/manifest.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A name of one file in a folder: no "/", not empty, not "." or "..", and no NUL, which
// would end it early for the system.
bool one_name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

// A file of the album's folder or of its thumbs folder, and not the manifest.
bool album_file(std::string_view file) {
    if (file == web::manifest_name) return false;
    constexpr std::string_view thumbs = "thumbs/";
    return one_name(file) || (file.starts_with(thumbs) && one_name(file.substr(thumbs.size())));
}

// A name that every reader of manifests must take back, whatever bytes it holds: a folder's
// own file or a thumbnail that is not hidden.
bool ordinary_file(std::string_view file) {
    constexpr std::string_view thumbs = "thumbs/";
    if (file.starts_with(thumbs)) file.remove_prefix(thumbs.size());
    return one_name(file) && !file.starts_with('.');
}

bool same(const web::MadeFile &a, const web::MadeFile &b) {
    return a.file == b.file && a.source == b.source && a.stamp == b.stamp &&
           a.copy_size == b.copy_size && a.copy_mtime == b.copy_mtime && a.width == b.width &&
           a.height == b.height;
}

bool same(const std::vector<web::MadeFile> &a, const std::vector<web::MadeFile> &b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!same(a[i], b[i])) return false;
    return true;
}

bool same(const web::Manifest &a, const web::Manifest &b) {
    if (a.albums.size() != b.albums.size()) return false;
    for (std::size_t i = 0; i < a.albums.size(); ++i) {
        const web::AlbumListing &x = a.albums[i];
        const web::AlbumListing &y = b.albums[i];
        if (x.base != y.base || x.title != y.title || x.first_page != y.first_page ||
            x.thumb != y.thumb || x.thumb_width != y.thumb_width ||
            x.thumb_height != y.thumb_height || !same(x.files, y.files))
            return false;
    }
    return true;
}

// The files that the bytes make: names and sources of any bytes, numbers of any value.
std::vector<web::MadeFile> made_files(FuzzedDataProvider &bytes) {
    std::vector<web::MadeFile> files;
    while (bytes.remaining_bytes() > 0 && files.size() < 8) {
        web::MadeFile m;
        m.file = bytes.ConsumeRandomLengthString(64);
        m.source = bytes.ConsumeRandomLengthString(64);
        m.stamp.device = bytes.ConsumeIntegral<unsigned long long>();
        m.stamp.inode = bytes.ConsumeIntegral<unsigned long long>();
        m.stamp.size = bytes.ConsumeIntegral<long long>();
        m.stamp.mtime = {bytes.ConsumeIntegral<long long>(), bytes.ConsumeIntegral<long>()};
        m.stamp.ctime = {bytes.ConsumeIntegral<long long>(), bytes.ConsumeIntegral<long>()};
        m.copy_size = bytes.ConsumeIntegral<long long>();
        m.copy_mtime = {bytes.ConsumeIntegral<long long>(), bytes.ConsumeIntegral<long>()};
        m.width = bytes.ConsumeIntegral<int>();
        m.height = bytes.ConsumeIntegral<int>();
        files.push_back(m);
    }
    return files;
}

void check_read(std::string_view text) {
    const web::Manifest read = web::parse_manifest(text);
    for (std::size_t i = 0; i < read.albums.size(); ++i) {
        const web::AlbumListing &a = read.albums[i];
        // Each album once, in the order of their names.
        if (i > 0 && !(read.albums[i - 1].base < a.base)) std::abort();
        if (!a.first_page.empty() && !album_file(a.first_page)) std::abort();
        if (!a.thumb.empty() && !album_file(a.thumb)) std::abort();
        for (const web::MadeFile &m : a.files)
            if (!album_file(m.file)) std::abort();
    }
    if (!same(web::parse_manifest(web::manifest_text(read)), read)) std::abort();
}

void check_written(const std::string &base, const std::vector<web::MadeFile> &files) {
    web::Manifest written;
    web::album_of(written, base).files = files;
    web::Manifest read = web::parse_manifest(web::manifest_text(written));
    const std::vector<web::MadeFile> &back = web::album_of(read, base).files;
    std::size_t next = 0;
    for (const web::MadeFile &m : files) {
        if (next < back.size() && same(back[next], m)) {
            if (!album_file(m.file)) std::abort();
            ++next;
        } else if (ordinary_file(m.file)) {
            std::abort(); // a plain file lost on the way
        }
    }
    if (next != back.size()) std::abort(); // a file that was never written
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    check_read({reinterpret_cast<const char *>(data), size});
    FuzzedDataProvider bytes(data, size);
    const std::string base = bytes.ConsumeRandomLengthString(16);
    check_written(base, made_files(bytes));
    return 0;
}
