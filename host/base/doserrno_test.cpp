#include "host/base/doserrno.h"

#include <gtest/gtest.h>

#include <cerrno>

using host::IoOp;

TEST(DosErrno, MapsErrnoPerOperation) {
    const struct {
        int err;
        IoOp op;
        bool parent;
        int code;
    } cases[] = {
        {ENOENT, IoOp::open, true, 2},       {ENOENT, IoOp::open, false, 3},
        {ENOENT, IoOp::create, true, 3},     {ENOENT, IoOp::opendir, true, 3},
        {ENOTDIR, IoOp::open, true, 3},      {ENAMETOOLONG, IoOp::open, true, 3},
        {ELOOP, IoOp::open, true, 3},        {EACCES, IoOp::open, true, 5},
        {EISDIR, IoOp::erase, true, 5},      {EROFS, IoOp::create, true, 5},
        {EMFILE, IoOp::open, true, 4},       {ENFILE, IoOp::create, true, 4},
        {ENOSPC, IoOp::write, true, 101},    {EDQUOT, IoOp::close, true, 101},
        {EFBIG, IoOp::write, true, 101},     {EPIPE, IoOp::write, true, 101},
        {EIO, IoOp::read, true, 100},        {EIO, IoOp::write, true, 101},
        {EXDEV, IoOp::erase, true, 17},      {ENXIO, IoOp::open, true, 152},
        {ENOMEDIUM, IoOp::open, true, 152},  {EBADF, IoOp::read, true, 6},
        {ENOMEM, IoOp::open, true, 8},       {EINVAL, IoOp::open, true, 12},
        {EOVERFLOW, IoOp::open, true, 5},    {EOVERFLOW, IoOp::read, true, 100},
        {EOVERFLOW, IoOp::write, true, 101},
    };
    for (const auto &c : cases)
        EXPECT_EQ(host::dos_code(c.err, c.op, c.parent), c.code)
            << "errno " << c.err << " op " << static_cast<int>(c.op);
}
