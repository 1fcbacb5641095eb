// One read of a folder for several wildcard patterns at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace host {

/// Takes one match of a folder scan: the index of the pattern matched, the entry's name and
/// its attribute bits.
using FolderMatch =
    std::function<void(std::size_t pattern, std::string_view name, std::uint8_t attr)>;

/// Reads folder once, whatever the length of its name (the current folder is read as itself,
/// not by its name), and hands each entry whose name matches one of patterns (last
/// components, as wild_match takes them) to match, once for each pattern it matches, in the
/// order of patterns; the entries come in the order the folder lists them, "." and ".."
/// never. Each entry is judged by its name and the type the folder records: only a symbolic
/// link (followed as the opens follow it, every link on the way judged) or an entry of
/// unknown type is examined, and one that cannot be (a dangling link) or that leads through
/// a link of another user is passed over. Its attributes are HIDDEN for a name that starts with
/// ".", and DIRECTORY, ARCHIVE (a regular file) or SYSFILE (anything else); never READONLY. An
/// entry with a bit that the mask attr lacks (READONLY and ARCHIVE always pass) is passed
/// over. Returns 0; or the DOS code of a folder that cannot be opened, or 152 when reading
/// it fails, after handing over what came before. No error left pending.
int scan_folder(const std::string &folder, std::span<const std::string_view> patterns,
                std::uint16_t attr, const FolderMatch &match);

} // namespace host
