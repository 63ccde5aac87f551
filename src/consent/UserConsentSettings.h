#pragma once
// The consent package's settings record "UserConsentSettings": whether the
// consent form (CMP) is used and from which date, the terms and privacy
// links, the company shown in the window, and the internet probe's address.
#include <memory>
#include <string>

namespace PellamSDK::UserConsent {

class UserConsentSettings {
public:
    static constexpr const char* GDPRSettingsDefaultsFileName = "UserConsentDefaultSettings";
    static constexpr const char* UserConsentCMPDefine = "CMP_FLOW";

    // Null when the record is missing.
    static std::unique_ptr<UserConsentSettings> Load();

    bool isCmpEnabled = false;
    bool ignoreCMPDate = false;
    std::string termsLink;
    std::string privacyLink;
    std::string companyName;
    std::string companyLogo;  // sprite name; may be empty
    std::string sharkLogo;    // sprite name; empty: no second logo
    std::string popupWindowTemplate = "GDPRWindow";
    int cmpDay = 1, cmpMonth = 1, cmpYear = 2000;
    // Address of the internet probe's HEAD request; empty: no probe, never connected.
    std::string probeUrl;

    bool IsCmpEnabled() const { return isCmpEnabled; }
    // The date is ignored when the record says so or in a debug build.
    bool IgnoreCmpDate() const;
    bool IsUnderAgeOfConsent() const { return false; }
    const std::string& TermsLink() const { return termsLink; }
    const std::string& PrivacyLink() const { return privacyLink; }
    const std::string& CompanyName() const { return companyName; }
};

}  // namespace PellamSDK::UserConsent
