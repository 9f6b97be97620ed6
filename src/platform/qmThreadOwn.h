// An object of each thread's own, made at the thread's first use and destroyed when it ends.
#pragma once

#ifdef _WIN32
#include <pthread.h>
#endif

namespace lc {

// One object of type T per thread (a type of its own for each use). MinGW-w64's thread_local
// objects are destroyed only after their emulated storage was given back at the thread's end,
// which corrupts the heap once threads come and go; there a key of the thread library holds
// the object and destroys it in time. Elsewhere it is thread_local itself.
#ifdef _WIN32
template <typename T> T& ThreadOwn() {
    static const pthread_key_t key = [] {
        pthread_key_t made{};
        pthread_key_create(&made, [](void* object) { delete static_cast<T*>(object); });
        return made;
    }();
    if (void* object = pthread_getspecific(key))
        return *static_cast<T*>(object);
    T* object = new T();
    pthread_setspecific(key, object);
    return *object;
}
#else
template <typename T> T& ThreadOwn() {
    thread_local T object;
    return object;
}
#endif

} // namespace lc
