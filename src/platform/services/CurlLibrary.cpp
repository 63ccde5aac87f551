/*
 * Loads libcurl at run time, once per library name, and keeps the result in a process-wide table.
 * Get finds or makes the entry under a lock, and Open fills the function pointers before it runs
 * curl's global initialisation. An empty error_ is what marks success, so each failing step has to
 * leave a message there. A failed entry stays in the table and is not tried again.
 */
#include "platform/services/CurlLibrary.h"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <mutex>
#include <type_traits>

#include "platform/core/Log.h"

namespace engine {
namespace {

std::string LoaderError() {
    const char* text = dlerror();
    return text ? text : "unknown error";
}

}  // namespace

const CurlLibrary& CurlLibrary::Get(const std::string& name) {
    // Never freed nor closed: worker threads may still use a library while the
    // program's statics are torn down, and curl does not expect to be unloaded.
    static auto* mutex = new std::mutex;
    static auto* libraries = new std::map<std::string, std::unique_ptr<CurlLibrary>>;
    // Held through Open as well, so a second thread cannot see a half-filled set of pointers.
    std::lock_guard lock(*mutex);
    auto& slot = (*libraries)[name];
    if (!slot) {
        slot.reset(new CurlLibrary(name));
        slot->Open();
        if (!slot->Loaded()) Log::Error("HttpClient: " + slot->error_ + " (every HTTP request fails)");
    }
    return *slot;
}

CurlLibrary::CurlLibrary(std::string name) : name_(std::move(name)) {}

void CurlLibrary::Open() {
    dlerror();
    // RTLD_NOW makes unresolved symbols fail here rather than in the middle of a request;
    // RTLD_LOCAL keeps curl's symbols out of the lookup for libraries loaded later.
    void* handle = dlopen(name_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        error_ = "could not load " + name_ + ": " + LoaderError();
        return;
    }
    bool missing = false;
    auto resolve = [&](auto& slot, const char* symbol) {
        // After the first missing symbol the rest are skipped, so error_ names that first one.
        if (missing) return;
        dlerror();
        void* address = dlsym(handle, symbol);
        if (!address) {
            error_ = "could not load " + name_ + ": " + LoaderError();
            missing = true;
            return;
        }
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(address);
    };
    resolve(global_init, "curl_global_init");
    resolve(easy_init, "curl_easy_init");
    resolve(easy_setopt, "curl_easy_setopt");
    resolve(easy_getinfo, "curl_easy_getinfo");
    resolve(easy_cleanup, "curl_easy_cleanup");
    resolve(easy_strerror, "curl_easy_strerror");
    resolve(multi_init, "curl_multi_init");
    resolve(multi_add_handle, "curl_multi_add_handle");
    resolve(multi_remove_handle, "curl_multi_remove_handle");
    resolve(multi_perform, "curl_multi_perform");
    resolve(multi_info_read, "curl_multi_info_read");
    resolve(multi_poll, "curl_multi_poll");
    resolve(multi_wakeup, "curl_multi_wakeup");
    resolve(multi_cleanup, "curl_multi_cleanup");
    resolve(slist_append, "curl_slist_append");
    resolve(slist_free_all, "curl_slist_free_all");
    if (missing) {
        dlclose(handle);  // nothing here is called once Loaded() is false
        return;
    }
    CURLcode init = global_init(CURL_GLOBAL_DEFAULT);
    if (init != CURLE_OK) error_ = "could not load " + name_ + ": curl_global_init failed: " + easy_strerror(init);
}

}  // namespace engine
