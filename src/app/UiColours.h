#pragma once
// The colours of the game's screens, one name each.
#include "platform/math/MathTypes.h"

namespace uiwidgets {

inline constexpr engine::Color kInk{0.18f, 0.11f, 0.05f, 1.0f};      // dark brown words and marks
inline constexpr engine::Color kButton{0.96f, 0.80f, 0.45f, 1.0f};   // light wood: buttons, cards, strips
inline constexpr engine::Color kAccent{0.93f, 0.36f, 0.22f, 1.0f};   // orange-red: banners, bars, badges
inline constexpr engine::Color kOverlay{0.24f, 0.15f, 0.08f, 1.0f};  // loading and splash background
inline constexpr engine::Color kBackdrop{0.16f, 0.10f, 0.06f, 1.0f};  // the chest room, opaque
inline constexpr engine::Color kDim{0.05f, 0.03f, 0.02f, 0.6f};       // behind a popup
inline constexpr engine::Color kShadow{0.10f, 0.05f, 0.02f, 0.75f};   // under a title
inline constexpr engine::Color kPaper{0.99f, 0.93f, 0.80f, 1.0f};     // order and settings cards
inline constexpr engine::Color kOfferCard{0.99f, 0.94f, 0.84f, 1.0f};  // the offer screen's cards: solid, the scene must not show through
inline constexpr engine::Color kBarBack{0.35f, 0.24f, 0.14f, 1.0f};   // behind a bar, a star or a spinner
inline constexpr engine::Color kStar{1.0f, 0.82f, 0.20f, 1.0f};       // an order's stars
inline constexpr engine::Color kGold{1.0f, 0.80f, 0.20f, 1.0f};       // a chest's burst
inline constexpr engine::Color kKey{0.98f, 0.72f, 0.20f, 1.0f};       // the chest room's title and key badge
inline constexpr engine::Color kGlow{1.0f, 0.86f, 0.42f, 0.9f};       // sunbursts behind prizes
inline constexpr engine::Color kShineGold{1.0f, 0.85f, 0.35f, 1.0f};  // the order card's shine (alpha its own)
inline constexpr engine::Color kPage{1.0f, 1.0f, 1.0f, 0.35f};        // a store page
inline constexpr engine::Color kQuestion{1.0f, 0.93f, 0.75f, 1.0f};   // the mark on a locked tile
inline constexpr engine::Color kGreen{0.36f, 0.72f, 0.33f, 1.0f};     // yes, on
inline constexpr engine::Color kRed{0.86f, 0.33f, 0.25f, 1.0f};       // no
inline constexpr engine::Color kTick{0.16f, 0.48f, 0.18f, 1.0f};      // a full palette (white words read on it)
inline constexpr engine::Color kInkDisabled{0.33f, 0.29f, 0.25f, 1.0f};  // words on a button that cannot be used
inline constexpr engine::Color kSign{0.70f, 0.45f, 0.24f, 1.0f};      // the logo's sign and the menu's shelf
inline constexpr engine::Color kLogoLetters{1.0f, 0.90f, 0.62f, 1.0f};  // the game's name on its sign
inline constexpr engine::Color kLamplight{0.93f, 0.85f, 0.72f, 1.0f};  // a picture lit by the workshop's lamp
inline constexpr engine::Color kWall{0.17f, 0.27f, 0.40f, 1.0f};      // the painted planks behind the board
inline constexpr engine::Color kTabBack{0.84f, 0.67f, 0.38f, 1.0f};   // a store tab not chosen, sunk into the card

}  // namespace uiwidgets
