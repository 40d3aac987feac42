#pragma once

#include <memory>

namespace vornith::engine {

// Base of everything the scene owns. Its life token dies with it, so handles can tell.
class Object {
public:
    Object() : m_kLifeToken(std::make_shared<char>(0)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    const std::weak_ptr<char>& LifeToken() {
        if (m_kWeakToken.expired()) m_kWeakToken = m_kLifeToken;
        return m_kWeakToken;
    }

protected:
    // The scene ends handles when it takes an object down, before it lets the memory go.
    friend class Scene;
    // Makes every handle to this object read empty from now on.
    void ExpireHandles() { m_kLifeToken.reset(); m_kWeakToken.reset(); }

private:
    std::shared_ptr<char> m_kLifeToken;
    std::weak_ptr<char> m_kWeakToken;
};

// Non-owning reference to a scene object or component. Reads as empty once the target is destroyed,
// so code that outlives its target (a projectile whose target left) sees "none", never a dangling pointer.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : m_pTarget(target) {
        if (target) m_kToken = static_cast<Object*>(target)->LifeToken();
    }
    template <class U>
    Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.Get())) {}

    T* Get() const { return m_kToken.expired() ? nullptr : m_pTarget; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { m_pTarget = nullptr; m_kToken.reset(); }

private:
    T* m_pTarget = nullptr;
    std::weak_ptr<char> m_kToken;
};

}  // namespace vornith::engine
