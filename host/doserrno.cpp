/*
 * A first switch settles the errno values it lists, a few of them with the help of the operation;
 * any other value falls to a second switch that goes by the operation alone.
 */
#include "host/doserrno.h"

#include <cerrno>

namespace host {

int DOSCODE(int err, IOOP op, bool parentexists) {
    switch (err) {
    case ENOENT:
        // A create gives 3 even when parentexists is true, because creating a file does not need
        // the name to be there already.
        if (op == IOOP::CREATE || op == IOOP::OPENDIR) return 3;
        return parentexists ? 2 : 3;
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
        return op == IOOP::READ ? 100 : 101;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
    case ESTALE:
        return 152;
    default:
        break;
    }
    // EOVERFLOW, for example, ends as 100 for READ, 101 for WRITE and 5 for OPEN.
    switch (op) {
    case IOOP::READ:
        return 100;
    case IOOP::WRITE:
    case IOOP::CLOSE:
        return 101;
    default:
        return 5;
    }
}

} // namespace host
