#include "host/base/doserrno.h"

#include "host/base/doscodes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <regex>
#include <set>
#include <string>

using host::IoOp;
namespace dos = host::dos;

TEST(DosErrno, MapsErrnoPerOperation) {
    const struct {
        int err;
        IoOp op;
        bool parent;
        int code;
    } cases[] = {
        {ENOENT, IoOp::open, true, dos::file_not_found},
        {ENOENT, IoOp::open, false, dos::path_not_found},
        {ENOENT, IoOp::create, true, dos::path_not_found},
        {ENOENT, IoOp::opendir, true, dos::path_not_found},
        {ENOTDIR, IoOp::open, true, dos::path_not_found},
        {ENAMETOOLONG, IoOp::open, true, dos::path_not_found},
        {ELOOP, IoOp::open, true, dos::path_not_found},
        {EACCES, IoOp::open, true, dos::access_denied},
        {EISDIR, IoOp::erase, true, dos::access_denied},
        {EROFS, IoOp::create, true, dos::access_denied},
        {EMFILE, IoOp::open, true, dos::too_many_open_files},
        {ENFILE, IoOp::create, true, dos::too_many_open_files},
        {ENOSPC, IoOp::write, true, dos::write_fault},
        {EDQUOT, IoOp::close, true, dos::write_fault},
        {EFBIG, IoOp::write, true, dos::write_fault},
        {EPIPE, IoOp::write, true, dos::write_fault},
        {EIO, IoOp::read, true, dos::read_fault},
        {EIO, IoOp::write, true, dos::write_fault},
        {EXDEV, IoOp::erase, true, dos::not_same_device},
        {ENXIO, IoOp::open, true, dos::drive_not_ready},
        {ENOMEDIUM, IoOp::open, true, dos::drive_not_ready},
        {EBADF, IoOp::read, true, dos::invalid_handle},
        {ENOMEM, IoOp::open, true, dos::out_of_memory},
        {EINVAL, IoOp::open, true, dos::invalid_access},
        {EOVERFLOW, IoOp::open, true, dos::access_denied},
        {EOVERFLOW, IoOp::read, true, dos::read_fault},
        {EOVERFLOW, IoOp::write, true, dos::write_fault},
    };
    for (const auto &c : cases)
        EXPECT_EQ(host::dos_code(c.err, c.op, c.parent), c.code)
            << "errno " << c.err << " op " << static_cast<int>(c.op);
}

// Every error number the program can report is the one the manual's table explains, and the
// table explains no number the program does not report: the names the code uses are checked
// against the document the user reads, not against themselves.
TEST(DosErrno, TheReportedNumbersAreTheManualsTable) {
    std::ifstream manual(std::string(SNAPLEAF_SOURCE_DIR) + "/man/snapleaf.1");
    ASSERT_TRUE(manual) << "man/snapleaf.1";
    std::set<int> documented;
    bool in_table = false;
    // The table runs from its heading line to the next section; each entry is a .TP line
    // followed by the number or numbers in bold.
    const std::regex number("[0-9]+");
    for (std::string line, before; std::getline(manual, line); before = line) {
        if (line.starts_with("The numbers, what they mean and what to do")) in_table = true;
        if (in_table && line.starts_with(".SH")) break;
        if (!in_table || !before.starts_with(".TP") || !line.starts_with(".B")) continue;
        for (auto it = std::sregex_iterator(line.begin(), line.end(), number);
             it != std::sregex_iterator(); ++it)
            documented.insert(std::stoi(it->str()));
    }
    const std::set<int> reported{
        dos::file_not_found,      dos::path_not_found,  dos::too_many_open_files,
        dos::access_denied,       dos::invalid_handle,  dos::out_of_memory,
        dos::invalid_access,      dos::not_same_device, dos::read_fault,
        dos::write_fault,         dos::not_open,        dos::not_open_for_input,
        dos::not_open_for_output, dos::drive_not_ready};
    EXPECT_EQ(documented, reported);
    // The search's own codes are none of them: they never end a run as an error.
    for (const int search : {dos::found, dos::no_more_files, dos::file_exists})
        EXPECT_FALSE(documented.contains(search)) << search;
}
