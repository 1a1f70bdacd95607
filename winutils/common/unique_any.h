// One move-only owner for every kind of system handle.
#pragma once
#include <windows.h>

#include <cstdint>
#include <utility>

template <typename T, auto Close, std::intptr_t Invalid = 0> class UniqueAny {
  public:
    UniqueAny() = default;
    explicit UniqueAny(T value) : value_(value) {}
    UniqueAny(const UniqueAny&) = delete;
    UniqueAny& operator=(const UniqueAny&) = delete;
    UniqueAny(UniqueAny&& other) noexcept : value_(other.release()) {}
    UniqueAny& operator=(UniqueAny&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    ~UniqueAny() { reset(); }

    static T invalid() { return (T)Invalid; }
    T get() const { return value_; }
    explicit operator bool() const { return value_ != invalid(); }
    T release() { return std::exchange(value_, invalid()); }
    // Closing keeps the thread's last error, so a failure can be read after the owner let go.
    void reset(T value = invalid()) {
        T old = std::exchange(value_, value);
        if (old != invalid()) {
            DWORD error = GetLastError();
            Close(old);
            SetLastError(error);
        }
    }
    void swap(UniqueAny& other) noexcept { std::swap(value_, other.value_); }
    // For out-parameters: frees the current value first.
    T* put() {
        reset();
        return &value_;
    }

  private:
    T value_ = invalid();
};

template <typename T, auto Close, std::intptr_t Invalid>
void swap(UniqueAny<T, Close, Invalid>& a, UniqueAny<T, Close, Invalid>& b) noexcept {
    a.swap(b);
}
