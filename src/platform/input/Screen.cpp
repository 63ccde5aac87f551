/*
 * Keeps one screen size, density and set of insets for the whole process in file-level variables.
 * The setters clean values before storing them, so the getters return them unchecked. SetSize and
 * SetSafeAreaInsets also tell Transform that the scene changed.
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
ScreenInsets g_insets;
float NotNegative(float v) { return v > 0.0f ? v : 0.0f; }  // also NaN
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
float Screen::dpi() { return g_dpi; }

void Screen::SetSize(int width, int height) {
    g_width = width < 1 ? 1 : width;
    g_height = height < 1 ? 1 : height;
    Transform::NoteSceneChange();
}

void Screen::SetDpi(float dpi) {
    if (dpi > 0) g_dpi = dpi;  // also rejects NaN
}

ScreenInsets Screen::safeAreaInsets() { return g_insets; }

void Screen::SetSafeAreaInsets(ScreenInsets insets) {
    ScreenInsets clean{NotNegative(insets.left), NotNegative(insets.top), NotNegative(insets.right),
                       NotNegative(insets.bottom)};
    // The cleaned insets are compared, so a left of -5 against a stored 0 counts as unchanged and
    // notes no scene change.
    if (clean == g_insets) return;
    g_insets = clean;
    Transform::NoteSceneChange();
}

void Screen::Reset() {
    g_insets = {};
    g_width = kDefaultWidth;
    g_height = kDefaultHeight;
    g_dpi = kDefaultDpi;
}

}  // namespace engine
