/*
 * Reads the consent texts from a settings record, settles on one language and prepares its strings
 * for drawing. Load fills the table, GetLanguageIso supplies a normalised device code, SetLanguage
 * stores it and GetLocalization searches the table for it. Texts repeats that search on each call,
 * so a language set later shows up the next time the texts are asked for. Codes are compared in
 * lower case, and the English fallback is applied by Load and Texts, not by the search itself.
 */
#include "consent/UserConsentLocalization.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Log.h"
#include "platform/services/PlatformInfo.h"
#include "platform/services/SettingsRecords.h"
#include "platform/text/BidiText.h"
#include "platform/text/Utf8.h"
#include "sdk/SdkServices.h"

namespace PellamSDK::UserConsent {
namespace {
const char* kPrefix = "[Pellam User Consent Manager] ";

// A missing or non-string value becomes an empty text, so one bad field in an entry doesn't throw
// out of Load.
std::string Str(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return (it != j.end() && it->is_string()) ? it->get<std::string>() : std::string();
}

// Empty parts are kept: "a--b" split at '-' gives "a", "" and "b", and empty text gives one empty
// part. Joining the parts with the same separator therefore restores the original spacing.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t at = s.find(sep, start);
        parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return parts;
}

// Hebrew, Arabic and the like; used to leave Latin words and numbers in reading order.
bool IsRightToLeftLetter(char32_t c) { return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFEFC); }

// Each line is changed on its own and the lines keep their order, so the first half of a broken
// link text stays on top when its words are reversed.
template <typename Fn>
std::string PerLine(const std::string& text, Fn fn) {
    std::string out;
    auto lines = Split(text, '\n');
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) out += '\n';
        out += fn(lines[i]);
    }
    return out;
}
}  // namespace

std::string UserConsentLocalization::Lower(std::string s) {
    // The cast is needed because tolower is undefined for negative values, which UTF-8 bytes can
    // be where char is signed.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string UserConsentLocalization::LanguagePart(const std::string& iso) { return iso.substr(0, iso.find('-')); }

std::string UserConsentLocalization::Trim(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    return text.substr(b, e - b);
}

// "Terms and Conditions" has 20 characters and becomes "Terms and" above "Conditions"; "Terms of
// Service" has 16 and stays whole. Long text without a space comes back unchanged.
std::string UserConsentLocalization::BreakLongLinkText(const std::string& text) {
    if (engine::Utf8Length(text) < 18) return text;
    size_t at = text.rfind(' ');
    if (at == std::string::npos) return text;
    std::string out = text;
    out[at] = '\n';
    return out;
}

std::string UserConsentLocalization::ReverseHebrewWords(const std::string& text) {
    return PerLine(text, [](const std::string& line) {
        // Words in reverse order, Hebrew words spelled backwards; a run of Latin words or
        // numbers ("Pellam Games", "4.1") keeps its own order.
        std::vector<std::vector<std::string>> runs;
        bool lastRtl = true;
        for (const auto& word : Split(line, ' ')) {
            // The reversal needs whole code points; turning the UTF-8 bytes around would break the
            // Hebrew letters.
            std::u32string w = engine::Utf8ToU32(word);
            bool rtl = std::any_of(w.begin(), w.end(), IsRightToLeftLetter);
            if (rtl) std::reverse(w.begin(), w.end());
            // A run starts at each right-to-left word and at the first other word after one. For
            // H1 H2 Pellam Games H3 the runs are H1, H2, "Pellam Games" and H3, which reverse to
            // H3 Pellam Games H2 H1, with each H word spelled backwards.
            if (runs.empty() || rtl || lastRtl) runs.emplace_back();
            runs.back().push_back(engine::U32ToUtf8(w));
            lastRtl = rtl;
        }
        std::reverse(runs.begin(), runs.end());
        std::string out;
        bool first = true;
        for (const auto& run : runs)
            for (const auto& word : run) {
                if (!first) out += ' ';
                out += word;
                first = false;
            }
        return out;
    });
}

std::string UserConsentLocalization::GetLanguageIso() {
    auto& platform = Kelm::Core::SdkServices::Platform();
    engine::Log::Info(std::string(kPrefix) + "Android system ver: " + std::to_string(platform.ApiLevel()));
    auto locale = platform.Locale();
    if (!locale || locale->empty()) {
        engine::Log::Error(std::string(kPrefix) + "locale null");
        return "";
    }
    // Platform locales read "pt_BR", "pt-BR" or "sr_RS_#Latn": language and country, by a dash.
    std::string code = *locale;
    std::replace(code.begin(), code.end(), '_', '-');
    code = code.substr(0, code.find('.'));  // "en-US.UTF-8" from a desktop environment
    engine::Log::Info(std::string(kPrefix) + "Android lang: " + code);
    auto parts = Split(code, '-');
    // "sr-RS-#Latn" is cut to "sr-RS" here and ends as "sr-rs"; a bare "en" has one part and stays
    // as it is.
    if (parts.size() >= 3) code = parts[0] + "-" + parts[1];
    code = Lower(code);
    engine::Log::Info(std::string(kPrefix) + "Lang ISO " + code);
    return code;
}

std::unique_ptr<UserConsentLocalization> UserConsentLocalization::Load() {
    auto record = engine::SettingsRecords::Load("UserConsentLocalization");
    if (!record) return nullptr;
    auto loc = std::make_unique<UserConsentLocalization>();
    auto list = record->find("localizations");
    if (list != record->end() && list->is_array()) {
        for (const auto& item : *list) {
            if (!item.is_object()) continue;
            UserConsentLanguage l;
            l.languageIso = Str(item, "languageIso");
            if (l.languageIso.empty()) continue;
            l.GDPRDescription = Str(item, "GDPRDescription");
            l.GDPRAcceptButton = Str(item, "GDPRAcceptButton");
            l.GDPRHeader = Str(item, "GDPRHeader");
            l.GDPRTermsButton = Str(item, "GDPRTermsButton");
            l.GDPRPrivacyButton = Str(item, "GDPRPrivacyButton");
            loc->localizations.push_back(std::move(l));
        }
    }
    std::string code = GetLanguageIso();
    loc->SetLanguage(code);
    const UserConsentLanguage* found = loc->GetLocalization();
    // SetLanguage has no fallback of its own, so English is set here, and currentLanguage then
    // names it instead of the unmatched device code.
    if (!found || code.empty()) {
        engine::Log::Error(std::string(kPrefix) + "Can't find language with iso " + code + "!");
        loc->SetLanguage(std::string(EnglishIso));
        found = loc->GetLocalization();
    }
    loc->currentLanguageIndex = found ? static_cast<int>(found - loc->localizations.data()) : -1;
    return loc;
}

void UserConsentLocalization::SetLanguage(const std::optional<std::string>& iso) {
    currentLanguage = Lower(iso ? *iso : GetLanguageIso());
    const UserConsentLanguage* found = GetLocalization();
    currentLanguageIndex = found ? static_cast<int>(found - localizations.data()) : -1;
}

// Two passes let an exact match anywhere win over an earlier entry that shares only the language:
// pt-br takes "pt-BR" even if "pt-PT" comes first, and "pt-PT" if there is no "pt-BR". Null when
// both fail. The pointer goes into localizations, so changing that vector can invalidate it.
const UserConsentLanguage* UserConsentLocalization::GetLocalization() const {
    if (currentLanguage.empty()) return nullptr;
    for (const auto& l : localizations)
        if (Lower(l.languageIso) == currentLanguage) return &l;
    std::string part = LanguagePart(currentLanguage);
    for (const auto& l : localizations)
        if (LanguagePart(Lower(l.languageIso)) == part) return &l;
    return nullptr;
}

ConsentTexts UserConsentLocalization::Texts(const std::string& companyName) const {
    const UserConsentLanguage* l = GetLocalization();
    // A language set from the settings screen that the table lacks reads in English.
    if (!l) {
        for (const auto& e : localizations)
            if (Lower(e.languageIso) == Lower(EnglishIso)) l = &e;
        // Without an English entry the first one in the table serves; an empty table gives empty
        // texts with the flags false.
        if (!l && !localizations.empty()) l = &localizations.front();
    }
    ConsentTexts t;
    if (!l) return t;
    std::string iso = Lower(l->languageIso), part = LanguagePart(iso);
    bool arabic = part == UserConsentLanguage::ArabicIso;
    bool hebrew = iso == Lower(UserConsentLanguage::HebrewIso) || part == "iw" || part == "he";
    t.isHindi = part == UserConsentLanguage::HindiIso;
    t.isThai = part == UserConsentLanguage::ThaiIso;
    t.needsOverflow = arabic || hebrew;

    std::string description = l->GDPRDescription;
    for (size_t at; (at = description.find(UserConsentLanguage::PlaceholderCompany)) != std::string::npos;)
        description.replace(at, std::string(UserConsentLanguage::PlaceholderCompany).size(), companyName);
    t.header = Trim(l->GDPRHeader);
    t.description = Trim(description);
    // Trimming comes first, or a trailing space would be taken as the last space and receive the
    // line break.
    t.terms = BreakLongLinkText(Trim(l->GDPRTermsButton));
    t.privacy = BreakLongLinkText(Trim(l->GDPRPrivacyButton));
    t.accept = Trim(l->GDPRAcceptButton);
    // This step runs last because the placeholder search and the line break both need the text in
    // reading order.
    for (std::string* s : {&t.header, &t.description, &t.terms, &t.privacy, &t.accept}) {
        if (arabic) *s = engine::BidiText::ShapeArabicForDisplay(*s);
        else if (hebrew) *s = ReverseHebrewWords(*s);
    }
    return t;
}

}  // namespace PellamSDK::UserConsent
