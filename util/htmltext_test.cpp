/*
 * Compares whole results from a table, so an entity escaped twice or a changed byte shows up; the
 * apostrophe and the two UTF-8 bytes of an accented letter must pass through untouched.
 */
#include "util/htmltext.h"

#include <gtest/gtest.h>

#include <string>

TEST(HtmlText, TurnsTheFourMarkupCharactersIntoEntitiesAndNothingElse) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"IMG_0001.JPG", "IMG_0001.JPG"},
        {"<svg\tonload=alert(1)>.jpg", "&lt;svg\tonload=alert(1)&gt;.jpg"},
        {"a&b.jpg", "a&amp;b.jpg"},
        {"\"q\".jpg", "&quot;q&quot;.jpg"},
        {"&amp;", "&amp;amp;"}, // an entity typed in a name is shown as typed
        {"it's caf\xc3\xa9.jpg", "it's caf\xc3\xa9.jpg"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(util::html_text(c.in), c.out) << c.in;
}
