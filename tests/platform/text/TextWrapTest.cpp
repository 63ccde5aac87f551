#include <gtest/gtest.h>

#include <string>

#include "platform/text/TextRasterizer.h"

namespace {

// Every character 10 pixels wide, spaces included.
float Tens(const std::u32string& s) { return 10.0f * static_cast<float>(s.size()); }

struct Wrap : engine::TextRasterizer {
    bool Render(const std::string&, int, int, int, const std::string&, bool, engine::TextImage&) override {
        return false;
    }
    using TextRasterizer::BalancedWrapWidth;
    using TextRasterizer::SizeForWidestWord;
    using TextRasterizer::WidestWord;
    using TextRasterizer::WrapLines;
};

TEST(TextWrap, WrappedLinesComeOutEvenAndNoNarrowerThanTheWidestWord) {
    struct Case {
        const char32_t* text;
        int wrap;
        bool overflow;
        int balanced;
    };
    const Case cases[] = {
        {U"aaaa bbbb cccc dddd", 150, false, 90},  // greedy: 14 over 4 characters; even: 9 and 9
        {U"Watch a video: get a key", 200, false, 140},  // "Watch a video:" over "get a key"
        {U"one line", 200, false, 200},               // fits: left as asked
        {U"aaaa bbbb cccc dddd", 150, true, 150},     // overflow never wraps
        {U"aaaa bbbb cccc dddd", 0, false, 0},        // no wrap width
        {U"tiny enormousword", 100, false, 100},      // a word wider than the box keeps the box
    };
    for (const Case& c : cases) {
        const std::u32string text(c.text);
        const int balanced = Wrap::BalancedWrapWidth(text, c.wrap, c.overflow, Tens);
        EXPECT_EQ(balanced, c.balanced) << c.wrap;
        // As many lines as the asked width gives, never more.
        EXPECT_EQ(Wrap::WrapLines(text, balanced, c.overflow, Tens).size(),
                  Wrap::WrapLines(text, c.wrap, c.overflow, Tens).size())
            << c.wrap;
    }
    EXPECT_FLOAT_EQ(Wrap::WidestWord(U"ab abcd\nabcdef", Tens), 60.0f);
}

TEST(TextWrap, AWordWiderThanTheBoxShrinksTheTextDownToAFloor) {
    // The word fits once the size is at most `fitsAt`.
    auto sizeFor = [](int fitsAt, int wrap = 100, bool overflow = false) {
        return Wrap::SizeForWidestWord(50, wrap, overflow, [fitsAt](int size) { return size <= fitsAt; });
    };
    EXPECT_EQ(sizeFor(50), 50);  // fits already
    const int shrunk = sizeFor(40);
    EXPECT_LE(shrunk, 40);
    EXPECT_GE(shrunk, 36);      // in steps of a tenth, not much further than needed
    EXPECT_EQ(sizeFor(5), 30);  // never below 3/5 of the size
    EXPECT_EQ(sizeFor(5, 0), 50);
    EXPECT_EQ(sizeFor(5, 100, true), 50);
}

}  // namespace
