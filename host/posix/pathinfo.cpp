#include "host/posix/pathinfo.h"

#include "host/base/pathparts.h"
#include "host/posix/fexpand.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace host {

namespace {

bool absolute(std::string_view name) {
    return !name.empty() && name.front() == '/';
}

bool climbs(std::string_view resolved) {
    return resolved == ".." || resolved.substr(0, 3) == "../";
}

} // namespace

bool look_at(std::string_view name, struct stat &st) {
    return ::stat(std::string(name).c_str(), &st) == 0;
}

bool no_write_bits(const struct stat &st) {
    return !S_ISDIR(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

bool absent(std::string_view name) {
    struct stat st {};
    if (look_at(name, st)) return S_ISDIR(st.st_mode);
    return errno == ENOENT || errno == ENOTDIR;
}

std::string why_absent(std::string_view name) {
    struct stat st {};
    if (look_at(name, st)) return std::strerror(S_ISDIR(st.st_mode) ? EISDIR : ENOENT);
    return std::strerror(errno);
}

bool empty_file(std::string_view name) {
    struct stat st {};
    return look_at(name, st) && S_ISREG(st.st_mode) && st.st_size == 0;
}

bool parent_exists(std::string_view name) {
    const std::string dir = folder_part(name);
    struct stat st {};
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool same_name(std::string_view a, std::string_view b) {
    // Two plain names of the current folder, as pages and the report are, are one only when
    // they are equal.
    const auto plain = [](std::string_view n) {
        return !n.empty() && n != "." && n != ".." && n.find('/') == std::string_view::npos;
    };
    if (plain(a) && plain(b)) return a == b;
    // The names as the opens take them ("\" is no separator), whole, at any depth. Two
    // relative names that stay below the current folder need no name of it to be compared.
    if (absolute(a) == absolute(b)) {
        const std::string ra = expand_path(a, "");
        const std::string rb = expand_path(b, "");
        if (!climbs(ra) && !climbs(rb)) return ra == rb;
    }
    const std::string cwd = current_folder();
    return expand_path(a, cwd) == expand_path(b, cwd);
}

bool same_file(std::string_view a, std::string_view b) {
    if (same_name(a, b)) return true;
    struct stat sa {};
    struct stat sb {};
    return ::stat(std::string(b).c_str(), &sb) == 0 && look_at(a, sa) && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

bool is_pipe_or_socket(const struct stat &st) {
    return S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode);
}

bool is_pipe_or_socket(std::string_view name) {
    struct stat st {};
    return look_at(name, st) && is_pipe_or_socket(st);
}

bool is_current_folder(const std::string &path) {
    struct stat here {};
    struct stat there {};
    return ::stat(".", &here) == 0 && ::stat(path.c_str(), &there) == 0 &&
           here.st_dev == there.st_dev && here.st_ino == there.st_ino;
}

} // namespace host
