// snapleaf --web into a folder that another user can write too (a web folder shared by a
// family, or one the other user made beforehand): the owner runs the real program, the other
// user plants a thumbs folder, a link or a manifest, or swaps thumbs for a link while the
// owner's runs go on. Nothing of the owner's outside the album may be written or removed.
#include "tests/captionfile.h"
#include "tests/fakes.h"
#include "tests/ptydriver.h"
#include "tests/testjpeg.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <stdio.h> // renameat2
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace testing_support;

namespace {

constexpr uid_t intruder = 1501; // may write the album's folder; the tests run as its owner

void own(const char *name, uid_t uid) {
    ASSERT_EQ(::lchown(name, uid, uid), 0) << name;
}

// The owner's pictures with their captions, and the owner's own folder outside the album
// that nothing planted may reach.
void owners_album(int pictures) {
    CaptionFile captions("Trip");
    for (int k = 1; k <= pictures; ++k) {
        const std::string name = "p" + std::to_string(k) + ".jpg";
        put_jpeg(name, {.width = 64, .height = 48});
        captions.entry({.name = name, .caption = "Picture " + name});
    }
    put_file("trip.txt", captions.text());
    std::filesystem::create_directory("private");
    put_file("private/authorized_keys", "the owner's key\n");
}

Outcome web() {
    return run_caught({"--web", "web", "trip"});
}

// The album's folder, made by the other user, who keeps its name's rights.
void intruders_folder() {
    ASSERT_EQ(::chmod(".", 0755), 0); // the other user may reach it
    ASSERT_EQ(::mkdir("web", 0777), 0);
    own("web", intruder);
}

// What another user plants in the album's folder under the name of its thumbs folder, or of
// its manifest, before the owner's run: the run stops naming it, and nothing is written,
// removed or followed.
TEST(WebFolder, WhatAnotherUserPlantsIsNeitherUsedNorFollowed) {
    const struct {
        const char *what;
        std::function<void()> plant;
        std::string err;
    } cases[] = {
        {.what = "their thumbs folder",
         .plant =
             [] {
                 ASSERT_EQ(::mkdir("web/thumbs", 0777), 0);
                 own("web/thumbs", intruder);
             },
         .err = "snapleaf: web/thumbs: a folder of another user, not used\n"},
        {.what = "a thumbs link",
         .plant =
             [] {
                 ASSERT_EQ(::symlink("../private", "web/thumbs"), 0);
                 own("web/thumbs", intruder);
             },
         .err = "snapleaf: web/thumbs: a link, not used\n"},
        {.what = "a thumbs file",
         .plant = [] { put_file("web/thumbs", "theirs"); },
         .err = "snapleaf: web/thumbs: Not a directory\n"},
        {.what = "their manifest",
         .plant =
             [] {
                 put_file("web/.snapleaf-web", "snapleaf web album 1\nindex.html\tx\t0\t0\t0\t0\n"
                                               "thumbs/authorized_keys\tx\t0\t0\t0\t0\n");
                 own("web/.snapleaf-web", intruder);
             },
         .err = "snapleaf: web/.snapleaf-web: a file of another user, not used\n"},
        {.what = "a second name of the owner's file as the manifest",
         .plant =
             [] {
                 put_file("private/list", "snapleaf web album 1\nindex.html\tx\t0\t0\t0\t0\n");
                 ASSERT_EQ(::link("private/list", "web/.snapleaf-web"), 0);
             },
         .err = "snapleaf: web/.snapleaf-web: a file with other names (hard links), not used\n"},
        {.what = "a manifest that cannot be read",
         .plant = [] { std::filesystem::create_directory("web/.snapleaf-web"); },
         .err = "snapleaf: web/.snapleaf-web: Is a directory\n"},
    };
    for (const auto &c : cases) {
        ScratchDir dir;
        owners_album(1);
        intruders_folder();
        put_file("web/index.html", "the owner's own page\n");
        c.plant();
        const std::vector<std::string> planted = files_in("web");
        const std::vector<std::string> private_files = files_in("private");
        const Outcome r = web();
        EXPECT_EQ(r.status, 2) << c.what;
        EXPECT_EQ(r.err, c.err) << c.what;
        EXPECT_EQ(files_in("web"), planted) << c.what;
        EXPECT_EQ(get_file("web/index.html"), "the owner's own page\n") << c.what;
        EXPECT_EQ(files_in("private"), private_files) << c.what;
        EXPECT_EQ(get_file("private/authorized_keys"), "the owner's key\n") << c.what;
    }
}

// The owner's own manifest, edited by hand or by a fault, may name anything: only a plain
// name directly in the album's folder or its thumbs folder is ever removed.
TEST(WebFolder, AManifestLineLeadingOutOfTheAlbumRemovesNothing) {
    ScratchDir dir;
    owners_album(1);
    ASSERT_EQ(::mkdir("web", 0755), 0);
    std::filesystem::create_directories("web/sub/thumbs");
    put_file("web/sub/x.jpg", "kept");
    put_file("web/sub/thumbs/x.jpg", "kept");
    put_file("web/thumbs.jpg", "kept");
    std::string manifest = "snapleaf web album 1\n";
    for (const char *line : {"../private/authorized_keys", "%2E%2E%2Fprivate%2Fauthorized_keys",
                             "sub/x.jpg", "sub/thumbs/x.jpg", "thumbs/../thumbs.jpg",
                             "thumbs/../../private/authorized_keys", "thumbs/sub/x.jpg"})
        manifest += std::string(line) + "\tx.jpg\t0\t0\t0\t0\n";
    put_file("web/.snapleaf-web", manifest);
    const Outcome r = web();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(get_file("private/authorized_keys"), "the owner's key\n");
    for (const char *kept : {"web/sub/x.jpg", "web/sub/thumbs/x.jpg", "web/thumbs.jpg"})
        EXPECT_EQ(get_file(kept), "kept") << kept;
}

// A link under a page's, a copy's or the manifest's name is replaced by the file, never
// written through.
TEST(WebFolder, ALinkInTheAlbumIsReplacedNotFollowed) {
    ScratchDir dir;
    owners_album(1);
    ASSERT_EQ(::mkdir("web", 0755), 0);
    ASSERT_EQ(::mkdir("web/thumbs", 0755), 0);
    const std::string key = dir.path() + "/private/authorized_keys";
    for (const char *name :
         {"web/trip.htm", "web/p1.jpg", "web/thumbs/p1.jpg", "web/.snapleaf-web"})
        ASSERT_EQ(::symlink(key.c_str(), name), 0) << name;
    const Outcome r = web();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(get_file("private/authorized_keys"), "the owner's key\n");
    for (const char *name :
         {"web/trip.htm", "web/p1.jpg", "web/thumbs/p1.jpg", "web/.snapleaf-web"}) {
        struct stat st {};
        EXPECT_TRUE(::lstat(name, &st) == 0 && S_ISREG(st.st_mode)) << name;
    }
}

// The other user, exchanging web/thumbs with a link to the owner's private folder in a loop
// until stopped (or the test ends).
class Swapper {
  public:
    Swapper() : pid_(::fork()) {
        if (pid_ != 0) return;
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::setgid(intruder) != 0 || ::setuid(intruder) != 0 ||
            ::symlink("../private", "web/swap") != 0)
            ::_exit(2);
        for (;;)
            ::renameat2(AT_FDCWD, "web/thumbs", AT_FDCWD, "web/swap", RENAME_EXCHANGE);
    }
    ~Swapper() { stop(); }
    Swapper(const Swapper &) = delete;
    Swapper &operator=(const Swapper &) = delete;
    /// True once the link is there to be swapped in; false when the other user failed.
    bool started() const {
        for (int wait = 0; wait < 5000; ++wait) {
            if (std::filesystem::is_symlink("web/swap") ||
                std::filesystem::is_symlink("web/thumbs"))
                return true;
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) != 0) return false;
            ::usleep(1000);
        }
        return false;
    }
    /// Ends the swapping. No error.
    void stop() const {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }

  private:
    pid_t pid_; // the other user's process
};

// The other user swaps the thumbs folder with a link to the owner's private folder, as fast
// as the system lets them, while the owner's runs write, look at and remove thumbnails (an
// earlier run's, listed in the manifest): the private folder receives nothing and loses
// nothing, whichever name each run met.
TEST(WebFolder, AThumbsFolderSwappedForALinkDuringRunsLeadsNowhere) {
    ScratchDir dir;
    owners_album(6);
    intruders_folder();
    const std::string earlier =
        "snapleaf web album 1\nthumbs/authorized_keys\tp1.jpg\t0\t0\t0\t0\n";
    put_file("web/.snapleaf-web", earlier);
    ASSERT_EQ(web().status, 0);
    const Swapper swapper;
    ASSERT_TRUE(swapper.started());
    int made = 0;
    for (int k = 0; k < 12; ++k) {
        put_file("web/.snapleaf-web", earlier);
        const Outcome r = web();
        EXPECT_TRUE(r.status == 0 || (r.status == 2 && r.err == "snapleaf: web/thumbs: a link, "
                                                                "not used\n"))
            << r.status << " " << r.err;
        made += r.status == 0 ? 1 : 0;
    }
    swapper.stop();
    EXPECT_EQ(files_in("private"), (std::vector<std::string>{"authorized_keys"}));
    EXPECT_EQ(get_file("private/authorized_keys"), "the owner's key\n");
    EXPECT_GT(made, 0) << "no run got past the swapped name";
}

} // namespace
