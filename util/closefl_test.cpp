#include "util/closefl.h"

#include "album/globals.h"
#include "host/ioresult.h"
#include "tests/fakes.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace testing_support;

TEST(Closefl, ClosesCaptionsAndFlushesTheReportEvenWhenCaptionsAreClosed) {
    ScratchDir dir;
    host::ASSIGN(album::MFL, "missing.txt");
    host::REWRITE(album::MFL);
    host::WRITELN(album::MFL, "line");
    util::CLOSEFL(); // the caption file was never opened
    EXPECT_EQ(host::IORESULT(), 0);
    EXPECT_EQ(album::MFL.MODE, host::FMODE::CLOSED);
    EXPECT_EQ(get_file("missing.txt"), "line\r\n");
}

TEST(Closefl, AFailureStaysPendingAndStopsTheLaterSteps) {
    ScratchDir dir;
    ::symlink("/dev/full", "missing.txt");
    put_file("c.txt", "x\n");
    host::ASSIGN(album::IFL, "c.txt");
    host::RESET(album::IFL);
    host::ASSIGN(album::MFL, "missing.txt");
    host::REWRITE(album::MFL);
    host::WRITELN(album::MFL, "line");
    util::CLOSEFL();
    EXPECT_EQ(album::IFL.MODE, host::FMODE::CLOSED);
    EXPECT_EQ(host::IORESULT(), 101);
    EXPECT_EQ(album::MFL.MODE, host::FMODE::OUTPUT); // the close after the failed flush did nothing
    host::CLOSE(album::MFL);
}
