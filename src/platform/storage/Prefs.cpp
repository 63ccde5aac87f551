/*
 * Offers process-wide preferences on top of a replaceable backend. Each call takes one shared
 * mutex and forwards to the current backend; the typed getters also check the stored type. ToJson
 * works from the copied list that Entries returns.
 */
#include "platform/storage/Prefs.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/storage/MemoryPrefsBackend.h"

namespace engine {
namespace {
struct PrefsState {
    std::mutex mutex;
    // Starting with a memory backend means calls work before SetBackend has been used.
    std::shared_ptr<PrefsBackend> backend = std::make_shared<MemoryPrefsBackend>();
};
PrefsState& S() {
    // Built on first use, so static initialisers in other sources can call Prefs whatever order
    // they run in.
    static PrefsState s;
    return s;
}

nlohmann::json ToJsonValue(const PrefValue& v) {
    switch (v.type) {
        case PrefType::Int: return v.intValue;
        case PrefType::Float: {
            // JSON has no way to write NaN or infinity, so they become null.
            if (!std::isfinite(v.floatValue)) return nullptr;
            // Widen through the shortest text so 0.1f prints as 0.1, not 0.10000000149.
            std::string text = fmt::format("{}", v.floatValue);
            double d = static_cast<double>(v.floatValue);
            std::from_chars(text.data(), text.data() + text.size(), d);  // locale-free
            return d;
        }
        case PrefType::String: return v.stringValue;
    }
    return nullptr;
}
}  // namespace

int Prefs::GetInt(const std::string& key, int defaultValue) {
    // The mutex is held during the backend call and is not recursive, so a backend must not call
    // back into Prefs.
    std::lock_guard lock(S().mutex);
    auto v = S().backend->Get(key);
    // A missing key and a value of another type both give the default; nothing is converted.
    return v && v->type == PrefType::Int ? v->intValue : defaultValue;
}
void Prefs::SetInt(const std::string& key, int value) {
    std::lock_guard lock(S().mutex);
    S().backend->Set(key, PrefValue::Int(value));
}
float Prefs::GetFloat(const std::string& key, float defaultValue) {
    std::lock_guard lock(S().mutex);
    auto v = S().backend->Get(key);
    return v && v->type == PrefType::Float ? v->floatValue : defaultValue;
}
void Prefs::SetFloat(const std::string& key, float value) {
    std::lock_guard lock(S().mutex);
    S().backend->Set(key, PrefValue::Float(value));
}
std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    std::lock_guard lock(S().mutex);
    auto v = S().backend->Get(key);
    return v && v->type == PrefType::String ? v->stringValue : defaultValue;
}
void Prefs::SetString(const std::string& key, const std::string& value) {
    std::lock_guard lock(S().mutex);
    S().backend->Set(key, PrefValue::String(value));
}
bool Prefs::HasKey(const std::string& key) {
    std::lock_guard lock(S().mutex);
    return S().backend->Has(key);
}
void Prefs::DeleteKey(const std::string& key) {
    std::lock_guard lock(S().mutex);
    S().backend->Delete(key);
}
void Prefs::DeleteAll() {
    std::lock_guard lock(S().mutex);
    S().backend->DeleteAll();
}
bool Prefs::Save() {
    std::lock_guard lock(S().mutex);
    return S().backend->Save();
}
std::optional<PrefValue> Prefs::Get(const std::string& key) {
    std::lock_guard lock(S().mutex);
    return S().backend->Get(key);
}
std::vector<PrefEntry> Prefs::Entries() {
    std::lock_guard lock(S().mutex);
    return S().backend->Entries();
}

std::string Prefs::ToJson(int indent) {
    nlohmann::json out = nlohmann::json::object();
    // Entries takes and releases the mutex itself, so ToJson must not hold it here.
    for (auto& e : Entries()) out[e.key] = ToJsonValue(e.value);
    // Strings may hold any bytes; the replace handler substitutes invalid UTF-8, where the default
    // handler would throw.
    return out.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

void Prefs::SetBackend(std::shared_ptr<PrefsBackend> backend) {
    std::lock_guard lock(S().mutex);
    // Null installs a new, empty memory backend. Values in the previous backend are neither copied
    // across nor saved here.
    S().backend = backend ? std::move(backend) : std::make_shared<MemoryPrefsBackend>();
}
std::shared_ptr<PrefsBackend> Prefs::Backend() {
    std::lock_guard lock(S().mutex);
    // The returned pointer keeps the backend alive after a swap, but calls made through it do not
    // take the mutex.
    return S().backend;
}

}  // namespace engine
