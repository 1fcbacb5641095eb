/*
 * Serves one named file from memory and hands every other request to the file system's store. The
 * first open_input of that name reads the whole file into bytes_; read then copies from there,
 * telling its own handles by snapshot_number. The real file stays open in file_ until destruction,
 * so look_for_writing can still present it to the file system.
 */
#include "web/captionsnapshot.h"

#include "host/posix/posixfiles.h"
#include "host/services/textfile.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace web {

namespace {

host::FileStore &files() {
    return host::file_system_files();
}

} // namespace

// The routing is undone first, so that no text file is sent to a store being destroyed.
CaptionSnapshot::~CaptionSnapshot() {
    host::use_file_store(nullptr);
    if (taken_) files().close(file_);
}

void CaptionSnapshot::serve(std::string name) {
    name_ = std::move(name);
    host::use_file_store(this);
}

host::FileOutcome CaptionSnapshot::open_input(const std::string &name, host::FileHandle &h) {
    if (name != name_) return files().open_input(name, h);
    if (!taken_) {
        const host::FileOutcome opened = files().open_input(name, file_);
        // taken_ is still false here, so the next open tries the file again.
        if (opened.code != 0) return opened;
        taken_ = true;
        std::array<char, 65536> buffer{};
        for (;;) {
            std::size_t got = 0;
            const host::FileOutcome read = files().read(file_, buffer, got);
            // Kept before the outcome is looked at, so bytes that arrive along with a failure are
            // served too.
            bytes_.append(buffer.data(), got);
            if (read.code != 0) {
                failure_ = read.code;
                reason_ = read.reason;
                break;
            }
            if (got == 0) break;
        }
    }
    h = file_;
    h.number = snapshot_number;
    // There is one position for all the snapshot's handles, so each open starts the reading over.
    at_ = 0;
    return {};
}

host::FileOutcome CaptionSnapshot::open_output(const std::string &name, host::FileHandle &h) {
    return files().open_output(name, h);
}

host::FileOutcome CaptionSnapshot::create_new(const std::string &name, host::FileHandle &h) {
    return files().create_new(name, h);
}

host::FileOutcome CaptionSnapshot::read(host::FileHandle &h, std::span<char> into,
                                        std::size_t &got) {
    if (h.number != snapshot_number) return files().read(h, into, got);
    got = std::min(into.size(), bytes_.size() - at_);
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at_), got, into.begin());
    at_ += got;
    // The stored failure shows only once the bytes are used up, as it would when reading the file
    // itself.
    if (got == 0 && failure_ != 0) return {failure_, reason_};
    return {};
}

host::FileOutcome CaptionSnapshot::write(host::FileHandle &h, std::string_view bytes) {
    return files().write(h, bytes);
}

host::FileOutcome CaptionSnapshot::commit(host::FileHandle &h) {
    return h.number == snapshot_number ? host::FileOutcome{} : files().commit(h);
}

host::FileOutcome CaptionSnapshot::close(host::FileHandle &h) {
    if (h.number != snapshot_number) return files().close(h);
    // Only the caller's handle is cleared; file_ stays open for later opens.
    h = {};
    return {};
}

host::FileOutcome CaptionSnapshot::erase(const std::string &name) {
    return files().erase(name);
}

host::WriteTarget CaptionSnapshot::look_for_writing(const std::string &name,
                                                    std::span<const host::OpenFile> open) {
    // The caller's list is read-only, so the handle is swapped in a copy.
    std::vector<host::OpenFile> as_opened(open.begin(), open.end());
    for (host::OpenFile &f : as_opened)
        if (f.handle->number == snapshot_number) f.handle = &file_;
    return files().look_for_writing(name, as_opened);
}

} // namespace web
