#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

namespace hideout {

class Object;

namespace detail {
/// Shared between an object and the Refs to it; the object clears `target` when it is freed.
/// Main thread only, so the count is a plain integer.
struct HandleBlock {
    Object* target = nullptr;
    uint32_t refs = 0;
};
void ReleaseHandle(HandleBlock* block);
HandleBlock* AcquireHandle(Object* object);
}  // namespace detail

/// Weak reference to an engine object (a game object or a component). It reads as empty
/// once its target has been destroyed, that is from the end of the frame in which Destroy
/// was called; until then it still reaches the object.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target)
        : _block(target ? detail::AcquireHandle(AsObject(target)) : nullptr), _target(target) {}
    Ref(T& target) : Ref(&target) {}

    Ref(const Ref& other) : _block(other._block), _target(other._target) { Retain(); }
    Ref(Ref&& other) noexcept : _block(other._block), _target(other._target) {
        other._block = nullptr;
        other._target = nullptr;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    Ref& operator=(const Ref& other) {
        if (this != &other) {
            Ref copy(other);
            Swap(copy);
        }
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        Ref moved(std::move(other));
        Swap(moved);
        return *this;
    }
    Ref& operator=(T* target) { return *this = Ref(target); }
    Ref& operator=(std::nullptr_t) { return *this = Ref(); }

    ~Ref() { detail::ReleaseHandle(_block); }

    /// The target, or nullptr once it has been destroyed.
    T* Get() const { return _block && _block->target ? _target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    static Object* AsObject(T* target) { return target; }
    void Retain() {
        if (_block) ++_block->refs;
    }
    void Swap(Ref& other) noexcept {
        std::swap(_block, other._block);
        std::swap(_target, other._target);
    }

    detail::HandleBlock* _block = nullptr;
    // Kept beside the block so that reading a Ref needs no cast, and so no complete type:
    // headers can hold Refs to classes they only declare.
    T* _target = nullptr;
};

}  // namespace hideout
