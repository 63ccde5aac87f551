// The browser build's right-to-left fallback against FriBidi, which the desktop
// uses: the same display text for the consent window's own sentences and for
// the mixes a translator may write (names, numbers, brackets inside Arabic).
#include "platform/text/SimpleBidi.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "platform/text/BidiText.h"
#include "platform/text/Utf8.h"

namespace {

std::string ContentText(const std::string& name) {
    std::ifstream in(std::string(BURL_SOURCE_DIR) + "/content/" + name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(SimpleBidiTest, ConsentSentencesComeOutAsFriBidiLaysThemOut) {
    auto table = nlohmann::json::parse(ContentText("settings/UserConsentLocalization.json"));
    int compared = 0;
    for (const auto& entry : table["localizations"]) {
        const std::string iso = entry.value("languageIso", "");
        if (iso.rfind("ar", 0) != 0 && iso.rfind("he", 0) != 0) continue;
        for (const auto& [key, value] : entry.items()) {
            if (!value.is_string() || key == "languageIso") continue;
            for (const std::string company : {"Pellam Games", "Kelm"}) {
                std::string text = value.get<std::string>();
                for (size_t at; (at = text.find("<companyname>")) != std::string::npos;)
                    text.replace(at, 13, company);
                EXPECT_EQ(engine::SimpleBidi::ShapeArabicForDisplay(text), engine::BidiText::ShapeArabicForDisplay(text))
                    << iso << " " << key;
                ++compared;
            }
        }
    }
    EXPECT_GE(compared, 10);
}

TEST(SimpleBidiTest, MixedLinesMatchFriBidi) {
    const char* cases[] = {
        "مرحبا",                             // joined letters, one word
        "لا إله",                            // lam-alef ligatures
        "سلام عليكم",                        // two words
        "اضغط Accept للموافقة",              // a Latin word inside
        "اضغط Terms of Service للشروط",      // Latin words with spaces between them
        "لديك 200 قطعة",                     // a number
        "السعر 1,500 درهم",                  // a number with a separator
        "(نعم)",                             // brackets are mirrored
        "אנחנו מכבדים את הפרטיות שלך",       // Hebrew
        "שלום World שלום",                   // Latin inside Hebrew
        "كتاب\nقلم",                          // two lines, each on its own
        "ـبـ",                               // tatweel joins on both sides
        "مَرْحَبًا",                            // harakat do not break the joins
        "",                                  // nothing
    };
    for (const char* text : cases)
        EXPECT_EQ(engine::SimpleBidi::ShapeArabicForDisplay(text), engine::BidiText::ShapeArabicForDisplay(text))
            << text;
}

TEST(SimpleBidiTest, LeftToRightTextIsLeftAsItIs) {
    // A Latin-only line in a right-to-left paragraph keeps its order.
    EXPECT_EQ(engine::SimpleBidi::ShapeArabicForDisplay("Accept all"), "Accept all");
}

}  // namespace
