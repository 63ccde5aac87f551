// Language choice and the texts the consent window draws.
#include <gtest/gtest.h>

#include "consent/UserConsentLocalization.h"
#include "platform/core/Log.h"
#include "platform/services/DefaultPlatformInfo.h"
#include "platform/text/BidiText.h"
#include "platform/text/KrutiDev.h"
#include "platform/text/Utf8.h"
#include "sdk/SdkServices.h"

namespace {
using PellamSDK::UserConsent::UserConsentLocalization;

// Log sinks and SDK services are global, so every test registers its own capture and platform
// before loading and removes them again afterwards.
class UserConsentLocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        capture_ = std::make_shared<engine::CaptureLogSink>();
        // Sinks left by an earlier test are dropped first, so capture_ alone receives what this
        // test logs.
        engine::Log::ClearSinks();
        engine::Log::AddSink(capture_);
        Kelm::Core::SdkServices::SetPlatform(&platform_);
    }
    void TearDown() override {
        // The services were handed the address of platform_, which dies with the fixture, so they
        // are cleared while it is still alive.
        Kelm::Core::SdkServices::Clear();
        engine::Log::ClearSinks();
    }
    std::unique_ptr<UserConsentLocalization> LoadFor(std::optional<std::string> locale) {
        platform_.SetLocale(std::move(locale));
        // Emptied before each load, so Contains() can match only messages from this load on. A
        // test must therefore check one load's log before it calls LoadFor again.
        capture_->Clear();
        return UserConsentLocalization::Load();
    }
    std::shared_ptr<engine::CaptureLogSink> capture_;
    engine::DefaultPlatformInfo platform_;
};

TEST_F(UserConsentLocalizationTest, TheDeviceLanguagePicksTheEntryThenItsLanguagePartThenEnglish) {
    struct Case {
        std::optional<std::string> locale;
        // The locale in lower case with a hyphen, "pt_BR" giving "pt-br". It keeps the region even
        // when the entry used is for another one, and becomes "en-us" when no entry fits.
        const char* current;  // currentLanguage after loading
        const char* entry;    // languageIso of the entry used
    };
    const Case cases[] = {
        {"en_US", "en-us", "en-US"},
        {"pt_BR", "pt-br", "pt-PT"},  // Brazilian Portuguese reads the Portugal entry
        {"ar_EG", "ar-eg", "ar"},
        {"iw_IL", "iw-il", "iw-IL"},
        {"sr_RS_#Latn", "en-us", "en-US"},  // three parts: two kept ("sr-rs"); no Serbian: English
        {"ja_JP", "en-us", "en-US"},
        {std::nullopt, "en-us", "en-US"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.value_or("(none)"));
        auto loc = LoadFor(c.locale);
        ASSERT_NE(loc, nullptr);
        ASSERT_NE(loc->GetLocalization(), nullptr);
        EXPECT_EQ(loc->GetLocalization()->languageIso, c.entry);
        EXPECT_EQ(loc->currentLanguage, c.current);
        // Addresses are compared, so the index must name the very element that GetLocalization()
        // returns, not an equal copy.
        EXPECT_EQ(&loc->localizations[loc->currentLanguageIndex], loc->GetLocalization());
    }
    // Loaded again because the loop's later loads cleared the log. The object is kept for the
    // SetLanguage check at the end.
    auto jp = LoadFor(std::string("ja_JP"));
    EXPECT_TRUE(capture_->Contains("[Pellam User Consent Manager] Can't find language with iso ja-jp!"));
    EXPECT_TRUE(capture_->Contains("[Pellam User Consent Manager] Lang ISO ja-jp"));
    LoadFor(std::string("sr_RS_#Latn"));
    EXPECT_TRUE(capture_->Contains("[Pellam User Consent Manager] Lang ISO sr-rs"));
    auto none = LoadFor(std::nullopt);
    EXPECT_TRUE(capture_->Contains("[Pellam User Consent Manager] locale null"));

    // The settings screen's language choice.
    jp->SetLanguage(std::string("TH"));
    // The upper-case "TH" is lowered before the lookup, just as a device locale is.
    EXPECT_EQ(jp->currentLanguage, "th");
    EXPECT_EQ(jp->GetLocalization()->languageIso, "th");
}

TEST_F(UserConsentLocalizationTest, LinkTextsOfEighteenCharactersBreakAtTheirLastSpace) {
    // The limit is 18 characters: 17 stay on one line, 18 break. The newline replaces the last
    // space instead of joining it, and a text without a space comes back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"Read our privacy policy", "Read our privacy\npolicy"},  // 22 with spaces
        {"Terms of Services", "Terms of Services"},               // 17: one line
        {"Terms of Service!", "Terms of Service!"},               // 17
        {"Terms of Services!", "Terms of\nServices!"},            // 18
        {"Datenschutzerklärung", "Datenschutzerklärung"},         // long, no space
        {"Política de Privacidade", "Política de\nPrivacidade"},  // counted in characters, not bytes
        {"Política de Serviço", "Política de\nServiço"},          // 19 characters, 21 bytes
        {"Termos de Serviço", "Termos de Serviço"},               // 17 characters, 18 bytes
    };
    for (auto [in, out] : cases) EXPECT_EQ(UserConsentLocalization::BreakLongLinkText(in), out) << in;
}

TEST_F(UserConsentLocalizationTest, TextsAreFilledTrimmedAndPreparedForTheirScript) {
    auto loc = LoadFor(std::string("pt_PT"));
    auto pt = loc->Texts("Pellam Games");
    EXPECT_NE(pt.description.find("Pellam Games"), std::string::npos);
    // Finding the company name is not enough: a second placeholder could still be left in the
    // text.
    EXPECT_EQ(pt.description.find("<companyname>"), std::string::npos);
    EXPECT_EQ(pt.privacy, "Política de\nPrivacidade");
    EXPECT_FALSE(pt.isHindi || pt.isThai || pt.needsOverflow);

    // SetLanguage changes the loaded object in place, so the next Texts() call reads the new entry
    // without another load.
    loc->SetLanguage(std::string("iw-IL"));
    auto he = loc->Texts("X");
    EXPECT_TRUE(he.needsOverflow);
    EXPECT_EQ(he.accept, "רושיא");  // "אישור" reversed for a left-to-right renderer
    // With Hebrew alone, the letters and the word order both turn round: the first word, תנאי,
    // ends up last as יאנת.
    EXPECT_EQ(UserConsentLocalization::ReverseHebrewWords("תנאי השירות"), "תורישה יאנת");
    EXPECT_EQ(UserConsentLocalization::ReverseHebrewWords("גרסה 4.1"), "4.1 הסרג");  // numbers keep their order
    // The Latin words move as one block and keep their letters and their order, so the name stays
    // readable.
    EXPECT_EQ(UserConsentLocalization::ReverseHebrewWords("Pellam Games והשותפים"), "םיפתושהו Pellam Games");

    loc->SetLanguage(std::string("ar"));
    auto ar = loc->Texts("X");
    EXPECT_TRUE(ar.needsOverflow);
    // Shaped: every Arabic letter became a presentation form, in display order.
    auto accept = engine::Utf8ToU32(ar.accept);
    // Four letters must stay four code points, and a wrong count stops the test here.
    ASSERT_EQ(accept.size(), 4u);  // "قبول"
    // This range is Unicode's Arabic Presentation Forms-B. An unshaped letter such as U+0642 lies
    // below it and would fail.
    for (char32_t c : accept) EXPECT_TRUE(c >= 0xFE70 && c <= 0xFEFF) << std::hex << static_cast<int>(c);
    // Display order of qaf-beh-waw-lam: lam (alone: waw never joins on), waw final, beh medial, qaf initial.
    EXPECT_EQ(accept, (std::u32string{0xFEDD, 0xFEEE, 0xFE92, 0xFED7}));

    loc->SetLanguage(std::string("hi"));
    EXPECT_TRUE(loc->Texts("X").isHindi);
    loc->SetLanguage(std::string("th"));
    EXPECT_TRUE(loc->Texts("X").isThai);
}

TEST_F(UserConsentLocalizationTest, HindiConvertsToKrutiDevAndBack) {
    // Kruti Dev stores Hindi as Latin characters that its font draws as Devanagari, in visual
    // order. In "fgUnh" the f is the short i sign, moved ahead of g, the consonant it follows in
    // Unicode.
    const std::pair<const char*, const char*> words[] = {
        {"हिन्दी", "fgUnh"},        // short i written before its consonant
        {"स्वीकार करें", "Lohdkj djsa"},  // half form, then the reph after its syllable
        {"शर्तें", "'krsZa"},
        {"गोपनीयता नीति", "xksiuh;rk uhfr"},
        {"कृपया", "d`i;k"},
        {"सेवा की शर्तें", "lsok dh 'krsZa"},
    };
    for (auto [unicode, kruti] : words) {
        SCOPED_TRACE(unicode);
        EXPECT_EQ(engine::KrutiDev::FromUnicode(unicode), kruti);
        // The way back must restore the Unicode order exactly, so a reordering done in one
        // direction only fails here.
        EXPECT_EQ(engine::KrutiDev::ToUnicode(kruti), unicode);
    }
}

}  // namespace
