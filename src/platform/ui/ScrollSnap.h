#pragma once
// A horizontal pager on top of a ScrollRect: the content's active children are
// pages, each as wide as the viewport, laid side by side. Letting go of a drag
// snaps to the nearest page, or to the next one in the drag's direction when
// the finger travelled far enough; code can go to a page directly.
//
// targetPage is the page being shown or slid to; onPageChanged(page) fires as
// soon as it changes, so listeners read the new page at once. currentPage is
// the page nearest to where the content is right now.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace engine {

class GameObject;
class ScrollRect;
class Transform;

class ScrollSnap : public Component {
public:
    // Null means the ScrollRect on our own object.
    ScrollRect* scrollRect() const;
    void SetScrollRect(ScrollRect* s) { scroll_ = s; }
    // Optional strip of dots: child i's Toggle (if any) is on exactly when page i is the target.
    Transform* pagination() const;
    void SetPagination(Transform* t);

    // Fraction of a page a drag must travel to turn the page (default 0.15).
    float swipeThreshold() const { return swipeThreshold_; }
    void SetSwipeThreshold(float f) { swipeThreshold_ = f < 0 ? 0 : f; }
    // How fast a page slides in: the remaining distance shrinks by this rate per second (default 12).
    float snapSpeed() const { return snapSpeed_; }
    void SetSnapSpeed(float s) { snapSpeed_ = s > 0 ? s : 12.0f; }

    int pageCount() const;
    int currentPage() const;
    int targetPage() const { return target_; }
    bool isSnapping() const { return snapping_; }

    // Clamped to the pages there are. instant jumps without sliding.
    void GoToPage(int page, bool instant = false);
    void NextPage() { GoToPage(target_ + 1); }
    void PreviousPage() { GoToPage(target_ - 1); }
    // Sizes the pages to the viewport and lays them side by side; runs by itself when
    // the number of active pages changes.
    void LayoutPages();

    Event<int> onPageChanged;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnDragBegan();
    void OnDragEnded();
    void SetTarget(int page);
    float PagePosition() const;  // the content's position in pages (0 = first page)
    void SyncPagination();

    WeakRef<ScrollRect> scroll_;
    WeakRef<ScrollRect> subscribed_;
    EventHandle beginHandle_, endHandle_;
    WeakRef<GameObject> pagination_;
    float swipeThreshold_ = 0.15f;
    float snapSpeed_ = 12.0f;
    int target_ = 0;
    int dragStartPage_ = 0;
    int laidOutPages_ = -1;
    bool snapping_ = false;
};

}  // namespace engine
