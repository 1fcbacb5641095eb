#include "host/base/firstnames.h"

#include <algorithm>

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

std::vector<NamedEntry> FirstNames::take(std::size_t rank) {
    std::vector<NamedEntry> names = std::move(held_[rank]);
    held_[rank].clear(); // a moved-from vector is valid but unspecified
    std::sort(names.begin(), names.end(), by_name);
    return names;
}

} // namespace host
