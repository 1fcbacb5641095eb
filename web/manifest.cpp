/*
 * Turns the list of made files into text and back. Writing escapes the two names of a file and
 * joins six fields with tabs; reading splits at LF and tab, undoes the escapes and then checks the
 * file name. Reading is strict and works line by line: a bad line is dropped alone, while a wrong
 * first line drops the whole manifest.
 */
#include "web/manifest.h"

#include "util/urlescape.h"

#include <charconv>
#include <utility>

namespace web {

namespace {

constexpr std::string_view first_line = "snapleaf web album 1\n";

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // Small letters are not accepted: %2e makes its line unreadable, %2E is a dot.
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The name a link escape stands for; false when it holds a stray %.
bool unescape(std::string_view escaped, std::string &name) {
    name.clear();
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] != '%') {
            name += escaped[i];
            continue;
        }
        // Both digits must lie inside the text: in "a%2" the % is at 1, and 1 + 2 reaches the size
        // of 3.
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

// The fields of a line split at its tabs.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        // At the last field tab is npos, and npos - start still reaches past the end, so substr
        // takes the rest.
        out.push_back(line.substr(start, tab - start));
        if (tab == std::string_view::npos) return out;
        start = tab + 1;
    }
}

bool parse_line(std::string_view line, MadeFile &made) {
    const std::vector<std::string_view> f = fields(line);
    // The order matters: the name is checked after unescaping, so "%2E%2E%2Fa.jpg" is judged as
    // "../a.jpg".
    return f.size() == 6 && unescape(f[0], made.file) && album_file(made.file) &&
           unescape(f[1], made.source) && number(f[2], made.stamp.size) &&
           number(f[3], made.stamp.mtime_ns) && number(f[4], made.width) &&
           number(f[5], made.height);
}

} // namespace

std::string manifest_text(const std::vector<MadeFile> &files) {
    std::string text(first_line);
    for (const MadeFile &m : files)
        text += util::url_escape(m.file) + "\t" + util::url_escape(m.source) + "\t" +
                std::to_string(m.stamp.size) + "\t" + std::to_string(m.stamp.mtime_ns) + "\t" +
                std::to_string(m.width) + "\t" + std::to_string(m.height) + "\n";
    return text;
}

std::vector<MadeFile> parse_manifest(std::string_view text) {
    std::vector<MadeFile> files;
    if (!text.starts_with(first_line)) return files;
    text.remove_prefix(first_line.size());
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Made afresh for each line, since a line that fails halfway leaves some members filled.
        MadeFile made;
        if (parse_line(line, made)) files.push_back(std::move(made));
    }
    return files;
}

} // namespace web
