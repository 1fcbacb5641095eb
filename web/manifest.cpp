#include "web/manifest.h"

#include "util/urlescape.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <concepts>
#include <utility>

namespace web {

namespace {

constexpr std::string_view first_line = "snapleaf web album 2\n";
// The earlier format, of one album a folder: its lines were its files alone.
constexpr std::string_view first_line_of_one = "snapleaf web album 1\n";

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // Small letters are not accepted: %2e makes its line unreadable, %2E is a dot.
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The name a link escape stands for; false when it holds a stray %.
bool unescape(std::string_view escaped, std::string &name) {
    // Most names hold no escape at all: taken whole.
    if (escaped.find('%') == std::string_view::npos) {
        name.assign(escaped);
        return true;
    }
    name.clear();
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] != '%') {
            name += escaped[i];
            continue;
        }
        if (i + 2 >= escaped.size()) return false;
        const int high = hex_digit(escaped[i + 1]);
        const int low = hex_digit(escaped[i + 2]);
        if (high < 0 || low < 0) return false;
        name += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

// A single name of a folder's own file: not empty, no "/", not "." or "..".
bool plain_name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// A file of the album's folder or of its thumbs folder.
bool album_file(std::string_view file) {
    constexpr std::string_view thumbs = "thumbs/";
    // One prefix at most is taken off, so "thumbs/thumbs/x" still holds a "/" and is refused, and
    // "thumbs/" leaves an empty name.
    if (file.starts_with(thumbs)) file.remove_prefix(thumbs.size());
    return plain_name(file) && file != manifest_name;
}

template <typename Number> bool number(std::string_view field, Number &n) {
    const auto [end, err] = std::from_chars(field.data(), field.data() + field.size(), n);
    // The number must fill the field: "12x" stops early, and an empty or overflowing field gives
    // an error.
    return err == std::errc() && end == field.data() + field.size();
}

// The fields of a line split at its tabs, as many as a line of the format has; a line of
// more has one more, never read.
struct Fields {
    static constexpr std::size_t most = 16; // a file line's
    std::array<std::string_view, most + 1> at;
    std::size_t count = 0;
    std::size_t size() const { return count; }
    const std::string_view *data() const { return at.data(); }
    const std::string_view &operator[](std::size_t k) const { return at[k]; }
};

Fields fields(std::string_view line) {
    Fields out;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        out.at[out.count++] = line.substr(start, tab - start);
        if (tab == std::string_view::npos || out.count == out.at.size()) return out;
        start = tab + 1;
    }
}

// A file line's fields from the first: name, source, device, inode, size, the modification
// time's seconds and nanoseconds, the change time's, the copy's size, its time's seconds and
// nanoseconds, its width and height.
bool parse_file(const Fields &f, std::size_t first, MadeFile &made) {
    const std::string_view *n = f.data() + first;
    host::FileStamp &s = made.stamp;
    return f.size() == first + 14 && unescape(n[0], made.file) && album_file(made.file) &&
           unescape(n[1], made.source) && number(n[2], s.device) && number(n[3], s.inode) &&
           number(n[4], s.size) && number(n[5], s.mtime.sec) && number(n[6], s.mtime.nsec) &&
           number(n[7], s.ctime.sec) && number(n[8], s.ctime.nsec) &&
           number(n[9], made.copy_size) && number(n[10], made.copy_mtime.sec) &&
           number(n[11], made.copy_mtime.nsec) && number(n[12], made.width) &&
           number(n[13], made.height);
}

// A line of the earlier format: name, source, size, time, width, height. What it knew of the
// picture no longer tells a current copy: the file is listed, to be made again.
bool parse_earlier_file(const Fields &f, MadeFile &made) {
    long long size = 0;
    long long time = 0;
    made.stamp.size = unfinished;
    return f.size() == 6 && unescape(f[0], made.file) && album_file(made.file) &&
           unescape(f[1], made.source) && number(f[2], size) && number(f[3], time) &&
           number(f[4], made.width) && number(f[5], made.height);
}

void parse_line(std::string_view line, Manifest &manifest) {
    const Fields f = fields(line);
    std::string base;
    if (f.size() < 2 || !unescape(f[1], base)) return;
    if (f[0] == "album") {
        AlbumListing read;
        if (f.size() != 7 || !unescape(f[2], read.title) || !unescape(f[3], read.first_page) ||
            !album_file(read.first_page) || !unescape(f[4], read.thumb) ||
            (!read.thumb.empty() && !album_file(read.thumb)) || !number(f[5], read.thumb_width) ||
            !number(f[6], read.thumb_height))
            return;
        AlbumListing &album = album_of(manifest, base);
        read.base = base;
        read.files = std::move(album.files);
        album = std::move(read);
    } else if (MadeFile made; f[0] == "file" && parse_file(f, 2, made)) {
        album_of(manifest, base).files.push_back(std::move(made));
    }
}

// Appends a tab and the field.
void field(std::string &text, std::string_view value) {
    text += '\t';
    text += value;
}

// Appends a tab and the number.
template <std::integral Number> void field(std::string &text, Number n) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    field(text, std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

void file_line(std::string &text, std::string_view base, const MadeFile &m) {
    text += "file";
    field(text, base);
    field(text, util::url_escape(m.file));
    field(text, util::url_escape(m.source));
    field(text, m.stamp.device);
    field(text, m.stamp.inode);
    field(text, m.stamp.size);
    field(text, m.stamp.mtime.sec);
    field(text, m.stamp.mtime.nsec);
    field(text, m.stamp.ctime.sec);
    field(text, m.stamp.ctime.nsec);
    field(text, m.copy_size);
    field(text, m.copy_mtime.sec);
    field(text, m.copy_mtime.nsec);
    field(text, m.width);
    field(text, m.height);
    text += '\n';
}

} // namespace

std::string manifest_text(const Manifest &manifest) {
    std::string text(first_line);
    std::size_t files = 0;
    for (const AlbumListing &a : manifest.albums)
        files += a.files.size() + 1;
    // A line of numbers and two short names is some 150 bytes: one allocation, as a rule.
    text.reserve(files * 160);
    for (const AlbumListing &a : manifest.albums) {
        const std::string base = util::url_escape(a.base);
        text += "album";
        field(text, base);
        field(text, util::url_escape(a.title));
        field(text, util::url_escape(a.first_page));
        field(text, util::url_escape(a.thumb));
        field(text, a.thumb_width);
        field(text, a.thumb_height);
        text += '\n';
        for (const MadeFile &m : a.files)
            file_line(text, base, m);
    }
    return text;
}

Manifest parse_manifest(std::string_view text) {
    Manifest manifest;
    const bool of_one = text.starts_with(first_line_of_one);
    if (!of_one && !text.starts_with(first_line)) return manifest;
    text.remove_prefix(first_line.size());
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!of_one) {
            parse_line(line, manifest);
        } else if (MadeFile made; parse_earlier_file(fields(line), made)) {
            album_of(manifest, "").files.push_back(std::move(made));
        }
    }
    return manifest;
}

AlbumListing &album_of(Manifest &manifest, const std::string &base) {
    const auto at = std::ranges::lower_bound(manifest.albums, base, {}, &AlbumListing::base);
    if (at != manifest.albums.end() && at->base == base) return *at;
    AlbumListing added;
    added.base = base;
    return *manifest.albums.insert(at, std::move(added));
}

bool listed_elsewhere(const Manifest &manifest, const std::string &base, const std::string &file) {
    return std::ranges::any_of(manifest.albums, [&](const AlbumListing &a) {
        return a.base != base &&
               std::ranges::any_of(a.files, [&](const MadeFile &m) { return m.file == file; });
    });
}

} // namespace web
