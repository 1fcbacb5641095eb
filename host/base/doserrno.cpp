/*
 * Translates an errno in two stages: the first switch settles the values it lists, sometimes with
 * the operation's help, and the second picks a code by operation alone for the rest. Every path
 * returns a nonzero code.
 */
#include "host/base/doserrno.h"

#include "host/base/doscodes.h"

#include <cerrno>

namespace host {

int dos_code(int err, IoOp op, bool parent_found) {
    switch (err) {
    case ENOENT:
        // The operation is tested before parent_found, so a create that meets ENOENT gives 3 even
        // when the parent is said to exist.
        if (op == IoOp::create || op == IoOp::opendir) return dos::path_not_found;
        return parent_found ? dos::file_not_found : dos::path_not_found;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return dos::path_not_found;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
    case ENOTEMPTY:
    case EBUSY:
    case ETXTBSY:
        return dos::access_denied;
    case EMFILE:
    case ENFILE:
        return dos::too_many_open_files;
    case EBADF:
        return dos::invalid_handle;
    case ENOMEM:
        return dos::out_of_memory;
    case EINVAL:
        return dos::invalid_access;
    case EXDEV:
        return dos::not_same_device;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case EPIPE:
        return dos::write_fault;
    case EIO:
        // A folder that cannot be read is a drive that is not ready.
        if (op == IoOp::opendir) return dos::drive_not_ready;
        return op == IoOp::read ? dos::read_fault : dos::write_fault;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
    case ESTALE:
        return dos::drive_not_ready;
    default:
        break;
    }
    // EOVERFLOW, for example, is not listed above: it becomes 100 from a read, 101 from a write
    // and 5 from an open.
    switch (op) {
    case IoOp::read:
        return dos::read_fault;
    case IoOp::write:
    case IoOp::close:
        return dos::write_fault;
    case IoOp::opendir:
        return dos::path_not_found;
    default:
        return dos::access_denied;
    }
}

} // namespace host
