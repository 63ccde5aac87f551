/*
 * Wraps localStorage in small JavaScript functions that turn exceptions into 0, which the C++ side
 * reports as no value or false. Texts cross the border as UTF-8.
 */
#include "platform/web/BrowserStorage.h"

#include <emscripten.h>

#include <cstdlib>

namespace engine {
namespace {

// Every access is guarded: a page whose storage is blocked throws on touching it.
EM_JS(char*, burl_storage_get, (const char* key), {
    try {
        var v = window.localStorage.getItem(UTF8ToString(key));
        // Null means the key is missing. A stored empty text still gets a one-byte buffer, so Get
        // returns an empty string for it, not nullopt.
        if (v === null) return 0;
        // The length leaves out the terminator, hence the 1: "é" takes 2 bytes and needs 3.
        var n = lengthBytesUTF8(v) + 1;
        var p = _malloc(n);
        stringToUTF8(v, p, n);
        return p;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, burl_storage_set, (const char* key, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, burl_storage_remove, (const char* key), {
    try {
        window.localStorage.removeItem(UTF8ToString(key));
    } catch (e) {
    }
});

EM_JS(int, burl_storage_available, (), {
    try {
        var k = "burl.storage-check";
        // Tries a real write, since a full quota shows up only when storing.
        window.localStorage.setItem(k, "1");
        window.localStorage.removeItem(k);
        return 1;
    } catch (e) {
        return 0;
    }
});

}  // namespace

std::optional<std::string> BrowserStorage::Get(const std::string& key) {
    char* value = burl_storage_get(key.c_str());
    if (!value) return std::nullopt;
    std::string out(value);
    // The buffer came from _malloc on the JavaScript side and belongs to the caller, so it is
    // released once copied.
    std::free(value);
    return out;
}

bool BrowserStorage::Set(const std::string& key, const std::string& value) {
    return burl_storage_set(key.c_str(), value.c_str()) != 0;
}

void BrowserStorage::Remove(const std::string& key) { burl_storage_remove(key.c_str()); }

bool BrowserStorage::Available() { return burl_storage_available() != 0; }

}  // namespace engine
