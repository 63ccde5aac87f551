#pragma once
// The scrape stage's panel. On some levels the store opens over it first, and
// the scrape gameplay then starts only when the store is closed; otherwise the
// gameplay starts as soon as the panel shows. Shows a banner on premium levels.
#include "platform/core/Event.h"
#include "game/BaseUIPanel.h"

class GameManager;

namespace engine {
class Image;
}

class ScrapePanel : public BaseUIPanel {
public:
    bool isInitialied = false;
    int generalStorePopupFrequency = 4;
    int generalStorePopupLimit = 3;
    bool forceOpenStore = false;  // the store was opened before this level's scrape stage
    engine::Image* premiumBanner = nullptr;
    GameManager* gameManager = nullptr;  // set by the scene builder

    engine::Event<> OnGeneralStorePopupRequested;

    // Reads the store popup's frequency and limit ("4,3") from the tuning value.
    void Initialize();
    // Called whenever the store is hidden.
    void StorePanelHidden();
    // Whether the store opens before the scrape of the level at this index.
    bool ShouldOpenStoreBefore(int levelIndex) const;

    void Start() override;
    void OnDestroy() override;

protected:
    void OnShowPanel() override;

private:
    engine::EventHandle premiumHandle_;
};
