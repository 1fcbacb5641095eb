/*
 * Runs copy_names on lists of names with a folder that tells case apart and one that does not, and
 * compares each whole result, order included.
 */
#include "web/copynames.h"

#include <gtest/gtest.h>

namespace {

TEST(CopyNames, TwoPicturesNeverShareACopyInAFolderBlindToCase) {
    using Names = std::vector<std::string>;
    const struct {
        Names names;
        bool case_blind;
        // The suffix goes before the last dot, X.Y.JPG giving X.Y~2.JPG, or at the end of a name
        // without one.
        Names copies;
    } cases[] = {
        {.names = {"a.jpg", "A.JPG"}, .case_blind = false, .copies = {"a.jpg", "A.JPG"}},
        {.names = {"a.jpg", "A.JPG", "b.gif"},
         .case_blind = true,
         .copies = {"a.jpg", "A~2.JPG", "b.gif"}},
        // A picture's own name is its own, also when another would take it.
        {.names = {"A.JPG", "a.jpg", "a~2.jpg"},
         .case_blind = true,
         .copies = {"A.JPG", "a~3.jpg", "a~2.jpg"}},
        {.names = {"x", "X", "x.y.jpg", "X.Y.JPG"},
         .case_blind = true,
         .copies = {"x", "X~2", "x.y.jpg", "X.Y~2.JPG"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(web::copy_names(c.names, c.case_blind), c.copies) << c.names.size();
}

} // namespace
