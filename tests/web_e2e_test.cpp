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
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <regex>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

// The names in folder and its subfolders, sorted.
std::vector<std::string> files_in(const std::string &folder) {
    std::vector<std::string> names;
    for (const auto &e : std::filesystem::recursive_directory_iterator(folder))
        names.push_back(std::filesystem::relative(e.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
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
    // The same findings as --check, byte for byte, before the summary.
    EXPECT_THAT(r.out, testing::StartsWith(check.out));
    EXPECT_TRUE(std::regex_search(
        r.out, std::regex("\nweb: 4 pictures, [0-9.]+ MiB -> [0-9.]+ MiB, 2 pages in web, "
                          "[0-9]+\\.[0-9] s\n$")))
        << r.out;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(files_in("web"),
              (std::vector<std::string>{".snapleaf-web", "Tall.JPG", "sky.gif", "thumbs",
                                        "thumbs/Tall.JPG", "thumbs/sky.gif.jpeg",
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
    EXPECT_TRUE(same(stamp_of("web/a.jpg"), a));
    EXPECT_TRUE(same(stamp_of("web/thumbs/a.jpg"), a_thumb));
    EXPECT_FALSE(same(stamp_of("web/c.jpg"), c));
    EXPECT_EQ(look_at_jpeg("web/c.jpg").width, 480);
    EXPECT_EQ(files_in("web"),
              (std::vector<std::string>{".snapleaf-web", "a.jpg", "c.jpg", "notes.txt", "thumbs",
                                        "thumbs/a.jpg", "thumbs/c.jpg", "thumbs/mine.jpg",
                                        "trip.htm", "trip2.htm"}));
    EXPECT_THAT(get_file("web/trip.htm"), Not(HasSubstr("b.jpg")));
    // Once more with nothing changed: nothing is written at all.
    const Stamp page = stamp_of("web/trip.htm");
    const Stamp manifest = stamp_of("web/.snapleaf-web");
    EXPECT_EQ(web().status, 0);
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
        for (std::size_t at = 0; (at = text.find("\n" + start, at)) != std::string::npos; ++at)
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
                 const std::size_t line = text.find("\nthumbs/a.jpg\t");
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
              (std::vector<std::string>{".snapleaf-web", "good.jpg", "thumbs", "thumbs/good.jpg",
                                        "trip.htm", "trip2.htm"}));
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
              (std::vector<std::string>{".snapleaf-web", "big.bmp.jpeg", "sky.gif", "thumbs",
                                        "thumbs/big.bmp.jpeg", "thumbs/sky.gif.jpeg", "trip.htm",
                                        "trip2.htm"}));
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

// On a terminal the progress shows on one line, which is gone at the end; without one the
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
    EXPECT_EQ(web_from_bin("Trip\n\nsky.gif Sky\n").first, 1); // a.jpg has no caption
    std::filesystem::remove("bin/snapleaf-web-images.so");
    const auto gif_only = web_from_bin("Trip\n\nsky.gif Sky\n");
    EXPECT_EQ(gif_only.first, 1) << gif_only.second;
    EXPECT_THAT(gif_only.second, HasSubstr("web: 1 pictures"));
    EXPECT_TRUE(exists("web/thumbs/sky.gif.jpeg"));
    const auto with_jpeg = web_from_bin("Trip\n\nsky.gif Sky\n\na.jpg A\n");
    EXPECT_EQ(with_jpeg.first, 2);
    EXPECT_THAT(with_jpeg.second, HasSubstr("snapleaf: snapleaf-web-images.so: "));
    EXPECT_FALSE(exists("web/a.jpg"));
}

} // namespace
