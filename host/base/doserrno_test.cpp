#include "host/base/doserrno.h"

#include "host/base/doscodes.h"

#include <gtest/gtest.h>

#include <cerrno>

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

// The other tests name the numbers, so that a changed one would fail none of them: here they
// are pinned to DOS's, which the error report shows, the exit status is and the manual lists.
TEST(DosErrno, TheNamedNumbersAreDossOwn) {
    const struct {
        int named;
        int number;
    } cases[] = {
        {dos::found, 0},
        {dos::file_not_found, 2},
        {dos::path_not_found, 3},
        {dos::too_many_open_files, 4},
        {dos::access_denied, 5},
        {dos::invalid_handle, 6},
        {dos::out_of_memory, 8},
        {dos::invalid_access, 12},
        {dos::not_same_device, 17},
        {dos::no_more_files, 18},
        {dos::file_exists, 80},
        {dos::read_fault, 100},
        {dos::write_fault, 101},
        {dos::not_open, 103},
        {dos::not_open_for_input, 104},
        {dos::not_open_for_output, 105},
        {dos::drive_not_ready, 152},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.named, c.number);
}
