#pragma once
// The small moves the offer screen's parts share: cards sliding along x, bars
// filling, shines pulsing, buttons popping, and null-tolerant setters for the
// widgets a scene may leave out. Every tween stops by itself when its target
// goes away.
#include <functional>
#include <string>

#include "platform/math/MathTypes.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/ui/GraphicTweens.h"

namespace engine {
class Component;
class GameObject;
class Image;
class Object;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

class LevelManager;

namespace offermotion {

// Alpha a shine rests at between pulses.
constexpr float kShineRestAlpha = 75.0f / 255.0f;

// Rounds half to even, as the percentage labels do.
int RoundEven(double v);

engine::RectTransform* RectOf(engine::Component* c);
void SetX(engine::Component* card, float x);
// Slides a card to x; the slide can be stopped through the card's rect (StopCard).
engine::Tween SlideX(engine::Component* card, float x, float duration);
void StopCard(engine::Component* card);
using engine::FillTo;
// A shine that pulses for ever: alpha up to 1 and back.
void Pulse(engine::Image* shine);
void RestShine(engine::Image* shine);
// Grows to `peak` and settles back at 1.
engine::Sequence Pop(engine::Transform& t, float peak, float up, float down);
// A delayed call that is dropped when `owner` goes away first.
engine::Tween Delay(const engine::Object& owner, float seconds, std::function<void()> fn);

void SetScale(engine::Component* c, float s);
void SetActive(engine::Component* c, bool on);
void SetActive(engine::GameObject* o, bool on);
void SetText(engine::Text* t, const std::string& s);

// Moves the finished piece out of the camera's view (+500 on each axis).
void MovePieceAway(LevelManager* levels);

}  // namespace offermotion
