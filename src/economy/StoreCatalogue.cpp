/*
 * Turns a flat list of records into store pages and answers what is locked, affordable or selected
 * on them. Build must run first: it fills the pages and the position table that the other member
 * queries read. Pages hold catalogue indexes, and Record turns such an index into a record or
 * null, which lets the queries pass over empty slots. The records are borrowed pointers, so an
 * unlock is written straight into the caller's data.
 */
#include "economy/StoreCatalogue.h"

#include <algorithm>
#include <string_view>

#include "game/AppUtilities.h"
#include "game/CustomizableData.h"
#include "game/GameData.h"
#include "platform/core/Random.h"

// Slots are filled from left to right and those not reached keep their defaults. "500,x,700" gives
// 500, 300, 700, and "500" alone gives 500, 300, 400. Entries after the third are ignored.
std::array<int, 3> StoreCatalogue::PagePrices(const std::string& setting) {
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

GroupType StoreCatalogue::GroupOfItem(const std::vector<GroupType>& groups, int index, int pageSize) {
    if (groups.empty() || pageSize <= 0 || index < 0) return GroupType::Coin;
    // With three groups and pages of 9, index 20 falls on page 2, and index 30 would fall on page
    // 3 but is held at page 2, the last group.
    const std::size_t page = std::min(static_cast<std::size_t>(index / pageSize), groups.size() - 1);
    return groups[page];
}

const char* StoreCatalogue::UnlockCaption(GroupType group) {
    switch (group) {
        case GroupType::Chest: return "Open more chests to unlock";
        case GroupType::Progress: return "Play more levels to unlock";
        case GroupType::Premium: return "Premium Items";
        case GroupType::Coin:
        case GroupType::Video:
        default: return "";
    }
}

std::vector<GroupType> StoreCatalogue::WoodGroups() {
    return {GroupType::Coin, GroupType::Coin, GroupType::Premium, GroupType::Premium};
}

std::vector<GroupType> StoreCatalogue::SprayCanGroups() {
    return {GroupType::Chest, GroupType::Progress, GroupType::Premium};
}

std::vector<GroupType> StoreCatalogue::BrushGroups() { return {GroupType::Coin, GroupType::Premium}; }

// Draws again until the result differs from the previous pick, which would never end with a single
// item; hence the early return. With two items the picks simply alternate.
int StoreCatalogue::NextSearchPick(int count, int previousPick) {
    if (count <= 1) return 0;  // one item can only repeat
    int r = previousPick;
    while (r == previousPick) r = engine::Random::Range(0, count);
    return r;
}

// With 27 records, pages of 9, the spray-can groups and progress off, indexes 9 to 17 are left
// out. Positions 0 to 8 then hold indexes 0 to 8, and positions 9 to 17 hold 18 to 26.
void StoreCatalogue::Build(int storeIndex, std::vector<CustomizableData*> records, const std::vector<GroupType>* groups,
                           const std::array<int, 3>& prices, bool progressOn, int pageSize) {
    storeIndex_ = storeIndex;
    records_ = std::move(records);
    pages_.clear();
    positions_.clear();
    // Keeps the modulo and division below from dividing by zero.
    pageSize = std::max(1, pageSize);
    const int length = static_cast<int>(records_.size());

    // The item array is sized before the pages are laid out: one page of items
    // less for every Progress entry of the group list while progress is off.
    int size = length;
    if (!progressOn && groups)
        for (GroupType g : *groups)
            if (g == GroupType::Progress) size -= pageSize;
    // The subtraction counts group entries, not pages that really exist, so a short catalogue
    // could take the size below zero.
    size = std::clamp(size, 0, length);
    positions_.assign(static_cast<std::size_t>(size), -1);

    std::size_t nextSlot = 0;
    Page* page = nullptr;
    for (int i = 0; i < length; ++i) {
        if (i % pageSize == 0) {
            const int p = i / pageSize;
            GroupType group = GroupType::Coin;
            if (groups && !groups->empty())
                group = (*groups)[static_cast<std::size_t>(std::min<int>(p, static_cast<int>(groups->size()) - 1))];
            if (group == GroupType::Progress && !progressOn) {
                // Stops on the page's last index; the loop's own increment then lands on the first
                // item of the next page.
                i += pageSize - 1;  // the whole page is left out
                page = nullptr;
                continue;
            }
            // Group and price go by the catalogue page number, so a page keeps its price when an
            // earlier one is left out. From the third page on, the last price applies.
            pages_.push_back(Page{group, prices[static_cast<std::size_t>(std::min(p, 2))], {}});
            // Taken anew after each push_back, since growing the vector may move the pages and
            // leave an older pointer dangling.
            page = &pages_.back();
        }
        if (!page) continue;
        page->items.push_back(i);
        // The table's size comes from the group list rather than from the pages laid out, so the
        // items can outnumber the slots; the check keeps the write inside the table.
        if (nextSlot < positions_.size()) positions_[nextSlot++] = i;
    }
}

// Accepts any index, including the -1 of an empty position, so callers can pass entries of the
// position table unchecked.
CustomizableData* StoreCatalogue::Record(int index) const {
    if (index < 0 || index >= static_cast<int>(records_.size())) return nullptr;
    return records_[static_cast<std::size_t>(index)];
}

bool StoreCatalogue::IsUnlocked(int index) const {
    const CustomizableData* record = Record(index);
    return record && record->isUnlocked;
}

void StoreCatalogue::Unlock(int index) {
    if (CustomizableData* record = Record(index)) record->isUnlocked = true;
}

bool StoreCatalogue::HasLockedItem(int page) const { return !LockedItems(page).empty(); }

// `page` counts the pages that were laid out, not catalogue pages, so the two differ after a
// left-out page. Null records count as neither locked nor unlocked.
std::vector<int> StoreCatalogue::LockedItems(int page) const {
    std::vector<int> locked;
    if (page < 0 || page >= static_cast<int>(pages_.size())) return locked;
    for (int index : pages_[static_cast<std::size_t>(page)].items)
        if (Record(index) && !IsUnlocked(index)) locked.push_back(index);
    return locked;
}

bool StoreCatalogue::CanBuy(int page, const GameData& data) const {
    if (page < 0 || page >= static_cast<int>(pages_.size())) return false;
    const Page& p = pages_[static_cast<std::size_t>(page)];
    return p.group == GroupType::Coin && HasLockedItem(page) && data.CanAfford(p.price);
}

// Gathers the items of all matching pages before a single draw, so each item has the same chance
// however many its page holds. The empty case returns first, as there is nothing to draw from.
int StoreCatalogue::RandomLocked(GroupType group) const {
    std::vector<int> locked;
    for (std::size_t p = 0; p < pages_.size(); ++p) {
        if (pages_[p].group != group) continue;
        for (int index : LockedItems(static_cast<int>(p))) locked.push_back(index);
    }
    if (locked.empty()) return -1;
    return locked[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(locked.size())))];
}

std::vector<int> StoreCatalogue::LockedPremiumItems() const {
    std::vector<int> locked;
    for (std::size_t p = 0; p < pages_.size(); ++p)
        if (pages_[p].group == GroupType::Premium)
            for (int index : LockedItems(static_cast<int>(p))) locked.push_back(index);
    return locked;
}

// Takes a catalogue index and returns a position. With indexes 9 to 17 left out, a stored
// selection of 20 is found at position 11. The match goes by record id, and the stored item need
// not be unlocked.
int StoreCatalogue::InitialSelection(int selectedIndex) const {
    const CustomizableData* selected = Record(selectedIndex);
    if (selected)
        for (std::size_t pos = 0; pos < positions_.size(); ++pos)
            if (const CustomizableData* r = Record(positions_[pos]); r && r->id == selected->id)
                return static_cast<int>(pos);
    for (std::size_t pos = 0; pos < positions_.size(); ++pos)
        if (IsUnlocked(positions_[pos])) return static_cast<int>(pos);
    // Last resort when nothing is unlocked: the stored number is itself taken as a position,
    // provided it lies within the table.
    if (selectedIndex >= 0 && selectedIndex < static_cast<int>(positions_.size())) return selectedIndex;
    return -1;
}

std::vector<int> StoreCatalogue::Reselection(const CustomizableData* selected) const {
    std::vector<int> unlocked;
    for (int index : positions_) {
        if (!IsUnlocked(index)) continue;
        // Dereferencing is fine here because IsUnlocked is true only for a record that exists. A
        // match discards the items gathered so far and returns alone.
        if (selected && Record(index)->id == selected->id) return {index};
        unlocked.push_back(index);
    }
    return unlocked;
}

// `index` is a catalogue index, not a position, as is each entry that Reselection returns. The
// store index given to Build decides which selection is written; an unknown one writes nothing.
void StoreCatalogue::WriteSelection(GameData& data, int index) const {
    switch (storeIndex_) {
        case woodStoreIndex: data.SetSelectedWoodIndex(index, true); break;
        case sprayCanStoreIndex: data.SetSelectedSprayCanIndex(index, true); break;
        case markStoreIndex: data.SetSelectedSignatureIndex(index, true); break;
        case brushStoreIndex: data.SetSelectedBrushIndex(index, true); break;
        default: break;
    }
}
