// The files of text files on the Linux file system.
#pragma once

#include "host/base/filestore.h"

namespace host {

/// The file system as the store of text files. Opens for reading or writing never wait: a
/// folder is refused with 5, a pipe or socket with 152, and a terminal or other device gets
/// blocking reads and writes back. Names are reached under the rules of a shared folder (see
/// open_by_rule and target_by_rule), and what they refuse is opened not at all. open_output
/// refuses with 5 a file without any write permission, even to root; create_new follows no
/// link as the last component and replaces nothing. Error numbers as dos_code gives them.
FileStore &file_system_files();

} // namespace host
