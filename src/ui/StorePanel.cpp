#include "ui/StorePanel.h"

#include <algorithm>

#include <fmt/format.h>

#include "ads/AdManager.h"
#include "economy/StoreItem.h"
#include "economy/StoreScrollItem.h"
#include "game/AppUtilities.h"
#include "game/FirebaseController.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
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

engine::WeakRef<StorePanel>& InstanceRef() {
    static engine::WeakRef<StorePanel> instance;
    return instance;
}

void SetActive(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

void SetLabelColor(engine::Text* label, const engine::Button* button, bool interactable) {
    if (!label || !button) return;
    label->SetColor(interactable ? button->colors().normalColor : button->colors().disabledColor);
}

template <typename T>
std::vector<CustomizableData*> Records(std::vector<T>& list) {
    std::vector<CustomizableData*> out;
    out.reserve(list.size());
    for (auto& item : list) out.push_back(&item);
    return out;
}

StorePanel::GroupType GroupOfPage(const std::vector<StorePanel::GroupType>& groups, int index, int pageSize) {
    if (groups.empty() || pageSize <= 0 || index < 0) return StorePanel::GroupType::Coin;
    // Catalogues longer than their group list keep the last group.
    const std::size_t page = std::min(static_cast<std::size_t>(index / pageSize), groups.size() - 1);
    return groups[page];
}

}  // namespace

StorePanel* StorePanel::Instance() { return InstanceRef().get(); }

void StorePanel::Awake() {
    // One store per scene: a second one in the same scene removes itself.
    if (StorePanel* other = Instance(); other && other != this && other->gameObject()->scene() == gameObject()->scene()) {
        engine::Destroy(gameObject());
        return;
    }
    InstanceRef() = engine::WeakRef<StorePanel>(this);
    SetActive(inputBlocker, false);
    Wire();
}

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

void StorePanel::Start() {
    engine::StartRoutine(*this, TakeGameDataNextFrame());
}

void StorePanel::OnDestroy() {
    if (Instance() == this) InstanceRef().Reset();
}

engine::Routine StorePanel::TakeGameDataNextFrame() {
    co_await engine::NextFrame();
    if (GameManager* game = GameManager::Instance(); game && game->gameData) gameData = game->gameData;
}

GameData* StorePanel::Data() {
    if (!gameData)
        if (GameManager* game = GameManager::Instance()) gameData = game->gameData;
    return gameData;
}

std::array<int, 3> StorePanel::PagePrices(const std::string& setting) {
    std::array<int, 3> prices = kDefaultPagePrices;
    if (setting.empty()) return prices;
    std::size_t slot = 0, begin = 0;
    while (slot < prices.size()) {
        const std::size_t comma = setting.find(',', begin);
        const std::string_view entry =
            std::string_view(setting).substr(begin, comma == std::string::npos ? std::string::npos : comma - begin);
        if (auto value = AppUtilities::ParseInt32(entry)) prices[slot] = *value;
        ++slot;
        if (comma == std::string::npos) break;
        begin = comma + 1;
    }
    return prices;
}

// ---- Building ----

void StorePanel::Initialize() {
    if (initialized_) return;
    GameData* data = Data();
    if (!data) {
        engine::Log::Error("The store has no player data to build from");
        return;
    }
    initialized_ = true;
    storeWoodGroupTypes = {GroupType::Coin, GroupType::Coin, GroupType::Premium, GroupType::Premium};
    storeSprayGroupTypes = {GroupType::Chest, GroupType::Progress, GroupType::Premium};
    storeBrushGroupTypes = {GroupType::Coin, GroupType::Premium};

    engine::WeakRef<StorePanel> self(this);
    data->isProgressSprayCan = [self](int index) {
        auto* me = self.get();
        return me && me->GetGroupTypeOfSprayCan(index) == GroupType::Progress;
    };

    const bool sprayProgressOn = FirebaseController::ProgressIncrementationPercentage != 0;
    AddStore(woodStoreIndex, Records(data->woodData), data->SelectedWoodIndex, &FirebaseController::StoreWoodPagePrices,
             &storeWoodGroupTypes, true);
    AddStore(sprayCanStoreIndex, Records(data->sprayCanData), data->SelectedSprayCanIndex, nullptr,
             &storeSprayGroupTypes, sprayProgressOn);
    AddStore(markStoreIndex, Records(data->signatureData), data->SelectedSignatureIndex, nullptr, nullptr, true);
    AddStore(brushStoreIndex, Records(data->brushData), data->SelectedBrushIndex,
             &FirebaseController::StoreBrushPagePrices, &storeBrushGroupTypes, true);

    const std::pair<engine::Toggle*, int> tabToggles[] = {
        {woodTabButton, woodStoreIndex}, {sprayTabButton, sprayCanStoreIndex}, {brushTabButton, brushStoreIndex}};
    for (auto [toggle, index] : tabToggles) {
        if (!toggle) continue;
        engine::WeakRef<engine::Toggle> tab(toggle);
        toggle->onValueChanged.Subscribe([self, tab, index = index](bool on) {
            auto* me = self.get();
            if (me && on) me->OnClickedTab(index, tab.get());
        });
    }

    SetStorePage(woodStoreIndex);
    StoreScrollItem_OnPanelGroupChanged();
    if (rewardCurrencyButtonText)
        rewardCurrencyButtonText->SetText(fmt::format("+{0}", FirebaseController::StoreFreeGoldAmount));

    if (storePageItem) {
        animEndsPage_ = engine::WeakRef<StorePageItem>(storePageItem);
        animEndsHandle_ = storePageItem->UnlockAnimEnds.Subscribe([self] {
            if (auto* me = self.get()) me->AfterAnimEnds();
        });
    }
    engine::StartRoutine(*this, recalculation());
}

void StorePanel::AddStore(int storeIndex, std::vector<CustomizableData*> catalogue, int selectedIndex,
                          const std::string* priceSetting, const std::vector<GroupType>* groups, bool progressOn) {
    engine::Scene* scene = gameObject()->scene();
    engine::GameObject* storeObject =
        (scene && storeScrollItemTemplate) ? engine::Instantiate(storeScrollItemTemplate, *scene, stores) : nullptr;
    StoreScrollItem* store = storeObject ? storeObject->GetComponent<StoreScrollItem>() : nullptr;
    if (store) {
        store->Initialize();
        engine::WeakRef<StorePanel> self(this);
        store->OnPanelGroupChanged.Subscribe([self] {
            if (auto* me = self.get()) me->StoreScrollItem_OnPanelGroupChanged();
        });
    }

    const int length = static_cast<int>(catalogue.size());
    const int pageSize = std::max(1, storeItemCountAtPage);
    int size = length;
    if (!progressOn && groups)
        for (GroupType g : *groups)
            if (g == GroupType::Progress) size -= pageSize;
    size = std::clamp(size, 0, length);
    if (static_cast<int>(storeItemsList.size()) <= storeIndex) storeItemsList.resize(static_cast<std::size_t>(storeIndex) + 1);
    std::vector<StoreItem*>& items = storeItemsList[static_cast<std::size_t>(storeIndex)];
    items.assign(static_cast<std::size_t>(size), nullptr);

    const std::array<int, 3> prices = priceSetting ? PagePrices(*priceSetting) : kDefaultPagePrices;

    std::size_t nextSlot = 0;
    StorePageItem* page = nullptr;
    for (int i = 0; i < length; ++i) {
        if (i % pageSize == 0) {
            const int p = i / pageSize;
            GroupType group = GroupType::Coin;
            if (groups && !groups->empty())
                group = (*groups)[static_cast<std::size_t>(std::min<int>(p, static_cast<int>(groups->size()) - 1))];
            if (group == GroupType::Progress && !progressOn) {
                i += pageSize - 1;  // the whole page is left out
                page = nullptr;
                continue;
            }
            page = nullptr;
            if (store) {
                AddNewPage(*store, group, prices[static_cast<std::size_t>(std::min(p, 2))]);
                page = store->pages.empty() ? nullptr : store->pages.back();
            }
        }
        if (!page || !scene || !storeItemTemplate) continue;
        engine::GameObject* o = engine::Instantiate(storeItemTemplate, *scene, &page->transform());
        StoreItem* item = o ? o->GetComponent<StoreItem>() : nullptr;
        if (!item) continue;
        o->SetName("Item" + std::to_string(i));
        item->Initialize(storeIndex, i, catalogue[static_cast<std::size_t>(i)]);
        engine::WeakRef<StorePanel> self(this);
        item->OnTapped.Subscribe([self](StoreItem* tapped) {
            if (auto* me = self.get()) me->OnItemClicked(tapped);
        });
        page->storeItems.push_back(item);
        if (nextSlot < items.size()) items[nextSlot++] = item;
    }

    // The stored selection, else the first unlocked item, else the item at the selection's slot.
    StoreItem* chosen = nullptr;
    const CustomizableData* selected =
        (selectedIndex >= 0 && selectedIndex < length) ? catalogue[static_cast<std::size_t>(selectedIndex)] : nullptr;
    if (selected)
        for (StoreItem* item : items)
            if (item && item->customizableData && item->customizableData->id == selected->id) {
                chosen = item;
                break;
            }
    if (!chosen)
        for (StoreItem* item : items)
            if (item && IsItemPurchased(item)) {
                chosen = item;
                break;
            }
    if (!chosen && selectedIndex >= 0 && selectedIndex < static_cast<int>(items.size()))
        chosen = items[static_cast<std::size_t>(selectedIndex)];
    if (chosen) UseItem(chosen);

    marketIsReady = true;
    engine::Log::Info("STORE IS CREATED");
}

void StorePanel::AddNewPage(StoreScrollItem& store, GroupType group, int price) {
    engine::Scene* scene = gameObject()->scene();
    if (!scene) return;
    const int pagesSoFar = static_cast<int>(store.pages.size());
    if (store.pagination && paginationDotTemplate) {
        if (engine::GameObject* dot = engine::Instantiate(paginationDotTemplate, *scene, store.pagination)) {
            dot->SetName("Dot" + std::to_string(pagesSoFar));
            const float x = ((pagesSoFar + 1) * 0.5f - 0.25f) * (paginationDotSpacing / 0.5f);
            dot->transform().SetLocalPosition({x, 0.0f, 0.0f});
            dot->transform().SetLocalEulerAngles(engine::Vec3(0.0f));
        }
        // The row of dots stays centred.
        engine::Vec3 strip = store.pagination->localPosition();
        strip.x -= paginationDotSpacing * 0.5f;
        store.pagination->SetLocalPosition(strip);
    }
    engine::GameObject* o =
        storePageItemTemplate ? engine::Instantiate(storePageItemTemplate, *scene, store.content) : nullptr;
    StorePageItem* page = o ? o->GetComponent<StorePageItem>() : nullptr;
    if (!page) return;
    o->SetName("Page" + std::to_string(pagesSoFar));
    page->SetGroup(group, price);
    page->store = engine::WeakRef<StorePanel>(this);
    store.pages.push_back(page);
    if (store.pager) store.pager->LayoutPages();
}

// ---- Follow-up after the build ----

engine::Routine StorePanel::recalculation() {
    co_await engine::NextFrame();
    UnlockPremiumItems();
    RecalculateLocksAndUnlocks();
}

void StorePanel::UnlockPremiumItems() {
    for (int storeIndex : {sprayCanStoreIndex, woodStoreIndex, brushStoreIndex}) {
        if (storeIndex >= static_cast<int>(storeItemsList.size()) || !stores ||
            storeIndex >= stores->childCount())
            continue;
        auto* store = stores->GetChild(storeIndex)->gameObject()->GetComponent<StoreScrollItem>();
        if (!store) continue;
        for (StorePageItem* page : store->pages) {
            if (!page || page->groupUnlockType != GroupType::Premium) continue;
            for (StoreItem* item : page->storeItems)
                if (item && !IsItemPurchased(item)) PurchaseItemAfterPremiumCheck(item);
        }
    }
}

void StorePanel::RecalculateLocksAndUnlocks() {
    GameData* data = Data();
    if (!data) return;
    RecalculateStore(brushStoreIndex, data->SelectedBrushData());
    RecalculateStore(woodStoreIndex, data->SelectedWoodData());
    RecalculateStore(sprayCanStoreIndex, data->SelectedSprayCanData());
}

void StorePanel::RecalculateStore(int storeIndex, const CustomizableData* selected) {
    if (storeIndex >= static_cast<int>(storeItemsList.size())) return;
    const auto& items = storeItemsList[static_cast<std::size_t>(storeIndex)];
    if (selected)
        for (StoreItem* item : items)
            if (item && IsItemPurchased(item) && item->customizableData->id == selected->id) {
                UseItem(item);
                return;
            }
    for (StoreItem* item : items)
        if (item && IsItemPurchased(item)) UseItem(item);
}

// ---- Spray cans ----

StoreItem* StorePanel::SprayItemAt(int index) const {
    if (sprayCanStoreIndex >= static_cast<int>(storeItemsList.size())) return nullptr;
    const auto& items = storeItemsList[static_cast<std::size_t>(sprayCanStoreIndex)];
    if (index < 0 || index >= static_cast<int>(items.size())) return nullptr;
    return items[static_cast<std::size_t>(index)];
}

int StorePanel::RandomLockedSprayCan(GroupType group) const {
    if (!stores || sprayCanStoreIndex >= stores->childCount()) return -1;
    auto* store = stores->GetChild(sprayCanStoreIndex)->gameObject()->GetComponent<StoreScrollItem>();
    if (!store) return -1;
    std::vector<int> locked;
    for (const StorePageItem* page : store->pages) {
        if (!page || page->groupUnlockType != group) continue;
        for (const StoreItem* item : page->storeItems)
            if (item && !IsItemPurchased(item)) locked.push_back(item->itemIndex);
    }
    if (locked.empty()) return -1;
    return locked[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(locked.size())))];
}

int StorePanel::GetRandomSprayCanIndexForChest() const { return RandomLockedSprayCan(GroupType::Chest); }

int StorePanel::GetRandomSprayCanIndexForProgress() const { return RandomLockedSprayCan(GroupType::Progress); }

void StorePanel::OnTakeSprayCan(int index) {
    StoreItem* item = SprayItemAt(index);
    if (!item) {
        engine::Log::Warning("The store has no spray can at " + std::to_string(index) + " to hand out");
        return;
    }
    PurchaseItem(item);
}

void StorePanel::SetRandomIndex() {
    GameData* data = Data();
    if (!data) return;
    if (data->sprayIndexInProgress == -1 || data->sprayIndexInProgress == -999)
        data->sprayIndexInProgress = GetRandomSprayCanIndexForProgress();
}

engine::Image* StorePanel::GetProgressSpraySpriteImage(int index) const {
    StoreItem* item = SprayItemAt(index);
    return item ? item->itemImage : nullptr;
}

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

StorePanel::GroupType StorePanel::GetGroupTypeOfWood(int index) const {
    return GroupOfPage(storeWoodGroupTypes, index, storeItemCountAtPage);
}

StorePanel::GroupType StorePanel::GetGroupTypeOfBrush(int index) const {
    return GroupOfPage(storeBrushGroupTypes, index, storeItemCountAtPage);
}

StorePanel::GroupType StorePanel::GetGroupTypeOfSprayCan(int index) const {
    return GroupOfPage(storeSprayGroupTypes, index, storeItemCountAtPage);
}

engine::Vec3 StorePanel::StartPos() const {
    if (rewardCurrencyButtonParent) return rewardCurrencyButtonParent->transform().position();
    return transform().position();
}

// ---- Items ----

bool StorePanel::IsItemPurchased(const StoreItem* item) const {
    return item && item->customizableData && item->customizableData->isUnlocked;
}

void StorePanel::UseItem(StoreItem* item) {
    if (!item) return;
    if (item->storeIndex >= 0 && item->storeIndex < static_cast<int>(storeItemsList.size()))
        for (StoreItem* other : storeItemsList[static_cast<std::size_t>(item->storeIndex)])
            if (other) other->ItemSelect(false);
    if (GameData* data = Data()) {
        switch (item->storeIndex) {
            case woodStoreIndex: data->SetSelectedWoodIndex(item->itemIndex, true); break;
            case sprayCanStoreIndex: data->SetSelectedSprayCanIndex(item->itemIndex, true); break;
            case markStoreIndex: data->SetSelectedSignatureIndex(item->itemIndex, true); break;
            case brushStoreIndex: data->SetSelectedBrushIndex(item->itemIndex, true); break;
            default: break;
        }
    }
    item->ItemSelect(true);
}

void StorePanel::PurchaseItem(StoreItem* item) {
    if (!item || !item->customizableData) return;
    item->customizableData->isUnlocked = true;
    UseItem(item);
    item->Unlock();
    OnPurchasedItem.Invoke();
    StoreScrollItem_OnPanelGroupChanged();
}

void StorePanel::PurchaseItemAfterPremiumCheck(StoreItem* item) {
    if (!item || !item->customizableData) return;
    item->customizableData->isUnlocked = true;
    item->Unlock();
    OnPurchasedItem.Invoke();
    StoreScrollItem_OnPanelGroupChanged();
}

void StorePanel::PurchaseItemButNotUse(StoreItem* item, bool use) {
    if (use)
        UseItem(item);
    else
        PurchaseItemAfterPremiumCheck(item);
}

void StorePanel::OnItemClicked(StoreItem* item) {
    if (!IsItemPurchased(item)) return;
    UseItem(item);
    StoreScrollItem_OnPanelGroupChanged();
}

// ---- Pages and buttons ----

void StorePanel::SetStorePage(int index) {
    if (!stores || index < 0 || index >= stores->childCount()) return;
    for (int i = 0; i < stores->childCount(); ++i) stores->GetChild(i)->gameObject()->SetActive(i == index);
    storeScrollItem = stores->GetChild(index)->gameObject()->GetComponent<StoreScrollItem>();
    if (storeScrollItem) storePageItem = storeScrollItem->CurrentPanel();
    StoreScrollItem_OnPanelGroupChanged();
}

void StorePanel::StoreScrollItem_OnPanelGroupChanged() {
    SetActive(premiumBadge, false);
    if (storeScrollItem) storePageItem = storeScrollItem->TargetPanel();
    if (storePageItem) {
        auto caption = [this](const char* text) {
            SetActive(unlockRandomButtonParent, false);
            SetActive(rewardCurrencyButtonParent, false);
            if (storeText) {
                storeText->SetText(text);
                storeText->gameObject()->SetActive(true);
            }
        };
        switch (storePageItem->groupUnlockType) {
            case GroupType::Coin:
                SetActive(unlockRandomButtonParent, true);
                SetActive(rewardCurrencyButtonParent, true);
                if (storeText) storeText->gameObject()->SetActive(false);
                if (unlockButtonText) unlockButtonText->SetText(std::to_string(storePageItem->unlockPrice));
                break;
            case GroupType::Chest: caption("Open more chest to unlock"); break;
            case GroupType::Progress: caption("Play more levels to unlock"); break;
            case GroupType::Premium:
                caption("Premium Items");
                SetActive(premiumBadge, true);
                break;
            case GroupType::Video:
            default: break;
        }
        if (!storePageItem->HasLockedItem()) SetActive(unlockRandomButtonParent, false);
    }
    AfterAnimEnds();
}

void StorePanel::AfterAnimEnds() {
    UpdateUnlockUI.Invoke();
    if (rewardCurrencyButton) rewardCurrencyButton->SetInteractable(true);
    SetLabelColor(rewardCurrencyButtonText, rewardCurrencyButton, true);
    SetActive(inputBlocker, false);
    SetUnlockButtonState();
}

void StorePanel::SetUnlockButtonState() {
    GameData* data = Data();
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

void StorePanel::OnClickedUnlockRandomButton() {
    DisableButtons();
    GameData* data = Data();
    StorePageItem* page = storePageItem;
    if (!data || !page || page->isSearching || page->groupUnlockType != GroupType::Coin || !page->HasLockedItem() ||
        !data->CanAfford(page->unlockPrice)) {
        // Not a purchase after all: the buttons come back as they were.
        AfterAnimEnds();
        return;
    }
    SetActive(inputBlocker, true);
    page->StartRandomPurchase();
    data->TrySpend(page->unlockPrice);
}

void StorePanel::OnClickedRewardCurrencyButton() {
    auto* ads = PellamSDK::Ads::AdManager::Instance();
    if (!ads) return;
    engine::WeakRef<StorePanel> self(this);
    ads->ShowRewarded("StoreFreeGold", [self](bool success) {
        auto* me = self.get();
        if (!me || !success) return;
        if (GameData* data = me->Data()) data->Earn(FirebaseController::StoreFreeGoldAmount);
        me->AfterAnimEnds();
    });
}

void StorePanel::OnClickedTab(int index, engine::Toggle* tab) {
    if (tab) {
        engine::Log::Info(tab->gameObject()->name());
        if (engine::Transform* parent = tab->transform().parent()) parent->SetAsLastSibling();
    }
    SetStorePage(index);
}

void StorePanel::OnClickedWoodTab() { OnClickedTab(woodStoreIndex, woodTabButton); }
void StorePanel::OnClickedSprayTab() { OnClickedTab(sprayCanStoreIndex, sprayTabButton); }
void StorePanel::OnClickedBrushTab() { OnClickedTab(brushStoreIndex, brushTabButton); }

namespace {
void SwitchTabs(std::initializer_list<engine::Toggle*> all, engine::Toggle* on) {
    for (engine::Toggle* t : all)
        if (t) t->SetIsOn(false);
    if (on) on->SetIsOn(true);
}
}  // namespace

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
    SetUnlockButtonState();
    if (sessionFirstStart) {
        engine::Log::Info("DONE FOR ONCE");
        OnClickedMenuWoodTab();
        sessionFirstStart = false;
    }
}
