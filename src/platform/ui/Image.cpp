/*
 * Keeps the fill settings in range, so the stored origin stays valid for the stored method.
 */
#include "platform/ui/Image.h"

namespace engine {
namespace {
int MaxOrigin(FillMethod m) { return (m == FillMethod::Horizontal || m == FillMethod::Vertical) ? 1 : 3; }
}  // namespace

void Image::SetFillAmount(float amount) {
    // Written as a >= test so NaN falls to 0.
    fillAmount_ = amount >= 0 ? (amount > 1 ? 1.0f : amount) : 0.0f;
}

void Image::SetFillMethod(FillMethod method) {
    fillMethod_ = method;
    // Origin 3 becomes 0 under Horizontal, not the nearest valid 1.
    if (fillOrigin_ > MaxOrigin(method)) fillOrigin_ = 0;
}

void Image::SetFillOrigin(int origin) {
    int hi = MaxOrigin(fillMethod_);
    fillOrigin_ = origin < 0 ? 0 : (origin > hi ? hi : origin);
}

}  // namespace engine
