// SPDX-License-Identifier: GPL-3.0-or-later
// A table of a fixed number of plain records, allocated once, whose records start as T().
// A document holds several megabytes of such tables and most of it stays empty: the storage comes
// zeroed from the system (calloc), so a page is only paid for when it is touched, where a
// std::vector would write every record at once. A type whose T() is not all zero bytes gets its
// records written as usual.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace terramold {

// T() is all zero bytes, padding included, so zeroed storage already holds T() records.
template <class T>
bool ZeroBytesAreDefault() {
    static const bool zero = [] {
        alignas(T) unsigned char bytes[sizeof(T)];
        std::memset(bytes, 0xA5, sizeof bytes);
        ::new (static_cast<void*>(bytes)) T();  // value-initialised, padding zeroed as well
        return std::all_of(bytes, bytes + sizeof bytes, [](unsigned char b) { return b == 0; });
    }();
    return zero;
}

template <class T>
class FixedArray {
    // Records are copied as bytes and never destroyed one by one; storage from calloc or malloc
    // holds such objects as it is handed out.
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    static_assert(alignof(T) <= alignof(std::max_align_t));

  public:
    explicit FixedArray(size_t size) : data_(Allocate(size, true)), size_(size) {
        if (!ZeroBytesAreDefault<T>())
            for (size_t k = 0; k < size; ++k) ::new (static_cast<void*>(data_ + k)) T();
    }
    FixedArray(const FixedArray& other) : data_(Allocate(other.size_, false)), size_(other.size_) {
        if (size_ > 0) std::memcpy(data_, other.data_, size_ * sizeof(T));
    }
    FixedArray(FixedArray&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
    FixedArray& operator=(const FixedArray& other) {
        if (this != &other) *this = FixedArray(other);
        return *this;
    }
    FixedArray& operator=(FixedArray&& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        return *this;
    }
    ~FixedArray() { std::free(data_); }

    T& operator[](size_t k) {
        assert(k < size_);
        return data_[k];
    }
    const T& operator[](size_t k) const {
        assert(k < size_);
        return data_[k];
    }
    size_t size() const { return size_; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }

  private:
    // Zeroed for fresh records; a copy, which writes every byte, takes the storage as it comes.
    static T* Allocate(size_t size, bool zeroed) {
        if (size == 0) return nullptr;
        if (size > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
        void* p = zeroed ? std::calloc(size, sizeof(T)) : std::malloc(size * sizeof(T));
        if (!p) throw std::bad_alloc();
        return static_cast<T*>(p);
    }

    T* data_;
    size_t size_;
};

}  // namespace terramold
