#pragma once
// Linear tweens of a picture's alpha and fill, tied to the picture: they die
// with it and can be stopped with TweenManager::KillTarget(picture).
#include "platform/tween/Tween.h"

namespace engine {

class Graphic;
class Image;

Tween FadeTo(Graphic* graphic, float alpha, float duration);
Tween FillTo(Image* image, float fill, float duration);

}  // namespace engine
