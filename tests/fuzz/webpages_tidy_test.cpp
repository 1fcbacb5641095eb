// Every page of the inputs kept for the fuzz target of the web pages, hostile names and
// captions among them, read by Debian's tidy: it finds no error in any (its warnings are
// allowed, as for the albums the program writes). Skipped where tidy is missing, except
// under CI=true.
#include "tests/fuzz/webinput.h"
#include "web/webpages.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string file_bytes(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// tidy's status on page (0 clean, 1 warnings, 2 errors), what it said left in said.
int tidy_status(const std::filesystem::path &page, const std::filesystem::path &said) {
    const std::string command = "tidy -q -e '" + page.string() + "' 2>'" + said.string() + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 127;
}

TEST(WebPagesTidy, PagesOfTheKeptFuzzInputsHaveNoError) {
    if (std::system("command -v tidy >/dev/null") != 0) {
        const char *ci = std::getenv("CI");
        if (ci != nullptr && std::string(ci) == "true") FAIL() << "tidy is missing";
        GTEST_SKIP() << "no tidy on PATH (Debian's tidy)";
    }
    std::string scratch_name = (std::filesystem::temp_directory_path() / "tidy-XXXXXX").string();
    ASSERT_NE(mkdtemp(scratch_name.data()), nullptr);
    const std::filesystem::path scratch = scratch_name;
    const std::filesystem::path page = scratch / "page.htm";
    const std::filesystem::path said = scratch / "said";
    int pages = 0;
    for (const auto &input : std::filesystem::directory_iterator(
             std::filesystem::path(SNAPLEAF_SOURCE_DIR) / "tests/fuzz/corpus/webpages")) {
        const web::Album album = fuzz_input::web_input(file_bytes(input.path())).album;
        for (std::size_t n = 1; n <= web::page_count(album); ++n, ++pages) {
            std::ofstream(page, std::ios::binary) << web::album_page(album, n);
            const int status = tidy_status(page, said);
            const std::string told = file_bytes(said);
            EXPECT_TRUE(status < 2 && told.find(" - Error: ") == std::string::npos)
                << input.path().filename() << " page " << n << ":\n"
                << told;
        }
    }
    std::filesystem::remove_all(scratch);
    EXPECT_GT(pages, 0);
}

} // namespace
