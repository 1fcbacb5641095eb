// A page of the web album from arbitrary names, captions and title: the page's own tags
// stay balanced and every attribute quoted; the title and each caption, the author's HTML,
// stand as written in the heading and the picture's caption and nowhere else as markup
// (the page title and the alt texts are text: no tag, no "<" or ">"); and every name is
// text: the page has the same tags and attributes as with plain names in their place, and
// each link and image source reads back, undoing the escapes, as the page or file it names.
#include "album/pagenames.h"
#include "tests/fuzz/webinput.h"
#include "web/webpages.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A tag as the page has it: its name ("/name" for an end tag) and its attributes.
struct Tag {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
};

// The elements that HTML gives no end tag.
bool is_void(std::string_view name) {
    for (const std::string_view v : {"area", "base", "br", "col", "embed", "hr", "img", "input",
                                     "link", "meta", "source", "track", "wbr"})
        if (name == v) return true;
    return false;
}

bool name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

// Reads a page; false when it is not well formed. What the author wrote goes where it is
// awaited (the title after <h1>, each caption, in order, between <figcaption> and
// </figcaption>) and is taken whole. The reader's own branches are left out of the coverage
// that steers the fuzzer: the pages' making is what it explores.
class Reader {
  public:
    Reader(std::string_view page, std::string_view title, std::vector<std::string> captions)
        : rest_(page), title_(title), captions_(std::move(captions)) {}

    __attribute__((no_sanitize("coverage"))) bool read(std::vector<Tag> &tags) {
        constexpr std::string_view doctype = "<!DOCTYPE html>\n";
        if (!take(doctype)) return false;
        std::vector<std::string> open;
        std::size_t caption = 0;
        while (!rest_.empty()) {
            const std::size_t lt = rest_.find('<');
            if (!plain(rest_.substr(0, lt))) return false;
            if (lt == std::string_view::npos) break;
            rest_.remove_prefix(lt);
            Tag tag;
            if (!read_tag(tag)) return false;
            if (tag.name.starts_with('/')) {
                if (open.empty() || open.back() != tag.name.substr(1)) return false;
                open.pop_back();
            } else if (!is_void(tag.name)) {
                open.push_back(tag.name);
            }
            const std::string_view name = tags.emplace_back(std::move(tag)).name;
            if (name == "style" && !skip_to("</style>")) return false;
            if (name == "title" && !plain_to("</title>")) return false;
            if (name == "h1" && !take(title_)) return false;
            if (name == "figcaption") {
                if (caption == captions_.size() || !take(captions_[caption++])) return false;
                if (!rest_.starts_with("</figcaption>")) return false;
            }
        }
        return open.empty() && caption == captions_.size();
    }

  private:
    // Text of the page's own or from a name: no stray > (a < would start a tag).
    static bool plain(std::string_view text) { return text.find('>') == std::string_view::npos; }

    __attribute__((no_sanitize("coverage"))) bool take(std::string_view what) {
        if (!rest_.starts_with(what)) return false;
        rest_.remove_prefix(what.size());
        return true;
    }

    bool skip_to(std::string_view end) {
        const std::size_t at = rest_.find(end);
        if (at == std::string_view::npos) return false;
        rest_.remove_prefix(at);
        return true;
    }

    bool plain_to(std::string_view end) {
        const std::size_t at = rest_.find(end);
        if (at == std::string_view::npos) return false;
        const std::string_view text = rest_.substr(0, at);
        rest_.remove_prefix(at);
        return text.find_first_of("<>") == std::string_view::npos;
    }

    __attribute__((no_sanitize("coverage"))) std::string word() {
        std::size_t n = 0;
        while (n < rest_.size() && name_char(rest_[n]))
            ++n;
        std::string w(rest_.substr(0, n));
        rest_.remove_prefix(n);
        return w;
    }

    __attribute__((no_sanitize("coverage"))) bool read_tag(Tag &tag) {
        take("<");
        const bool end = take("/");
        tag.name = (end ? "/" : "") + word();
        if (tag.name.empty() || tag.name == "/") return false;
        while (take(" ")) {
            std::string name = word();
            if (name.empty()) return false;
            std::string value;
            if (take("=\"")) {
                const std::size_t quote = rest_.find('"');
                if (quote == std::string_view::npos) return false;
                value = rest_.substr(0, quote);
                rest_.remove_prefix(quote + 1);
            }
            // Texts in attributes are text.
            if (name == "alt" && value.find_first_of("<>") != std::string::npos) return false;
            tag.attributes.emplace_back(std::move(name), std::move(value));
        }
        return take(">");
    }

    std::string_view rest_;
    std::string_view title_;
    std::vector<std::string> captions_;
};

int hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// What a link stands for, its escapes undone; a % that escapes nothing fails the run, as it
// would lead elsewhere.
std::string unescaped(std::string_view link) {
    std::string out;
    for (std::size_t i = 0; i < link.size(); ++i) {
        if (link[i] != '%') {
            out += link[i];
            continue;
        }
        if (i + 2 >= link.size() || hex(link[i + 1]) < 0 || hex(link[i + 2]) < 0) std::abort();
        out += static_cast<char>(hex(link[i + 1]) * 16 + hex(link[i + 2]));
        i += 2;
    }
    return out;
}

std::vector<Tag> tags_of(const web::Album &album, std::size_t n) {
    const bool contents = n == web::page_count(album);
    std::vector<std::string> captions;
    const std::size_t first = (n - 1) * web::pictures_per_page;
    for (std::size_t k = first;
         !contents && k < album.pictures.size() && k < first + web::pictures_per_page; ++k)
        if (!album.pictures[k].caption.empty()) captions.push_back(album.pictures[k].caption);
    std::vector<Tag> tags;
    if (!Reader(web::album_page(album, n), album.title, captions).read(tags)) std::abort();
    return tags;
}

// Every picture of the page has an image that shows its own file, and every link of the
// album, but those within the page and the one to the licence, leads to one of its pages or
// to the copy of one of the page's pictures.
void check_links(const web::Album &album, std::size_t n, const std::vector<Tag> &tags) {
    const bool contents = n == web::page_count(album);
    const std::size_t first = contents ? 0 : (n - 1) * web::pictures_per_page;
    const std::size_t end = contents
                                ? album.pictures.size()
                                : std::min(album.pictures.size(), first + web::pictures_per_page);
    std::size_t k = first;
    for (const Tag &tag : tags) {
        for (const auto &[name, value] : tag.attributes) {
            if (tag.name == "img" && name == "src") {
                if (k == end) std::abort();
                const web::AlbumPicture &p = album.pictures[k++];
                if (unescaped(value) != (contents ? p.thumb : p.name)) std::abort();
            }
            if (tag.name == "a" && name == "href" && !value.starts_with('#') &&
                !value.starts_with("https://")) {
                const std::string page = unescaped(value.substr(0, value.find('#')));
                bool found = false;
                for (std::size_t m = 1; m <= web::page_count(album); ++m)
                    found =
                        found || page == album::page_name(album.base, static_cast<long long>(m));
                // A picture of the page leads to its own copy, the larger view.
                for (std::size_t j = first; !contents && j < end; ++j)
                    found = found || page == album.pictures[j].name;
                if (!found) std::abort();
            }
        }
    }
    if (k != end) std::abort();
}

// The tags with the values that follow from a name left out.
bool same_shape(const std::vector<Tag> &a, const std::vector<Tag> &b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name || a[i].attributes.size() != b[i].attributes.size())
            return false;
        for (std::size_t j = 0; j < a[i].attributes.size(); ++j) {
            const auto &[name, value] = a[i].attributes[j];
            if (name != b[i].attributes[j].first) return false;
            // A picture's larger view links its own copy: with a plain name, "nK.jpg", which
            // no page of the album is named.
            const std::string &plain_value = b[i].attributes[j].second;
            const bool from_name =
                name == "src" || name == "alt" ||
                (name == "href" && plain_value.starts_with('n') && plain_value.ends_with(".jpg"));
            if (!from_name && value != b[i].attributes[j].second) return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const fuzz_input::WebInput in =
        fuzz_input::web_input({reinterpret_cast<const char *>(data), size});
    const std::vector<Tag> tags = tags_of(in.album, in.page);
    check_links(in.album, in.page, tags);
    web::Album plain = in.album;
    for (std::size_t k = 0; k < plain.pictures.size(); ++k) {
        web::AlbumPicture &p = plain.pictures[k];
        const bool own_thumb = p.thumb == p.name;
        p.name = "n" + std::to_string(k) + ".jpg";
        p.thumb = own_thumb ? p.name : "thumbs/" + p.name;
    }
    if (!same_shape(tags, tags_of(plain, in.page))) std::abort();
    return 0;
}
