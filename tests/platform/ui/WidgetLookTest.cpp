// How widget pictures follow their widget: the picture's name (its size,
// state and colour), the words riding on a pressed face, greyed words on a
// disabled button, and a switch's knob and track easing to the other end.
#include <gtest/gtest.h>

#include <string>

#include "platform/render/Texture2D.h"
#include "platform/render/UiPictures.h"
#include "platform/ui/ImageShape.h"
#include "platform/ui/Text.h"
#include "platform/ui/ToggleSlide.h"
#include "UiFixture.h"

namespace {

using engine::UiPictures;
using engine::UiPictureSpec;
using engine::UiState;

class WidgetLook : public uitest::UiFixture {
protected:
    // A 400 x 100 button (canvas units, on a 1080-wide screen: pixels) with words across it.
    engine::Button* ShapedButton() {
        auto* b = MakeButton("Button", nullptr, {100, 100}, {400, 100}, nullptr);
        b->GetComponent<engine::Image>()->SetColor({1.0f, 0.5f, 0.0f, 1.0f});
        b->gameObject()->AddComponent<engine::ImageShape>();
        auto* words = engine::RectTransform::CreateObject(e.scene(), "Text", b->GetComponent<engine::RectTransform>());
        words->StretchToParent();
        label = words->gameObject()->AddComponent<engine::Text>();
        label->SetColor({0.1f, 0.1f, 0.1f, 1.0f});
        return b;
    }
    UiPictureSpec Spec(engine::Button* b) {
        UiPictureSpec s;
        EXPECT_TRUE(UiPictures::Parse(b->GetComponent<engine::Image>()->sprite(), s))
            << b->GetComponent<engine::Image>()->sprite();
        return s;
    }
    float WordsY() { return label->GetComponent<engine::RectTransform>()->anchoredPosition().y; }
    engine::Text* label = nullptr;
};

TEST_F(WidgetLook, AButtonsPictureFollowsItsSizeStateAndColour) {
    auto* b = ShapedButton();
    Step();
    UiPictureSpec s = Spec(b);
    EXPECT_EQ(s.shape, engine::UiShape::Button);
    EXPECT_EQ(s.width, 400);
    EXPECT_EQ(s.height, 100);
    EXPECT_EQ(s.state, UiState::Normal);
    EXPECT_EQ(s.colour, (engine::Color32{255, 128, 0, 255}));
    // The colour lives in the picture; the image only fades it.
    EXPECT_EQ(b->GetComponent<engine::Image>()->color(), engine::Color::White());
    const float restY = WordsY();
    EXPECT_GT(restY, 0.0f);  // the words sit on the raised face, above the lip

    engine::PointerEventData finger;
    b->OnPointerDown(finger);
    Step();
    EXPECT_EQ(Spec(b).state, UiState::Pressed);
    EXPECT_LT(WordsY(), restY - 2.0f);  // they sink with the face
    b->OnPointerUp(finger);
    Step();
    EXPECT_EQ(Spec(b).state, UiState::Normal);
    EXPECT_FLOAT_EQ(WordsY(), restY);

    b->SetInteractable(false);
    Step();
    EXPECT_EQ(Spec(b).state, UiState::Disabled);
    EXPECT_NE(label->color(), (engine::Color{0.1f, 0.1f, 0.1f, 1.0f}));
    b->SetInteractable(true);
    Step();
    EXPECT_EQ(label->color(), (engine::Color{0.1f, 0.1f, 0.1f, 1.0f}));  // its own colour back

    // A colour given later (a chosen colour, a warning red) is drawn in too; so is a new size.
    b->GetComponent<engine::Image>()->SetColor({0.0f, 0.0f, 1.0f, 0.5f});
    b->GetComponent<engine::RectTransform>()->SetSizeDelta({300, 80});
    Step();
    s = Spec(b);
    EXPECT_EQ(s.colour, (engine::Color32{0, 0, 255, 255}));
    EXPECT_EQ(s.width, 300);
    EXPECT_EQ(b->GetComponent<engine::Image>()->alpha(), 0.5f);
}

TEST_F(WidgetLook, PictureNamesReadBackAndOddNamesAreRefused) {
    UiPictureSpec s;
    s.shape = engine::UiShape::Card;
    s.width = 321;
    s.height = 123;
    s.radius = 17;
    s.state = UiState::Disabled;
    s.colour = {1, 2, 254, 255};
    UiPictureSpec back;
    ASSERT_TRUE(UiPictures::Parse(UiPictures::Name(s), back));
    EXPECT_EQ(back, s);
    for (const char* odd : {"Coin", "ui:button:0x10:r1:n:ffffff", "ui:button:10x10:r1:x:ffffff",
                            "ui:blob:10x10:r1:n:ffffff", "ui:button:10x10:r1:n:ffffff:more",
                            "ui:button:99999x10:r1:n:ffffff"})
        EXPECT_FALSE(UiPictures::Parse(odd, back)) << odd;
    EXPECT_EQ(UiPictures::Find("Coin"), nullptr);
    auto picture = UiPictures::Find("ui:pill:40x12:r6:n:808080");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), 40);
    EXPECT_EQ(UiPictures::Find("ui:pill:40x12:r6:n:808080"), picture);  // drawn once, then kept
}

TEST_F(WidgetLook, ASwitchsKnobAndTrackEaseToTheOtherEnd) {
    auto* track = Panel("Track", nullptr, {100, 100}, {240, 110});
    auto* trackFace = Panel("Tint", track->GetComponent<engine::RectTransform>(), {0, 0}, {240, 110});
    auto* knob = Box("Knob", track->GetComponent<engine::RectTransform>(), {140, 8}, {94, 94});
    auto* face = Box("Face", knob, {0, 0}, {94, 94});
    auto* slide = track->gameObject()->AddComponent<engine::ToggleSlide>();
    slide->knob = knob;
    slide->knobFace = face;
    slide->track = track;
    slide->trackFace = trackFace;
    const engine::Color on{0.0f, 1.0f, 0.0f, 1.0f}, off{0.6f, 0.6f, 0.6f, 1.0f};
    track->SetColor(on);
    Step();
    EXPECT_EQ(trackFace->color(), on);

    // Switched off: the box and the track's colour jump, their pictures follow.
    knob->SetAnchoredPosition({6, 8});
    track->SetColor(off);
    Step();
    const float start = face->anchoredPosition().x;
    EXPECT_GT(start, 100.0f);  // still near the old end
    Step(4);                   // about half the slide
    EXPECT_LT(face->anchoredPosition().x, start);
    EXPECT_GT(face->anchoredPosition().x, 10.0f);
    EXPECT_TRUE(slide->sliding());
    EXPECT_GT(trackFace->color().g, off.g);
    EXPECT_LT(trackFace->color().g, on.g);
    Step(static_cast<int>(engine::ToggleSlide::kSeconds * 60) + 1);
    EXPECT_FALSE(slide->sliding());
    EXPECT_FLOAT_EQ(face->anchoredPosition().x, 0.0f);  // resting on its box
    EXPECT_EQ(trackFace->color(), off);
}

}  // namespace
