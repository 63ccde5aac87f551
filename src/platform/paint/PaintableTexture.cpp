/*
 * Keeps a running count of the mask's scraped samples in step with its pixels, using the mask's
 * version number to tell whether the count still holds. Whole-mask fills go through SetFilled,
 * which derives the count from the colour alone. Stamps call BeginPaint, write the pixels, then
 * report the difference to EndPaint. A write by any other route leaves the versions unequal, and
 * SyncCount then recounts at the next query or stamp.
 */
#include "platform/paint/PaintableTexture.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/AsyncGPUReadback.h"
#include "platform/render/Renderer.h"

namespace engine {

PaintableTexture::PaintableTexture(int width, int height)
    : mask_(std::make_unique<RenderTexture>(width, height > 0 ? height : width, 0, "PaintableTexture")) {
    SetFilled(clearColor_);
}

void PaintableTexture::Awake() { Activate(); }

// The flag is set before the event goes out, so a listener that calls Activate again returns at
// once. After Deactivate, the next call wipes the mask back to the clear colour.
void PaintableTexture::Activate() {
    if (activated_) return;
    activated_ = true;
    SetFilled(clearColor_);
    AssignToRenderer();
    OnModified.Invoke(false);
}

void PaintableTexture::Deactivate() { activated_ = false; }

void PaintableTexture::AssignToRenderer() {
    if (!gameObject()) return;
    if (auto* r = gameObject()->GetComponent<Renderer>()) r->material()->SetTexture(slot_, mask_.get());
}

void PaintableTexture::SetSize(int width, int height) {
    mask_->Reinitialize(width, height > 0 ? height : width);
    SetFilled(clearColor_);
}

void PaintableTexture::SetFilled(const Color& color) {
    const Color32 c = Color32::FromColor(color);
    mask_->Fill(c);
    // One colour makes the samples all scraped or all not: red 129 counts every sample, red 128
    // none.
    count_ = c.r > kScrapedRedAbove ? SampleTotal() : 0;
    countVersion_ = mask_->version();
}

void PaintableTexture::Reset(const Color& color) {
    SetFilled(color);
    OnModified.Invoke(false);
}

void PaintableTexture::SetSurfaceSize(Vec2 size) {
    // A zero or negative extent would divide stamps by zero; keep the last good one.
    if (size.x > 0.0f && size.y > 0.0f && std::isfinite(size.x) && std::isfinite(size.y)) surfaceSize_ = size;
}

void PaintableTexture::SetSurfaceAxes(const Vec3& u, const Vec3& v) {
    const float lu = glm::length(u);
    const float lv = glm::length(v);
    // Written as negated comparisons so that NaN lengths are refused too; one bad axis leaves both
    // old axes in place.
    if (!(lu > 1e-6f) || !(lv > 1e-6f)) return;
    surfaceU_ = u / lu;
    surfaceV_ = v / lv;
}

int PaintableTexture::SampleTotalFor(int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    // Rounds up because a partial block still has its first pixel sampled: 10 by 5 gives 3 * 2 =
    // 6.
    return ((width + kSampleStep - 1) / kSampleStep) * ((height + kSampleStep - 1) / kSampleStep);
}

int PaintableTexture::CountSampled(const std::uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) return 0;
    int n = 0;
    const std::size_t rowStep = static_cast<std::size_t>(width) * 4 * kSampleStep;
    const std::uint8_t* row = rgba;
    for (int y = 0; y < height; y += kSampleStep, row += rowStep)
        for (int x = 0; x < width; x += kSampleStep) n += row[static_cast<std::size_t>(x) * 4] > kScrapedRedAbove;
    return n;
}

float PaintableTexture::SampledShareOf(const AsyncGPUReadbackRequest& answer) {
    const auto& data = answer.GetData();
    const int total = SampleTotalFor(answer.width(), answer.height());
    // An answer requested without pixels is too short for its size and yields 0 here.
    if (total == 0 || data.size() < static_cast<std::size_t>(answer.width()) * answer.height() * 4) return 0.0f;
    return static_cast<float>(CountSampled(data.data(), answer.width(), answer.height())) / static_cast<float>(total);
}

void PaintableTexture::SyncCount() const {
    if (countVersion_ == mask_->version()) return;
    count_ = FullRecount();
    countVersion_ = mask_->version();
}

int PaintableTexture::SampledCount() const {
    SyncCount();
    return count_;
}

float PaintableTexture::SampledShare() const {
    const int total = SampleTotal();
    return total > 0 ? static_cast<float>(SampledCount()) / static_cast<float>(total) : 0.0f;
}

int PaintableTexture::FullRecount() const { return CountSampled(mask_->data(), mask_->width(), mask_->height()); }

AsyncGPUReadbackRequest PaintableTexture::RequestReadback(ReadbackCallback callback, bool withPixels) {
    // Taken before the request, so stamps landing while the read-back is pending don't alter the
    // share reported with it.
    const float share = SampledShare();
    return AsyncGPUReadback::Request(
        *mask_, [share, cb = std::move(callback)](const AsyncGPUReadbackRequest& r) { if (cb) cb(r, r.hasError() ? 0.0f : share); },
        withPixels);
}

std::uint8_t* PaintableTexture::BeginPaint() {
    // Must come before the pixels change: EndPaint marks the count as current, which would hide an
    // outside write not yet counted.
    SyncCount();
    return mask_->MutableData();
}

void PaintableTexture::EndPaint(int sampledDelta, bool changed) {
    if (!changed) return;
    count_ += sampledDelta;
    mask_->MarkModified();
    // Read after MarkModified, so the stamp's own version step doesn't trigger a recount.
    countVersion_ = mask_->version();
    OnModified.Invoke(false);
}

}  // namespace engine
