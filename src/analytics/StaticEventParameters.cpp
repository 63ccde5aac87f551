/*
 * Gathers the application, device and processor facts that go with analytics records. Processor
 * data and the device id are worked out on first use and kept for the life of the process.
 * Application data is cached behind a mutex and can be dropped with Reset, whereas Device builds a
 * new record on each call and takes only the id from a cache.
 */
#include "analytics/StaticEventParameters.h"

#include <sys/utsname.h>

#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include <fmt/format.h>

#include "platform/services/PlatformInfo.h"
#include "sdk/DeviceUtils.h"
#include "sdk/SdkServices.h"
#include "sdk/Settings.h"

namespace Kelm::Analytics {
namespace {

struct Processor {
    std::string type;
    int count = 0;
    int frequency = 0;
};

const Processor& ReadProcessor() {
    // A function-local static is initialised once even when several threads arrive together, so
    // /proc/cpuinfo is read a single time.
    static const Processor p = [] {
        Processor out;
        out.count = static_cast<int>(std::thread::hardware_concurrency());
        std::ifstream in("/proc/cpuinfo");
        std::string line;
        while (std::getline(in, line)) {
            auto colon = line.find(':');
            if (colon == std::string::npos) continue;
            // Cuts the padding before the colon: "model name\t: X" gives the key "model name".
            std::string key = line.substr(0, line.find_last_not_of(" \t", colon - 1) + 1);
            // Skips the colon and the space after it. The min keeps a line that ends at its colon,
            // such as "flags:", from starting past the end, which would make substr throw; it
            // yields an empty value instead.
            std::string value = line.substr(std::min(line.size(), colon + 2));
            // The file repeats its entries per core, so the first non-empty value is kept.
            if (out.type.empty() && (key == "model name" || key == "Hardware")) out.type = value;
            if (out.frequency == 0 && key == "cpu MHz") {
                try {
                    double mhz = std::stod(value);
                    // The range check keeps the cast within int; the fraction is dropped, so
                    // 2399.998 becomes 2399. Text that is not a number leaves the frequency at 0.
                    if (mhz >= 0.0 && mhz < 1e9) out.frequency = static_cast<int>(mhz);
                } catch (...) {
                }
            }
        }
        // With no processor name in the file, the machine architecture, for example "aarch64",
        // stands in.
        if (out.type.empty()) {
            utsname u{};
            if (uname(&u) == 0) out.type = u.machine;
        }
        return out;
    }();
    return p;
}

// The stable id of this machine, kept short and not the raw machine id.
const std::string& DeviceIdentifier() {
    static const std::string id = [] {
        std::ifstream in("/etc/machine-id");
        std::string raw;
        std::getline(in, raw);
        // An unreadable file and an empty first line both end here, so such machines share one id.
        if (raw.empty()) return std::string("unknown");
        return fmt::format("{:016x}", std::hash<std::string>{}("burl-device:" + raw));
    }();
    return id;
}

std::string LanguageName(const std::string& locale) {
    // "pt_BR" and "pt-BR" both give "pt"; a locale without a separator is used whole.
    std::string code = locale.substr(0, locale.find_first_of("_-"));
    static const std::pair<const char*, const char*> names[] = {
        {"en", "English"}, {"pt", "Portuguese"}, {"ar", "Arabic"},  {"he", "Hebrew"},  {"iw", "Hebrew"},
        {"hi", "Hindi"},   {"th", "Thai"},       {"de", "German"},  {"fr", "French"},  {"es", "Spanish"},
        {"it", "Italian"}, {"tr", "Turkish"},    {"ru", "Russian"}, {"ja", "Japanese"}, {"ko", "Korean"},
        {"zh", "Chinese"}, {"nl", "Dutch"},      {"pl", "Polish"},  {"id", "Indonesian"}};
    for (const auto& [c, name] : names)
        if (code == c) return name;
    return "Unknown";
}

std::mutex g_appMutex;
std::optional<AppInfo> g_app;

}  // namespace

// The reference points into g_app, so it must not be used after Reset. Settings that are absent on
// the first call leave VostGameId at its default until the next Reset.
const Analytics::AppInfo& StaticEventParameters::AppInfo() {
    std::lock_guard lock(g_appMutex);
    if (!g_app) {
        auto& platform = Core::SdkServices::Platform();
        Analytics::AppInfo a;
        a.Id = platform.PackageName();
        a.AppVersion = platform.AppVersion();
        a.EngineVersion = "burl " + platform.AppVersion();
        a.SdkVersion = Data::Version::Number;
        if (auto* settings = Data::Settings::Instance()) a.VostGameId = settings->VostGameId;
        g_app = a;
    }
    return *g_app;
}

DeviceData StaticEventParameters::Device() {
    auto& platform = Core::SdkServices::Platform();
    DeviceData d;
    utsname u{};
    d.DeviceModel = uname(&u) == 0 ? std::string(u.machine) : std::string("unknown");
    d.OperatingSystem = platform.PlatformName();
    d.OperatingSystemVersion =
        platform.PlatformName() == "android" ? fmt::format("API level {}", platform.ApiLevel()) : platform.OsVersion();
    // A missing locale becomes empty text, which LanguageName then reports as "Unknown".
    d.Locale = Internal::Utils::DeviceUtils::GetLocale().value_or("");
    d.DeviceLanguage = LanguageName(d.Locale);
    d.DeviceId = DeviceIdentifier();
    d.Carrier = Internal::Utils::DeviceUtils::GetCarrier().value_or("");
    d.IsTablet = Internal::Utils::DeviceUtils::IsTablet() ? "1" : "0";
    return d;
}

const std::string& StaticEventParameters::ProcessorType() { return ReadProcessor().type; }
int StaticEventParameters::ProcessorCount() { return ReadProcessor().count; }
int StaticEventParameters::ProcessorFrequency() { return ReadProcessor().frequency; }

// Clears the application data only; the processor data and the device id stay as first read.
void StaticEventParameters::Reset() {
    std::lock_guard lock(g_appMutex);
    g_app.reset();
}

}  // namespace Kelm::Analytics
