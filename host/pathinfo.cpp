/*
 * These checks combine stat results with work on the name's text; in those that take a name, a
 * failed stat counts as a plain no and sets no pending error.
 */
#include "host/pathinfo.h"

#include "host/fexpand.h"

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

bool READONLYAT(int dirfd, const char *name, const struct stat &st) {
    if (S_ISDIR(st.st_mode)) return false;
    // A file of mode 0444 is read-only at this point for root as well, before the access check
    // that root skips.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
    // Permission bits do not bind root; for anyone else the kernel has the last word.
    static const bool root = ::geteuid() == 0;
    // AT_EACCESS asks with the effective ids, the ones that an open would use.
    return !root && ::faccessat(dirfd, name, W_OK, AT_EACCESS) != 0;
}

bool READONLYFILE(std::string_view name) {
    const std::string path(name);
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && READONLYAT(AT_FDCWD, path.c_str(), st);
}

bool PARENTEXISTS(std::string_view name) {
    const auto slash = name.find_last_of('/');
    // "a/b.txt" gives "a" and "b.txt" gives ".", while "/b.txt" gives an empty text, which the
    // next line turns into the root.
    std::string dir = slash == std::string_view::npos ? "." : std::string(name.substr(0, slash));
    if (dir.empty()) dir.assign(1, '/');
    struct stat st {};
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool SAMEFILE(std::string_view a, std::string_view b) {
    // The names as the opens take them ("\" is no separator), whole, at any depth.
    const std::string cwd = current_folder();
    // Comparing the text first lets two names match even when no such file exists yet; the inode
    // test needs both to exist.
    if (EXPANDPATH(a, cwd) == EXPANDPATH(b, cwd)) return true;
    struct stat sa {};
    struct stat sb {};
    return ::stat(std::string(a).c_str(), &sa) == 0 && ::stat(std::string(b).c_str(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool is_pipe_or_socket(const struct stat &st) {
    return S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode);
}

bool is_pipe_or_socket(std::string_view name) {
    struct stat st {};
    // Unlike an open, stat does not wait for a pipe's partner.
    return ::stat(std::string(name).c_str(), &st) == 0 && is_pipe_or_socket(st);
}

} // namespace host
