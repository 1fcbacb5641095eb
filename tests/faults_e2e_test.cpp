// Files that are not what they seem: a page or report that is the caption file, pipes and
// sockets in place of files, and a report whose close fails. Each row runs the real program
// on "trip" in a fresh folder and says what must hold afterwards.
#include "host/base/doscodes.h"
#include "tests/captionfile.h"
#include "tests/fakes.h"
#include "tests/matchers.h"
#include "tests/missingreport.h"
#include "tests/ptydriver.h"

#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <map>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

using namespace testing_support;

namespace {

namespace dos = host::dos;

const std::string captions = "Trip\r\n\r\nA.JPG the first\r\n";

const std::string pause_prompt = "Hit [Enter] to continue";

struct Row {
    const char *name = "";
    std::function<void()> setup = {};
    std::string keys = {}; // typed ahead ("y" for a question that must not come), or at the pause
    bool pauses = false;   // the run comes to the pause, where keys is typed
    std::function<void(const std::string &shown)> after = {};
};

void PrintTo(const Row &row, std::ostream *os) {
    *os << row.name;
}

// The whole screen, but for the echo of a key typed ahead, which the terminal may show
// anywhere until the program has switched its echo off.
::testing::AssertionResult screen_is(const std::string &shown, const std::string &expected,
                                     const std::string &key) {
    if (shown == expected) return ::testing::AssertionSuccess();
    for (std::size_t at = 0; at <= expected.size(); ++at)
        if (shown == expected.substr(0, at) + key + expected.substr(at))
            return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the screen is " << ::testing::PrintToString(shown) << ", not "
           << ::testing::PrintToString(expected) << " with " << ::testing::PrintToString(key)
           << " echoed somewhere or nowhere";
}

bool is_fifo(const char *name) {
    struct stat st {};
    return ::lstat(name, &st) == 0 && S_ISFIFO(st.st_mode);
}

void make_socket(const char *name) {
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", name);
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr *>(&addr), sizeof addr), 0);
    ::close(sock); // the socket's name stays in the folder
}

// Eleven entries: one full album page and one more.
const std::string eleven_entries =
    CaptionFile("Trip")
        .entries(1, 11,
                 [](int i) {
                     return Entry{"P" + std::to_string(i) + ".JPG", "picture"};
                 })
        .text();

std::string stop_line(const std::string &message) {
    return "\a" + message + "\r\n";
}

std::vector<Row> rows() {
    const std::string reportlink =
        stop_line("ERROR -- trip.txt is the report file -- choose another "
                  "root name");
    return {
        // The caption file is the report: creating the report would truncate the captions.
        {.name = "CaptionFileLinkedToTheReport",
         .setup =
             [] {
                 put_file("missing.txt", captions);
                 ::symlink("missing.txt", "trip.txt");
             },
         .keys = "y",
         .after =
             [reportlink](const std::string &shown) {
                 EXPECT_TRUE(screen_is(shown, banner + reportlink, "y")); // no question
                 EXPECT_EQ(get_file("missing.txt"), captions);
             }},
        {.name = "CaptionFileLinkedToAReportNotYetThere",
         .setup = [] { ::symlink("missing.txt", "trip.txt"); },
         .after =
             [reportlink](const std::string &shown) {
                 EXPECT_EQ(shown, banner + reportlink);
                 EXPECT_TRUE(
                     exists("missing.txt")); // created, and left empty as every stop leaves it
                 EXPECT_EQ(get_file("missing.txt"), "");
                 EXPECT_FALSE(exists("trip.htm"));
             }},
        // A page is the caption file: creating the page would overwrite the captions.
        {.name = "FirstPageLinkedToTheCaptions",
         .setup =
             [] {
                 put_file("trip.txt", captions);
                 ::symlink("trip.txt", "trip.htm");
             },
         .keys = "\r",
         .pauses = true,
         .after =
             [](const std::string &shown) {
                 EXPECT_THAT(shown, EndsWith(pause_prompt + "\r\n" +
                                             stop_line("ERROR -- trip.htm is the caption file -- "
                                                       "page not written")));
                 EXPECT_EQ(get_file("trip.txt"), captions);
                 EXPECT_FALSE(exists("trip2.htm"));
                 EXPECT_TRUE(exists("missing.txt"));
             }},
        {.name = "ClosingPageHardLinkedToTheCaptions",
         .setup =
             [] {
                 put_file("trip.txt", "Trip\r\n");
                 ::link("trip.txt", "trip2.htm");
             },
         .after =
             [](const std::string &shown) {
                 EXPECT_THAT(shown, EndsWith("filenames\r\ntrip.htm \r\n" +
                                             stop_line("ERROR -- trip2.htm is the caption file -- "
                                                       "page not written")));
                 EXPECT_EQ(get_file("trip.txt"), "Trip\r\n");
                 EXPECT_THAT(get_file("trip.htm"),
                             EndsWith("trip2.htm\">Next file</A>\r\n"
                                      "<BR><HL><BR><BR>\r\n</BODY>\r\n</HTML>\r\n"));
             }},
        // A page is the report: the page would be written into the report, which the end of
        // a run without mismatches then erases.
        {.name = "ClosingPageLinkedToTheReport",
         .setup =
             [] {
                 put_file("trip.txt", "Trip\r\n");
                 ::symlink("missing.txt", "trip2.htm");
             },
         .after =
             [](const std::string &shown) {
                 EXPECT_THAT(shown, EndsWith("filenames\r\ntrip.htm \r\n" +
                                             stop_line("ERROR -- trip2.htm is the report file -- "
                                                       "page not written")));
                 EXPECT_EQ(get_file("missing.txt"), missing_report({}, {}));
                 EXPECT_THAT(get_file("trip.htm"), EndsWith("</HTML>\r\n"));
             }},
        // The report replaces the old one whole, so a second name of the old report is a file
        // of its own by the time its page comes: the page replaces it, and the report is whole.
        {.name = "LaterPageHardLinkedToTheOldReport",
         .setup =
             [] {
                 put_file("trip.txt", eleven_entries);
                 put_file("missing.txt", "old report\r\n");
                 ::link("missing.txt", "trip2.htm");
             },
         .keys = "y\r",
         .after =
             [](const std::string &shown) {
                 EXPECT_THAT(shown, EndsWith(pause_prompt + "\r\ntrip.htm trip2.htm \r\n"));
                 EXPECT_THAT(get_file("missing.txt"),
                             EndsWith("   Total of 11 files not found\r\n\r\n"));
                 EXPECT_THAT(get_file("trip2.htm"), EndsWith("</HTML>\r\n"));
             }},
        // Pipes and sockets: an open would wait for a partner; nothing may change.
        {.name = "ReportIsAPipe",
         .setup =
             [] {
                 put_file("trip.txt", captions);
                 ::mkfifo("missing.txt", 0644);
             },
         .keys = "y",
         .after =
             [](const std::string &shown) {
                 EXPECT_TRUE(screen_is(
                     shown,
                     banner + stop_line("ERROR -- missing.txt is a pipe or socket, not a file"),
                     "y"));
                 EXPECT_TRUE(is_fifo("missing.txt"));
                 EXPECT_FALSE(exists("trip.htm"));
             }},
        {.name = "CaptionFileIsAPipe",
         .setup =
             [] {
                 put_file("missing.txt", "old report\r\n");
                 ::mkfifo("trip.txt", 0644);
             },
         .keys = "y",
         .after =
             [](const std::string &shown) {
                 EXPECT_TRUE(screen_is(
                     shown, banner + stop_line("ERROR -- trip.txt is a pipe or socket, not a file"),
                     "y"));
                 EXPECT_EQ(get_file("missing.txt"), "old report\r\n");
             }},
        {.name = "CaptionFileIsASocket",
         .setup = [] { make_socket("trip.txt"); },
         .after =
             [](const std::string &shown) {
                 EXPECT_EQ(shown,
                           banner + stop_line("ERROR -- trip.txt is a pipe or socket, not a file"));
                 EXPECT_FALSE(exists("missing.txt"));
             }},
        {.name = "LaterPageIsAPipe",
         .setup =
             [] {
                 put_file("trip.txt", eleven_entries);
                 ::mkfifo("trip2.htm", 0644);
             },
         .keys = "\r",
         .pauses = true,
         .after =
             [](const std::string &shown) {
                 EXPECT_THAT(shown, EndsWith(pause_prompt + "\r\ntrip.htm \r\n" +
                                             stop_line("ERROR -- trip2.htm is a pipe or socket, "
                                                       "not a file")));
                 EXPECT_TRUE(is_fifo("trip2.htm"));
                 EXPECT_THAT(get_file("trip.htm"), EndsWith("</HTML>\r\n"));
                 EXPECT_THAT(get_file("missing.txt"), HasSubstr("P11.JPG Not found"));
             }},
        // A device is no pipe: it serves as it always has.
        {.name = "NullDeviceServesAsAnEmptyCaptionFile",
         .setup = [] { device_node("/dev/null", "trip.txt"); },
         .after =
             [](const std::string &shown) {
                 EXPECT_THAT(shown, EndsWith("trip.htm \r\n"));
                 EXPECT_THAT(get_file("trip.htm"), HasSubstr("<H2></H2>"));
                 EXPECT_TRUE(exists("trip2.htm"));
             }},
    };
}

class FaultsE2E : public ::testing::TestWithParam<Row> {
  protected:
    ScratchDir dir;
};

TEST_P(FaultsE2E, EndsWithNothingLost) {
    const Row &row = GetParam();
    if (row.setup) row.setup();
    PtyRun run(dir.path(), {"trip"});
    if (row.pauses) {
        ASSERT_TRUE(run.wait_for(pause_prompt)) << run.shown();
    }
    run.type(row.keys);
    EXPECT_EQ(run.finish(), 0) << run.shown(); // -1 when the program hangs
    row.after(run.shown());
}

INSTANTIATE_TEST_SUITE_P(Table, FaultsE2E, ::testing::ValuesIn(rows()),
                         [](const auto &info) { return std::string(info.param.name); });

#ifdef __SANITIZE_ADDRESS__
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif

// From here on every call of the system call nr on descriptor fd fails with EIO, as a
// network file system reports a write it could not complete at the close, or a disk a block
// it cannot read; the descriptor stays open.
void fail_calls(unsigned nr, unsigned fd) {
    constexpr unsigned arg =
        offsetof(seccomp_data, args[0]) + (std::endian::native == std::endian::big ? 4 : 0);
    sock_filter code[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, nr, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, arg),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, fd, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EIO),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog prog{static_cast<unsigned short>(std::size(code)), code};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &prog) != 0)
        ::_exit(125);
}

TEST(ReportCloseE2E, AFailedCloseAtTheEndIsReportedAndTheReportKept) {
    if (sanitized) GTEST_SKIP() << "the sanitizer runtime needs descriptors of its own";
    ScratchDir dir;
    put_file("trip.txt", captions);
    // With only the standard streams left, the program's terminal is descriptor 3 and the
    // report 4. The image is missing, so the report is flushed before the pause and only
    // its close at the end can fail.
    PtyRun run(dir.path(), {"trip"}, [] {
        ::close_range(3, ~0U, 0);
        fail_calls(SYS_close, 4);
    });
    ASSERT_TRUE(run.wait_for(pause_prompt)) << run.shown();
    run.type("\r");
    EXPECT_EQ(run.finish(), dos::write_fault);
    EXPECT_THAT(run.shown(),
                ContainsRegex("Hit \\[Enter\\] to continue\r\ntrip\\.htm \r\n" +
                              io_error_report(dos::write_fault, "missing.txt: Input/output error") +
                              "$"));
    EXPECT_THAT(get_file("trip2.htm"), EndsWith("</HTML>\r\n")); // the closing page was written
    EXPECT_THAT(get_file("missing.txt"), EndsWith("   Total of 1 files not found\r\n\r\n"));
}

} // namespace

namespace {

// A caption file that cannot be read is no empty caption file: the album would be silently
// short. With only the standard streams left, the terminal is descriptor 3, the report 4 and
// the caption file 5.
TEST(ReadFailureE2E, AFailedReadOfTheCaptionFileEndsWithTheErrorReport) {
    if (sanitized) GTEST_SKIP() << "the sanitizer runtime needs descriptors of its own";
    ScratchDir dir;
    put_file("trip.txt", captions);
    PtyRun run(dir.path(), {"trip"}, [] {
        ::close_range(3, ~0U, 0);
        fail_calls(SYS_read, 5);
    });
    EXPECT_EQ(run.finish(), dos::read_fault);
    EXPECT_THAT(run.shown(),
                ContainsRegex("No files found -- Try again\r\n" +
                              io_error_report(dos::read_fault, "trip.txt: Input/output error") +
                              "$"));
    EXPECT_FALSE(exists("trip.htm"));
}

// A read of the folder that fails part-way through is the drive's failure (152): the run
// says so and writes no album of the names that came before.
TEST(ReadFailureE2E, AFolderReadThatFailsPartWayIsADriveNotReady) {
    ScratchDir dir;
    const std::string marked = dir.path() + "/album." + eio_marker;
    ASSERT_EQ(::mkdir(marked.c_str(), 0755), 0);
    put_file(marked + "/trip.txt", captions);
    for (const char *f : {"A.JPG", "B.JPG", "C.JPG"})
        put_file(marked + "/" + f, "");
    PtyRun run(marked, {"trip"}, preload_faults);
    ASSERT_TRUE(
        run.wait_for("File : trip.txt OPEN FOR INPUT\r\nDrive not ready\r\nHit [cr] to end"))
        << run.shown();
    run.type("\r");
    EXPECT_EQ(run.finish(), 0);
    EXPECT_FALSE(exists(marked + "/trip.htm"));
}

} // namespace

namespace {

// Twelve pictures with long captions in the words given: three pages and the closing page.
std::string long_album(const std::string &words) {
    CaptionFile captions("Trip");
    for (int i = 1; i <= 12; ++i) {
        const std::string name = "P" + std::to_string(i) + ".JPG";
        put_file(name, "");
        captions.entry({name, words + std::string(200, 'c')});
    }
    return captions.text();
}

// The names in the folder that begin with a dot: temporary files left behind.
std::vector<std::string> hidden_files() {
    std::vector<std::string> names;
    for (const auto &e : std::filesystem::directory_iterator("."))
        if (e.path().filename().string().starts_with(".")) names.push_back(e.path().string());
    return names;
}

// A published album that a rerun cannot replace (the disk fills, here a file-size limit that
// a page's first buffer exceeds) stays as it was: a page is written whole under another name
// and takes its own only once complete.
TEST(ReplacementE2E, ARerunThatFailsMidPageLeavesThePublishedPagesWhole) {
    ScratchDir dir;
    put_file("trip.txt", long_album("first "));
    {
        PtyRun run(dir.path(), {"trip"});
        ASSERT_EQ(run.finish(), 0) << run.shown();
    }
    const std::string page1 = get_file("trip.htm");
    const std::string page2 = get_file("trip2.htm");
    put_file("trip.txt", long_album("second "));
    PtyRun run(dir.path(), {"trip"}, [] {
        const rlimit small{1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &small);
    });
    EXPECT_EQ(run.finish(), dos::write_fault);
    EXPECT_THAT(run.shown(),
                ContainsRegex(io_error_report(dos::write_fault, "trip.htm: File too large") + "$"));
    EXPECT_EQ(get_file("trip.htm"), page1);
    EXPECT_EQ(get_file("trip2.htm"), page2);
    EXPECT_THAT(hidden_files(), ElementsAre());
}

// A run ended by a signal while a page is half written (here while it waits for a terminal
// that takes no more output) leaves no temporary file, and every page it made is whole.
TEST(ReplacementE2E, ARunKilledMidPageLeavesNoTemporaryFile) {
    ScratchDir dir;
    CaptionFile captions("Trip");
    captions.entries(1, 100000, [](int) { return Entry{"A.JPG", "x"}; });
    put_file("trip.txt", captions.text());
    put_file("A.JPG", "");
    PtyRun run(dir.path(), {"trip"});
    // Nothing is read from the terminal now: the progress line fills it, and the program
    // waits with a page open.
    ::sleep(1);
    run.send_signal(SIGTERM);
    EXPECT_EQ(run.finish(), 128 + SIGTERM);
    EXPECT_THAT(hidden_files(), ElementsAre());
    EXPECT_TRUE(exists("trip.htm"));
    for (const auto &e : std::filesystem::directory_iterator("."))
        if (e.path().extension() == ".htm") {
            EXPECT_THAT(get_file(e.path().string()), EndsWith("</HTML>\r\n")) << e.path();
        }
}

} // namespace

namespace {

// A run that fails elsewhere while a page is half written (here its log, gathered without a
// terminal, cannot be written) replaces no page with what it had written of it.
TEST(ReplacementE2E, ARunThatFailsWithAPageOpenLeavesThatPageAsItWas) {
    ScratchDir dir;
    CaptionFile captions("Trip");
    captions.entries(1, 4000, [](int) { return Entry{"A.JPG", "x"}; });
    put_file("trip.txt", captions.text());
    put_file("A.JPG", "");
    for (int n = 1; n <= 401; ++n)
        put_file("trip" + (n == 1 ? std::string() : std::to_string(n)) + ".htm", "old page\n");
    PtyRun run(dir.path(), {"trip"}, [] {
        // No terminal: the log is gathered and passed on 4 KiB at a time.
        std::signal(SIGHUP, SIG_IGN); // a session leader that lets go of its terminal gets one
        ::ioctl(0, TIOCNOTTY);
        std::signal(SIGHUP, SIG_DFL);
        const int full = ::open("/dev/full", O_WRONLY);
        ::dup2(full, 1);
    });
    EXPECT_EQ(run.finish(), dos::write_fault);
    int whole = 0;
    int old = 0;
    for (int n = 1; n <= 401; ++n) {
        const std::string page =
            get_file("trip" + (n == 1 ? std::string() : std::to_string(n)) + ".htm");
        whole += page.ends_with("</HTML>\r\n");
        old += page == "old page\n";
        EXPECT_TRUE(page.ends_with("</HTML>\r\n") || page == "old page\n") << n;
    }
    EXPECT_GT(whole, 0);
    EXPECT_GT(old, 0);
    EXPECT_THAT(hidden_files(), ElementsAre());
}

} // namespace

namespace {

// Runs hung up at the pause, one after another on the same folder, leave no temporary file;
// and each run sweeps the temporary files that killed runs of its user left, but not those
// of a run still going, nor another user's.
TEST(ReplacementE2E, HungUpRunsLeaveNoTemporaryFileAndSweepDeadRunsLeftovers) {
    ScratchDir dir;
    put_file("trip.txt", captions + "\r\nB.JPG not there\r\n");
    put_file("A.JPG", "");
    const std::string live = ".trip.htm." + std::to_string(::getpid()) + "-1.tmp";
    put_file(".trip.htm.99999-1.tmp", "dead run's");
    put_file(".theirs.htm.99999-1.tmp", "another user's");
    ASSERT_EQ(::chown(".theirs.htm.99999-1.tmp", 1501, 1501), 0);
    put_file(live, "live run's");
    for (int n = 0; n < 12; ++n) {
        std::filesystem::remove("missing.txt"); // no question about the old report
        PtyRun run(dir.path(), {"trip"});
        ASSERT_TRUE(run.wait_for(pause_prompt)) << run.shown();
        run.hang_up();
        EXPECT_EQ(run.finish(), 128 + SIGHUP);
        EXPECT_THAT(hidden_files(),
                    ::testing::UnorderedElementsAre("./" + live, "./.theirs.htm.99999-1.tmp"));
    }
}

} // namespace

namespace {

// Each page's inode and modification time, by name.
std::map<std::string, std::pair<ino_t, timespec>> page_marks() {
    std::map<std::string, std::pair<ino_t, timespec>> marks;
    for (const auto &e : std::filesystem::directory_iterator("."))
        if (e.path().extension() == ".htm") {
            struct stat st {};
            if (::stat(e.path().c_str(), &st) == 0)
                marks[e.path().filename().string()] = {st.st_ino, st.st_mtim};
        }
    return marks;
}

bool same_mark(const std::pair<ino_t, timespec> &a, const std::pair<ino_t, timespec> &b) {
    return a.first == b.first && a.second.tv_sec == b.second.tv_sec &&
           a.second.tv_nsec == b.second.tv_nsec;
}

// A rerun writes only the pages whose bytes change: the others keep their inode and time,
// which backups and web caches reward; a changed page is replaced whole.
TEST(ReplacementE2E, ARerunWritesOnlyThePagesThatChange) {
    ScratchDir dir;
    const auto album = [](const std::string &fifteenth) {
        CaptionFile captions("Trip");
        captions.entries(1, 25, [&fifteenth](int n) {
            const std::string name = "P" + std::to_string(n) + ".JPG";
            return Entry{name, n == 15 ? fifteenth : "caption " + std::to_string(n)};
        });
        put_file("trip.txt", captions.text());
    };
    for (int n = 1; n <= 25; ++n)
        put_file("P" + std::to_string(n) + ".JPG", "");
    const auto run_once = [&dir] {
        PtyRun run(dir.path(), {"trip"});
        EXPECT_EQ(run.finish(), 0) << run.shown();
    };
    album("caption 15");
    run_once();
    const auto first = page_marks();
    ASSERT_EQ(first.size(), 4U); // three pages of items and the closing page
    const std::string second_page = get_file("trip2.htm");
    ::usleep(20000); // a page written again would show a later time
    run_once();
    const auto rerun = page_marks();
    for (const auto &[name, mark] : first)
        EXPECT_TRUE(same_mark(mark, rerun.at(name))) << name << " was written again";
    album("a new caption");
    run_once();
    const auto changed = page_marks();
    for (const auto &[name, mark] : first)
        EXPECT_EQ(same_mark(mark, changed.at(name)), name != "trip2.htm") << name;
    EXPECT_THAT(get_file("trip2.htm"), HasSubstr("a new caption"));
    EXPECT_EQ(get_file("trip2.htm").size(), second_page.size() - 10 + 13);
    EXPECT_THAT(hidden_files(), ElementsAre());
}

} // namespace
