#include "tests/fakes.h"

#include "host/console.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace testing_support {

FAKECONSOLE::FAKECONSOLE(std::string typed, bool terminal)
    : TYPED(std::move(typed)), TERMINAL(terminal) {
    host::use_console(this);
}

FAKECONSOLE::~FAKECONSOLE() {
    host::use_console(nullptr);
}

void FAKECONSOLE::after_a_pause(std::string_view bytes) {
    pauses.push_back(taken + TYPED.size());
    TYPED.append(bytes);
}

int FAKECONSOLE::read_byte(int timeout_ms) {
    while (!pauses.empty() && pauses.front() == taken) {
        pauses.pop_front();
        if (timeout_ms >= 0) return host::no_byte; // a read that waits for ever sees no pause
    }
    if (TYPED.empty()) return host::end_of_input;
    const auto c = static_cast<unsigned char>(TYPED.front());
    TYPED.erase(0, 1);
    ++taken;
    return c;
}

int FAKECONSOLE::write_bytes(std::string_view bytes) {
    ++writes;
    if (WRITEERROR != 0) return WRITEERROR;
    SHOWN.append(bytes);
    return 0;
}

FAKEDIR::FAKEDIR(std::deque<FAKEHIT> script) : SCRIPT(std::move(script)) {
    host::use_dir_source(this);
}

FAKEDIR::~FAKEDIR() {
    host::use_dir_source(nullptr);
}

namespace {
int ANSWER(FAKEDIR &d, host::SEARCHREC &r) {
    ++d.CALLS;
    if (d.SCRIPT.empty()) return d.FOREVER == -1 ? 18 : d.FOREVER;
    const FAKEHIT hit = d.SCRIPT.front();
    d.SCRIPT.pop_front();
    if (hit.CODE == 0) {
        r.NAME = host::STRING(hit.NAME);
        r.ATTR = hit.ATTR;
        r.SIZE = hit.SIZE;
    }
    return hit.CODE;
}
} // namespace

int FAKEDIR::first(std::string_view pattern, std::uint16_t, host::SEARCHREC &r) {
    PATTERNS.emplace_back(pattern);
    return ANSWER(*this, r);
}

int FAKEDIR::next(host::SEARCHREC &r) {
    return ANSWER(*this, r);
}

void FAKEDIR::plan(std::span<const std::string> patterns, std::uint16_t attr, int room) {
    planned.assign(patterns.begin(), patterns.end());
    planned_attr = attr;
    planned_room = room;
    calls_before_plan = CALLS;
}

SCRATCHDIR::SCRATCHDIR() {
    BACK = std::filesystem::current_path();
    std::string tmpl = (std::filesystem::temp_directory_path() / "snapleaf-XXXXXX").string();
    DIR = ::mkdtemp(tmpl.data());
    std::filesystem::current_path(DIR);
}

SCRATCHDIR::~SCRATCHDIR() {
    std::filesystem::current_path(BACK);
    std::error_code ec;
    // Read-only leftovers and folders must not keep the scratch folder alive.
    for (const auto &e : std::filesystem::recursive_directory_iterator(DIR, ec))
        std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(DIR, ec);
}

std::string IOERRORLINE(int n) {
    return "IO-Error " + std::to_string(n) + " at 0x[0-9A-F]{8}\r\n";
}

void PUTFILE(const std::string &name, std::string_view bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string GETFILE(const std::string &name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool EXISTS(const std::string &name) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(name, ec));
}

} // namespace testing_support
