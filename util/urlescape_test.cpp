#include "util/urlescape.h"

#include <gtest/gtest.h>

#include <string>

TEST(Urlescape, EscapesWhatABrowserReadsOtherwiseAndNothingElse) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"IMG_0001.JPG", "IMG_0001.JPG"},
        {"party#1.jpg", "party%231.jpg"},
        {"x%41.jpg", "x%2541.jpg"},
        {"q?mark.jpg", "q%3Fmark.jpg"},
        {"a&copy.jpg", "a%26copy.jpg"},
        {"say\"hi\".jpg", "say%22hi%22.jpg"},
        {"back\\slash.jpg", "back%5Cslash.jpg"},
        {"my trip2.htm", "my%20trip2.htm"},
        {"caf\xc3\xa9.jpg", "caf%C3%A9.jpg"},
        // A colon before the first slash would make the rest a scheme's.
        {"c:d.gif", "c%3Ad.gif"},
        {"http:x.jpg", "http%3Ax.jpg"},
        {std::string("\0\t\x1f\x7f\xff", 5), "%00%09%1F%7F%FF"},
        // Printable ASCII other than the seven stays, the edges 33 and 126 included.
        {"!$'()*+,-./;<=>@[]^_`{|}~", "!$'()*+,-./;<=>@[]^_`{|}~"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(util::url_escape(c.in), c.out) << c.in;
}
