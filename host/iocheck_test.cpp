/*
 * These tests leave an I/O error pending or provoke one, let IOCHECK or a statement's own test
 * find it, and compare the ProgramEnd exception and the console text with what is expected. The
 * error number is shared state outside the console object, so a test that left it set would
 * disturb the next. The remaining tests cover the statement ids used in the reports and the limits
 * of the exit status.
 */
#include "host/iocheck.h"

#include "host/ioresult.h"
#include "host/program.h"
#include "host/statements.h"
#include "tests/fakes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

using testing_support::FAKECONSOLE;

TEST(IoResult, TheErrorTestReportsAndEndsWithTheNumber) {
    FAKECONSOLE con;
    host::IOCHECK(); // nothing pending: nothing happens
    EXPECT_EQ(con.SHOWN, "");
    host::set_io_error(5);
    host::set_io_error(2); // the first failure wins
    // The catch is needed to read the status; FAIL covers the case that IOCHECK comes back without
    // throwing.
    try {
        host::IOCHECK();
        FAIL() << "the error test returned";
    } catch (const host::ProgramEnd &end) {
        EXPECT_EQ(end.status, 5);
    }
    EXPECT_TRUE(std::regex_match(con.SHOWN, std::regex(testing_support::IOERRORLINE(5))));
    // The report has also cleared the pending error, so later I/O starts from 0.
    EXPECT_EQ(host::IORESULT(), 0);
}

TEST(IoResult, TheReportStartsALineOfItsOwnAndAddsNoBlankOne) {
    // The first text leaves the cursor in mid-line, so the report must add the line end itself;
    // the second already ends in one, and another would leave a blank line. One pattern fits both
    // outcomes.
    for (const std::string before : {"trip.htm ", "trip.htm\r\n"}) {
        FAKECONSOLE con;
        host::WRITE(before);
        host::set_io_error(101);
        EXPECT_THROW(host::IOCHECK(), host::ProgramEnd);
        EXPECT_TRUE(std::regex_match(
            con.SHOWN, std::regex("trip\\.htm ?\r\n" + testing_support::IOERRORLINE(101))))
            << con.SHOWN;
    }
}

// Every statement runs the error test of its own line: the address in the report is the id of
// the statement that failed, or that found an error pending, whatever its form.
TEST(IoResult, EveryStatementReportsAtItsOwnLine) {
    // Static storage lets the lambdas below use it without a capture, which they need in order to
    // convert to plain function pointers.
    static host::STRING line;
    const struct {
        const char *NAME;
        void (*RUN)(host::TEXTFILE &closed);
        // Each row takes __LINE__ on the same source line as its call. Splitting a row over two
        // lines could make the expected id differ from the reported one.
        unsigned LINE;
        // Rows with false rely on the statement failing by itself on a file that was never opened.
        bool PENDING; // an error is left pending before, for the statement's test to report
    } cases[] = {
        {"RESET", [](host::TEXTFILE &f) { host::RESET(f); }, __LINE__, false},
        {"REWRITE", [](host::TEXTFILE &f) { host::REWRITE(f); }, __LINE__, false},
        {"READLN of a file", [](host::TEXTFILE &f) { host::READLN(f, line); }, __LINE__, false},
        {"ISEOF", [](host::TEXTFILE &f) { host::ISEOF(f); }, __LINE__, false},
        {"WRITE to a file", [](host::TEXTFILE &f) { host::WRITE(f, "n=", 1); }, __LINE__, false},
        {"WRITELN to a file", [](host::TEXTFILE &f) { host::WRITELN(f, "n", 1); }, __LINE__, false},
        {"WRITELN of a file", [](host::TEXTFILE &f) { host::WRITELN(f); }, __LINE__, false},
        {"FLUSH", [](host::TEXTFILE &f) { host::FLUSH(f); }, __LINE__, false},
        {"CLOSE", [](host::TEXTFILE &f) { host::CLOSE(f); }, __LINE__, true},
        {"ERASE", [](host::TEXTFILE &f) { host::ERASE(f); }, __LINE__, false},
        {"WRITE", [](host::TEXTFILE &) { host::WRITE('x', 7); }, __LINE__, true},
        {"WRITELN", [](host::TEXTFILE &) { host::WRITELN(7, "x"); }, __LINE__, true},
        {"empty WRITELN", [](host::TEXTFILE &) { host::WRITELN(); }, __LINE__, true},
        {"end_line", [](host::TEXTFILE &) { host::end_line(); }, __LINE__, true},
        {"READLN", [](host::TEXTFILE &) { host::READLN(line); }, __LINE__, true},
        {"READLN discarding", [](host::TEXTFILE &) { host::READLN(); }, __LINE__, true},
        {"GOTOXY", [](host::TEXTFILE &) { host::GOTOXY(1, 23); }, __LINE__, true},
        {"CLREOL", [](host::TEXTFILE &) { host::CLREOL(); }, __LINE__, true},
    };
    for (const auto &c : cases) {
        // A fresh console for each row keeps the search for the address below from finding an
        // earlier report.
        FAKECONSOLE con;
        host::TEXTFILE closed;
        // This comes before the call, so that the statement's own test is the one that finds the
        // error.
        if (c.PENDING) host::set_io_error(101);
        EXPECT_THROW(c.RUN(closed), host::ProgramEnd) << c.NAME;
        // Eight hexadecimal digits and the terminating zero.
        char id[9];
        std::snprintf(id, sizeof id, "%08X",
                      static_cast<unsigned>(host::statement_id(__FILE__, c.LINE)));
        // The marker " at 0x" is six characters long, so the text from there on must be just the
        // id and the line end.
        EXPECT_EQ(con.SHOWN.substr(con.SHOWN.find(" at 0x") + 6), std::string(id) + "\r\n")
            << c.NAME;
    }
}

// The id depends on the line number and the file name, each varied alone here.
TEST(IoResult, StatementsHaveDistinctStableIds) {
    EXPECT_NE(host::statement_id("/a/startup.cpp", 10), host::statement_id("/a/startup.cpp", 11));
    EXPECT_NE(host::statement_id("/a/startup.cpp", 10), host::statement_id("/a/htmtop.cpp", 10));
    // The folder the program was built in does not change the id.
    EXPECT_EQ(host::statement_id("/a/startup.cpp", 10), host::statement_id("/b/c/startup.cpp", 10));
}

// A process status keeps only its low eight bits, so 256 would arrive as 0 and look like success;
// it becomes 255 instead, as does -1.
TEST(IoResult, ExitStatusIsNeverZeroAndFits) {
    EXPECT_EQ(host::exit_status(2), 2);
    EXPECT_EQ(host::exit_status(152), 152);
    EXPECT_EQ(host::exit_status(255), 255);
    EXPECT_EQ(host::exit_status(256), 255);
    EXPECT_EQ(host::exit_status(-1), 255);
}
