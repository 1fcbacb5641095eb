/*
 * The pending error is set by hand and IOCHECK is made to report it, which shows in the console
 * text and in the PROGRAMEND it throws. Statement ids and exit statuses are checked as plain
 * functions, without a console.
 */
#include "host/ioresult.h"

#include "host/console.h"
#include "host/program.h"
#include "tests/fakes.h"

#include <gtest/gtest.h>

#include <regex>

using testing_support::FakeConsole;

TEST(IoResult, TheErrorTestReportsAndEndsWithTheNumber) {
    FakeConsole con;
    host::IOCHECK(); // nothing pending: nothing happens
    EXPECT_EQ(con.shown, "");
    host::SETIOERROR(5);
    // The later 2 is dropped, so both the status and the report must carry 5.
    host::SETIOERROR(2); // the first failure wins
    try {
        host::IOCHECK();
        FAIL() << "the error test returned";
    } catch (const host::PROGRAMEND &end) {
        EXPECT_EQ(end.STATUS, 5);
    }
    EXPECT_TRUE(std::regex_match(con.shown, std::regex(testing_support::io_error_line(5))));
    // Reading 0 here proves that IOCHECK consumed the error before it threw.
    EXPECT_EQ(host::IORESULT(), 0);
}

TEST(IoResult, TheReportStartsALineOfItsOwnAndAddsNoBlankOne) {
    // Starting after "trip.htm " the report supplies the line break; after "trip.htm\r\n" it must
    // not add a second one.
    for (const std::string before : {"trip.htm ", "trip.htm\r\n"}) {
        FakeConsole con;
        host::WRITE(before);
        host::SETIOERROR(101);
        EXPECT_THROW(host::IOCHECK(), host::PROGRAMEND);
        EXPECT_TRUE(std::regex_match(
            con.shown, std::regex("trip\\.htm ?\r\n" + testing_support::io_error_line(101))))
            << con.shown;
    }
}

TEST(IoResult, StatementsHaveDistinctStableIds) {
    EXPECT_NE(host::STATEMENTID("/a/startup.cpp", 10), host::STATEMENTID("/a/startup.cpp", 11));
    EXPECT_NE(host::STATEMENTID("/a/startup.cpp", 10), host::STATEMENTID("/a/htmtop.cpp", 10));
    // The folder the program was built in does not change the id.
    EXPECT_EQ(host::STATEMENTID("/a/startup.cpp", 10), host::STATEMENTID("/b/c/startup.cpp", 10));
}

TEST(IoResult, ExitStatusIsNeverZeroAndFits) {
    // Even 0 turns into 255, so an end through an error cannot pass for success.
    EXPECT_EQ(host::EXITSTATUS(0), 255);
    EXPECT_EQ(host::EXITSTATUS(2), 2);
    EXPECT_EQ(host::EXITSTATUS(152), 152);
    EXPECT_EQ(host::EXITSTATUS(255), 255);
    EXPECT_EQ(host::EXITSTATUS(256), 255);
    EXPECT_EQ(host::EXITSTATUS(-1), 255);
}
