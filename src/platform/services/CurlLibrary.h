#pragma once
// libcurl, opened with dlopen on the first request instead of being linked in.
// A launch that never talks to a server then does not pay for loading it and the
// thirty-odd libraries it pulls in (TLS, Kerberos, LDAP, SSH, ...) before its
// first frame. Types and constants still come from <curl/curl.h>; the functions
// are reached through the pointers below, named after curl's own.
#include <curl/curl.h>

#include <string>

namespace engine {

class CurlLibrary {
public:
    static constexpr const char* kDefaultName = "libcurl.so.4";

    // The library of this name. The first call for a name opens it, resolves
    // every function below and runs curl_global_init; callers on other threads
    // wait for that and then share the same object, which lives until the
    // program ends. When the library cannot be opened, lacks one of the
    // functions or does not initialise, Loaded() is false, Error() says why and
    // one error line says so in the log (once per name, however often asked).
    static const CurlLibrary& Get(const std::string& name);

    CurlLibrary(const CurlLibrary&) = delete;
    CurlLibrary& operator=(const CurlLibrary&) = delete;

    bool Loaded() const { return error_.empty(); }
    const std::string& Name() const { return name_; }
    // "could not load <name>: <what the loader said>", or "" when loaded.
    const std::string& Error() const { return error_; }

    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;

private:
    explicit CurlLibrary(std::string name);
    void Open();

    std::string name_;
    std::string error_;
};

}  // namespace engine
