/*
 * Runs both halves of the split over one table, so that each row shows what the folder and the
 * last component of the same name are.
 */
#include "host/base/pathparts.h"

#include <gtest/gtest.h>

#include <string>

TEST(PathParts, SplitAtTheLastSlash) {
    const struct {
        std::string name, folder, last;
    } cases[] = {
        {"trip", ".", "trip"},
        {"sub/trip", "sub", "trip"},
        {"/tmp/a/*.jpg", "/tmp/a", "*.jpg"},
        {"/trip", "/", "trip"},
        {"sub/", "sub", ""},
        {"Photos\\2019", ".", "Photos\\2019"}, // "\" is part of the name
        {"", ".", ""},
    };
    // "sub/" is the row where the last component is empty although a folder is found.
    for (const auto &c : cases) {
        EXPECT_EQ(host::folder_part(c.name), c.folder) << c.name;
        EXPECT_EQ(host::last_component(c.name), c.last) << c.name;
    }
}
