/*
 * Sets pending errors by hand and checks what the error test makes of them. IOCHECK ends a run by
 * throwing ProgramEnd, so a case can catch it and compare the status and message, while
 * FakeConsole keeps what was shown. The pending error and the report form outlive a single
 * statement, so the cases also check that both are put back.
 */
#include "host/statements/iocheck.h"

#include "host/base/doscodes.h"
#include "host/base/halt.h"
#include "host/base/ioresult.h"
#include "host/statements/statements.h"
#include "tests/fakes.h"
#include "tests/matchers.h"

#include <gtest/gtest.h>

using namespace testing_support;
namespace dos = host::dos;

TEST(IoResult, TheErrorTestReportsAndEndsWithTheNumber) {
    FakeConsole con;
    host::IOCHECK(); // nothing pending: nothing happens
    EXPECT_EQ(con.shown, "");
    host::set_io_error(dos::access_denied);
    host::set_io_error(dos::file_not_found); // the first failure wins
    try {
        host::IOCHECK();
        FAIL() << "the error test returned";
    } catch (const host::ProgramEnd &end) {
        EXPECT_EQ(end.status, dos::access_denied);
    }
    EXPECT_THAT(con.shown, MatchesRegex(io_error_line(dos::access_denied)));
    // The report has taken the error with it: a number still pending here would make the next
    // IOCHECK end the run again.
    EXPECT_EQ(host::IORESULT(), 0);
}

TEST(IoResult, TheReportStartsALineOfItsOwnAndAddsNoBlankOne) {
    // The first text leaves the cursor in mid-line, so the report must add CR LF; the second has
    // ended its line, so another CR LF would show as a blank one.
    for (const std::string before : {"trip.htm ", "trip.htm\r\n"}) {
        FakeConsole con;
        host::WRITE(before);
        host::set_io_error(dos::write_fault);
        EXPECT_THROW(host::IOCHECK(), host::ProgramEnd);
        EXPECT_THAT(con.shown, MatchesRegex("trip\\.htm ?\r\n" + io_error_line(dos::write_fault)));
    }
}

TEST(IoResult, StatementsHaveDistinctStableIds) {
    EXPECT_NE(host::statement_id("album/startup.cpp", 10),
              host::statement_id("album/startup.cpp", 11));
    EXPECT_NE(host::statement_id("album/startup.cpp", 10),
              host::statement_id("htmlpage/htmtop.cpp", 10));
    // Both paths end in state.cpp and the line is the same, so only an id made from the whole path
    // tells them apart.
    EXPECT_NE(host::statement_id("album/state.cpp", 10),
              host::statement_id("dirlist/state.cpp", 10));
    // The build names a source by its path in the tree, wherever the tree lies.
    EXPECT_STREQ(host::here().file, "host/statements/iocheck_test.cpp");
}

TEST(IoResult, ExitStatusIsNeverZeroAndFits) {
    // Status 0 would tell the shell that the run went well, so even error number 0 becomes 255.
    EXPECT_EQ(host::exit_status(0), 255);
    EXPECT_EQ(host::exit_status(2), 2);
    EXPECT_EQ(host::exit_status(152), 152);
    EXPECT_EQ(host::exit_status(255), 255);
    // A process status keeps only eight bits: 256 passed on as it is would arrive as 0, a success.
    EXPECT_EQ(host::exit_status(256), 255);
    EXPECT_EQ(host::exit_status(-1), 255);
}

// --init, --check and the web album say a failure in one line of their own; the form holds
// only while the reporter lives.
TEST(IoResult, UnderComplaintReportsAFailureIsOneLineAndStatus2) {
    FakeConsole con;
    {
        const host::ComplaintReports complaints;
        host::set_io_error(dos::access_denied, "trip.txt", "Permission denied");
        try {
            host::IOCHECK();
            FAIL() << "the error test returned";
        } catch (const host::ProgramEnd &end) {
            EXPECT_EQ(end.status, 2);
            EXPECT_EQ(end.message, "snapleaf: trip.txt: Permission denied\n");
        }
        // A complaint travels in the message of ProgramEnd, so the console stays untouched.
        EXPECT_EQ(con.shown, "");
        EXPECT_EQ(host::IORESULT(), 0);
    }
    // The reporter's block has ended, so the same error number gives the console report and its
    // own status again, not 2.
    host::set_io_error(dos::access_denied);
    EXPECT_THROW(host::IOCHECK(), host::ProgramEnd);
    EXPECT_THAT(con.shown, MatchesRegex(io_error_line(dos::access_denied)));
}
