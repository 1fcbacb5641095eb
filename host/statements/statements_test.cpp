/*
 * Runs a table of statements that either fail by themselves or find an error planted beforehand,
 * and compares the id in each report with one computed from the row's line. The call and __LINE__
 * share a source line, so both ids come from the same number. A row split over several lines could
 * lose that match.
 */
#include "host/statements/statements.h"

#include "host/base/doscodes.h"
#include "host/base/halt.h"
#include "host/base/ioresult.h"
#include "tests/fakes.h"
#include "tests/matchers.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace testing_support;

// Every statement runs the error test of its own line: the address in the report is the id of
// the statement that failed, or that found an error pending, whatever its form.
TEST(Statements, EveryStatementReportsAtItsOwnLine) {
    // Static, so that the lambdas reach it without a capture; one with a capture would not convert
    // to the plain function pointer RUN.
    static host::STRING line;
    const struct {
        const char *NAME;
        void (*RUN)(host::TEXTFILE &closed);
        unsigned LINE;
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
        // A new console for each row, so that shown holds the report of that row alone.
        FakeConsole con;
        host::TEXTFILE closed;
        // CLOSE on a closed file, for one, returns without an error, so its row needs one planted;
        // a write to a closed file raises its own.
        if (c.PENDING) host::set_io_error(host::dos::write_fault);
        EXPECT_THROW(c.RUN(closed), host::ProgramEnd) << c.NAME;
        // Eight hex digits and the terminating zero.
        char id[9];
        // The path is hashed as spelled, so __FILE__ has to spell it as the call's Site does.
        std::snprintf(id, sizeof id, "%08X",
                      static_cast<unsigned>(host::statement_id(__FILE__, c.LINE)));
        // Any error number will do, since the rows fail for different reasons.
        EXPECT_THAT(con.shown, MatchesRegex("IO-Error [0-9]+ at 0x" + std::string(id) + "\r\n"))
            << c.NAME;
    }
}
