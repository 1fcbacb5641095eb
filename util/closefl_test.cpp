/*
 * Runs CLOSEFL on real files in a scratch directory, once with each step succeeding and once with
 * the report's flush failing, and judges it by the pending error and by which files remain open.
 */
#include "util/closefl.h"

#include "host/base/doscodes.h"
#include "host/base/ioresult.h"
#include "host/statements/statements.h"
#include "tests/fakes.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace testing_support;

TEST(Closefl, ClosesCaptionsAndFlushesTheReportEvenWhenCaptionsAreClosed) {
    ScratchDir dir;
    host::TEXTFILE captions;
    host::TEXTFILE report;
    host::ASSIGN(report, "missing.txt");
    host::REWRITE(report);
    host::WRITELN(report, "line");
    util::CLOSEFL(captions, report); // the caption file was never opened
    // An error left by the unopened captions would have kept the report from being flushed and
    // closed.
    EXPECT_EQ(host::IORESULT(), 0);
    EXPECT_FALSE(host::is_open(report));
    // WRITELN ends the line with CR LF, so four letters make six bytes.
    EXPECT_EQ(get_file("missing.txt"), "line\r\n");
}

TEST(Closefl, AFailureStaysPendingAndStopsTheLaterSteps) {
    ScratchDir dir;
    // On Linux /dev/full can be opened, but writes to it fail for lack of space.
    device_node("/dev/full", "missing.txt");
    put_file("c.txt", "x\n");
    host::TEXTFILE captions;
    host::TEXTFILE report;
    host::ASSIGN(captions, "c.txt");
    host::RESET(captions);
    host::ASSIGN(report, "missing.txt");
    host::REWRITE(report);
    host::WRITELN(report, "line");
    util::CLOSEFL(captions, report);
    // The captions could close because the short line was still buffered: the fault arises only at
    // the flush.
    EXPECT_FALSE(host::is_open(captions));
    EXPECT_EQ(host::IORESULT(), host::dos::write_fault);
    EXPECT_TRUE(host::is_open(report)); // the close after the failed flush did nothing
    host::CLOSE(report);
}
