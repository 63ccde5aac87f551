/*
 * Builds the store's pages and tiles from the player data, then keeps page model, tiles and the
 * written selection in step. Initialize does the building once; a routine unlocks premium items
 * and reapplies selections a frame later. A purchase changes the model first, then the tile, then
 * tells the OnPurchasedItem listeners, and ends in StoreScrollItem_OnPanelGroupChanged, which sets
 * the buttons for the page shown. The button code reads that page from storePageItem, so a page
 * change has to go through this refresh. Callbacks hold weak references, because buttons, ads and
 * tiles may call after the panel is gone.
 */
#include "ui/StorePanel.h"

#include <algorithm>

#include <fmt/format.h>

#include "ads/AdManager.h"
#include "economy/GameEvents.h"
#include "economy/StoreItem.h"
#include "economy/StoreScrollItem.h"
#include "game/FirebaseController.h"
#include "game/GameData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/ScrollSnap.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace {

// Held weakly, so the reference does not keep a destroyed panel reachable through Instance.
engine::WeakRef<StorePanel>& InstanceRef() {
    static engine::WeakRef<StorePanel> instance;
    return instance;
}

void SetActive(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

// Gives a caption the normal or disabled colour of its button, so the two agree in both states.
void SetLabelColor(engine::Text* label, const engine::Button* button, bool interactable) {
    if (!label || !button) return;
    label->SetColor(interactable ? button->colors().normalColor : button->colors().disabledColor);
}

// The pointers lead into the list itself, not to copies. Whoever keeps them relies on the list not
// being resized afterwards, since a reallocation would leave them dangling.
template <typename T>
std::vector<CustomizableData*> Records(std::vector<T>& list) {
    std::vector<CustomizableData*> out;
    out.reserve(list.size());
    for (auto& item : list) out.push_back(&item);
    return out;
}

}  // namespace

StorePanel* StorePanel::Instance() { return InstanceRef().get(); }

void StorePanel::Awake() {
    // One store per scene: a second one in the same scene removes itself.
    if (StorePanel* other = Instance();
        other && other != this && other->gameObject()->scene() == gameObject()->scene()) {
        engine::Destroy(gameObject());
        return;
    }
    // A panel from another scene may still hold this place; the newer one then takes over.
    InstanceRef() = engine::WeakRef<StorePanel>(this);
    SetActive(inputBlocker, false);
    Wire();
}

// Guarded because a second subscription would run each handler twice per click.
void StorePanel::Wire() {
    if (wired_) return;
    wired_ = true;
    engine::WeakRef<StorePanel> self(this);
    if (unlockRandomButton)
        unlockRandomButton->onClick.Subscribe([self] {
            if (auto* me = self.get()) me->OnClickedUnlockRandomButton();
        });
    if (rewardCurrencyButton)
        rewardCurrencyButton->onClick.Subscribe([self] {
            if (auto* me = self.get()) me->OnClickedRewardCurrencyButton();
        });
    if (closeButton)
        closeButton->onClick.Subscribe([self] {
            if (auto* me = self.get()) me->HidePanel();
        });
}

void StorePanel::OnDestroy() {
    // The duplicate that removed itself in Awake also ends here, as does a panel already replaced
    // by a newer one. Neither may clear the reference of the panel now in charge.
    if (Instance() == this) InstanceRef().Reset();
}

std::array<int, 3> StorePanel::PagePrices(const std::string& setting) { return StoreCatalogue::PagePrices(setting); }

// Returns a reference, so a bad index needs an object that outlives the call: one shared empty
// catalogue. Readers can therefore chain a question onto the result without testing the index
// first.
const StoreCatalogue& StorePanel::Catalogue(int storeIndex) const {
    static const StoreCatalogue kEmpty;
    if (storeIndex < 0 || storeIndex >= static_cast<int>(catalogues_.size())) return kEmpty;
    return catalogues_[static_cast<std::size_t>(storeIndex)];
}

// The writable counterpart of Catalogue. It gives null for a bad index, so that an unlock cannot
// end up in the shared empty catalogue.
StoreCatalogue* StorePanel::CatalogueOf(int storeIndex) {
    if (storeIndex < 0 || storeIndex >= static_cast<int>(catalogues_.size())) return nullptr;
    return &catalogues_[static_cast<std::size_t>(storeIndex)];
}

// ---- Building ----

void StorePanel::Initialize() {
    if (initialized_) return;
    GameData* data = gameData;
    if (!data) {
        engine::Log::Error("The store has no player data to build from");
        return;
    }
    // Set only after the player data was found, so a call that came too early can be repeated.
    initialized_ = true;
    // The group lists come before the stores: AddStore hands them to the models by pointer, and
    // the callback below looks groups up in the spray list.
    storeWoodGroupTypes = StoreCatalogue::WoodGroups();
    storeSprayGroupTypes = StoreCatalogue::SprayCanGroups();
    storeBrushGroupTypes = StoreCatalogue::BrushGroups();

    engine::WeakRef<StorePanel> self(this);
    // The player data may outlive the panel; without a panel no can counts as a progress can.
    data->isProgressSprayCan = [self](int index) {
        auto* me = self.get();
        return me && me->GetGroupTypeOfSprayCan(index) == GroupType::Progress;
    };

    // A percentage of 0 switches progress off for the spray store; the other stores pass true
    // regardless.
    const bool sprayProgressOn = FirebaseController::ProgressIncrementationPercentage != 0;
    // These four calls must stay in store index order. Each puts its store under the stores
    // transform, and SetStorePage later picks the child by that index.
    AddStore(woodStoreIndex, Records(data->woodData), data->SelectedWoodIndex, &FirebaseController::StoreWoodPagePrices,
             &storeWoodGroupTypes, true);
    AddStore(sprayCanStoreIndex, Records(data->sprayCanData), data->SelectedSprayCanIndex, nullptr,
             &storeSprayGroupTypes, sprayProgressOn);
    // Signatures have neither a price setting nor page groups, so the default prices apply. They
    // also get no entry among the tab toggles below.
    AddStore(markStoreIndex, Records(data->signatureData), data->SelectedSignatureIndex, nullptr, nullptr, true);
    AddStore(brushStoreIndex, Records(data->brushData), data->SelectedBrushIndex,
             &FirebaseController::StoreBrushPagePrices, &storeBrushGroupTypes, true);

    const std::pair<engine::Toggle*, int> tabToggles[] = {
        {woodTabButton, woodStoreIndex}, {sprayTabButton, sprayCanStoreIndex}, {brushTabButton, brushStoreIndex}};
    for (auto [toggle, index] : tabToggles) {
        if (!toggle) continue;
        engine::WeakRef<engine::Toggle> tab(toggle);
        // A toggle reports being switched off as well, and only the one switched on may change the
        // page. Writing index = index makes an ordinary copy, because C++17 does not let a lambda
        // capture a structured binding directly.
        toggle->onValueChanged.Subscribe([self, tab, index = index](bool on) {
            auto* me = self.get();
            if (me && on) me->OnClickedTab(index, tab.get());
        });
    }

    SetStorePage(woodStoreIndex);
    // SetStorePage returns early when there is no such store to show; this call brings buttons and
    // caption into a defined state in that case too.
    StoreScrollItem_OnPanelGroupChanged();
    if (rewardCurrencyButtonText)
        rewardCurrencyButtonText->SetText(fmt::format("+{0}", FirebaseController::StoreFreeGoldAmount));

    if (storePageItem) {
        animEndsPage_ = engine::WeakRef<StorePageItem>(storePageItem);
        animEndsHandle_ = storePageItem->UnlockAnimEnds.Subscribe([self] {
            if (auto* me = self.get()) me->AfterAnimEnds();
        });
    }
    // Started last, since the routine works on the catalogues and tile arrays filled above.
    engine::StartRoutine(*this, recalculation());
}

// Builds the page model first and the visible part after it. If the scene or a template is
// missing, the model still answers questions about prices and locks, while the tile slots stay
// null. Code that looks up tiles must therefore expect null.
void StorePanel::AddStore(int storeIndex, std::vector<CustomizableData*> catalogue, int selectedIndex,
                          const std::string* priceSetting, const std::vector<GroupType>* groups, bool progressOn) {
    StoreCatalogue& model = catalogues_[static_cast<std::size_t>(storeIndex)];
    model.Build(storeIndex, std::move(catalogue), groups,
                priceSetting ? StoreCatalogue::PagePrices(*priceSetting) : kDefaultPagePrices, progressOn,
                storeItemCountAtPage);

    engine::Scene* scene = gameObject()->scene();
    engine::GameObject* storeObject =
        (scene && storeScrollItemTemplate) ? engine::Instantiate(storeScrollItemTemplate, *scene, stores) : nullptr;
    StoreScrollItem* store = storeObject ? storeObject->GetComponent<StoreScrollItem>() : nullptr;
    engine::WeakRef<StorePanel> self(this);
    if (store) {
        store->Initialize();
        store->OnPanelGroupChanged.Subscribe([self] {
            if (auto* me = self.get()) me->StoreScrollItem_OnPanelGroupChanged();
        });
    }

    // The tiles, page by page; each takes the slot of its item in the item array.
    const std::vector<int>& positions = model.positions();
    if (static_cast<int>(storeItemsList.size()) <= storeIndex)
        storeItemsList.resize(static_cast<std::size_t>(storeIndex) + 1);
    std::vector<StoreItem*>& items = storeItemsList[static_cast<std::size_t>(storeIndex)];
    // Slots follow the model's page order and start as null, so a tile that cannot be created
    // leaves a gap instead of shifting the ones behind it.
    items.assign(positions.size(), nullptr);
    const auto& pages = model.pages();
    for (std::size_t p = 0; p < pages.size(); ++p) {
        StorePageItem* page = store ? AddNewPage(*store, storeIndex, static_cast<int>(p)) : nullptr;
        // Skips only the tiles of this page; the remaining pages are still added.
        if (!page || !scene || !storeItemTemplate) continue;
        for (int i : pages[p].items) {
            engine::GameObject* o = engine::Instantiate(storeItemTemplate, *scene, &page->transform());
            StoreItem* item = o ? o->GetComponent<StoreItem>() : nullptr;
            if (!item) continue;
            o->SetName("Item" + std::to_string(i));
            item->Initialize(storeIndex, i, model.Record(i));
            item->OnTapped.Subscribe([self](StoreItem* tapped) {
                if (auto* me = self.get()) me->OnItemClicked(tapped);
            });
            page->storeItems.push_back(item);
            // Translates the catalogue index into a slot. If positions holds 2, 0, 1, then
            // catalogue item 0 sits in slot 1.
            const auto slot = std::find(positions.begin(), positions.end(), i);
            if (slot != positions.end()) items[static_cast<std::size_t>(slot - positions.begin())] = item;
        }
    }

    // The result is used as a slot in items, not as a catalogue index. UseItem also writes the
    // choice to the player data, so building a store can already change the stored selection.
    const int chosen = model.InitialSelection(selectedIndex);
    if (chosen >= 0 && chosen < static_cast<int>(items.size())) UseItem(items[static_cast<std::size_t>(chosen)]);

    // Set at the end of each store, so it is already true while the later stores are still being
    // built.
    marketIsReady = true;
    engine::Log::Info("STORE IS CREATED");
}

// Adds one page and its pagination dot to a store. The page number must exist in the model, as it
// is used there without a range check. The number of pages present before the call names both
// objects and places the dot.
StorePageItem* StorePanel::AddNewPage(StoreScrollItem& store, int storeIndex, int pageNumber) {
    engine::Scene* scene = gameObject()->scene();
    if (!scene) return nullptr;
    const StoreCatalogue::Page& model =
        catalogues_[static_cast<std::size_t>(storeIndex)].pages()[static_cast<std::size_t>(pageNumber)];
    const int pagesSoFar = static_cast<int>(store.pages.size());
    if (store.pagination && paginationDotTemplate) {
        if (engine::GameObject* dot = engine::Instantiate(paginationDotTemplate, *scene, store.pagination)) {
            dot->SetName("Dot" + std::to_string(pagesSoFar));
            // Works out to (pagesSoFar + 0.5) * paginationDotSpacing. With a spacing of 0.5 the
            // dots stand at 0.25, 0.75 and 1.25.
            const float x = ((pagesSoFar + 1) * 0.5f - 0.25f) * (paginationDotSpacing / 0.5f);
            dot->transform().SetLocalPosition({x, 0.0f, 0.0f});
            dot->transform().SetLocalEulerAngles(engine::Vec3(0.0f));
        }
        // The row of dots stays centred.
        engine::Vec3 strip = store.pagination->localPosition();
        // Half a spacing per dot: three dots at a spacing of 0.5 have their middle at 0.75, and by
        // then the strip has moved left by 3 * 0.25 = 0.75.
        strip.x -= paginationDotSpacing * 0.5f;
        store.pagination->SetLocalPosition(strip);
    }
    engine::GameObject* o =
        storePageItemTemplate ? engine::Instantiate(storePageItemTemplate, *scene, store.content) : nullptr;
    StorePageItem* page = o ? o->GetComponent<StorePageItem>() : nullptr;
    if (!page) return nullptr;
    o->SetName("Page" + std::to_string(pagesSoFar));
    page->SetGroup(model.group, model.price);
    // Store index and page number are the way back from the visible page to its model; the lock,
    // price and purchase checks all use them.
    page->storeIndex = storeIndex;
    page->pageNumber = pageNumber;
    // The page's search settles on a tile: it is bought and chosen (null: nothing was left to buy).
    engine::WeakRef<StorePanel> self(this);
    page->OnRandomPick.Subscribe([self](StoreItem* pick) {
        auto* me = self.get();
        if (!me) return;
        if (!pick) {
            me->AfterAnimEnds();
            return;
        }
        // OnItemClicked ignores locked items, so it can only follow PurchaseItem. No coins are
        // taken here, as that was done when the search began.
        me->ReportPurchase(pick);
        me->PurchaseItem(pick);
        me->OnItemClicked(pick);
    });
    store.pages.push_back(page);
    if (store.pager) store.pager->LayoutPages();
    return page;
}

// ---- Follow-up after the build ----

engine::Routine StorePanel::recalculation() {
    co_await engine::NextFrame();
    // Premium items come first, so the selections are worked out with those unlocks already made.
    UnlockPremiumItems();
    RecalculateLocksAndUnlocks();
}

void StorePanel::UnlockPremiumItems() {
    // The unlock goes through the tile: if ItemOf finds none, the null ends the purchase and the
    // record keeps its lock.
    for (int storeIndex : {sprayCanStoreIndex, woodStoreIndex, brushStoreIndex})
        for (int index : catalogues_[static_cast<std::size_t>(storeIndex)].LockedPremiumItems())
            PurchaseItemAfterPremiumCheck(ItemOf(storeIndex, index));
}

void StorePanel::RecalculateLocksAndUnlocks() {
    GameData* data = gameData;
    if (!data) return;
    RecalculateStore(brushStoreIndex, data->SelectedBrushData());
    RecalculateStore(woodStoreIndex, data->SelectedWoodData());
    RecalculateStore(sprayCanStoreIndex, data->SelectedSprayCanData());
}

// Reselection gives catalogue indices. UseItem clears the other tiles each time, so when there are
// several the last one stays chosen.
void StorePanel::RecalculateStore(int storeIndex, const CustomizableData* selected) {
    for (int index : catalogues_[static_cast<std::size_t>(storeIndex)].Reselection(selected))
        UseItem(ItemOf(storeIndex, index));
}

// ---- Spray cans ----

StoreItem* StorePanel::SprayItemAt(int index) const {
    if (sprayCanStoreIndex >= static_cast<int>(storeItemsList.size())) return nullptr;
    const auto& items = storeItemsList[static_cast<std::size_t>(sprayCanStoreIndex)];
    if (index < 0 || index >= static_cast<int>(items.size())) return nullptr;
    return items[static_cast<std::size_t>(index)];
}

// Searches by catalogue index, whereas SprayItemAt takes a place in page order. If the spray
// positions are 2, 0, 1, the first tile is SprayItemAt(0) but ItemOf(sprayCanStoreIndex, 2).
StoreItem* StorePanel::ItemOf(int storeIndex, int catalogueIndex) const {
    if (storeIndex < 0 || storeIndex >= static_cast<int>(storeItemsList.size())) return nullptr;
    for (StoreItem* item : storeItemsList[static_cast<std::size_t>(storeIndex)])
        if (item && item->itemIndex == catalogueIndex) return item;
    return nullptr;
}

// The results are places within the page's own tile list, not catalogue indices: three tiles with
// only the middle one unlocked give 0 and 2.
std::vector<int> StorePanel::LockedPositions(const StorePageItem& page) const {
    const StoreCatalogue& model = Catalogue(page.storeIndex);
    std::vector<int> locked;
    for (int i = 0; i < static_cast<int>(page.storeItems.size()); ++i) {
        const StoreItem* item = page.storeItems[static_cast<std::size_t>(i)];
        if (item && model.Record(item->itemIndex) && !model.IsUnlocked(item->itemIndex)) locked.push_back(i);
    }
    return locked;
}

int StorePanel::GetRandomSprayCanIndexForChest() const {
    return Catalogue(sprayCanStoreIndex).RandomLocked(GroupType::Chest);
}

int StorePanel::GetRandomSprayCanIndexForProgress() const {
    return Catalogue(sprayCanStoreIndex).RandomLocked(GroupType::Progress);
}

// Unlocks the can and also makes it the chosen one, because it goes through PurchaseItem.
void StorePanel::OnTakeSprayCan(int index) {
    StoreItem* item = SprayItemAt(index);
    if (!item) {
        engine::Log::Warning("The store has no spray can at " + std::to_string(index) + " to hand out");
        return;
    }
    PurchaseItem(item);
}

void StorePanel::SetRandomIndex() {
    GameData* data = gameData;
    if (!data) return;
    // Both values mean that a can has to be drawn. Any other value is kept, so repeated calls do
    // not swap the can the player is working towards.
    if (data->sprayIndexInProgress == -1 || data->sprayIndexInProgress == -999)
        data->sprayIndexInProgress = GetRandomSprayCanIndexForProgress();
}

engine::Image* StorePanel::GetProgressSpraySpriteImage(int index) const {
    StoreItem* item = SprayItemAt(index);
    return item ? item->itemImage : nullptr;
}

// Prefers the sprite on the tile's image, falls back to the one in the item's record, and gives an
// empty string when there is neither.
std::string StorePanel::GetProgressSpraySprite(int index) {
    if (engine::Image* image = GetProgressSpraySpriteImage(index)) return image->sprite();
    StoreItem* item = SprayItemAt(index);
    return (item && item->customizableData) ? item->customizableData->storeSprite : std::string();
}

void StorePanel::OnTakeSprayCanWithoutForcingUsing(int index, bool use) {
    engine::Log::Info("INDEEEEEEEEEEEEX ===== " + std::to_string(index));
    StoreItem* item = SprayItemAt(index);
    if (!item) {
        engine::Log::Warning("The store has no spray can at " + std::to_string(index) + " to hand out");
        return;
    }
    PurchaseItemButNotUse(item, use);
}

// The three group lookups read lists that Initialize fills; before that the lists are empty.
StorePanel::GroupType StorePanel::GetGroupTypeOfWood(int index) const {
    return StoreCatalogue::GroupOfItem(storeWoodGroupTypes, index, storeItemCountAtPage);
}

StorePanel::GroupType StorePanel::GetGroupTypeOfBrush(int index) const {
    return StoreCatalogue::GroupOfItem(storeBrushGroupTypes, index, storeItemCountAtPage);
}

StorePanel::GroupType StorePanel::GetGroupTypeOfSprayCan(int index) const {
    return StoreCatalogue::GroupOfItem(storeSprayGroupTypes, index, storeItemCountAtPage);
}

engine::Vec3 StorePanel::StartPos() const {
    if (rewardCurrencyButtonParent) return rewardCurrencyButtonParent->transform().position();
    return transform().position();
}

// ---- Items ----

bool StorePanel::IsItemPurchased(const StoreItem* item) const {
    return item && Catalogue(item->storeIndex).IsUnlocked(item->itemIndex);
}

// Makes the item the only marked one in its store and writes its catalogue index to the player
// data. It does not ask whether the item is unlocked; callers that care must check first, as
// OnItemClicked does. Null is ignored, so the result of ItemOf can be passed straight in.
void StorePanel::UseItem(StoreItem* item) {
    if (!item) return;
    if (item->storeIndex >= 0 && item->storeIndex < static_cast<int>(storeItemsList.size()))
        for (StoreItem* other : storeItemsList[static_cast<std::size_t>(item->storeIndex)])
            if (other) other->ItemSelect(false);
    if (gameData) Catalogue(item->storeIndex).WriteSelection(*gameData, item->itemIndex);
    item->ItemSelect(true);
}

// Unlocks and selects, but takes no coins. The model is changed before the event goes out, so
// listeners that ask IsItemPurchased get the new answer. The closing refresh hides the unlock
// button if this was the page's last locked item.
void StorePanel::PurchaseItem(StoreItem* item) {
    StoreCatalogue* model = item ? CatalogueOf(item->storeIndex) : nullptr;
    if (!model || !model->Record(item->itemIndex)) return;
    model->Unlock(item->itemIndex);
    UseItem(item);
    item->Unlock();
    OnPurchasedItem.Invoke();
    StoreScrollItem_OnPanelGroupChanged();
}

void StorePanel::ReportPurchase(const StoreItem* item) const {
    auto* events = gameevents::Game();
    const CustomizableData* record = item ? Catalogue(item->storeIndex).Record(item->itemIndex) : nullptr;
    if (!events || !record) return;
    switch (item->storeIndex) {
        case woodStoreIndex: events->WoodStoreBuy(record->id); break;
        case sprayCanStoreIndex: events->SprayStoreBuy(record->id); break;
        case brushStoreIndex: events->BrushStoreBuy(record->id); break;
        // Signatures end here: no purchase event is sent for them.
        default: break;
    }
}

// The steps of PurchaseItem without UseItem, so the player's current choice stays as it is.
void StorePanel::PurchaseItemAfterPremiumCheck(StoreItem* item) {
    StoreCatalogue* model = item ? CatalogueOf(item->storeIndex) : nullptr;
    if (!model || !model->Record(item->itemIndex)) return;
    model->Unlock(item->itemIndex);
    item->Unlock();
    OnPurchasedItem.Invoke();
    StoreScrollItem_OnPanelGroupChanged();
}

// The flag picks one of two separate steps: true selects the item without unlocking it, false
// unlocks it without selecting it.
void StorePanel::PurchaseItemButNotUse(StoreItem* item, bool use) {
    if (use) UseItem(item);
    else PurchaseItemAfterPremiumCheck(item);
}

void StorePanel::OnItemClicked(StoreItem* item) {
    // Taps on locked tiles and a null item both stop here.
    if (!IsItemPurchased(item)) return;
    UseItem(item);
    StoreScrollItem_OnPanelGroupChanged();
}

// ---- Pages and buttons ----

void StorePanel::SetStorePage(int index) {
    if (!stores || index < 0 || index >= stores->childCount()) return;
    for (int i = 0; i < stores->childCount(); ++i) stores->GetChild(i)->gameObject()->SetActive(i == index);
    storeScrollItem = stores->GetChild(index)->gameObject()->GetComponent<StoreScrollItem>();
    // The refresh below reads the page again from TargetPanel, and that one decides what the
    // buttons show.
    if (storeScrollItem) storePageItem = storeScrollItem->CurrentPanel();
    StoreScrollItem_OnPanelGroupChanged();
}

// Sets caption, price, badge and buttons for the page shown. Coin pages get the two buttons and a
// price, while chest, progress and premium pages get a caption instead. The badge is hidden up
// front because only the premium case turns it on.
void StorePanel::StoreScrollItem_OnPanelGroupChanged() {
    SetActive(premiumBadge, false);
    if (storeScrollItem) storePageItem = storeScrollItem->TargetPanel();
    if (storePageItem) {
        const GroupType group = storePageItem->groupUnlockType;
        if (group == GroupType::Coin) {
            SetActive(unlockRandomButtonParent, true);
            SetActive(rewardCurrencyButtonParent, true);
            if (storeText) storeText->gameObject()->SetActive(false);
            if (unlockButtonText) unlockButtonText->SetText(std::to_string(storePageItem->unlockPrice));
        } else if (group != GroupType::Video) {
            SetActive(unlockRandomButtonParent, false);
            SetActive(rewardCurrencyButtonParent, false);
            if (storeText) {
                storeText->SetText(StoreCatalogue::UnlockCaption(group));
                storeText->gameObject()->SetActive(true);
            }
            if (group == GroupType::Premium) SetActive(premiumBadge, true);
        }
        // Must follow the group branches, since it overrides the Coin case: a sold-out page loses
        // its unlock button but keeps the free coins button.
        if (!Catalogue(storePageItem->storeIndex).HasLockedItem(storePageItem->pageNumber))
            SetActive(unlockRandomButtonParent, false);
    }
    // Each refresh therefore also lifts the input blocker and raises UpdateUnlockUI.
    AfterAnimEnds();
}

// Hands the controls back after a search, a refused click or a page change. Listeners run first,
// so a change they make to either button's interactable state is overwritten below.
void StorePanel::AfterAnimEnds() {
    UpdateUnlockUI.Invoke();
    if (rewardCurrencyButton) rewardCurrencyButton->SetInteractable(true);
    SetLabelColor(rewardCurrencyButtonText, rewardCurrencyButton, true);
    SetActive(inputBlocker, false);
    SetUnlockButtonState();
}

// Looks only at the price. Whether anything is left to buy is shown by hiding the button's parent
// during the page refresh. Without player data or a page the button is disabled.
void StorePanel::SetUnlockButtonState() {
    GameData* data = gameData;
    const bool affordable = data && storePageItem && data->CanAfford(storePageItem->unlockPrice);
    if (unlockRandomButton) unlockRandomButton->SetInteractable(affordable);
    SetLabelColor(unlockButtonText, unlockRandomButton, affordable);
}

void StorePanel::DisableButtons() {
    if (unlockRandomButton) unlockRandomButton->SetInteractable(false);
    if (rewardCurrencyButton) rewardCurrencyButton->SetInteractable(false);
    SetLabelColor(unlockButtonText, unlockRandomButton, false);
    SetLabelColor(rewardCurrencyButtonText, rewardCurrencyButton, false);
}

// Starts the search for a random locked tile; the purchase itself happens later, in the
// OnRandomPick handler set up by AddNewPage.
void StorePanel::OnClickedUnlockRandomButton() {
    DisableButtons();
    GameData* data = gameData;
    StorePageItem* page = storePageItem;
    if (!data || !page || page->isSearching || !Catalogue(page->storeIndex).CanBuy(page->pageNumber, *data)) {
        // Not a purchase after all: the buttons come back as they were.
        AfterAnimEnds();
        return;
    }
    // Taken from the page model, which also answered CanBuy just above.
    const int price = Catalogue(page->storeIndex).pages()[static_cast<std::size_t>(page->pageNumber)].price;
    // Stays up until AfterAnimEnds, which the handler of the pick reaches whether or not a tile
    // was found.
    SetActive(inputBlocker, true);
    page->StartRandomPurchase(LockedPositions(*page));
    // The coins go as the search starts, not when it settles.
    data->TrySpend(price);
}

void StorePanel::OnClickedRewardCurrencyButton() {
    auto* ads = PellamSDK::Ads::AdManager::Instance();
    if (!ads) return;
    engine::WeakRef<StorePanel> self(this);
    // The answer can arrive after the panel is gone, and coins are given only on success.
    // AfterAnimEnds then checks the price again, as the new coins may make the page affordable.
    ads->ShowRewarded("StoreFreeGold", [self](bool success) {
        auto* me = self.get();
        if (!me || !success) return;
        if (auto* events = gameevents::Game()) events->GeneralStoreEarnCoinButtonCompleted();
        if (GameData* data = me->gameData) data->Earn(FirebaseController::StoreFreeGoldAmount);
        me->AfterAnimEnds();
    });
}

void StorePanel::OnClickedTab(int index, engine::Toggle* tab) {
    if (tab) {
        engine::Log::Info(tab->gameObject()->name());
        // Moves the tab's holder behind its siblings in order, which brings it to the front where
        // later siblings are drawn on top.
        if (engine::Transform* parent = tab->transform().parent()) parent->SetAsLastSibling();
    }
    SetStorePage(index);
}

void StorePanel::OnClickedWoodTab() { OnClickedTab(woodStoreIndex, woodTabButton); }
void StorePanel::OnClickedSprayTab() { OnClickedTab(sprayCanStoreIndex, sprayTabButton); }
void StorePanel::OnClickedBrushTab() { OnClickedTab(brushStoreIndex, brushTabButton); }

namespace {
// All toggles go off first, including the one wanted, so that switching it on is a real change
// even if it was on before. The tab handlers ignore the switching off.
void SwitchTabs(std::initializer_list<engine::Toggle*> all, engine::Toggle* on) {
    for (engine::Toggle* t : all)
        if (t) t->SetIsOn(false);
    if (on) on->SetIsOn(true);
}
}  // namespace

// Used to open the store on a given tab from code. The page is also set directly, so it appears
// even if the toggle is null; if the toggle's handler already ran, the same page is set once more.
void StorePanel::OnClickedMenuWoodTab() {
    SwitchTabs({woodTabButton, sprayTabButton, brushTabButton}, woodTabButton);
    OnClickedTab(woodStoreIndex, woodTabButton);
}

void StorePanel::OnClickedMenuSprayTab() {
    SwitchTabs({woodTabButton, sprayTabButton, brushTabButton}, sprayTabButton);
    OnClickedTab(sprayCanStoreIndex, sprayTabButton);
}

void StorePanel::OnClickedMenuBrushTab() {
    SwitchTabs({woodTabButton, sprayTabButton, brushTabButton}, brushTabButton);
    OnClickedTab(brushStoreIndex, brushTabButton);
}

void StorePanel::OnShowPanel() {
    BaseUIPanel::OnShowPanel();
    // The player's coins may have changed while the panel was closed, so the price is checked at
    // each opening.
    SetUnlockButtonState();
    // Only the first opening jumps to the wood tab; later ones keep the tab that was left open.
    if (sessionFirstStart) {
        engine::Log::Info("DONE FOR ONCE");
        OnClickedMenuWoodTab();
        sessionFirstStart = false;
    }
}
