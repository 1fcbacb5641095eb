// The files of text files on the Linux file system.
#pragma once

#include "host/base/filestore.h"

namespace host {

/// The file system as the store of text files. Opens for reading or writing never wait: a
/// folder is refused with 5, a pipe or socket with 152, and a terminal or other device gets
/// blocking reads and writes back. A name that is a symbolic link of another user is not
/// followed (see open_by_link_rule). open_output refuses with 5 a file without any write
/// permission, even to root; create_new follows no link and replaces nothing. Error numbers
/// as dos_code gives them; every open and erase forgets the last look (see look_at).
FileStore &file_system_files();

} // namespace host
