#include "host/posix/linkrule.h"

#include "host/base/doscodes.h"
#include "host/base/ioresult.h"
#include "host/services/textfile.h"
#include "host/statements/statements.h"
#include "tests/fakes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace testing_support;

namespace {

constexpr uid_t stranger = 1501; // another user

class LinkRule : public ::testing::Test {
  protected:
    ScratchDir scratch;
};

// In a folder that others may write, a second name and another user's file are theirs to
// have planted; in the user's own folder they are the user's business.
TEST_F(LinkRule, SharedFoldersRefuseOtherNamesAndStickyFoldersOtherUsersFiles) {
    const struct {
        const char *name;
        mode_t folder;         // the folder's mode
        bool hard_link;        // the file has a second name
        bool strangers;        // the file belongs to another user
        host::Refusal reading; // what reading it meets
        host::Refusal writing; // what replacing it meets
    } cases[] = {
        {"own folder", 0755, true, true, host::Refusal::none, host::Refusal::none},
        {"group folder", 02775, true, false, host::Refusal::hard_links, host::Refusal::hard_links},
        {"group folder, their file", 02775, false, true, host::Refusal::none, host::Refusal::none},
        {"sticky folder", 01777, true, false, host::Refusal::hard_links, host::Refusal::hard_links},
        {"sticky folder, their file", 01777, false, true, host::Refusal::none,
         host::Refusal::foreign_file},
        {"sticky folder, own file", 01777, false, false, host::Refusal::none, host::Refusal::none},
    };
    int n = 0;
    for (const auto &c : cases) {
        const std::string folder = "f" + std::to_string(++n);
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folder), 0);
        const std::string file = folder + "/trip.txt";
        put_file(file, "kept\n");
        if (c.hard_link) {
            ASSERT_EQ(::link(file.c_str(), (folder + "/other").c_str()), 0);
        }
        if (c.strangers) {
            ASSERT_EQ(::chown(file.c_str(), stranger, stranger), 0);
        }
        EXPECT_EQ(host::rule_refusal(file, false), c.reading) << c.name;
        EXPECT_EQ(host::rule_refusal(file, true), c.writing) << c.name;
        host::TEXTFILE f;
        host::ASSIGN(f, file);
        host::unchecked::RESET(f);
        EXPECT_EQ(host::refusal(f), c.reading) << c.name;
        host::unchecked::CLOSE(f);
        host::unchecked::REWRITE(f);
        EXPECT_EQ(host::refusal(f), c.writing) << c.name;
        host::unchecked::WRITELN(f, "new");
        host::unchecked::CLOSE(f);
        host::IORESULT();
        if (c.writing != host::Refusal::none) {
            EXPECT_EQ(get_file(file), "kept\n") << c.name;
        }
    }
}

// What a page's name is when it is no file: a folder, or the user's own link to the folder
// that holds it, is a folder whatever its link count says, in a sticky folder too; a link to
// the folder above leads out of it.
TEST_F(LinkRule, APageThatIsAFolderIsAFolderAndOneAboveLeadsOut) {
    ASSERT_EQ(::mkdir("tmp", 01777), 0);
    ASSERT_EQ(::chmod("tmp", 01777), 0);
    ASSERT_EQ(::mkdir("tmp/folder.htm", 0755), 0);
    ASSERT_EQ(::symlink(".", "tmp/here.htm"), 0);
    ASSERT_EQ(::symlink("..", "tmp/above.htm"), 0);
    const struct {
        const char *name;
        host::Refusal refused;
        std::string cause; // what the failed open leaves pending, when not refused
    } cases[] = {
        {"tmp/folder.htm", host::Refusal::none, "tmp/folder.htm: Is a directory"},
        {"tmp/here.htm", host::Refusal::none, "tmp/here.htm: Is a directory"},
        {"tmp/above.htm", host::Refusal::leaves_folder, ""},
    };
    for (const auto &c : cases) {
        host::TEXTFILE f;
        host::ASSIGN(f, c.name);
        host::unchecked::REWRITE(f);
        EXPECT_EQ(host::refusal(f), c.refused) << c.name;
        EXPECT_EQ(host::pending_io() == 0 ? "" : host::pending_cause(), c.cause) << c.name;
        host::IORESULT();
    }
}

// The user's own page link, swapped with another user's link to a file of the user's again
// and again while pages are written: the pages land at the own link's target or are refused,
// and the other file is never changed.
TEST_F(LinkRule, AnOwnLinkSwappedDuringManyWritesNeverWritesThroughAnotherUsersLink) {
    put_file("victim", "the user's key\n");
    ASSERT_EQ(::symlink("album.htm", "page.htm"), 0);
    ASSERT_EQ(::symlink("victim", "planted"), 0);
    ASSERT_EQ(::lchown("planted", stranger, stranger), 0);
    std::atomic<bool> stop{false};
    std::thread swapper([&stop] {
        while (!stop)
            ::renameat2(AT_FDCWD, "page.htm", AT_FDCWD, "planted", RENAME_EXCHANGE);
    });
    int written = 0;
    for (int i = 0; i < 3000; ++i) {
        host::TEXTFILE f;
        host::ASSIGN(f, "page.htm");
        host::unchecked::REWRITE(f);
        host::unchecked::WRITELN(f, "<HTML>");
        host::unchecked::CLOSE(f);
        written += host::is_open(f) ? 0 : host::refusal(f) == host::Refusal::none;
        host::IORESULT();
    }
    stop = true;
    swapper.join();
    EXPECT_GT(written, 0);
    EXPECT_EQ(get_file("victim"), "the user's key\n");
    // What the swaps left in the folder: the two links (each under one of the names), the
    // page, the victim; no temporary file.
    EXPECT_EQ(get_file("album.htm"), "<HTML>\r\n");
    for (const auto &entry : std::filesystem::directory_iterator("."))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
}

} // namespace
