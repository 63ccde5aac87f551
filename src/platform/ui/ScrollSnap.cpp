/*
 * Treats the active children of a scroll view's content as equally wide pages and steers the
 * ScrollRect through its normalized horizontal position. Start subscribes to the drag events; the
 * end of a drag picks a page and hands it to GoToPage, which sets the target, and Update then
 * slides towards it frame by frame. Page numbers map to normalized values by dividing by the page
 * count minus one, so single-page and empty content are handled apart.
 */
#include "platform/ui/ScrollSnap.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Toggle.h"

namespace engine {
namespace {
// Page numbers are indices into this list, not sibling indices: an inactive child, one about to be
// destroyed or one without a RectTransform shifts the pages after it down by one.
std::vector<RectTransform*> Pages(const ScrollRect* s) {
    std::vector<RectTransform*> out;
    if (!s || !s->content()) return out;
    Transform& c = s->content()->transform();
    for (int i = 0; i < c.childCount(); ++i) {
        GameObject* o = c.GetChild(i)->gameObject();
        if (!o->activeSelf() || o->IsDestroyPending()) continue;
        if (auto* rt = o->GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}
}  // namespace

ScrollRect* ScrollSnap::scrollRect() const {
    if (ScrollRect* s = scroll_.get()) return s;
    return gameObject() ? GetComponent<ScrollRect>() : nullptr;
}

void ScrollSnap::SetPagination(Transform* t) {
    pagination_ = WeakRef<GameObject>(t ? t->gameObject() : nullptr);
    SyncPagination();
}

Transform* ScrollSnap::pagination() const {
    GameObject* o = pagination_.get();
    return o ? &o->transform() : nullptr;
}

int ScrollSnap::pageCount() const { return static_cast<int>(Pages(scrollRect()).size()); }

float ScrollSnap::PagePosition() const {
    ScrollRect* s = scrollRect();
    int n = pageCount();
    if (!s || n < 2) return 0.0f;
    // Five pages at a normalized 0.5 give 2.0, the third page; a fraction means the view lies
    // between two pages.
    return s->horizontalNormalizedPosition() * static_cast<float>(n - 1);
}

int ScrollSnap::currentPage() const {
    int n = pageCount();
    if (n == 0) return 0;
    return std::clamp(static_cast<int>(std::lround(PagePosition())), 0, n - 1);
}

void ScrollSnap::LayoutPages() {
    ScrollRect* s = scrollRect();
    if (!s || !s->content() || !s->viewport()) return;
    auto pages = Pages(s);
    int n = static_cast<int>(pages.size());
    float w = s->viewport()->rect().width;
    RectTransform* content = s->content();
    // Both anchors on the parent's left edge make the width absolute, while the vertical span from
    // 0 to 1 with a zero sizeDelta keeps the full height.
    content->SetAnchors(Vec2(0, 0), Vec2(0, 1));
    content->SetPivot(Vec2(0, 0.5f));
    content->SetSizeDelta(Vec2(w * static_cast<float>(n), 0));
    for (int i = 0; i < n; ++i) {
        pages[i]->SetAnchors(Vec2(0, 0), Vec2(0, 1));
        pages[i]->SetPivot(Vec2(0.5f));
        pages[i]->SetSizeDelta(Vec2(w, 0));
        // The pivot is the page's centre, hence the extra half: with a width of 300, page 1 is
        // centred at 450 and covers 300 to 600.
        pages[i]->SetAnchoredPosition(Vec2(w * (static_cast<float>(i) + 0.5f), 0));
    }
    content->SetAnchoredPosition(Vec2(content->anchoredPosition().x, 0));
    laidOutPages_ = n;
    // Pages may have gone since the last layout, so the target is pulled back to the last one,
    // which also fires onPageChanged. With no pages left the target stays as it was.
    if (n > 0 && target_ > n - 1) SetTarget(n - 1);
    // The new widths change what a normalized value means, so the content is put back on the
    // target page. During a slide this is skipped, and Update carries on from where the content
    // is.
    if (!snapping_ && n > 1) s->SetHorizontalNormalizedPosition(static_cast<float>(target_) / static_cast<float>(n - 1));
    if (n == 1) content->SetAnchoredPosition(Vec2(0));
}

void ScrollSnap::SetTarget(int page) {
    if (page == target_) return;
    // Stored, and shown in the dots, before the event goes out, so a listener that reads
    // targetPage() gets the new page. An unchanged target fires nothing.
    target_ = page;
    SyncPagination();
    onPageChanged.Invoke(page);
}

void ScrollSnap::SyncPagination() {
    Transform* strip = pagination();
    if (!strip) return;
    for (int i = 0; i < strip->childCount(); ++i)
        if (auto* t = strip->GetChild(i)->gameObject()->GetComponent<Toggle>()) t->SetIsOnWithoutNotify(i == target_);
}

void ScrollSnap::GoToPage(int page, bool instant) {
    // laidOutPages_ starts at -1, which no page count equals, so a call made before Start still
    // lays the pages out first.
    if (laidOutPages_ != pageCount()) LayoutPages();
    int n = pageCount();
    page = n == 0 ? 0 : std::clamp(page, 0, n - 1);
    SetTarget(page);
    ScrollRect* s = scrollRect();
    // Leftover inertia from the drag would otherwise keep pushing the content in LateUpdate
    // against the slide.
    if (s) s->StopMovement();
    if (instant) {
        snapping_ = false;
        if (s && n > 1) s->SetHorizontalNormalizedPosition(static_cast<float>(page) / static_cast<float>(n - 1));
    } else {
        snapping_ = true;
    }
}

void ScrollSnap::OnDragBegan() {
    snapping_ = false;
    dragStartPage_ = currentPage();
}

void ScrollSnap::OnDragEnded() {
    int n = pageCount();
    if (n == 0) return;
    float p = PagePosition();
    int page = std::clamp(static_cast<int>(std::lround(p)), 0, n - 1);
    // Rounding alone needs half a page of travel. From page 2 with a threshold of 0.15, stopping
    // at 2.2 rounds to 2, but 0.2 exceeds the threshold and page 3 is chosen. Stepping beyond
    // either end is harmless, as GoToPage clamps.
    if (page == dragStartPage_) {
        if (p - static_cast<float>(dragStartPage_) > swipeThreshold_) page = dragStartPage_ + 1;
        if (static_cast<float>(dragStartPage_) - p > swipeThreshold_) page = dragStartPage_ - 1;
    }
    GoToPage(page);
}

void ScrollSnap::Start() {
    ScrollRect* s = scrollRect();
    if (!s) return;
    s->SetVertical(false);
    beginHandle_ = s->onBeginDrag.Subscribe([this] { OnDragBegan(); });
    endHandle_ = s->onEndDrag.Subscribe([this] { OnDragEnded(); });
    subscribed_ = s;
    LayoutPages();
    SyncPagination();
}

void ScrollSnap::OnDestroy() {
    // Uses the ScrollRect remembered in Start, since scrollRect() may name a different one by now.
    // The handlers capture this object, so they must be removed before it goes away.
    if (ScrollRect* s = subscribed_.get()) {
        s->onBeginDrag.Unsubscribe(beginHandle_);
        s->onEndDrag.Unsubscribe(endHandle_);
    }
}

void ScrollSnap::Update() {
    ScrollRect* s = scrollRect();
    if (!s) return;
    int n = pageCount();
    if (n != laidOutPages_) LayoutPages();
    if (!snapping_ || s->dragging() || n < 2) {
        // A drag or a drop below two pages cancels the slide for good; it resumes only through
        // another GoToPage.
        snapping_ = snapping_ && !s->dragging() && n >= 2;
        return;
    }
    float p = PagePosition();
    float diff = static_cast<float>(target_) - p;
    float pageWidth = s->viewport() ? s->viewport()->rect().width : 0.0f;
    float step = std::min(1.0f, Time::unscaledDeltaTime() * snapSpeed_);
    // At snap speed 12 and a frame of 1/60 second, step is 0.2, so each frame covers a fifth of
    // what remains. That alone would only creep closer, so within half a unit the position is set
    // exactly to the target and the slide ends.
    if (std::abs(diff) * pageWidth < 0.5f || step >= 1.0f) {
        p = static_cast<float>(target_);
        snapping_ = false;
    } else {
        p += diff * step;
    }
    s->SetHorizontalNormalizedPosition(p / static_cast<float>(n - 1));
}

}  // namespace engine
