#include "host/base/doserrno.h"

#include <cerrno>

namespace host {

int dos_code(int err, IoOp op, bool parent_found) {
    switch (err) {
    case ENOENT:
        if (op == IoOp::create || op == IoOp::opendir) return 3;
        return parent_found ? 2 : 3;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return 3;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
    case ENOTEMPTY:
    case EBUSY:
    case ETXTBSY:
        return 5;
    case EMFILE:
    case ENFILE:
        return 4;
    case EBADF:
        return 6;
    case ENOMEM:
        return 8;
    case EINVAL:
        return 12;
    case EXDEV:
        return 17;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case EPIPE:
        return 101;
    case EIO:
        return op == IoOp::read ? 100 : 101;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
    case ESTALE:
        return 152;
    default:
        break;
    }
    switch (op) {
    case IoOp::read:
        return 100;
    case IoOp::write:
    case IoOp::close:
        return 101;
    default:
        return 5;
    }
}

} // namespace host
