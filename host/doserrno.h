// Linux errno values as the DOS error numbers that the program reports.
#pragma once

namespace host {

/// The kind of file operation that failed; the same errno can mean different things.
enum class IOOP { OPEN, CREATE, READ, WRITE, CLOSE, ERASE, OPENDIR };

/// The DOS error number for errno err from operation op; parentexists tells, for ENOENT
/// of a plain open, whether the directory part of the name exists (2) or not (3).
int DOSCODE(int err, IOOP op, bool parentexists);

inline constexpr int NOTOPEN = 103;   ///< file not open
inline constexpr int NOTINPUT = 104;  ///< file not open for reading
inline constexpr int NOTOUTPUT = 105; ///< file not open for writing

} // namespace host
