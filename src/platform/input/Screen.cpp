/*
 * Holds one screen size and density for the whole program, corrected as they are set so that
 * readers can divide by them unchecked.
 */
#include "platform/input/Screen.h"

#include "platform/core/Transform.h"

namespace engine {
namespace {
constexpr int kDefaultWidth = 1080;
constexpr int kDefaultHeight = 1920;
constexpr float kDefaultDpi = 420.0f;
int g_width = kDefaultWidth;
int g_height = kDefaultHeight;
float g_dpi = kDefaultDpi;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
float Screen::dpi() { return g_dpi; }

void Screen::SetSize(int width, int height) {
    g_width = width < 1 ? 1 : width;
    g_height = height < 1 ? 1 : height;
    // Touch hits depend on the screen size, so results cached against the scene version must go
    // stale.
    Transform::NoteSceneChange();
}

void Screen::SetDpi(float dpi) {
    if (dpi > 0) g_dpi = dpi;  // also rejects NaN
}

void Screen::Reset() {
    g_width = kDefaultWidth;
    g_height = kDefaultHeight;
    g_dpi = kDefaultDpi;
}

}  // namespace engine
