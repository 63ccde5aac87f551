#pragma once
// The consent window's texts in every shipped language (record
// "UserConsentLocalization") and the choice of language: the device's
// language, then the same language of another country, then English.
// Texts come out ready for a left-to-right renderer: Arabic shaped and laid
// out right to left, Hebrew reversed word by word, long link texts broken.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "consent/UserConsentLanguage.h"

namespace PellamSDK::UserConsent {

struct ConsentTexts {
    std::string header, description, terms, privacy, accept;
    bool isHindi = false, isThai = false, needsOverflow = false;
};

class UserConsentLocalization {
public:
    static constexpr const char* EnglishIso = "en-US";

    // Null when the record is missing; picks the device language.
    static std::unique_ptr<UserConsentLocalization> Load();

    std::vector<UserConsentLanguage> localizations;
    std::string currentLanguage;  // lower case
    int currentLanguageIndex = -1;

    // The device's language as "ll-cc", lower case ("" when the platform gives none).
    static std::string GetLanguageIso();
    void SetLanguage(const std::optional<std::string>& iso);  // nothing: the device language
    // The entry for currentLanguage, by full code then by language part; English otherwise.
    const UserConsentLanguage* GetLocalization() const;

    ConsentTexts Texts(const std::string& companyName) const;

    // Text helpers, shared with the window's tests.
    static std::string BreakLongLinkText(const std::string& text);  // 18+ characters: last space -> line break
    static std::string Trim(const std::string& text);
    static std::string ReverseHebrewWords(const std::string& text);
    static std::string LanguagePart(const std::string& iso);
    static std::string Lower(std::string s);
};

}  // namespace PellamSDK::UserConsent
