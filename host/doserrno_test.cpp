/*
 * A single table drives DOSCODE through its fixed errno values, those that depend on the
 * operation, and the fallback for values it does not list.
 */
#include "host/doserrno.h"

#include <gtest/gtest.h>

#include <cerrno>

using host::IOOP;

// ENOENT appears with both values of parent for OPEN, giving 2 and 3, and with parent true for
// CREATE and OPENDIR, where 3 shows that the flag is ignored.
TEST(DosErrno, MapsErrnoPerOperation) {
    const struct {
        int err;
        IOOP op;
        bool parent;
        int code;
    } cases[] = {
        {ENOENT, IOOP::OPEN, true, 2},       {ENOENT, IOOP::OPEN, false, 3},
        {ENOENT, IOOP::CREATE, true, 3},     {ENOENT, IOOP::OPENDIR, true, 3},
        {ENOTDIR, IOOP::OPEN, true, 3},      {ENAMETOOLONG, IOOP::OPEN, true, 3},
        {ELOOP, IOOP::OPEN, true, 3},        {EACCES, IOOP::OPEN, true, 5},
        {EISDIR, IOOP::ERASE, true, 5},      {EROFS, IOOP::CREATE, true, 5},
        {EMFILE, IOOP::OPEN, true, 4},       {ENFILE, IOOP::CREATE, true, 4},
        {ENOSPC, IOOP::WRITE, true, 101},    {EDQUOT, IOOP::CLOSE, true, 101},
        {EFBIG, IOOP::WRITE, true, 101},     {EPIPE, IOOP::WRITE, true, 101},
        {EIO, IOOP::READ, true, 100},        {EIO, IOOP::WRITE, true, 101},
        {EXDEV, IOOP::ERASE, true, 17},      {ENXIO, IOOP::OPEN, true, 152},
        {ENOMEDIUM, IOOP::OPEN, true, 152},  {EBADF, IOOP::READ, true, 6},
        {ENOMEM, IOOP::OPEN, true, 8},       {EINVAL, IOOP::OPEN, true, 12},
        {EOVERFLOW, IOOP::OPEN, true, 5},    {EOVERFLOW, IOOP::READ, true, 100},
        {EOVERFLOW, IOOP::WRITE, true, 101},
    };
    // EXPECT lets the loop run on after a mismatch, so the printed errno and operation number are
    // what identify the failing row.
    for (const auto &c : cases)
        EXPECT_EQ(host::DOSCODE(c.err, c.op, c.parent), c.code)
            << "errno " << c.err << " op " << static_cast<int>(c.op);
}
