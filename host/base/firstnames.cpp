#include "host/base/firstnames.h"

#include <algorithm>
#include <cstdint>

namespace host {

namespace {

// A function object, which the sort and the heaps inline.
constexpr auto by_name = [](const NamedEntry &a, const NamedEntry &b) { return a.name < b.name; };

} // namespace

FirstNames::FirstNames(std::size_t ranks, std::size_t room) : held_(ranks), room_(room) {}

// Until the room is full the names are only gathered. From then on the last name held is the
// greatest of the last rank that holds any, the top of its heap: a name that comes before it
// takes its place.
void FirstNames::offer(std::size_t rank, std::string_view name, std::uint8_t attr) {
    if (count_ == room_) {
        if (!full_) {
            for (std::vector<NamedEntry> &names : held_)
                std::make_heap(names.begin(), names.end(), by_name);
            full_ = true;
        }
        std::size_t last = held_.size(); // one past the last rank that holds any
        while (last > 0 && held_[last - 1].empty())
            --last;
        if (last == 0 || rank + 1 > last) return;
        std::vector<NamedEntry> &tail = held_[last - 1];
        if (rank + 1 == last && name >= std::string_view(tail.front().name)) return;
        std::pop_heap(tail.begin(), tail.end(), by_name);
        tail.pop_back();
        --count_;
    }
    std::vector<NamedEntry> &names = held_[rank];
    names.push_back({std::string(name), attr});
    if (full_) std::push_heap(names.begin(), names.end(), by_name);
    ++count_;
}

namespace {

// The first eight bytes of name as one number whose most significant byte is the first, zeros
// past its end: numbers in this order are names in byte order as far as they go.
std::uint64_t prefix_key(std::string_view name) {
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < 8; ++i)
        key = key << 8 | (i < name.size() ? static_cast<unsigned char>(name[i]) : 0U);
    return key;
}

} // namespace

std::vector<NamedEntry> FirstNames::take(std::size_t rank) {
    std::vector<NamedEntry> names = std::move(held_[rank]);
    held_[rank].clear(); // a moved-from vector is valid but unspecified
    // A folder's names mostly differ within their first eight bytes: sorting their numbers,
    // and the names only where those are equal, spares a string comparison and the moves of
    // whole entries at every step.
    struct Key {
        std::uint64_t prefix; // prefix_key of the name
        std::uint32_t at;     // the name's place in names
    };
    std::vector<Key> keys(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        keys[i] = {prefix_key(names[i].name), static_cast<std::uint32_t>(i)};
    std::sort(keys.begin(), keys.end(), [&names](const Key &a, const Key &b) {
        if (a.prefix != b.prefix) return a.prefix < b.prefix;
        return names[a.at].name < names[b.at].name;
    });
    // Each name moves once, along the cycles of the order found: keys[k].at is the name that
    // belongs at k, and becomes k once it is there.
    for (std::size_t start = 0; start < keys.size(); ++start) {
        if (keys[start].at == start) continue;
        NamedEntry first = std::move(names[start]);
        std::size_t k = start;
        for (std::size_t next = keys[k].at; next != start; next = keys[k].at) {
            names[k] = std::move(names[next]);
            keys[k].at = static_cast<std::uint32_t>(k);
            k = next;
        }
        names[k] = std::move(first);
        keys[k].at = static_cast<std::uint32_t>(k);
    }
    return names;
}

} // namespace host
