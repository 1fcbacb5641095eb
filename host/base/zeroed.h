// An object of a plain type in storage that starts as zero bytes, owned.
#pragma once

#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

namespace host {

/// Owns one T whose default state is all zero bytes, made in storage that the allocator
/// hands out cleared. A large block comes from the system as fresh pages, already zero, so
/// a table of hundreds of kilobytes costs nothing until it is written, as a table of static
/// storage would; a constructor writing its zeros would cost a short run more than all its
/// own work. T must be trivially copyable (so that the cleared storage is a T) and its
/// default state zero bytes. Throws std::bad_alloc when no storage is left.
template <typename T> class Zeroed {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

  public:
    /// A fresh T in cleared storage. Throws std::bad_alloc when none is left.
    Zeroed() : item_(static_cast<T *>(std::calloc(1, sizeof(T)))) {
        if (!item_) throw std::bad_alloc();
    }
    /// The T owned. No error.
    T &operator*() const { return *item_; }
    /// The T owned, for its members. No error.
    T *operator->() const { return item_.get(); }
    /// Entry i of a table T, as T's own operator[] gives it (and with its errors).
    decltype(auto) operator[](int i) const { return (*item_)[i]; }

  private:
    struct Free {
        void operator()(T *p) const { std::free(p); }
    };
    std::unique_ptr<T, Free> item_; // never null
};

} // namespace host
