#include "util/closefl.h"

#include "album/globals.h"
#include "host/textfile.h"

namespace util {

void CLOSEFL() {
    host::CLOSE(album::IFL);
    if (album::MFL.MODE != host::FMODE::CLOSED) host::FLUSH(album::MFL);
    host::CLOSE(album::MFL);
}

} // namespace util
