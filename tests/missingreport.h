// The report of unmatched names that a run writes to missing.txt, as the tests expect it.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

/// missing.txt for these images of the folder without a caption and these names of the
/// caption file without an image, each list in its order.
std::string missing_report(const std::vector<std::string> &images,
                           const std::vector<std::string> &names);

} // namespace testing_support
