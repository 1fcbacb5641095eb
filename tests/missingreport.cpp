/*
 * Builds the expected text of missing.txt, the images' section before the captions' section, with
 * CRLF line ends.
 */
#include "tests/missingreport.h"

namespace testing_support {

namespace {
// An empty list still gives the heading and a total of 0, and a blank line closes the section.
std::string section(const std::string &heading, const std::vector<std::string> &unmatched) {
    std::string lines = heading + "\r\n";
    for (const std::string &name : unmatched)
        lines += name + " Not found\r\n";
    return lines + "   Total of " + std::to_string(unmatched.size()) + " files not found\r\n\r\n";
}
} // namespace

std::string missing_report(const std::vector<std::string> &images,
                           const std::vector<std::string> &names) {
    return section("Image files in directory but not in caption file:", images) +
           section("File names in caption file but not in directory:", names);
}

} // namespace testing_support
