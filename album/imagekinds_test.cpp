/*
 * Checks the picture-kind lookups against build::image_kinds itself, so the first test follows a
 * change of that table without an edit. It sends each known ending through the lookups in lower
 * and upper case and lets the table decide which answer is due. The second test uses fixed rows
 * instead, and they hold only while .jpg is the listed JPEG ending and .jpeg and .jpe are
 * unlisted.
 */
#include "album/imagekinds.h"

#include "buildsettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Reads the table directly, so the expected answer does not come from the functions under test.
bool in_table(std::string_view ending) {
    return std::any_of(build::image_kinds.begin(), build::image_kinds.end(),
                       [ending](const build::ImageKind &k) { return k.ending == ending; });
}

std::string upper(std::string_view s) {
    std::string u(s);
    std::transform(u.begin(), u.end(), u.begin(), [](char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    });
    return u;
}

// Over every ending the program knows, in both cases: a listed one is the format of its own
// kind and never unlisted; any other is unlisted and no kind's.
TEST(ImageKinds, EachEndingIsListedAsItsOwnKindOrUnlistedNeverBoth) {
    for (const album::KnownEnding &e : album::known_endings()) {
        for (const std::string &name :
             {"IMG_1" + std::string(e.ending), "IMG_1" + upper(e.ending)}) {
            if (in_table(e.ending)) {
                EXPECT_EQ(album::kind_of(name), e.format) << name;
                EXPECT_EQ(album::unlisted_ending(name), "") << name;
            } else {
                EXPECT_EQ(album::kind_of(name), "") << name;
                EXPECT_FALSE(album::listed_kind(name)) << name;
                EXPECT_EQ(album::unlisted_ending(name), e.ending) << name;
            }
        }
    }
    for (const build::ImageKind &k : build::image_kinds) {
        EXPECT_TRUE(album::listed_kind("a" + upper(k.ending))) << k.ending;
        EXPECT_EQ(album::unlisted_ending(k.ending), "") << "an ending alone names no picture";
    }
    // Only the end of the whole name counts: "a.jpg.txt" ends in ".txt", whatever stands before
    // it.
    EXPECT_EQ(album::kind_of("a.jpg.txt"), "");
    EXPECT_EQ(album::unlisted_ending("a.png.txt"), "");
}

// "IMG_1.JPEG" loses its five-character ending and gains ".jpg"; "IMG_1.JPG" is listed already and
// keeps its capitals.
TEST(ImageKinds, AnUnlistedEndingOfAListedFormatReadsAsTheListedOne) {
    const struct {
        const char *name, *read_as;
    } rows[] = {
        {"IMG_1.JPEG", "IMG_1.jpg"}, {"IMG_1.jpe", "IMG_1.jpg"}, {"IMG_1.JPG", "IMG_1.JPG"},
        {"IMG_1.png", "IMG_1.png"},  {"IMG_1.gif", "IMG_1.gif"}, {"jpeg", "jpeg"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(album::with_listed_ending(row.name), row.read_as) << row.name;
}

} // namespace
