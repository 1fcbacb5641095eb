/*
 * Runs short sequences of failures against the pending error and checks which number and cause
 * survive. Each row supplies callables that the test invokes in order; it then looks at the state,
 * takes it with IORESULT and checks that nothing is left. That state is global to the process, so
 * the fixture clears it before and after each row.
 */
#include "host/base/ioresult.h"

#include "host/base/doscodes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace dos = host::dos;

// A run of failures, and what stays pending after it: the first failure's number and, when
// it named a file, its file and reason; a later failure changes neither.
struct PendingRow {
    // Also becomes the last part of the test's name, so it must be unique among the rows.
    const char *name;
    std::vector<std::function<void()>> failures;
    int code;
    std::string cause;
};

class PendingError : public ::testing::TestWithParam<PendingRow> {
  protected:
    void SetUp() override { host::IORESULT(); }
    void TearDown() override { host::IORESULT(); }
};

TEST_P(PendingError, TheFirstFailureWinsWithItsCause) {
    for (const auto &fail : GetParam().failures)
        fail();
    // Both looks come before IORESULT, which clears what they read.
    EXPECT_EQ(host::pending_io(), GetParam().code);
    EXPECT_EQ(host::pending_cause(), GetParam().cause);
    EXPECT_EQ(host::IORESULT(), GetParam().code);
    EXPECT_EQ(host::pending_io(), 0);
    EXPECT_EQ(host::pending_cause(), "");
}

const auto denied = [] { host::set_io_error(dos::access_denied, "a.txt", "Permission denied"); };
// The reason is strerror's text for ENOENT, so the expected causes below repeat the C library's
// wording.
const auto absent = [] { host::set_system_error(dos::file_not_found, "b.txt", ENOENT); };
// Leaves the cause empty, and a named failure after it must not fill the cause in.
const auto unnamed = [] { host::set_io_error(dos::write_fault); };

// The last row calls IORESULT between two failures: the 5 is taken, so the following 2 counts as a
// first failure and is kept with its own cause.
INSTANTIATE_TEST_SUITE_P(
    Table, PendingError,
    ::testing::Values(
        PendingRow{.name = "NamedThenNamed",
                   .failures = {denied, absent},
                   .code = dos::access_denied,
                   .cause = "a.txt: Permission denied"},
        PendingRow{.name = "SystemErrorThenNamed",
                   .failures = {absent, denied},
                   .code = dos::file_not_found,
                   .cause = "b.txt: No such file or directory"},
        PendingRow{.name = "NamedThenUnnamed",
                   .failures = {denied, unnamed},
                   .code = dos::access_denied,
                   .cause = "a.txt: Permission denied"},
        PendingRow{.name = "UnnamedThenNamed",
                   .failures = {unnamed, denied},
                   .code = dos::write_fault,
                   .cause = ""},
        PendingRow{
            .name = "ControlBytesOfTheNameShownAsQuestionMarks",
            .failures = {[] { host::set_io_error(dos::access_denied, "a\x1b[2J", "why"); }, denied},
            .code = dos::access_denied,
            .cause = "a?[2J: why"},
        PendingRow{.name = "ANewFailureAfterTheTakenOneIsItsOwn",
                   .failures = {denied, [] { host::IORESULT(); }, absent},
                   .code = dos::file_not_found,
                   .cause = "b.txt: No such file or directory"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
