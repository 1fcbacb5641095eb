/*
 * Widens the stat fields into plain integers, keeping nanoseconds so that changes within one
 * second can still tell stamps apart.
 */
#include "host/posix/filestamp.h"

namespace host {

FileStamp stamp_of(const struct stat &st) {
    return {static_cast<unsigned long long>(st.st_dev),
            static_cast<unsigned long long>(st.st_ino),
            static_cast<long long>(st.st_size),
            {static_cast<long long>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec},
            {static_cast<long long>(st.st_ctim.tv_sec), st.st_ctim.tv_nsec}};
}

} // namespace host
