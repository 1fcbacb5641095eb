// The yardstick of the benchmarks: the least that a run of the program has to do. It lists
// the current folder once without examining any entry, reads the caption file once, and
// writes the album's pages, one write each. It does not compose the pages: their names and
// bytes come from a recipe that the benchmark took from an earlier run of the program (one
// line "NAME SIZE" a page, an empty line, then the bytes), so that it writes exactly the
// same bytes; reading the recipe is its only work beyond the program's.
//
//   snapleaf_baseline CAPTIONS RECIPE        (exit status 0, or 1 when something failed)
//
// Only the C library is used, so that the baseline starts as fast as a program can.
#include "buildsettings.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool image_name(std::string_view name) {
    if (name.size() < 4) return false;
    char ext[4];
    for (int i = 0; i < 4; ++i) {
        const char c = name[name.size() - 4 + i];
        ext[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    }
    const std::string_view e(ext, 4);
    return std::any_of(build::image_kinds.begin(), build::image_kinds.end(),
                       [e](const build::ImageKind &k) { return k.ending == e; });
}

// The images of the current folder, from the entries' names alone.
long list_folder() {
    DIR *d = ::opendir(".");
    if (d == nullptr) return -1;
    long images = 0;
    while (const dirent *e = ::readdir(d))
        images += image_name(e->d_name) ? 1 : 0;
    ::closedir(d);
    return images;
}

// The lines of the caption file, read once through one buffer.
long read_captions(const char *name) {
    const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    static char buf[65536];
    long lines = 0;
    for (ssize_t got; (got = ::read(fd, buf, sizeof buf)) > 0;)
        for (ssize_t i = 0; i < got; ++i)
            lines += buf[i] == '\n' ? 1 : 0;
    ::close(fd);
    return lines;
}

// The whole recipe in a buffer of its own, NUL-terminated; null when it cannot be read.
char *read_recipe(const char *name, std::size_t &size) {
    const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return nullptr;
    }
    size = static_cast<std::size_t>(st.st_size);
    char *bytes = static_cast<char *>(std::malloc(size + 1));
    std::size_t have = 0;
    while (bytes != nullptr && have < size) {
        const ssize_t got = ::read(fd, bytes + have, size - have);
        if (got <= 0) break;
        have += static_cast<std::size_t>(got);
    }
    ::close(fd);
    if (bytes != nullptr && have != size) {
        std::free(bytes);
        return nullptr;
    }
    if (bytes != nullptr) bytes[size] = '\0';
    return bytes;
}

bool write_page(const char *name, const char *bytes, std::size_t size) {
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const bool whole = ::write(fd, bytes, size) == static_cast<ssize_t>(size);
    return ::close(fd) == 0 && whole;
}

// Writes every page of the recipe (which it changes in place); false when one fails.
bool write_pages(char *recipe, std::size_t size) {
    char *body = std::strstr(recipe, "\n\n");
    if (body == nullptr) return false;
    *body = '\0';
    body += 2;
    const char *end = recipe + size;
    for (char *line = recipe; *line != '\0';) {
        char *blank = std::strchr(line, ' ');
        if (blank == nullptr) return false;
        *blank = '\0';
        char *next = nullptr;
        const std::size_t bytes = std::strtoul(blank + 1, &next, 10);
        if (bytes > static_cast<std::size_t>(end - body) || !write_page(line, body, bytes))
            return false;
        body += bytes;
        line = *next == '\n' ? next + 1 : next;
    }
    return true;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3 || list_folder() < 0 || read_captions(argv[1]) < 0) return 1;
    std::size_t size = 0;
    char *recipe = read_recipe(argv[2], size);
    const bool written = recipe != nullptr && write_pages(recipe, size);
    std::free(recipe);
    return written ? 0 : 1;
}
