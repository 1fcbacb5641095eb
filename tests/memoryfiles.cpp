/*
 * Keeps files in memory as the host's file store for as long as a MemoryFiles object lives. A name
 * and each handle opened on it share one byte string, so written bytes show at once to every
 * holder. A handle's number is its index in the table of open files, and reads, writes and closes
 * go through it.
 */
#include "tests/memoryfiles.h"

#include "host/base/doscodes.h"
#include "host/services/textfile.h"

#include <algorithm>

namespace testing_support {

namespace {
constexpr host::FileOutcome no_such_file{host::dos::file_not_found, "No such file or directory"};
} // namespace

MemoryFiles::MemoryFiles() {
    host::use_file_store(this);
}

MemoryFiles::~MemoryFiles() {
    host::use_file_store(nullptr);
}

// Gives the name a fresh string, so handles already open on the old one keep the old bytes.
void MemoryFiles::put(const std::string &name, std::string_view bytes) {
    names_[name] = std::make_shared<std::string>(bytes);
}

const std::string *MemoryFiles::find(std::string_view name) const {
    const auto it = names_.find(name);
    return it == names_.end() ? nullptr : it->second.get();
}

void MemoryFiles::clear() {
    names_.clear();
}

host::FileOutcome MemoryFiles::opened(const Bytes &bytes, host::FileHandle &h) {
    // An entry with null bytes is free. With entries 0 and 2 in use the new handle gets 1; with
    // none free, the number is the old size, taken before push_back can invalidate the iterator.
    const auto free = std::ranges::find(open_, nullptr, &Open::bytes);
    h = {};
    h.number = static_cast<int>(free - open_.begin());
    if (free == open_.end())
        open_.push_back({bytes});
    else
        *free = {bytes};
    return {};
}

host::FileOutcome MemoryFiles::open_input(const std::string &name, host::FileHandle &h) {
    const auto it = names_.find(name);
    return it == names_.end() ? no_such_file : opened(it->second, h);
}

host::FileOutcome MemoryFiles::open_output(const std::string &name, host::FileHandle &h) {
    Bytes &bytes = names_[name];
    if (bytes)
        bytes->clear(); // truncated in place, for every holder
    else
        bytes = std::make_shared<std::string>();
    return opened(bytes, h);
}

host::FileOutcome MemoryFiles::create_new(const std::string &name, host::FileHandle &h) {
    if (names_.contains(name)) return {host::dos::file_exists, "File exists"};
    return opened(names_[name] = std::make_shared<std::string>(), h);
}

host::FileOutcome MemoryFiles::read(host::FileHandle &h, std::span<char> into, std::size_t &got) {
    Open &o = open_[static_cast<std::size_t>(h.number)];
    // At the end got is 0 and the outcome still success: of 10 bytes with 8 read, a buffer of 4
    // gets 2, then 0.
    got = std::min(into.size(), o.bytes->size() - o.at);
    std::copy_n(o.bytes->data() + o.at, got, into.data());
    o.at += got;
    return {};
}

host::FileOutcome MemoryFiles::write(host::FileHandle &h, std::string_view bytes) {
    // Appends whatever the read position, which stays put.
    open_[static_cast<std::size_t>(h.number)].bytes->append(bytes);
    return {};
}

// Files are written in place here: there is nothing to commit.
host::FileOutcome MemoryFiles::commit(host::FileHandle &) {
    return {};
}

host::FileOutcome MemoryFiles::close(host::FileHandle &h) {
    // Drops this handle's share of the bytes and frees its number for reuse.
    open_[static_cast<std::size_t>(h.number)] = {};
    return {};
}

host::FileOutcome MemoryFiles::erase(const std::string &name) {
    // Only the name goes; open handles still hold the bytes.
    return names_.erase(name) == 0 ? no_such_file : host::FileOutcome{};
}

host::WriteTarget MemoryFiles::look_for_writing(const std::string &name,
                                                std::span<const host::OpenFile> open) {
    const auto it = names_.find(name);
    for (std::size_t i = 0; i < open.size(); ++i) {
        const host::FileHandle &h = *open[i].handle;
        // The second test compares which string is held, not its contents, so equal text in
        // separate files is no match.
        if (open[i].name == name ||
            (it != names_.end() && it->second == open_[static_cast<std::size_t>(h.number)].bytes))
            return {static_cast<int>(i), false};
    }
    return {};
}

} // namespace testing_support
