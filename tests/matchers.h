// The matchers the tests check texts and lists with: GoogleMock's, which print the text that
// failed, named in the tests' own namespace.
#pragma once

#include <gmock/gmock.h>

namespace testing_support {

using ::testing::ContainsRegex;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using ::testing::Not;
using ::testing::StartsWith;

} // namespace testing_support
