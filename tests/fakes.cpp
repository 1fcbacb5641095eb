/*
 * Stands in for the host's console and directory search, and gives tests a scratch folder and file
 * helpers. A fake registers itself with the host when constructed and registers null when
 * destroyed, so it must outlive the code that uses it. Console input comes from one byte queue,
 * with pauses and stops held as positions in it; directory answers come from a script consumed in
 * order. Both fakes record what was asked of them for the test to check afterwards.
 */
#include "tests/fakes.h"

#include "host/base/doscodes.h"
#include "host/services/console.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace testing_support {

FakeConsole::FakeConsole(std::string keys, bool on_terminal)
    : typed(std::move(keys)), terminal(on_terminal) {
    host::use_console(this);
}

FakeConsole::~FakeConsole() {
    host::use_console(nullptr);
}

void FakeConsole::after_a_pause(std::string_view bytes) {
    // Positions count from the first byte ever typed, so reads made before this call do not shift
    // them: with "ab" queued the mark is 2, whether none (0 + 2) or one (1 + 1) has been taken.
    pauses.push_back(taken + typed.size());
    typed.append(bytes);
}

void FakeConsole::after_a_stop(std::string_view bytes) {
    stops.push_back(taken + typed.size());
    typed.append(bytes);
}

void FakeConsole::begin_keys() {
    reading = true;
    reading_from = shown.size();
}

void FakeConsole::end_keys() {
    reading = false;
    // The start is an offset into shown, so a test that empties shown during a key reading makes
    // substr throw if the offset was past zero.
    reads.push_back(shown.substr(reading_from));
}

int FakeConsole::read_byte(int timeout_ms) {
    // A stop is reported once, whatever the timeout, and ahead of a pause at the same position.
    if (!stops.empty() && stops.front() == taken) {
        stops.pop_front();
        return host::resumed;
    }
    // A timed read uses up one pause per call; an endless read drops all those due here and goes
    // on to the byte.
    while (!pauses.empty() && pauses.front() == taken) {
        pauses.pop_front();
        if (timeout_ms >= 0) return host::no_byte; // a read that waits for ever sees no pause
    }
    if (typed.empty()) return host::end_of_input;
    // Going through unsigned char keeps high bytes positive: 0xFF is returned as 255.
    const auto c = static_cast<unsigned char>(typed.front());
    typed.erase(0, 1);
    ++taken;
    return c;
}

int FakeConsole::write_bytes(std::string_view bytes) {
    ++writes;
    if (write_error != 0) return write_error;
    shown.append(bytes);
    return 0;
}

FakeDir::FakeDir(std::deque<FakeHit> hits) : script(std::move(hits)) {
    host::use_dir_source(this);
}

FakeDir::~FakeDir() {
    host::use_dir_source(nullptr);
}

namespace {
int answer(FakeDir &d, host::SEARCHREC &r) {
    ++d.calls;
    // With forever set to 0, an exhausted script keeps reporting success and leaves r as the
    // caller passed it.
    if (d.script.empty()) return d.forever == -1 ? host::dos::no_more_files : d.forever;
    const FakeHit hit = d.script.front();
    d.script.pop_front();
    if (hit.code == 0) {
        r.NAME = host::STRING(hit.name);
        r.ATTR = hit.attr;
    }
    return hit.code;
}
} // namespace

int FakeDir::first(std::string_view pattern, std::uint16_t, host::SEARCHREC &r) {
    searched.emplace_back(pattern);
    return answer(*this, r);
}

int FakeDir::next(host::SEARCHREC &r) {
    return answer(*this, r);
}

void FakeDir::plan(std::span<const std::string> patterns, std::uint16_t attr, int room) {
    planned.assign(patterns.begin(), patterns.end());
    planned_attr = attr;
    planned_room = room;
    calls_before_plan = calls;
}

ScratchDir::ScratchDir() {
    before = std::filesystem::current_path();
    std::string tmpl = (std::filesystem::temp_directory_path() / "snapleaf-XXXXXX").string();
    // mkdtemp replaces the X's in tmpl itself, so tmpl holds the real folder name afterwards.
    if (::mkdtemp(tmpl.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + tmpl);
    folder = tmpl;
    std::filesystem::current_path(folder);
}

ScratchDir::~ScratchDir() {
    std::filesystem::current_path(before);
    std::error_code ec;
    // Read-only leftovers and folders must not keep the scratch folder alive.
    for (const auto &e : std::filesystem::recursive_directory_iterator(folder, ec))
        std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(folder, ec);
}

std::string io_error_line(int n) {
    return "IO-Error " + std::to_string(n) + " at 0x[0-9A-F]{8}\r\n";
}

std::string literal(const std::string &text) {
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    // "$&" is the matched character, so "trip.htm" becomes "trip\.htm".
    return std::regex_replace(text, special, R"(\$&)");
}

std::string io_error_report(int n, const std::string &cause) {
    return io_error_line(n) + "snapleaf: " + literal(cause) + "\r\n";
}

void put_file(const std::string &name, std::string_view bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing here brings a failed write to light, which the stream's destructor would swallow.
    if (!out.flush()) throw std::runtime_error("cannot write " + name);
}

std::string get_file(const std::string &name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool exists(const std::string &name) {
    std::error_code ec;
    // Looks at the link itself, not its target; a status that cannot be obtained counts as absent.
    return std::filesystem::exists(std::filesystem::symlink_status(name, ec));
}

std::vector<std::string> files_in(const std::string &folder) {
    std::vector<std::string> names;
    for (const auto &e : std::filesystem::recursive_directory_iterator(folder))
        names.push_back(std::filesystem::relative(e.path(), folder).string());
    // Directory order is unspecified, so sorting makes the result comparable.
    std::sort(names.begin(), names.end());
    return names;
}

void device_node(const char *device, const char *name) {
    struct stat st {};
    if (::stat(device, &st) != 0 || ::mknod(name, st.st_mode, st.st_rdev) != 0)
        throw std::system_error(errno, std::generic_category(), std::string("mknod ") + name);
}

} // namespace testing_support
