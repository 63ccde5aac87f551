#pragma once
// The device as one analytics record describes it; read afresh for every
// record, since the locale or the carrier can change while the game runs.
#include <string>

namespace Kelm::Analytics {

struct DeviceData {
    std::string DeviceModel;
    std::string OperatingSystem;
    std::string OperatingSystemVersion;
    std::string DeviceLanguage;  // the system language's name, e.g. "English"
    std::string DeviceId;
    std::string Carrier;         // "" when the platform could not say
    std::string Locale;          // e.g. "en_US"; "" when the platform could not say
    std::string IsTablet;        // "1" or "0"
};

}  // namespace Kelm::Analytics
