#pragma once
// Base of scene objects and components: a name and a life token. A WeakRef
// reads as null once the object it points to has been deleted, which is how
// code holds things that may die first (level blanks, pooled sprites).
#include <memory>
#include <string>

namespace engine {

class Object {
public:
    Object() = default;
    explicit Object(std::string name) : name_(std::move(name)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    std::weak_ptr<const int> LifeToken() const { return token_; }
    // True from the moment Destroy was asked for (the object still exists until the frame ends).
    bool IsDestroyPending() const { return destroyPending_; }

protected:
    friend class Scene;
    std::string name_;
    bool destroyPending_ = false;

private:
    std::shared_ptr<const int> token_ = std::make_shared<const int>(0);
};

template <typename T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}
    WeakRef(T* p) : ptr_(p) {
        if (p) token_ = p->LifeToken();
    }
    T* get() const { return (ptr_ && !token_.expired()) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const T* other) const { return get() == other; }
    void Reset() {
        ptr_ = nullptr;
        token_.reset();
    }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<const int> token_;
};

}  // namespace engine
