#include "web/webpages.h"

#include "album/pagenames.h"

#include "util/htmltext.h"

#include "buildsettings.h"
#include "util/urlescape.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

namespace web {

namespace {

// Small enough to sit in every page: no file for the browser to fetch first. Every link
// of the navigation is a target of at least 44 by 44 CSS pixels, a finger's width; the
// copies, twice the shown size, are shown at most 380 pixels high and never wider than the
// screen. Every word stands out from its ground by at least 4.5 to 1; the navigation's
// words with nowhere to go are plain text, without the links' frame, and a link that has
// the keyboard's focus is ringed.
constexpr std::string_view style =
    "body{margin:0 auto;max-width:64rem;padding:0 1rem;font-family:sans-serif;"
    "line-height:1.45;color:#222;background:#fff}\n"
    "h1{font-size:1.6rem;margin:1rem 0 .5rem}\n"
    "nav{display:flex;flex-wrap:wrap;align-items:center;gap:.5rem;margin:.75rem 0}\n"
    "nav a,nav span{display:inline-flex;align-items:center;justify-content:center;"
    "box-sizing:border-box;min-width:44px;min-height:44px;padding:0 .75rem}\n"
    "nav a{border:1px solid #036;border-radius:.4rem;text-decoration:none;color:#036}\n"
    "a:focus-visible{outline:3px solid #036;outline-offset:2px}\n"
    "figure{margin:1.5rem 0}\n"
    "figure img{display:block;width:auto;height:auto;max-width:100%;max-height:380px}\n"
    "figcaption{margin-top:.5rem;overflow-wrap:anywhere}\n"
    ".thumbs{display:flex;flex-wrap:wrap;gap:.5rem;padding:0;list-style:none}\n"
    "figure a,.thumbs a{display:block;width:fit-content;max-width:100%;min-width:44px;"
    "min-height:44px}\n"
    ".thumbs img{display:block;width:auto;height:auto;max-width:100%;max-height:160px}\n"
    "footer{margin:1.5rem 0;font-size:.9rem;color:#555}\n";

// Appends each part to html.
template <typename... Parts> void add(std::string &html, const Parts &...parts) {
    (html.append(parts), ...);
}

// Appends the number to html.
void add_number(std::string &html, std::size_t n) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    html.append(digits, end);
}

bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A language tag as a page may carry it: a language of two or three letters, then subtags
// of one to eight letters or digits, each after a hyphen.
bool well_formed_tag(std::string_view tag) {
    const std::size_t first = std::min(tag.find('-'), tag.size());
    if (first < 2 || first > 3 || !std::ranges::all_of(tag.substr(0, first), is_letter))
        return false;
    for (std::size_t at = first; at < tag.size();) {
        const std::size_t end = std::min(tag.find('-', at + 1), tag.size());
        const std::string_view sub = tag.substr(at + 1, end - at - 1);
        if (sub.empty() || sub.size() > 8 || !std::ranges::all_of(sub, [](char c) {
                return is_letter(c) || (c >= '0' && c <= '9');
            }))
            return false;
        at = end;
    }
    return true;
}

// Indices 0 to 9 give page 1 and index 10 gives page 2. This must agree with the range
// picture_page shows for a page, or the thumbnails' links miss their pictures.
std::size_t page_of(std::size_t k) {
    return k / pictures_per_page + 1;
}

// The addresses of the album's pages, as a link on another of its pages gives them, each
// made when first asked for: a page of pictures links four others.
class PageHrefs {
  public:
    explicit PageHrefs(const Album &album) : album_(album), hrefs_(page_count(album)) {}
    /// The number of pages. No error.
    std::size_t size() const { return hrefs_.size(); }
    /// The address of page n (1 .. size). No error.
    const std::string &operator[](std::size_t n) {
        std::string &href = hrefs_[n - 1];
        if (href.empty())
            href = util::url_escape(album::page_name(album_.base, static_cast<long long>(n)));
        return href;
    }

  private:
    const Album &album_;
    std::vector<std::string> hrefs_; // by page, empty until made
};

// A link of the navigation, or the same words unlinked where there is nowhere to go.
void add_nav_item(std::string &html, PageHrefs &hrefs, std::string_view words, std::size_t target,
                  std::size_t here) {
    if (target == 0 || target == here)
        add(html, "<span>", words, "</span>");
    else
        add(html, "<a href=\"", hrefs[target], "\">", words, "</a>");
}

void add_navigation(std::string &html, PageHrefs &hrefs, std::size_t n, std::string_view label) {
    const std::size_t count = hrefs.size();
    add(html, "<nav aria-label=\"", label, "\">");
    add_nav_item(html, hrefs, "First", 1, n);
    add_nav_item(html, hrefs, "Previous", n > 1 ? n - 1 : 0, n);
    add_nav_item(html, hrefs, "Next", n < count ? n + 1 : 0, n);
    add_nav_item(html, hrefs, "All pictures", count, n);
    html += "<span aria-current=\"page\">page ";
    add_number(html, n);
    html += " of ";
    add_number(html, count);
    html += "</span></nav>\n";
}

void add_size_attributes(std::string &html, int width, int height) {
    if (width <= 0 || height <= 0) return;
    html += " width=\"";
    add_number(html, static_cast<std::size_t>(width));
    html += "\" height=\"";
    add_number(html, static_cast<std::size_t>(height));
    html += '"';
}

void add_id(std::string &html, std::size_t k) {
    html += 'p';
    add_number(html, k + 1);
}

// A picture without a caption is told by its name; its ending says nothing to a listener.
std::string alt_of(const AlbumPicture &p) {
    std::string text = plain_text(p.caption);
    if (!text.empty()) return text;
    const std::size_t dot = p.name.rfind('.');
    return util::html_text(dot == 0 || dot == std::string::npos
                               ? std::string_view(p.name)
                               : std::string_view(p.name).substr(0, dot));
}

// The language the pages are read in: the one the title line's opening tag gives, else
// the locale's; nothing rather than a guess.
std::string language_of(const Album &album) {
    const std::string said = title_language(album.title);
    return said.empty() ? album.locale_language : said;
}

// The head of page n, with its links to the neighbouring pages, so that a browser or a
// reader can step on; its title is the album's heading as text, then the words that follow
// it.
void add_head(std::string &html, const Album &album, PageHrefs &hrefs, std::size_t n,
              std::string_view title_words) {
    const std::string title = plain_text(album.title);
    const std::string language = language_of(album);
    html += "<!DOCTYPE html>\n<html";
    if (!language.empty()) add(html, " lang=\"", language, "\"");
    add(html, ">\n<head>\n<meta charset=\"utf-8\">\n",
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n", "<title>",
        title);
    if (!title_words.empty()) add(html, title.empty() ? "" : "  ", title_words);
    html += "</title>\n";
    if (n > 1) add(html, "<link rel=\"prev\" href=\"", hrefs[n - 1], "\">\n");
    if (n < hrefs.size()) add(html, "<link rel=\"next\" href=\"", hrefs[n + 1], "\">\n");
    add(html, "<style>\n", style, "</style>\n</head>\n<body>\n");
}

void add_page_credit(std::string &html) {
    add(html, "<footer>File created with program snapleaf ", build::page_credit, "</footer>\n");
}

// A page's text is some kilobytes: one allocation, as a rule.
constexpr std::size_t page_room = 16384;

std::string picture_page(const Album &album, std::size_t n) {
    PageHrefs hrefs(album);
    std::string part;
    if (n != 1) {
        part = "part ";
        add_number(part, n);
    }
    std::string html;
    html.reserve(page_room);
    add_head(html, album, hrefs, n, part);
    add(html, "<header>\n<h1>", album.title);
    if (!part.empty()) add(html, "  ", part);
    html += "</h1>\n";
    add_navigation(html, hrefs, n, "pages");
    html += "</header>\n<main>\n";
    const std::size_t first = (n - 1) * pictures_per_page;
    for (std::size_t k = first; k < album.pictures.size() && k < first + pictures_per_page; ++k) {
        const AlbumPicture &p = album.pictures[k];
        // The first two are in view at once; the others load as the reader nears them. The
        // picture leads to its copy alone, the larger view, which is twice the shown size.
        const std::string copy = util::url_escape(p.name);
        html += "<figure id=\"";
        add_id(html, k);
        add(html, "\"><a href=\"", copy, "\"><img src=\"", copy, "\"");
        add_size_attributes(html, p.width, p.height);
        add(html, " alt=\"", alt_of(p), "\"", k - first < 2 ? "" : " loading=\"lazy\"", "></a>\n");
        if (!p.caption.empty()) add(html, "<figcaption>", p.caption, "</figcaption>\n");
        html += "</figure>\n";
    }
    html += "</main>\n";
    add_navigation(html, hrefs, n, "pages, again");
    add_page_credit(html);
    html += "</body>\n</html>\n";
    return html;
}

std::string contents_page(const Album &album, std::size_t n) {
    PageHrefs hrefs(album);
    std::string html;
    html.reserve(page_room + album.pictures.size() * 160);
    add_head(html, album, hrefs, n, "all pictures");
    add(html, "<header>\n<h1>", album.title, "</h1>\n");
    add_navigation(html, hrefs, n, "pages");
    html += "</header>\n<main>\n<h2>All pictures</h2>\n";
    if (!album.pictures.empty()) {
        html += "<ul class=\"thumbs\">\n";
        for (std::size_t k = 0; k < album.pictures.size(); ++k) {
            const AlbumPicture &p = album.pictures[k];
            add(html, "<li><a href=\"", hrefs[page_of(k)], "#");
            add_id(html, k);
            add(html, "\"><img src=\"", util::url_escape(p.thumb), "\"");
            add_size_attributes(html, p.thumb_width, p.thumb_height);
            add(html, " alt=\"", alt_of(p), "\"", k < 2 ? "" : " loading=\"lazy\"", "></a></li>\n");
        }
        html += "</ul>\n";
    }
    add(html, "<p>This photo collection displayed using SNAPLEAF</p>\n<p>", build::closing_credit,
        "</p>\n<p><a href=\"", build::web_address, "\">", build::web_link_text,
        "</a></p>\n</main>\n");
    add_navigation(html, hrefs, n, "pages, again");
    add_page_credit(html);
    html += "</body>\n</html>\n";
    return html;
}

} // namespace

std::size_t pages_for(std::size_t pictures) {
    return (pictures + pictures_per_page - 1) / pictures_per_page + 1;
}

std::size_t page_count(const Album &album) {
    return pages_for(album.pictures.size());
}

// For an empty album page 1 is already the last, so base.htm is then the contents page.
std::string album_page(const Album &album, std::size_t n) {
    return n == page_count(album) ? contents_page(album, n) : picture_page(album, n);
}

std::string language_tag(std::string_view locale) {
    locale = locale.substr(0, locale.find_first_of(".@"));
    const std::string_view language = locale.substr(0, locale.find('_'));
    const std::string_view territory =
        language.size() == locale.size() ? std::string_view() : locale.substr(language.size() + 1);
    if (language.size() < 2 || language.size() > 3 || !std::ranges::all_of(language, is_letter))
        return {};
    std::string tag;
    for (const char c : language)
        tag += static_cast<char>(c | 0x20);
    // A territory is two letters (FR) or a region of three digits (419).
    if (territory.size() == 2 && std::ranges::all_of(territory, is_letter)) {
        tag += '-';
        for (const char c : territory)
            tag += static_cast<char>(c & ~0x20);
    } else if (territory.size() == 3 &&
               std::ranges::all_of(territory, [](char c) { return c >= '0' && c <= '9'; })) {
        tag += '-';
        tag += territory;
    }
    return tag;
}

std::string title_language(std::string_view title) {
    std::size_t at = title.find_first_not_of(" \t");
    if (at == std::string_view::npos || title[at] != '<' || at + 1 == title.size() ||
        !is_letter(title[at + 1]))
        return {};
    at = title.find_first_of(" \t/>", at);
    // The opening tag's attributes, one by one: a name, then = and a value, bare or quoted.
    while (at < title.size() && title[at] != '>') {
        if (title[at] == ' ' || title[at] == '\t' || title[at] == '/') {
            ++at;
            continue;
        }
        const std::size_t name_end = std::min(title.find_first_of(" \t/>=", at), title.size());
        const std::string_view name = title.substr(at, name_end - at);
        at = name_end;
        std::string_view value;
        if (at < title.size() && title[at] == '=') {
            ++at;
            const char quote = at < title.size() ? title[at] : '\0';
            const bool quoted = quote == '"' || quote == '\'';
            const std::size_t start = at + (quoted ? 1 : 0);
            const std::size_t end =
                std::min(quoted ? title.find(quote, start) : title.find_first_of(" \t>", start),
                         title.size());
            value = title.substr(start, end - start);
            at = end + (quoted ? 1 : 0);
        }
        if (name.size() == 4 && std::ranges::equal(name, std::string_view("lang"),
                                                   [](char a, char b) { return (a | 0x20) == b; }))
            return well_formed_tag(value) ? std::string(value) : std::string();
    }
    return {};
}

std::string plain_text(const std::string &html) {
    // What ends a run of characters taken as they are.
    constexpr auto special = [] {
        std::array<bool, 256> is{};
        for (const unsigned char c : {'<', '>', '"', ' ', '\t', '\n', '\r'})
            is[c] = true;
        return is;
    }();
    std::string out;
    out.reserve(html.size());
    bool blank = false;
    for (std::size_t at = 0; at < html.size();) {
        const char c = html[at];
        if (c == '<') {
            // A tag, to its end; one never closed takes the rest.
            at = html.find('>', at);
            if (at == std::string::npos) break;
            ++at;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            blank = !out.empty();
            ++at;
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        if (c == '"' || c == '>') {
            out += c == '"' ? "&quot;" : "&gt;";
            ++at;
            continue;
        }
        std::size_t end = at + 1;
        while (end < html.size() && !special[static_cast<unsigned char>(html[end])])
            ++end;
        out.append(html, at, end - at);
        at = end;
    }
    return out;
}

} // namespace web
