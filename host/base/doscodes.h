// The DOS error numbers that the program reports and tells apart, named once for the code
// and the tests alike: the I/O error numbers of the pending error, and the result codes of a
// directory search.
#pragma once

namespace host::dos {

inline constexpr int found = 0;                 ///< a search delivered an entry
inline constexpr int file_not_found = 2;        ///< no such file; a search start matched nothing
inline constexpr int path_not_found = 3;        ///< a folder of the name does not exist
inline constexpr int too_many_open_files = 4;   ///< no descriptor is left
inline constexpr int access_denied = 5;         ///< refused, or a folder where a file must be
inline constexpr int invalid_handle = 6;        ///< a descriptor that is not open
inline constexpr int out_of_memory = 8;         ///< memory ran out
inline constexpr int invalid_access = 12;       ///< an operation the file system finds invalid
inline constexpr int not_same_device = 17;      ///< an operation across devices
inline constexpr int no_more_files = 18;        ///< a search has no further entry
inline constexpr int file_exists = 80;          ///< a file to be made new is there already
inline constexpr int read_fault = 100;          ///< a read failed
inline constexpr int write_fault = 101;         ///< a write failed, a full disk among others
inline constexpr int not_open = 103;            ///< the file is not open
inline constexpr int not_open_for_input = 104;  ///< the file is not open for reading
inline constexpr int not_open_for_output = 105; ///< the file is not open for writing
inline constexpr int drive_not_ready = 152; ///< the device is gone, or a pipe took a file's place

} // namespace host::dos
