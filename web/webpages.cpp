/*
 * Builds the HTML text of an album's pages from an Album that it only reads, keeping no state
 * between calls. album_page sends the last page number to contents_page and the others to
 * picture_page; both open with head, set the same navigation bar above and below their content and
 * close with the credit. A thumbnail's link reaches its picture because id_of and page_of start
 * from the same zero-based index into album.pictures that picture_page walks. Title and captions
 * go in as HTML, while file names are raw text, escaped for the place where they stand.
 */
#include "web/webpages.h"

#include "buildsettings.h"
#include "util/urlescape.h"

#include <string_view>

namespace web {

namespace {

// Small enough to sit in every page: no file for the browser to fetch first. Every link
// of the navigation is a target of at least 44 by 44 CSS pixels, a finger's width; the
// copies, twice the shown size, are shown at most 380 pixels high and never wider than the
// screen.
constexpr std::string_view style =
    "body{margin:0 auto;max-width:64rem;padding:0 1rem;font-family:sans-serif;"
    "line-height:1.45;color:#222;background:#fff}\n"
    "h1{font-size:1.6rem;margin:1rem 0 .5rem}\n"
    "nav{display:flex;flex-wrap:wrap;align-items:center;gap:.5rem;margin:.75rem 0}\n"
    "nav a,nav span{display:inline-flex;align-items:center;justify-content:center;"
    "box-sizing:border-box;min-width:44px;min-height:44px;padding:0 .75rem}\n"
    "nav a{border:1px solid #999;border-radius:.4rem;text-decoration:none;color:#036}\n"
    "nav span.off{color:#999}\n"
    "figure{margin:1.5rem 0}\n"
    "figure img{display:block;width:auto;height:auto;max-width:100%;max-height:380px}\n"
    "figcaption{margin-top:.5rem;overflow-wrap:anywhere}\n"
    ".thumbs{display:flex;flex-wrap:wrap;gap:.5rem;padding:0;list-style:none}\n"
    ".thumbs a{display:block}\n"
    ".thumbs img{display:block;width:auto;height:auto;max-width:100%;max-height:160px}\n"
    "footer{margin:1.5rem 0;font-size:.9rem;color:#555}\n";

std::string escaped_text(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string number(std::size_t n) {
    return std::to_string(n);
}

// The number counts through the whole album rather than starting again on each page: index 10, the
// first picture of page 2, is p11.
std::string id_of(std::size_t k) {
    std::string id(1, 'p');
    return id.append(number(k + 1));
}

// Indices 0 to 9 give page 1 and index 10 gives page 2. This must agree with the range
// picture_page shows for a page, or the thumbnails' links miss their pictures.
std::size_t page_of(std::size_t k) {
    return k / pictures_per_page + 1;
}

// A link of the navigation, or the same words unlinked where there is nowhere to go.
std::string nav_item(const Album &album, std::string_view words, std::size_t target,
                     std::size_t here) {
    // Pages count from 1, so a target of 0 stands for no such page.
    if (target == 0 || target == here)
        return "<span class=\"off\">" + std::string(words) + "</span>";
    return "<a href=\"" + util::url_escape(page_name(album.base, target)) + "\">" +
           std::string(words) + "</a>";
}

std::string navigation(const Album &album, std::size_t n, std::string_view label) {
    // The count includes the contents page, so it is also that page's number: the target of "All
    // pictures", and what "Next" leads to from the last page of pictures.
    const std::size_t count = page_count(album);
    return "<nav aria-label=\"" + std::string(label) + "\">" + nav_item(album, "First", 1, n) +
           nav_item(album, "Previous", n > 1 ? n - 1 : 0, n) +
           nav_item(album, "Next", n < count ? n + 1 : 0, n) +
           nav_item(album, "All pictures", count, n) + "<span>page " + number(n) + " of " +
           number(count) + "</span></nav>\n";
}

std::string size_attributes(int width, int height) {
    // An unknown size leaves both attributes out, as a width or height of 0 would hide the
    // picture. Known sizes let the browser keep the room free before the picture has loaded.
    if (width <= 0 || height <= 0) return {};
    return " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"";
}

std::string alt_of(const AlbumPicture &p) {
    // A caption made of tags alone also comes out empty here and falls back to the name.
    // plain_text has already turned quotes into entities, so only the raw name still needs
    // escaping.
    const std::string text = plain_text(p.caption);
    return text.empty() ? escaped_text(p.name) : text;
}

// The page's head; its title is the album's heading as text, then the words that follow it.
std::string head(const Album &album, std::string_view title_words) {
    // A title element shows tags as literal characters, so the heading's tags are taken out here,
    // while the h1 keeps them.
    std::string title = plain_text(album.title);
    if (!title_words.empty()) title += (title.empty() ? "" : "  ") + std::string(title_words);
    return "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<title>" +
           title + "</title>\n<style>\n" + std::string(style) + "</style>\n</head>\n<body>\n";
}

std::string page_credit() {
    return "<footer>File created with program snapleaf " + std::string(build::page_credit) +
           "</footer>\n";
}

std::string picture_page(const Album &album, std::size_t n) {
    const std::string part = n == 1 ? "" : "part " + number(n);
    std::string html = head(album, part);
    html += "<header>\n<h1>" + album.title + (part.empty() ? "" : "  " + part) + "</h1>\n";
    html += navigation(album, n, "pages") + "</header>\n<main>\n";
    // Page 2 starts at index 10; with 12 pictures the loop then stops after index 11, at the end
    // of the album.
    const std::size_t first = (n - 1) * pictures_per_page;
    for (std::size_t k = first; k < album.pictures.size() && k < first + pictures_per_page; ++k) {
        const AlbumPicture &p = album.pictures[k];
        // The first two are in view at once; the others load as the reader nears them.
        const std::string lazy = k - first < 2 ? "" : " loading=\"lazy\"";
        html += "<figure id=\"" + id_of(k) + "\"><img src=\"" + util::url_escape(p.name) + "\"" +
                size_attributes(p.width, p.height) + " alt=\"" + alt_of(p) + "\"" + lazy + ">\n";
        // The caption goes in unescaped so that its own tags take effect; an empty one gets no
        // figcaption element.
        if (!p.caption.empty()) html += "<figcaption>" + p.caption + "</figcaption>\n";
        html += "</figure>\n";
    }
    html += "</main>\n" + navigation(album, n, "pages, again") + page_credit();
    return html + "</body>\n</html>\n";
}

std::string contents_page(const Album &album, std::size_t n) {
    std::string html = head(album, "all pictures");
    html += "<header>\n<h1>" + album.title + "</h1>\n" + navigation(album, n, "pages") +
            "</header>\n<main>\n<h2>All pictures</h2>\n";
    // An album without pictures gets no list at all, only the heading, the credits and the
    // navigation.
    if (!album.pictures.empty()) {
        html += "<ul class=\"thumbs\">\n";
        for (std::size_t k = 0; k < album.pictures.size(); ++k) {
            const AlbumPicture &p = album.pictures[k];
            // The # is added outside url_escape, so that it still parts the page name from the id:
            // index 10 of the album "trip" links to trip2.htm#p11.
            html += "<li><a href=\"" + util::url_escape(page_name(album.base, page_of(k))) + "#" +
                    id_of(k) + "\"><img src=\"" + util::url_escape(p.thumb) + "\"" +
                    size_attributes(p.thumb_width, p.thumb_height) + " alt=\"" + alt_of(p) + "\"" +
                    (k < 2 ? "" : " loading=\"lazy\"") + "></a></li>\n";
        }
        html += "</ul>\n";
    }
    html += "<p>This photo collection displayed using SNAPLEAF</p>\n<p>" +
            std::string(build::closing_credit) + "</p>\n<p><a href=\"" +
            std::string(build::web_address) + "\">" + std::string(build::web_link_text) +
            "</a></p>\n</main>\n";
    html += navigation(album, n, "pages, again") + page_credit();
    return html + "</body>\n</html>\n";
}

} // namespace

// The division rounds up, then the contents page is added: 0 pictures give 1 page, 10 give 2 and
// 11 give 3.
std::size_t page_count(const Album &album) {
    return (album.pictures.size() + pictures_per_page - 1) / pictures_per_page + 1;
}

// The contents page is named by its number like the others, so its name moves as the album grows:
// trip2.htm with 10 pictures, trip3.htm with 11.
std::string page_name(const std::string &base, std::size_t n) {
    return base + (n == 1 ? "" : number(n)) + ".htm";
}

// For an empty album page 1 is already the last, so base.htm is then the contents page.
std::string album_page(const Album &album, std::size_t n) {
    return n == page_count(album) ? contents_page(album, n) : picture_page(album, n);
}

// One pass over the bytes, with a blank held back until the next visible character. A removed tag
// leaves no blank behind, so "<b>bold</b>er" becomes "bolder". Bytes of multi-byte UTF-8
// characters match none of the tests and pass through unchanged.
std::string plain_text(const std::string &html) {
    std::string out;
    bool in_tag = false;
    bool blank = false;
    for (const char c : html) {
        if (in_tag) {
            if (c == '>') in_tag = false;
            continue;
        }
        if (c == '<') {
            in_tag = true;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            // White space before the first visible character is dropped, since nothing has been
            // written yet; at the end of the text a pending blank is simply never written.
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        // The result is also placed inside a double-quoted alt attribute, which a bare quote would
        // end. An & is passed on as it is, so that &amp; does not turn into &amp;amp;.
        out += c == '"' ? "&quot;" : c == '>' ? "&gt;" : std::string(1, c);
    }
    return out;
}

} // namespace web
