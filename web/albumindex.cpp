#include "web/albumindex.h"

#include "buildsettings.h"
#include "util/htmltext.h"
#include "util/urlescape.h"
#include "web/webpages.h"

namespace web {

namespace {

// The album pages' look in a few rules: the same words and colours, a link a finger's
// width at least, the thumbnails at most 160 pixels high.
constexpr std::string_view style =
    "body{margin:0 auto;max-width:64rem;padding:0 1rem;font-family:sans-serif;"
    "line-height:1.45;color:#222;background:#fff}\n"
    "h1{font-size:1.6rem;margin:1rem 0 .5rem}\n"
    ".albums{display:flex;flex-wrap:wrap;gap:1rem;padding:0;list-style:none}\n"
    ".albums a{display:block;min-width:44px;min-height:44px;color:#036}\n"
    "a:focus-visible{outline:3px solid #036;outline-offset:2px}\n"
    ".albums img{display:block;width:auto;height:auto;max-width:100%;max-height:160px}\n"
    "footer{margin:1.5rem 0;font-size:.9rem;color:#555}\n";

std::string size_attributes(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    return " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"";
}

} // namespace

std::string index_page(const Manifest &manifest, const std::string &lang) {
    std::string html = "<!DOCTYPE html>\n<html" +
                       (lang.empty() ? std::string() : " lang=\"" + lang + "\"") +
                       ">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                       "<title>Albums</title>\n<style>\n" +
                       std::string(style) +
                       "</style>\n</head>\n<body>\n<header>\n<h1>Albums</h1>\n</header>\n<main>\n";
    html += "<ul class=\"albums\">\n";
    for (const AlbumListing &a : manifest.albums) {
        if (a.first_page.empty()) continue;
        // The title as text: a link of the author's own inside this one would break it.
        const std::string title = plain_text(a.title);
        html += "<li><a href=\"" + util::url_escape(a.first_page) + "\">";
        if (!a.thumb.empty())
            html += "<img src=\"" + util::url_escape(a.thumb) + "\"" +
                    size_attributes(a.thumb_width, a.thumb_height) + " alt=\"\">";
        html += (title.empty() ? util::html_text(a.base) : title) + "</a></li>\n";
    }
    html += "</ul>\n</main>\n<footer>File created with program snapleaf " +
            std::string(build::page_credit) + "</footer>\n";
    return html + "</body>\n</html>\n";
}

} // namespace web
