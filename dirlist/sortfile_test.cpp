/*
 * Checks the order that SORTFILE gives a listing and the lookups made in the sorted table. Names
 * enter through STUFFDIR, which splits each into its upper-cased form and the set of its
 * lower-case letters. After the sort, spelling joins the two again, so a name parted from its case
 * bits would come out misspelt. The lookup test calls SORTFILE first, because the entry numbers it
 * expects are those of the sorted table.
 */
#include "dirlist/sortfile.h"

#include "dirlist/dirget.h"
#include "dirlist/listing.h"
#include "dirlist/stuffdir.h"
#include "host/base/zeroed.h"
#include "util/upper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace dirlist;

namespace {

using Names = std::vector<std::string>;

// Stores the names as the lister does.
host::Zeroed<Listing> list_names(const Names &names) {
    host::Zeroed<Listing> fresh;
    Listing &listing = *fresh;
    for (const auto &n : names) {
        host::SEARCHREC r;
        r.NAME = host::STRING(n);
        // STUFFDIR raises NUMFILS before it stores, so the first name lands at entry 1, where the
        // loop in sorted starts.
        STUFFDIR(listing, r);
    }
    return fresh;
}

// The spellings after the sort.
Names sorted(const Names &names) {
    const host::Zeroed<Listing> fresh = list_names(names);
    // The const covers only the holder: the Listing it gives out can still be changed by the sort.
    Listing &listing = *fresh;
    SORTFILE(listing);
    Names out;
    for (int i = 1; i <= listing.NUMFILS; ++i) {
        const std::string n = spelling(listing, i).str();
        out.push_back(n);
    }
    return out;
}

} // namespace

TEST(Sortfile, OrdersByByteCodesMovingWholeEntries) {
    // Upper-casing matters for "_x.jpg": Z (90) comes before the underscore (95), but a small z
    // (122) would come after it.
    const struct {
        Names in, out;
    } cases[] = {
        {{}, {}},
        {{"ONE.JPG"}, {"ONE.JPG"}},
        {{"X.JPG", "X.GIF", "X.BMP"}, {"X.BMP", "X.GIF", "X.JPG"}},
        {{"IMG2.JPG", "IMG10.JPG"}, {"IMG10.JPG", "IMG2.JPG"}},
        {{"A1.JPG", "A.JPG"}, {"A.JPG", "A1.JPG"}},
        {{"AB", "A", "ABC"}, {"A", "AB", "ABC"}},
        {{"_.JPG", "Z.JPG", "1.JPG", "..JPG", "\xe9.JPG"},
         {"..JPG", "1.JPG", "Z.JPG", "_.JPG", "\xe9.JPG"}},
        {{"B.GIF", "A.JPG", "B.GIF", "A.JPG"}, {"A.JPG", "A.JPG", "B.GIF", "B.GIF"}},
        // Whole names: what follows the 12th character decides.
        {{"IMG_20240101_999999.jpg", "IMG_20240101_123456.jpg"},
         {"IMG_20240101_123456.jpg", "IMG_20240101_999999.jpg"}},
        // The upper-cased name first, then the spelling in byte order.
        {{"b.jpg", "img_1.jpg", "IMG_1.jpg", "A.JPG", "Img_1.JPG", "IMG_1.JPG", "a.jpg"},
         {"A.JPG", "a.jpg", "b.jpg", "IMG_1.JPG", "IMG_1.jpg", "Img_1.JPG", "img_1.jpg"}},
        {{"_x.jpg", "Zx.jpg", "zx.jpg"}, {"Zx.jpg", "zx.jpg", "_x.jpg"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sorted(c.in), c.out);
}

TEST(Sortfile, AFullTableInAnyOrderEndsInOrderWithEveryEntryMovedWhole) {
    // Many cycles of every length, case variants among them.
    Names names;
    // These 999 names fill entries 1 to MAXFN - 1. The numbers repeat after 400, so there are
    // exact duplicates as well as case variants: 2 and 402 both give "Pic2.jpG", while 802 gives
    // "pic2.jpG".
    for (int i = 0; i < MAXFN - 1; ++i) {
        std::string n = "Pic" + std::to_string(i % 400) + ".jpg";
        if (i % 3 == 1) n[0] = 'p';
        if (i % 5 == 2) n.back() = 'G';
        names.push_back(n);
    }
    std::shuffle(names.begin(), names.end(), std::mt19937(7));
    Names expected = names;
    // Names that tie here are identical strings, so it does not matter that std::sort may swap
    // equal ones.
    std::sort(expected.begin(), expected.end(), [](const std::string &a, const std::string &b) {
        host::STRING ua(a), ub(b);
        util::UPPER(ua);
        util::UPPER(ub);
        return ua != ub ? ua < ub : a < b;
    });
    EXPECT_EQ(sorted(names), expected);
}

TEST(Sortfile, ListedSpellingPrefersTheExactOneThenTheFirstCaseVariant) {
    const host::Zeroed<Listing> fresh =
        list_names({"photo.Jpg", "img_0002.jpg", "IMG_0001.JPG", "Img_0002.JPG", "IMG_0002.JPG"});
    Listing &listing = *fresh;
    SORTFILE(listing);
    const struct {
        const char *caption, *source;
    } cases[] = {
        {"IMG_0001.JPG", "IMG_0001.JPG"}, {"img_0001.jpg", "IMG_0001.JPG"},
        {"img_0002.jpg", "img_0002.jpg"}, {"Img_0002.JPG", "Img_0002.JPG"},
        {"img_0002.JPG", "IMG_0002.JPG"}, {"PHOTO.JPG", "photo.Jpg"},
        {"absent.jpg", "absent.jpg"},     {"", ""},
    };
    // Alone, and after each of the others: the entry found before only speeds the search.
    for (const auto &c : cases) {
        int alone = 0;
        EXPECT_EQ(listed_spelling(listing, c.caption, alone), std::string_view(c.source))
            << c.caption;
        for (const auto &before : cases) {
            int near = 0;
            // The same near goes through both calls, so the second starts from whatever the first
            // left there.
            listed_spelling(listing, before.caption, near);
            EXPECT_EQ(listed_spelling(listing, c.caption, near), std::string_view(c.source))
                << before.caption << " then " << c.caption;
        }
    }
    // The hints run from 0 to one past the last entry, so both ends outside the filled table are
    // tried, for names present and absent.
    for (const char *upper :
         {"IMG_0001.JPG", "IMG_0002.JPG", "PHOTO.JPG", "IMG_0003.JPG", "A", "ZZZ", ""})
        for (int near = 0; near <= listing.NUMFILS + 1; ++near)
            EXPECT_EQ(find_name(listing, upper, near), find_name(listing, upper))
                << upper << " near " << near;
    // The three variants of this name hold entries 2 to 4, and the search must give the first of
    // them.
    EXPECT_EQ(find_name(listing, "IMG_0002.JPG"), 2);
    EXPECT_EQ(find_name(listing, "IMG_0001.JPG"), 1);
    EXPECT_EQ(find_name(listing, "PHOTO.JPG"), 5);
    EXPECT_EQ(find_name(listing, "IMG_0003.JPG"), 0);
    EXPECT_EQ(find_name(listing, "img_0001.jpg"), 0); // upper-cased names only
    // The old entries stay in the table; only the count says that none is valid.
    listing.NUMFILS = 0;
    EXPECT_EQ(find_name(listing, ""), 0);
}
