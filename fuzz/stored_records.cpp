// Records the remote-settings service keeps in the preferences: the active
// values (a JSON object) and the last fetch time. The input is split at the
// first NUL into the two texts.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzQuiet.h"
#include "platform/services/RemoteConfigScriptedBackend.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/storage/MemoryPrefsBackend.h"
#include "platform/storage/Prefs.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    burlfuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view all(reinterpret_cast<const char*>(data), size);
    auto cut = all.find('\0');
    std::string active(all.substr(0, cut));
    std::string fetchTime = cut == std::string_view::npos ? std::string() : std::string(all.substr(cut + 1));

    engine::Prefs::SetBackend(std::make_shared<engine::MemoryPrefsBackend>());
    engine::Prefs::SetString(engine::RemoteConfigService::kActivatedKey, active);
    engine::Prefs::SetString(engine::RemoteConfigService::kFetchTimeKey, fetchTime);
    {
        engine::RemoteConfigService service(std::make_unique<engine::RemoteConfigScriptedBackend>());
        for (const auto& key : service.Keys()) (void)service.GetValue(key).LongValue();
        bool done = false;
        service.Fetch(3600.0, [&](engine::RemoteConfigTaskOutcome) { done = true; });
        (void)done;
        (void)service.Info();
    }
    engine::Prefs::SetBackend(nullptr);
    return 0;
}
