#pragma once
// A plain (non-scene) singleton: the one instance is made on the first read of
// Instance() through T's non-public parameterless constructor (declare
// `friend class Kelm::Components::AutoSingleton<T>;`). It lives for the whole run.
namespace Kelm::Components {

template <typename T>
class AutoSingleton {
public:
    static T& Instance() {
        static T* holder = new T();  // never freed: other statics may read it while the process exits
        return *holder;
    }

protected:
    AutoSingleton() = default;
    AutoSingleton(const AutoSingleton&) = delete;
    AutoSingleton& operator=(const AutoSingleton&) = delete;
};

}  // namespace Kelm::Components
