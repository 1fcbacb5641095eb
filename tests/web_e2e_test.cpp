// snapleaf --web as a person publishing an album uses it: the real program in a fresh
// folder of camera pictures the tests make, under a pseudo-terminal; what it says, its exit
// status, and the copies, thumbnails and pages it leaves.
#include "tests/captionfile.h"
#include "tests/fakes.h"
#include "tests/ptydriver.h"
#include "tests/testjpeg.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <regex>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace testing_support;
using testing::HasSubstr;
using testing::Not;

namespace {

Outcome run(const std::vector<std::string> &args, const std::function<void()> &prepare = {}) {
    return run_caught(args, prepare);
}

Outcome web(const std::function<void()> &prepare = {}) {
    return run({"--web", "web", "trip"}, prepare);
}

struct Stamp {
    ino_t inode;
    timespec mtime;
};

Stamp stamp_of(const std::string &name) {
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0) return {0, {}};
    return {st.st_ino, st.st_mtim};
}

bool same(const Stamp &a, const Stamp &b) {
    return a.inode == b.inode && a.mtime.tv_sec == b.mtime.tv_sec &&
           a.mtime.tv_nsec == b.mtime.tv_nsec;
}

// Waits at most timeout_ms for done; true once it holds.
bool wait_until(const std::function<bool()> &done, int timeout_ms = 60000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The finished files of folder (not those a run is still writing under a temporary name).
std::vector<std::string> finished_in(const std::string &folder) {
    std::vector<std::string> names;
    for (const std::string &name : files_in(folder))
        if (!name.ends_with(".tmp")) names.push_back(name);
    return names;
}

// Pictures of a camera's size, slow enough to copy that a run can be caught in its middle,
// and their caption file.
std::vector<std::string> put_many(const std::string &root, int count) {
    CaptionFile captions(root);
    std::vector<std::string> names;
    for (int k = 1; k <= count; ++k) {
        names.push_back(root + std::to_string(k) + ".jpg");
        put_jpeg(names.back(), {.width = 2400, .height = 1600, .noisy = true});
        captions.entry({.name = names.back(), .caption = "Picture " + std::to_string(k)});
    }
    put_file(root + ".txt", captions.text());
    return names;
}

// The width and height a page gives the image src.
std::pair<int, int> shown_size(const std::string &page, const std::string &src) {
    const std::regex img("<img src=\"" + literal(src) +
                         "\" width=\"([0-9]+)\" height=\"([0-9]+)\"");
    std::smatch m;
    if (!std::regex_search(page, m, img)) return {0, 0};
    return {std::stoi(m[1]), std::stoi(m[2])};
}

// A GIF of 2 by 3 pixels: small enough that its bytes are copied, its first frame the
// thumbnail.
constexpr char gif_bytes[] = "GIF89a\x02\x00\x03\x00\x80\x00\x00\xFF\xFF\xFF\x00\x00\x00"
                             ",\x00\x00\x00\x00\x02\x00\x03\x00\x00\x02\x02\x84\x51\x00;";
const std::string gif(gif_bytes, sizeof gif_bytes - 1);

// The pictures of a camera beside a GIF: the copies are fitted, turned upright, stripped of
// every tag, in baseline order, and the pages give each its true size.
TEST(WebAlbum, CopiesAreFittedUprightWithoutMetadataAndThePagesGiveTheirSizes) {
    ScratchDir dir;
    put_jpeg("wide.jpg", {.width = 2000, .height = 1000});
    put_jpeg("Tall.JPG", {.width = 800, .height = 1600});
    put_jpeg("turned.jpg", {.width = 400, .height = 300, .orientation = 6});
    put_jpeg("IMG_0001.jpg", {.width = 300, .height = 200});
    put_file("sky.gif", gif);
    put_file("trip.txt",
             CaptionFile("Our trip")
                 .entry({.name = "wide.jpg", .caption = "The bay <b>at dawn</b>"})
                 .entry({.name = "TALL.JPG", .caption = "A tower", .more = {"seen from below"}})
                 .entry({.name = "turned.jpg", .caption = "Held sideways"})
                 .entry({.name = "sky.gif", .caption = "Sky"})
                 .entry({.name = "gone.jpg", .caption = "Never taken"})
                 .text());
    const Outcome check = run({"--check", "trip"});
    const Outcome r = web();
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.out, HasSubstr("trip.txt: IMG_0001.jpg has no caption\n"));
    EXPECT_THAT(r.out, HasSubstr("trip.txt:12: gone.jpg has no picture\n"));
    // The same findings as --check, byte for byte, then the pictures left out, the summary.
    EXPECT_THAT(r.out, testing::StartsWith(check.out));
    EXPECT_TRUE(std::regex_search(
        r.out, std::regex("\ntrip.txt: 1 picture without a caption left out: IMG_0001.jpg\n"
                          "web: 4 pictures, [0-9.]+ MiB -> [0-9.]+ MiB, 2 pages in web; made 4, "
                          "kept 0, removed 0; [0-9]+\\.[0-9] s\n$")))
        << r.out;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(files_in("web"),
              (std::vector<std::string>{".snapleaf-web", "Tall.JPG", "index.html", "sky.gif",
                                        "thumbs", "thumbs/Tall.JPG", "thumbs/sky.gif.jpeg",
                                        "thumbs/turned.jpg", "thumbs/wide.jpg", "trip.htm",
                                        "trip2.htm", "turned.jpg", "wide.jpg"}));
    const std::string page = get_file("web/trip.htm");
    const std::string contents = get_file("web/trip2.htm");
    const struct {
        std::string name;
        int width, height, thumb_width, thumb_height;
    } copies[] = {
        {.name = "wide.jpg", .width = 1520, .height = 760, .thumb_width = 640, .thumb_height = 320},
        {.name = "Tall.JPG", .width = 380, .height = 760, .thumb_width = 160, .thumb_height = 320},
        {.name = "turned.jpg",
         .width = 300,
         .height = 400,
         .thumb_width = 240,
         .thumb_height = 320},
    };
    for (const auto &c : copies) {
        const JpegLook copy = look_at_jpeg("web/" + c.name);
        EXPECT_EQ(std::pair(copy.width, copy.height), std::pair(c.width, c.height)) << c.name;
        EXPECT_FALSE(copy.exif) << c.name;
        EXPECT_FALSE(copy.progressive) << c.name;
        EXPECT_EQ(shown_size(page, c.name), std::pair(c.width, c.height)) << c.name;
        const JpegLook thumb = look_at_jpeg("web/thumbs/" + c.name);
        EXPECT_EQ(std::pair(thumb.width, thumb.height), std::pair(c.thumb_width, c.thumb_height))
            << c.name;
        EXPECT_FALSE(thumb.exif) << c.name;
        EXPECT_EQ(shown_size(contents, "thumbs/" + c.name),
                  std::pair(c.thumb_width, c.thumb_height))
            << c.name;
        const std::string bytes = get_file("web/" + c.name) + get_file("web/thumbs/" + c.name);
        EXPECT_THAT(bytes, Not(HasSubstr("SnapCam"))) << c.name;
        EXPECT_THAT(bytes, Not(HasSubstr("Exif"))) << c.name;
    }
    EXPECT_EQ(get_file("web/sky.gif"), gif);
    EXPECT_EQ(shown_size(page, "sky.gif"), std::pair(2, 3));
    const JpegLook gif_thumb = look_at_jpeg("web/thumbs/sky.gif.jpeg");
    EXPECT_EQ(std::pair(gif_thumb.width, gif_thumb.height), std::pair(2, 3));
    EXPECT_EQ(shown_size(contents, "thumbs/sky.gif.jpeg"), std::pair(2, 3));
    EXPECT_THAT(page, HasSubstr("<figcaption>The bay <b>at dawn</b></figcaption>"));
    EXPECT_THAT(page, HasSubstr("<figcaption>A tower\nseen from below</figcaption>"));
    EXPECT_THAT(page, HasSubstr("<title>Our trip</title>"));
    EXPECT_THAT(contents, HasSubstr("<a href=\"trip.htm#p3\"><img src=\"thumbs/turned.jpg\""));
    EXPECT_THAT(page + contents, Not(HasSubstr("IMG_0001")));
    EXPECT_THAT(page + contents, Not(HasSubstr("Never taken")));
    // The copies carry their pictures' times, by which a rerun knows them.
    const Stamp copy = stamp_of("web/wide.jpg");
    EXPECT_TRUE(same(copy, {copy.inode, stamp_of("wide.jpg").mtime}));
}

// A rerun makes again only what changed, and removes the copies of a picture taken out of
// the album, but nothing it did not make.
TEST(WebAlbum, ARerunKeepsUnchangedCopiesAndRemovesOnlyItsOwn) {
    ScratchDir dir;
    for (const char *name : {"a.jpg", "b.jpg", "c.jpg"})
        put_jpeg(name, {.width = 640, .height = 480});
    const auto captions = [](const std::vector<std::string> &names) {
        CaptionFile file("Trip");
        for (const std::string &n : names)
            file.entry({.name = n, .caption = "Caption of " + n});
        put_file("trip.txt", file.text());
    };
    captions({"a.jpg", "b.jpg", "c.jpg"});
    ASSERT_EQ(web().status, 0);
    put_file("web/notes.txt", "mine");
    put_file("web/thumbs/mine.jpg", "mine");
    const Stamp a = stamp_of("web/a.jpg");
    const Stamp a_thumb = stamp_of("web/thumbs/a.jpg");
    const Stamp c = stamp_of("web/c.jpg");
    // c changes: a new picture of the same name.
    put_jpeg("c.jpg", {.width = 480, .height = 640});
    captions({"a.jpg", "c.jpg"});
    std::filesystem::remove("b.jpg");
    const Outcome r = web();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("; made 1, kept 1, removed 1; "));
    EXPECT_TRUE(same(stamp_of("web/a.jpg"), a));
    EXPECT_TRUE(same(stamp_of("web/thumbs/a.jpg"), a_thumb));
    EXPECT_FALSE(same(stamp_of("web/c.jpg"), c));
    EXPECT_EQ(look_at_jpeg("web/c.jpg").width, 480);
    EXPECT_EQ(files_in("web"),
              (std::vector<std::string>{".snapleaf-web", "a.jpg", "c.jpg", "index.html",
                                        "notes.txt", "thumbs", "thumbs/a.jpg", "thumbs/c.jpg",
                                        "thumbs/mine.jpg", "trip.htm", "trip2.htm"}));
    EXPECT_THAT(get_file("web/trip.htm"), Not(HasSubstr("b.jpg")));
    // Once more with nothing changed: nothing is written at all.
    const Stamp page = stamp_of("web/trip.htm");
    const Stamp manifest = stamp_of("web/.snapleaf-web");
    EXPECT_THAT(web().out, HasSubstr("; made 0, kept 2, removed 0; "));
    EXPECT_TRUE(same(stamp_of("web/trip.htm"), page));
    EXPECT_TRUE(same(stamp_of("web/.snapleaf-web"), manifest));
    EXPECT_TRUE(same(stamp_of("web/a.jpg"), a));
}

// A run killed while it wrote left its temporary files in the album's folders: the next run
// removes them, and leaves those of a run still going and whatever else is there.
TEST(WebAlbum, ARerunSweepsTheTemporaryFilesOfRunsNoLongerRunning) {
    ScratchDir dir;
    put_jpeg("a.jpg", {.width = 640, .height = 480});
    CaptionFile file("Trip");
    file.entry({.name = "a.jpg", .caption = "A"});
    put_file("trip.txt", file.text());
    ASSERT_EQ(web().status, 0);
    ASSERT_TRUE(::kill(99999, 0) != 0 && errno == ESRCH) << "pid 99999 runs here";
    const std::string live = ".a.jpg." + std::to_string(::getpid()) + "-1.tmp";
    const std::vector<std::string> left = {"web/.trip.htm.99999-3.tmp",
                                           "web/thumbs/.a.jpg.99999-4.tmp", "web/" + live,
                                           "web/.notes.99999.tmp"};
    for (const std::string &name : left)
        put_file(name, "x");
    EXPECT_EQ(web().status, 0);
    EXPECT_FALSE(std::filesystem::exists("web/.trip.htm.99999-3.tmp"));
    EXPECT_FALSE(std::filesystem::exists("web/thumbs/.a.jpg.99999-4.tmp"));
    EXPECT_TRUE(std::filesystem::exists("web/" + live));
    EXPECT_TRUE(std::filesystem::exists("web/.notes.99999.tmp"));
}

// What a rerun must notice, each change after a first run: it makes again what is not
// current, and only that.
TEST(WebAlbum, ARerunRemakesWhatIsNotCurrent) {
    const auto manifest_lines = [](const std::string &start) {
        const std::string text = get_file("web/.snapleaf-web");
        int n = 0;
        // A file of the album trip is listed on a line of its own, "file", the album, the file.
        for (std::size_t at = 0;
             (at = text.find("\nfile\ttrip\t" + start, at)) != std::string::npos; ++at)
            ++n;
        return n;
    };
    const struct {
        const char *what;
        std::vector<std::string> names; // the album's pictures, as the caption file lists them
        std::function<void()> change;
        std::function<void()> check;
    } cases[] = {
        {.what = "a caption changed to one of the same length",
         .names = {"a.jpg"},
         .change =
             [] {
                 std::string text = get_file("trip.txt");
                 text.replace(text.find("Hallo"), 5, "Hello");
                 put_file("trip.txt", text);
             },
         .check = [] { EXPECT_THAT(get_file("web/trip.htm"), HasSubstr(">Hello<")); }},
        {.what = "a picture replaced and given its old time",
         .names = {"a.jpg"},
         .change =
             [] {
                 const Stamp old = stamp_of("a.jpg");
                 put_jpeg("a.jpg", {.width = 320, .height = 240});
                 const timespec times[2] = {old.mtime, old.mtime};
                 ASSERT_EQ(::utimensat(AT_FDCWD, "a.jpg", times, 0), 0);
             },
         .check = [] { EXPECT_EQ(look_at_jpeg("web/a.jpg").width, 320); }},
        {.what = "a damaged copy",
         .names = {"a.jpg"},
         .change = [] { put_file("web/a.jpg", "damaged"); },
         .check = [] { EXPECT_EQ(look_at_jpeg("web/a.jpg").width, 640); }},
        {.what = "a thumbnail an earlier run did not make",
         .names = {"a.jpg"},
         .change =
             [] {
                 std::string text = get_file("web/.snapleaf-web");
                 const std::size_t line = text.find("\nfile\ttrip\tthumbs/a.jpg\t");
                 ASSERT_NE(line, std::string::npos);
                 text.erase(line + 1, text.find('\n', line + 1) - line);
                 put_file("web/.snapleaf-web", text);
                 std::filesystem::remove("web/thumbs/a.jpg");
             },
         .check = [] { EXPECT_EQ(look_at_jpeg("web/thumbs/a.jpg").height, 320); }},
        {.what = "a picture named twice",
         .names = {"a.jpg", "a.jpg"},
         .change = [] {},
         .check =
             [&] {
                 EXPECT_EQ(manifest_lines("a.jpg\t"), 1);
                 EXPECT_EQ(manifest_lines("thumbs/a.jpg\t"), 1);
             }},
    };
    for (const auto &c : cases) {
        ScratchDir dir;
        put_jpeg("a.jpg", {.width = 640, .height = 480});
        put_jpeg("b.jpg", {.width = 640, .height = 480});
        CaptionFile captions("Trip");
        for (const std::string &name : c.names)
            captions.entry({.name = name, .caption = "Hallo"});
        captions.entry({.name = "b.jpg", .caption = "B"});
        put_file("trip.txt", captions.text());
        ASSERT_EQ(web().status, 0) << c.what;
        const Stamp a = stamp_of("web/a.jpg");
        const Stamp b = stamp_of("web/b.jpg");
        c.change();
        const Outcome r = web();
        EXPECT_EQ(r.status, 0) << c.what << r.err;
        c.check();
        EXPECT_TRUE(same(stamp_of("web/b.jpg"), b)) << c.what;
        if (c.names.size() > 1) {
            EXPECT_TRUE(same(stamp_of("web/a.jpg"), a)) << c.what;
        }
    }
}

// A run killed in the middle of its copies (nothing can be done at SIGKILL) leaves every
// copy it made listed: a rerun without some of those pictures removes their copies.
TEST(WebAlbum, ARunKilledMidwayLeavesEveryCopyListed) {
    ScratchDir dir;
    std::vector<std::string> names = put_many("trip", 41);
    PtyRun pty(".", {"--web", "web", "trip"});
    const auto copied = [&] {
        std::vector<std::string> done;
        for (const std::string &n : names)
            if (exists("web/thumbs/" + n)) done.push_back(n);
        return done;
    };
    ASSERT_TRUE(wait_until([&] { return copied().size() >= 4; }));
    pty.send_signal(SIGKILL);
    ASSERT_EQ(pty.finish(), 128 + SIGKILL);
    const std::vector<std::string> done = copied();
    ASSERT_LT(done.size(), names.size()) << "the run ended before it was killed";
    // Named before they are made, with the pictures left to copy: the last of five pages of
    // pictures and the contents page.
    EXPECT_THAT(get_file("web/.snapleaf-web"), HasSubstr("\ttrip6.htm\t"));
    CaptionFile captions("trip");
    for (const std::string &n : names)
        if (std::ranges::find(done.begin(), done.begin() + 3, n) == done.begin() + 3)
            captions.entry({.name = n, .caption = n});
        else
            std::filesystem::remove(n);
    put_file("trip.txt", captions.text());
    const Outcome r = web();
    EXPECT_EQ(r.status, 0) << r.err;
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_FALSE(exists("web/" + done[k])) << done[k];
        EXPECT_FALSE(exists("web/thumbs/" + done[k])) << done[k];
    }
    // The manifest, the index, thumbs, a copy and a thumbnail of each picture, five pages;
    // what the killed run had under way under a temporary name is another matter.
    EXPECT_EQ(finished_in("web").size(), 3 + 2 * (names.size() - 3) + 5);
}

// The folder's manifest is the only record of what the program made there: one that cannot
// be read stops the run before anything is made or removed, where taking it as absent would
// leave the copies of pictures taken out since for good.
TEST(WebAlbum, AManifestThatCannotBeReadStopsTheRun) {
    ScratchDir dir;
    put_jpeg("a.jpg", {.width = 64, .height = 48});
    put_file("trip.txt", CaptionFile("Trip").entry({.name = "a.jpg", .caption = "A"}).text());
    // As root every file can be read: here one that is no file to read at all. (A link in
    // its place is no manifest of the user's making: it is replaced, never followed.)
    std::filesystem::create_directories("web/thumbs");
    std::filesystem::create_directory("web/.snapleaf-web");
    const Outcome r = web();
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "snapleaf: web/.snapleaf-web: Is a directory\n");
    EXPECT_EQ(files_in("web"), (std::vector<std::string>{".snapleaf-web", "thumbs"}));
}

// Two albums in one folder live side by side, as the plain pages of two roots do: each keeps
// its own pages, a copy goes only when no album shows it any more, and the folder's index
// links each album by its title with its first thumbnail.
TEST(WebAlbum, AlbumsSideBySideKeepEachOthersFiles) {
    ScratchDir dir;
    for (const char *name : {"a.jpg", "b.jpg", "c.jpg"})
        put_jpeg(name, {.width = 640, .height = 480});
    const auto captions = [](const std::string &root, const std::vector<std::string> &names,
                             const std::string &title = "") {
        CaptionFile file(!title.empty()    ? title
                         : root == "coast" ? "Our <i>coast</i>"
                                           : "The hills");
        for (const std::string &n : names) {
            std::string caption = root;
            file.entry({.name = n, .caption = caption.append(" ").append(n)});
        }
        put_file(root + ".txt", file.text());
    };
    const auto album = [](const std::string &root) { return run({"--web", "web", root}).status; };
    captions("coast", {"a.jpg", "b.jpg"});
    captions("hills", {"c.jpg", "a.jpg"});
    EXPECT_NE(album("coast"), 2);
    EXPECT_NE(album("hills"), 2);
    const std::vector<std::string> all = {
        ".snapleaf-web", "a.jpg",        "b.jpg",       "c.jpg",      "coast.htm",
        "coast2.htm",    "hills.htm",    "hills2.htm",  "index.html", "thumbs",
        "thumbs/a.jpg",  "thumbs/b.jpg", "thumbs/c.jpg"};
    EXPECT_EQ(files_in("web"), all);
    const std::string index = get_file("web/index.html");
    EXPECT_THAT(index, HasSubstr("<a href=\"coast.htm\"><img src=\"thumbs/a.jpg\" width=\"427\" "
                                 "height=\"320\" alt=\"\">Our coast</a>"));
    EXPECT_THAT(index, HasSubstr("<a href=\"hills.htm\"><img src=\"thumbs/c.jpg\" width=\"427\" "
                                 "height=\"320\" alt=\"\">The hills</a>"));
    EXPECT_THAT(get_file("web/hills.htm"), HasSubstr("hills a.jpg"));

    // The coast leaves a out: the hills still show it.
    captions("coast", {"b.jpg"});
    EXPECT_NE(album("coast"), 2);
    EXPECT_EQ(files_in("web"), all);
    EXPECT_THAT(get_file("web/coast.htm"), Not(HasSubstr("a.jpg")));
    EXPECT_THAT(get_file("web/index.html"), HasSubstr("<img src=\"thumbs/b.jpg\""));
    // Then the hills too: now it goes.
    captions("hills", {"c.jpg"});
    EXPECT_NE(album("hills"), 2);
    EXPECT_FALSE(exists("web/a.jpg"));
    EXPECT_FALSE(exists("web/thumbs/a.jpg"));
    EXPECT_TRUE(exists("web/b.jpg"));
    EXPECT_TRUE(exists("web/coast2.htm"));
    // The coast's title alone changes, no file with it: the hills' run, whose index shows the
    // coast as the manifest lists it, names it anew.
    captions("coast", {"b.jpg"}, "Our <i>bay</i>");
    EXPECT_NE(album("coast"), 2);
    EXPECT_NE(album("hills"), 2);
    EXPECT_THAT(get_file("web/index.html"), HasSubstr("\">Our bay</a>"));
}

// A second run into a folder that another is writing waits for it, saying so even without a
// terminal: each album is whole afterwards, and the folder's index links both.
TEST(WebAlbum, TwoRunsAtOnceWaitForEachOther) {
    ScratchDir dir;
    const std::vector<std::string> coast = put_many("coast", 24);
    put_jpeg("h.jpg", {.width = 640, .height = 480});
    put_file("hills.txt", CaptionFile("Hills").entry({.name = "h.jpg", .caption = "H"}).text());
    PtyRun first(".", {"--web", "web", "coast"});
    // It holds the folder once it has listed what it will make.
    ASSERT_TRUE(wait_until([] { return exists("web/.snapleaf-web"); }));
    const PlainRun second = run_plain(".", {"--web", "web", "hills"}, "", true);
    EXPECT_EQ(first.finish(60000), 0);
    EXPECT_THAT(second.out,
                HasSubstr("snapleaf: web: another run is writing this folder; waiting for it\n"));
    for (const std::string &n : coast) {
        EXPECT_TRUE(look_at_jpeg("web/" + n).read) << n;
        EXPECT_TRUE(look_at_jpeg("web/thumbs/" + n).read) << n;
    }
    EXPECT_TRUE(look_at_jpeg("web/h.jpg").read);
    const std::string index = get_file("web/index.html");
    EXPECT_THAT(index, HasSubstr("<a href=\"coast.htm\">"));
    EXPECT_THAT(index, HasSubstr("<a href=\"hills.htm\">"));
    for (const char *page :
         {"coast.htm", "coast2.htm", "coast3.htm", "coast4.htm", "hills.htm", "hills2.htm"})
        EXPECT_TRUE(exists(std::string("web/") + page)) << page;
}

// The check and the pages read one snapshot of the caption file: an editor saving a new one
// in the middle of a run never puts a caption under another picture.
TEST(WebAlbum, ACaptionFileSavedDuringTheRunNeverMismatchesCaptions) {
    ScratchDir dir;
    put_jpeg("a.jpg", {.width = 64, .height = 48});
    put_jpeg("b.jpg", {.width = 64, .height = 48});
    // The same pictures in the other order: a caption taken by its entry's number from the
    // other version lands under the other picture.
    const std::string versions[] = {CaptionFile("Trip")
                                        .entry({.name = "a.jpg", .caption = "of a"})
                                        .entry({.name = "b.jpg", .caption = "of b"})
                                        .text(),
                                    CaptionFile("Trip")
                                        .entry({.name = "b.jpg", .caption = "of b"})
                                        .entry({.name = "a.jpg", .caption = "of a"})
                                        .text()};
    put_file("trip.txt", versions[0]);
    ASSERT_EQ(web().status, 0);
    std::atomic<bool> saving = true;
    std::thread editor([&] {
        for (std::size_t k = 0; saving; ++k) {
            put_file("trip.txt.new", versions[k % 2]);
            std::filesystem::rename("trip.txt.new", "trip.txt");
        }
    });
    const std::regex figure("<img src=\"([ab])\\.jpg\"[^\n]*\n<figcaption>of ([ab])</figcaption>");
    int figures = 0;
    int mismatched = 0;
    for (int run = 0; run < 150 && mismatched == 0; ++run) {
        ASSERT_EQ(run_plain(".", {"--web", "web", "trip"}, "", true).status, 0);
        const std::string page = get_file("web/trip.htm");
        for (std::sregex_iterator m(page.begin(), page.end(), figure), end; m != end; ++m)
            figures += 1, mismatched += (*m)[1] != (*m)[2] ? 1 : 0;
    }
    saving = false;
    editor.join();
    EXPECT_GT(figures, 0);
    EXPECT_EQ(mismatched, 0);
}

// Sets the modification time of name, as cp -p, rsync -a and exiftool -P leave it.
void set_time(const std::string &name, timespec when) {
    const timespec times[2] = {when, when};
    ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << name;
}

// A copy is current only while the picture is the file it was and the copy is as it was
// made: a picture rewritten with its old size and time, in place or written anew and
// renamed as exiftool -P does, is copied again, and so is a copy cut short by hand.
TEST(WebAlbum, ACopyIsKeptOnlyWhilePictureAndCopyAreAsTheyWere) {
    ScratchDir dir;
    std::filesystem::create_directory("camera");
    put_jpeg("camera/upright.jpg", {.width = 640, .height = 480});
    put_jpeg("camera/turned.jpg", {.width = 640, .height = 480, .orientation = 6});
    const std::string upright = get_file("camera/upright.jpg");
    const std::string turned = get_file("camera/turned.jpg");
    ASSERT_EQ(upright.size(), turned.size());
    constexpr timespec when{1'700'000'000, 0}; // whole seconds
    put_file("a.jpg", upright);
    set_time("a.jpg", when);
    put_file("trip.txt", CaptionFile("Trip").entry({.name = "a.jpg", .caption = "A"}).text());
    ASSERT_EQ(web().status, 0);
    const struct {
        std::string change;
        std::function<void()> make;
        int width; // of the copy afterwards
    } cases[] = {
        {.change = "rewritten in place",
         .make = [&] { put_file("a.jpg", turned), set_time("a.jpg", when); },
         .width = 480},
        {.change = "written anew and renamed",
         .make =
             [&] {
                 put_file("a.jpg.new", upright);
                 set_time("a.jpg.new", when);
                 std::filesystem::rename("a.jpg.new", "a.jpg");
             },
         .width = 640},
        {.change = "copy cut short",
         .make =
             [&] {
                 std::filesystem::resize_file("web/a.jpg", 1000);
                 set_time("web/a.jpg", when);
             },
         .width = 640},
    };
    for (const auto &c : cases) {
        c.make();
        EXPECT_EQ(web().status, 0) << c.change;
        EXPECT_EQ(look_at_jpeg("web/a.jpg").width, c.width) << c.change;
        EXPECT_TRUE(get_file("web/a.jpg").ends_with("\xFF\xD9")) << c.change;
    }
    // Unchanged, it is kept.
    const Stamp copy = stamp_of("web/a.jpg");
    EXPECT_EQ(web().status, 0);
    EXPECT_TRUE(same(stamp_of("web/a.jpg"), copy));
}

// Any time the file system holds is a picture's time: half a second before the epoch, the
// epoch itself, and after 2262, where nanoseconds since the epoch no longer fit 64 bits.
TEST(WebAlbum, PicturesOfAnyTimeAreCopiedAndKept) {
    ScratchDir dir;
    put_jpeg("a.jpg", {.width = 64, .height = 48});
    put_file("trip.txt", CaptionFile("Trip").entry({.name = "a.jpg", .caption = "A"}).text());
    for (const timespec t :
         {timespec{-1, 500'000'000}, timespec{0, 0}, timespec{10'413'792'000, 5}}) {
        set_time("a.jpg", t);
        const Outcome r = web();
        EXPECT_EQ(r.status, 0) << t.tv_sec << ": " << r.err;
        const Stamp copy = stamp_of("web/a.jpg");
        EXPECT_TRUE(same(copy, {copy.inode, t})) << t.tv_sec;
        EXPECT_EQ(web().status, 0);
        EXPECT_TRUE(same(stamp_of("web/a.jpg"), copy)) << t.tv_sec << ": made again";
    }
}

// For publishing, --web fails only for a fault of the album: a picture without a caption is
// left out by choice and named, and the album is made with status 0; a caption without its
// picture is still status 1. --check keeps its status.
TEST(WebAlbum, OnlyACaptionWithoutItsPictureFailsTheAlbum) {
    ScratchDir dir;
    for (const char *name : {"IMG_1.jpg", "IMG_2.jpg", "shown.jpg"})
        put_jpeg(name, {.width = 64, .height = 48});
    const struct {
        std::vector<std::string> captioned;
        int web_status, check_status;
        std::string left_out; // the line naming what is left out
    } cases[] = {
        {.captioned = {"shown.jpg"},
         .web_status = 0,
         .check_status = 1,
         .left_out = "trip.txt: 2 pictures without a caption left out: IMG_1.jpg, IMG_2.jpg\n"},
        {.captioned = {"shown.jpg", "IMG_1.jpg", "IMG_2.jpg", "gone.jpg"},
         .web_status = 1,
         .check_status = 1,
         .left_out = ""},
        {.captioned = {"shown.jpg", "IMG_1.jpg", "IMG_2.jpg"},
         .web_status = 0,
         .check_status = 0,
         .left_out = ""},
    };
    for (const auto &c : cases) {
        CaptionFile file("Trip");
        for (const std::string &n : c.captioned)
            file.entry({.name = n, .caption = n});
        put_file("trip.txt", file.text());
        const Outcome r = web();
        EXPECT_EQ(r.status, c.web_status) << c.captioned.size() << r.out;
        EXPECT_EQ(run({"--check", "trip"}).status, c.check_status) << c.captioned.size();
        EXPECT_EQ(r.out.find(" left out: ") != std::string::npos, !c.left_out.empty()) << r.out;
        if (!c.left_out.empty()) {
            EXPECT_THAT(r.out, HasSubstr("\n" + c.left_out + "web: "));
        }
        EXPECT_TRUE(exists("web/shown.jpg"));
    }
}

// Pictures of endings the listing does not take are named after the counts and leave the
// status as the captions make it; a captioned one is a caption without its picture, hinted.
TEST(WebAlbum, PicturesNotListedAreNamed) {
    ScratchDir dir;
    for (const char *name : {"shown.jpg", "phone.jpeg", "screen.png"})
        put_jpeg(name, {.width = 64, .height = 48});
    const std::string unlisted =
        "trip.txt: 2 pictures not listed: .jpeg, .png; only .jpg, .gif and .bmp files are\n";
    put_file("trip.txt", CaptionFile("Trip").entry({.name = "shown.jpg", .caption = "a"}).text());
    Outcome r = web();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, testing::StartsWith("trip.txt: 0 of 1 name without a picture, 0 of 1 "
                                           "picture without a caption\n" +
                                           unlisted + "web: "));
    put_file("trip.txt", CaptionFile("Trip")
                             .entry({.name = "shown.jpg", .caption = "a"})
                             .entry({.name = "phone.jpeg", .caption = "b"})
                             .text());
    r = web();
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_THAT(r.out, testing::StartsWith("trip.txt:5: phone.jpeg has no picture; hint: .jpeg "
                                           "files are not listed, only .jpg, .gif and .bmp\n"));
    EXPECT_THAT(r.out, HasSubstr(" without a caption\n" + unlisted + "web: "));
}

// The summary goes last, when every file is whole: a standard output that takes no more by
// then (a pipe into head -1) leaves the album made and its status.
TEST(WebAlbum, AStandardOutputClosedAfterTheFindingsLeavesTheStatus) {
    ScratchDir dir;
    put_jpeg("a.jpg", {.width = 1600, .height = 1200, .noisy = true});
    put_file("trip.txt", CaptionFile("Trip").entry({.name = "a.jpg", .caption = "A"}).text());
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    PtyRun pty(".", {"--web", "web", "trip"}, [&] {
        ::dup2(pipe_ends[1], STDOUT_FILENO);
        ::close(pipe_ends[0]);
    });
    ::close(pipe_ends[1]);
    // The reader takes the first line, as head -1 does, and goes.
    std::string first;
    for (char c = 0; c != '\n' && ::read(pipe_ends[0], &c, 1) == 1;)
        first += c;
    ::close(pipe_ends[0]);
    EXPECT_EQ(pty.finish(60000), 0);
    EXPECT_EQ(first, "trip.txt: 0 of 1 name without a picture, 0 of 1 picture without a caption\n");
    EXPECT_TRUE(look_at_jpeg("web/a.jpg").read);
    EXPECT_TRUE(exists("web/trip2.htm"));
}

// A folder of a file system blind to case and of whole-second times, as a USB stick's exFAT
// is, mounted from an image for the test's life; empty why when it could not be had.
class ExfatFolder {
  public:
    explicit ExfatFolder(const std::string &path) : path_(path) {
        std::filesystem::create_directory(path_);
        const std::string image = path_ + ".img";
        if (!shell("command -v mkfs.exfat && command -v mount.exfat-fuse && command -v losetup"))
            why_ = "no mkfs.exfat, mount.exfat-fuse or losetup (Debian's exfatprogs, exfat-fuse)";
        else if (!shell("truncate -s 32M " + image + " && mkfs.exfat " + image))
            why_ = "mkfs.exfat failed";
        else if (device_ = loop_device(image); device_.empty())
            why_ = "no loop device";
        else if (!shell("mount.exfat-fuse " + device_ + " " + path_))
            why_ = "mount.exfat-fuse failed";
        mounted_ = why_.empty();
    }
    ~ExfatFolder() {
        if (mounted_) shell("umount " + path_);
        if (!device_.empty()) shell("losetup -d " + device_);
    }
    ExfatFolder(const ExfatFolder &) = delete;
    ExfatFolder &operator=(const ExfatFolder &) = delete;
    const std::string &why() const { return why_; }

  private:
    static bool shell(const std::string &command) {
        return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
    }
    // The loop device that image is set up on; empty when none could be had.
    static std::string loop_device(const std::string &image) {
        FILE *out = ::popen(("losetup -f --show " + image + " 2>/dev/null").c_str(), "r");
        if (out == nullptr) return {};
        char line[256] = {};
        const bool read = std::fgets(line, sizeof line, out) != nullptr;
        ::pclose(out);
        std::string device = read ? line : "";
        if (device.ends_with('\n')) device.pop_back();
        return device;
    }
    std::string path_;   // the mount point
    std::string device_; // the loop device of the image, once set up
    std::string why_;    // why there is no such folder
    bool mounted_ = false;
};

// On exFAT a rerun keeps every copy, though the folder keeps its times to the second; a
// picture renamed in case alone keeps its new copy, which the old name also reaches there;
// and two pictures whose names differ in case alone each have a copy of their own.
TEST(WebAlbum, AnExfatFolderKeepsItsCopiesAndTellsNamesOfOtherCase) {
    ScratchDir dir;
    const ExfatFolder stick(dir.path() + "/web");
    if (!stick.why().empty()) GTEST_SKIP() << stick.why();
    put_jpeg("a.jpg", {.width = 64, .height = 48});
    put_jpeg("IMG.JPG", {.width = 64, .height = 48});
    put_jpeg("b.jpg", {.width = 64, .height = 48});
    put_jpeg("B.JPG", {.width = 128, .height = 96});
    const auto captions = [](const std::string &renamed) {
        CaptionFile file("Trip");
        for (const std::string &n :
             {std::string("a.jpg"), renamed, std::string("b.jpg"), std::string("B.JPG")})
            file.entry({.name = n, .caption = n});
        put_file("trip.txt", file.text());
    };
    captions("IMG.JPG");
    EXPECT_THAT(web().out, HasSubstr("; made 4, kept 0, removed 0; "));
    EXPECT_THAT(web().out, HasSubstr("; made 0, kept 4, removed 0; "));
    EXPECT_EQ(look_at_jpeg("web/b.jpg").width, 64);
    EXPECT_EQ(look_at_jpeg("web/B~2.JPG").width, 128);
    EXPECT_THAT(get_file("web/trip.htm"), HasSubstr("<img src=\"B~2.JPG\""));
    EXPECT_THAT(get_file("web/trip2.htm"), HasSubstr("<img src=\"thumbs/B~2.JPG\""));

    std::filesystem::rename("IMG.JPG", "img.jpg");
    captions("img.jpg");
    const Outcome r = web();
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_THAT(r.out, HasSubstr("; made 1, kept 3, removed 0; "));
    const std::vector<std::string> there = files_in("web");
    EXPECT_THAT(there, testing::Contains("img.jpg"));
    EXPECT_THAT(there, testing::Contains("thumbs/img.jpg"));
    EXPECT_TRUE(look_at_jpeg("web/img.jpg").read);
    EXPECT_TRUE(look_at_jpeg("web/thumbs/img.jpg").read);
    EXPECT_THAT(web().out, HasSubstr("; made 0, kept 4, removed 0; "));
}

// A file that is no picture, or only half of one, is left out with a line of its own; the
// others make the album.
TEST(WebAlbum, APictureThatCannotBeReadIsLeftOutWithItsLine) {
    ScratchDir dir;
    put_jpeg("good.jpg", {.width = 640, .height = 480});
    put_jpeg("whole.jpg", {.width = 640, .height = 480, .noisy = true});
    const std::string whole = get_file("whole.jpg");
    put_file("half.jpg", whole.substr(0, whole.size() / 2));
    put_file("text.jpg", "this is no picture\n");
    put_file("trip.txt", CaptionFile("Trip")
                             .entry({.name = "good.jpg", .caption = "Good"})
                             .entry({.name = "half.jpg", .caption = "Half"})
                             .entry({.name = "text.jpg", .caption = "Text"})
                             .text());
    std::filesystem::remove("whole.jpg");
    const Outcome r = web();
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(std::regex_search(r.err, std::regex("^snapleaf: half.jpg: [^\n]+\n"
                                                    "snapleaf: text.jpg: [^\n]+\n$")))
        << r.err;
    EXPECT_EQ(files_in("web"),
              (std::vector<std::string>{".snapleaf-web", "good.jpg", "index.html", "thumbs",
                                        "thumbs/good.jpg", "trip.htm", "trip2.htm"}));
    EXPECT_THAT(get_file("web/trip.htm"), Not(HasSubstr("half.jpg")));
}

// A little-endian number of the given bytes, as GIF and BMP headers hold them.
std::string le(unsigned n, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i, n >>= 8)
        s += static_cast<char>(n & 0xFF);
    return s;
}

// A GIF or BMP is published only when its first bytes are what its name says and its header
// claims no more pixels than a camera makes, and a pipe under its name keeps nothing
// waiting; a BMP becomes a JPEG copy, a small GIF keeps its bytes.
TEST(WebAlbum, AGifOrBmpIsCopiedOnlyWhenItIsWhatItsNameSays) {
    ScratchDir dir;
    std::string bmp = "BM" + le(120'054, 4) + le(0, 4) + le(54, 4) + le(40, 4) + le(200, 4) +
                      le(200, 4) + le(1, 2) + le(24, 2) + std::string(24, '\0');
    for (int i = 0; i < 120'000; ++i)
        bmp += static_cast<char>(i * 7 % 256);
    put_file("big.bmp", bmp);
    put_file("sky.gif", gif);
    put_file("png.gif", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x02\0\0\0\x03\x08\x02\0\0\0");
    put_jpeg("photo.jpg", {.width = 64, .height = 48});
    std::filesystem::rename("photo.jpg", "jpeg.gif");
    put_file("text.bmp", "a text, no picture\n");
    put_file("short.bmp", "B");
    put_file("huge.gif", "GIF89a" + le(30000, 2) + le(30000, 2) + gif.substr(10));
    ASSERT_EQ(::mkfifo("pipe.gif", 0644), 0);
    CaptionFile captions("Trip");
    for (const char *name : {"big.bmp", "sky.gif", "png.gif", "jpeg.gif", "text.bmp", "short.bmp",
                             "huge.gif", "pipe.gif"})
        captions.entry({.name = name, .caption = name});
    put_file("trip.txt", captions.text());
    const Outcome r = web();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "snapleaf: png.gif: not a GIF picture\n"
                     "snapleaf: jpeg.gif: not a GIF picture\n"
                     "snapleaf: text.bmp: not a BMP picture\n"
                     "snapleaf: short.bmp: not a BMP picture\n"
                     "snapleaf: huge.gif: 30000 by 30000 pixels, more than 100 megapixels\n"
                     "snapleaf: pipe.gif: Invalid argument\n");
    EXPECT_EQ(files_in("web"),
              (std::vector<std::string>{".snapleaf-web", "big.bmp.jpeg", "index.html", "sky.gif",
                                        "thumbs", "thumbs/big.bmp.jpeg", "thumbs/sky.gif.jpeg",
                                        "trip.htm", "trip2.htm"}));
    const JpegLook copy = look_at_jpeg("web/big.bmp.jpeg");
    EXPECT_EQ(std::pair(copy.width, copy.height), std::pair(200, 200));
    EXPECT_EQ(shown_size(get_file("web/trip.htm"), "big.bmp.jpeg"), std::pair(200, 200));
}

// A long GIF, here a sparse file of 512 MiB, is too long to publish as it is: its first frame
// becomes a still copy, and the program's memory stays far below the picture's size.
TEST(WebAlbum, ALongGifBecomesAStillCopyInBoundedMemory) {
    ScratchDir dir;
    constexpr long long size = 512LL << 20;
    put_file("long.gif", gif);
    ASSERT_EQ(::truncate("long.gif", size), 0);
    put_file("trip.txt", CaptionFile("Trip").entry({.name = "long.gif", .caption = "Long"}).text());
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    // The peak of the program alone, measured in a child of the test that runs nothing else.
    const pid_t child = ::fork();
    if (child == 0) {
        const Outcome r = web();
        rusage usage{};
        ::getrusage(RUSAGE_CHILDREN, &usage);
        const long long figures[2] = {r.status, static_cast<long long>(usage.ru_maxrss)};
        ::_exit(::write(report[1], figures, sizeof figures) == sizeof figures ? 0 : 1);
    }
    ::close(report[1]);
    long long figures[2] = {-1, 0};
    ASSERT_EQ(::read(report[0], figures, sizeof figures), static_cast<ssize_t>(sizeof figures));
    ::close(report[0]);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(figures[0], 0);
    EXPECT_LT(figures[1] * 1024, size / 4) << figures[1] << " KiB at the peak";
    const JpegLook copy = look_at_jpeg("web/long.gif.jpeg");
    EXPECT_EQ(std::pair(copy.width, copy.height), std::pair(2, 3));
    EXPECT_FALSE(std::filesystem::exists("web/long.gif"));
}

// Another user's link is never followed: not to a picture, nor as the album's folder.
TEST(WebAlbum, ALinkOfAnotherUserIsNotFollowed) {
    ScratchDir dir;
    constexpr uid_t other = 1501;
    put_jpeg("a.jpg", {.width = 64, .height = 48});
    std::filesystem::create_directory("theirs");
    put_jpeg("theirs/secret.jpg", {.width = 64, .height = 48});
    ASSERT_EQ(::symlink("theirs/secret.jpg", "b.jpg"), 0);
    ASSERT_EQ(::lchown("b.jpg", other, other), 0);
    put_file("trip.txt", CaptionFile("Trip")
                             .entry({.name = "a.jpg", .caption = "A"})
                             .entry({.name = "b.jpg", .caption = "B"})
                             .text());
    // Another user's link is no picture of the folder: the check finds its caption without
    // one, and the album leaves it out.
    const Outcome r = web();
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.out, HasSubstr("trip.txt:5: b.jpg has no picture"));
    EXPECT_EQ(r.err, "");
    EXPECT_FALSE(exists("web/b.jpg"));
    EXPECT_TRUE(exists("web/a.jpg"));

    ASSERT_EQ(::symlink("theirs", "planted"), 0);
    ASSERT_EQ(::lchown("planted", other, other), 0);
    const Outcome planted = run({"--web", "planted", "trip"});
    EXPECT_EQ(planted.status, 2);
    EXPECT_EQ(planted.err, "snapleaf: planted: a link of another user, not used\n");
    EXPECT_EQ(files_in("theirs"), std::vector<std::string>{"secret.jpg"});
}

// A picture kept from an earlier run is judged by the rules as one to be copied: once its
// folder is one that others may write, a picture of two names is theirs to have linked there,
// and is left out however current its copies are.
TEST(WebAlbum, AKeptPictureIsStillJudgedByTheRulesOfASharedFolder) {
    ScratchDir dir;
    put_jpeg("a.jpg", {.width = 64, .height = 48});
    put_jpeg("b.jpg", {.width = 64, .height = 48});
    std::filesystem::create_directory("elsewhere");
    ASSERT_EQ(::link("b.jpg", "elsewhere/b.jpg"), 0);
    put_file("trip.txt", CaptionFile("Trip")
                             .entry({.name = "a.jpg", .caption = "A"})
                             .entry({.name = "b.jpg", .caption = "B"})
                             .text());
    ASSERT_EQ(web().status, 0);
    EXPECT_TRUE(exists("web/b.jpg"));
    ASSERT_EQ(::chmod(".", 0777), 0);
    const Outcome r = web();
    ASSERT_EQ(::chmod(".", 0755), 0);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "snapleaf: b.jpg: a file with other names (hard links), not used\n");
    EXPECT_THAT(r.out, HasSubstr("; made 0, kept 1, removed 1; "));
    EXPECT_FALSE(exists("web/b.jpg"));
}

// A picture kept from an earlier run is one the running user can still read: another user's,
// which the user read by a group no longer theirs, is left out as the copying would leave it.
// The program is run where it is built, which the user must be able to reach.
TEST(WebAlbum, AKeptPictureIsOneTheUserCanStillRead) {
    ScratchDir dir;
    constexpr uid_t user = 1502;
    constexpr gid_t readers = 1602;
    ASSERT_EQ(::chown(".", user, user), 0);
    ASSERT_EQ(::chmod(".", 0755), 0);
    for (const char *name : {"a.jpg", "b.jpg"})
        put_jpeg(name, {.width = 64, .height = 48});
    ASSERT_EQ(::chown("a.jpg", 0, readers), 0);
    ASSERT_EQ(::chmod("a.jpg", 0640), 0);
    put_file("trip.txt", CaptionFile("Trip")
                             .entry({.name = "a.jpg", .caption = "A"})
                             .entry({.name = "b.jpg", .caption = "B"})
                             .text());
    for (const char *name : {"b.jpg", "trip.txt"})
        ASSERT_EQ(::chown(name, user, user), 0);
    const auto as_user_in = [](gid_t group) {
        return [group] {
            if (::setgroups(1, &group) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0)
                ::_exit(125);
        };
    };
    const Outcome first = web(as_user_in(readers));
    if (first.status > 2) GTEST_SKIP() << "the user cannot run the program where it is built";
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_TRUE(exists("web/a.jpg"));
    const Outcome r = web(as_user_in(user));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "snapleaf: a.jpg: " + std::string(std::strerror(EACCES)) + "\n");
    EXPECT_THAT(r.out, HasSubstr("; made 0, kept 1, removed 1; "));
    EXPECT_FALSE(exists("web/a.jpg"));
}

// The album's folder must be one of its own: in the current folder its copies would replace
// the pictures they are made from.
TEST(WebAlbum, TheCurrentFolderIsRefusedWithNothingWritten) {
    ScratchDir dir;
    put_jpeg("a.jpg", {.width = 64, .height = 48});
    put_file("trip.txt", CaptionFile("Trip").entry({.name = "a.jpg", .caption = "A"}).text());
    const std::vector<std::string> before = files_in(".");
    std::filesystem::create_directory("sub");
    for (const std::string &folder : std::vector<std::string>{".", "./", dir.path(), "sub/.."}) {
        const Outcome r = run({"--web", folder, "trip"});
        EXPECT_EQ(r.status, 2) << folder;
        EXPECT_EQ(r.err, "snapleaf: " + folder +
                             ": is the current folder; the web album needs a folder of its own\n");
        EXPECT_EQ(r.out, "");
    }
    std::filesystem::remove("sub");
    EXPECT_EQ(files_in("."), before);
}

TEST(WebAlbum, AFolderAndARootAreNeeded) {
    ScratchDir dir;
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"--web"}, {"--web", "web"}, {"--web", "", "trip"}}) {
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "snapleaf: --web takes a folder and a root: snapleaf --web DIR ROOT\n");
    }
    EXPECT_EQ(files_in("."), std::vector<std::string>{});
}

// A full disk, here a limit on the size of a file: the album stops at the file that does
// not fit, naming it (masked: a name may hold what a terminal obeys); every file finished
// before is whole and no temporary file is left.
TEST(WebAlbum, AFullDiskStopsAtTheFileAndKeepsEarlierFilesWhole) {
    ScratchDir dir;
    CaptionFile captions("Trip");
    for (int k = 1; k <= 6; ++k) {
        const std::string name = "small" + std::to_string(k) + ".jpg";
        put_jpeg(name, {.width = 320, .height = 240});
        captions.entry({.name = name, .caption = "Small"});
    }
    const std::string big = "big\x1B]0;title\x07\x1B[2J.jpg";
    put_jpeg(big, {.width = 2000, .height = 1000, .noisy = true});
    captions.entry({.name = big, .caption = "Big"});
    put_file("trip.txt", captions.text());
    const Outcome r = web([] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{200'000, 200'000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "snapleaf: web/big?]0;title??[2J.jpg: File too large\n");
    for (const std::string &name : files_in("web")) {
        EXPECT_THAT(name, Not(HasSubstr(".tmp")));
        if (!name.ends_with(".jpg")) continue;
        EXPECT_NE(name, big);
        EXPECT_TRUE(look_at_jpeg("web/" + name).read) << name;
        EXPECT_TRUE(get_file("web/" + name).ends_with("\xFF\xD9")) << name;
    }
}

TEST(WebAlbum, AFolderThatCannotBeMadeStopsTheAlbum) {
    ScratchDir dir;
    put_jpeg("a.jpg", {.width = 64, .height = 48});
    put_file("trip.txt", CaptionFile("Trip").entry({.name = "a.jpg", .caption = "A"}).text());
    put_file("web", "a file");
    const Outcome r = web();
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "snapleaf: web: Not a directory\n");
    EXPECT_EQ(get_file("web"), "a file");
}

// A caption file written on Windows reads with its accents, and the check says how it was
// read.
TEST(WebAlbum, AWindows1252CaptionFileShowsItsAccents) {
    ScratchDir dir;
    put_jpeg("a.jpg", {.width = 64, .height = 48});
    put_file("trip.txt", CaptionFile("Voyage d'\xE9t\xE9")
                             .entry({.name = "a.jpg", .caption = "Caf\xE9 \x93noir\x94 \x80 2"})
                             .text());
    const Outcome r = web();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, testing::StartsWith("trip.txt: not UTF-8, read as Windows-1252\n"
                                           "trip.txt: 0 of 1 name without a picture"));
    const std::string page = get_file("web/trip.htm");
    EXPECT_THAT(page, HasSubstr("<title>Voyage d'\xC3\xA9t\xC3\xA9</title>"));
    EXPECT_THAT(page, HasSubstr("<figcaption>Caf\xC3\xA9 \xE2\x80\x9Cnoir\xE2\x80\x9D "
                                "\xE2\x82\xAC 2</figcaption>"));
}

// A caption typed as one long line reaches the page whole, a link across the 255th byte
// too, and the run says which line the plain pages would cut.
TEST(WebAlbum, ALongCaptionLineIsShownWhole) {
    ScratchDir dir;
    put_jpeg("a.jpg", {.width = 64, .height = 48});
    const std::string caption = std::string(240, 'w') +
                                " <a href=\"https://example.org/harbour\">harbour</a> " +
                                std::string(110, 'x');
    put_file("trip.txt", CaptionFile("Trip").entry({.name = "a.jpg", .caption = caption}).text());
    const Outcome r = web();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, testing::StartsWith("trip.txt:3: 407 bytes; the plain pages cut it at "
                                           "255\ntrip.txt: 0 of 1 name without a picture"));
    EXPECT_THAT(get_file("web/trip.htm"), HasSubstr("<figcaption>" + caption + "</figcaption>"));
}

// On a terminal the progress shows on one line, which is gone at the end; in a background
// job it would write over the shell's prompt, and without a terminal it is nobody's: the
// album is made all the same.
TEST(WebAlbum, ProgressShowsOnlyOnATerminal) {
    ScratchDir dir;
    put_jpeg("a.jpg", {.width = 64, .height = 48});
    put_jpeg("b.jpg", {.width = 64, .height = 48});
    put_file("trip.txt", CaptionFile("Trip")
                             .entry({.name = "a.jpg", .caption = "A"})
                             .entry({.name = "b.jpg", .caption = "B"})
                             .text());
    PtyRun pty(".", {"--web", "web", "trip"});
    EXPECT_EQ(pty.finish(60000), 0);
    EXPECT_THAT(pty.shown(), HasSubstr("\rweb copies 2 of 2"));
    EXPECT_THAT(pty.shown(), HasSubstr("web: 2 pictures"));
    std::filesystem::remove_all("web");
    const PlainRun plain = run_plain(".", {"--web", "web", "trip"}, "", true);
    EXPECT_EQ(plain.status, 0);
    EXPECT_THAT(plain.out, Not(HasSubstr("web copies")));
    EXPECT_THAT(plain.out, HasSubstr("web: 2 pictures"));
    EXPECT_TRUE(look_at_jpeg("web/b.jpg").read);
    std::filesystem::remove_all("web");
    JobRun job(".", {"--web", "web", "trip"}, true);
    EXPECT_EQ(job.finish(60000), 0);
    EXPECT_THAT(job.shown(), Not(HasSubstr("web copies")));
    EXPECT_THAT(job.shown(), HasSubstr("web: 2 pictures"));
    EXPECT_TRUE(look_at_jpeg("web/b.jpg").read);
}

// snapleaf alone, without its companion beside it or installed, says so.
TEST(WebAlbum, WithoutTheWebProgramSnapleafSaysSo) {
    ScratchDir dir;
    std::filesystem::create_directory("bin");
    std::filesystem::copy_file(program_path(), "bin/snapleaf");
    const int out = ::memfd_create("out", 0);
    PtyRun pty(".", {}, [&] {
        ::dup2(out, STDERR_FILENO);
        ::execl("bin/snapleaf", "snapleaf", "--web", "web", "trip", nullptr);
        ::_exit(127);
    });
    EXPECT_EQ(pty.finish(), 2);
    EXPECT_EQ(read_back(out), "snapleaf: --web: snapleaf-web is not installed\n");
    EXPECT_FALSE(exists("web"));
}

// The image library is loaded only when a picture needs a new copy: without its module an
// album whose copies are all current is made all the same, and one with a new picture says
// what is missing.
TEST(WebAlbum, TheImageModuleIsLoadedOnlyWhenAPictureNeedsIt) {
    ScratchDir dir;
    std::filesystem::create_directory("bin");
    const std::filesystem::path built = std::filesystem::path(program_path()).parent_path();
    for (const char *program : {"snapleaf", "snapleaf-web", "snapleaf-web-images.so"})
        std::filesystem::copy_file(built / program, std::filesystem::path("bin") / program);
    std::filesystem::create_directory("album");
    put_file("album/sky.gif", gif);
    put_jpeg("album/a.jpg", {.width = 64, .height = 48});
    const std::string snapleaf = dir.path() + "/bin/snapleaf";
    const std::string web_dir = dir.path() + "/web";
    const std::string album = dir.path() + "/album";
    const auto web_from_bin = [&](const char *caption_file) {
        put_file("album/trip.txt", caption_file);
        const int out = ::memfd_create("out", 0);
        PtyRun pty(".", {}, [&] {
            ::dup2(out, STDOUT_FILENO);
            ::dup2(out, STDERR_FILENO);
            if (::chdir(album.c_str()) != 0) ::_exit(126);
            ::execl(snapleaf.c_str(), "snapleaf", "--web", web_dir.c_str(), "trip", nullptr);
            ::_exit(127);
        });
        const int status = pty.finish(60000);
        return std::pair(status, read_back(out));
    };
    EXPECT_EQ(web_from_bin("Trip\n\nsky.gif Sky\n").first, 0); // a.jpg is left out
    std::filesystem::remove("bin/snapleaf-web-images.so");
    const auto gif_only = web_from_bin("Trip\n\nsky.gif Sky\n");
    EXPECT_EQ(gif_only.first, 0) << gif_only.second; // a.jpg is left out
    EXPECT_THAT(gif_only.second, HasSubstr("web: 1 pictures"));
    EXPECT_TRUE(exists("web/thumbs/sky.gif.jpeg"));
    const auto with_jpeg = web_from_bin("Trip\n\nsky.gif Sky\n\na.jpg A\n");
    EXPECT_EQ(with_jpeg.first, 2);
    EXPECT_THAT(with_jpeg.second, HasSubstr("snapleaf: snapleaf-web-images.so: "));
    EXPECT_FALSE(exists("web/a.jpg"));
}

} // namespace
