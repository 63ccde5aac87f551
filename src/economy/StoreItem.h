#pragma once
// One catalogue entry on a store page: its picture, the locked look, the
// selection mark and the highlight of the random search. A tap is reported
// through OnTapped; the store decides what it means.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

class CustomizableData;

class StoreItem : public engine::Component {
public:
    // Scene references (any may be null).
    engine::Image* itemImage = nullptr;       // shows the record's store sprite
    engine::Image* emptyItemImage = nullptr;  // the locked look
    engine::Image* pickImage = nullptr;       // the selection mark
    engine::Image* searchingImage = nullptr;  // the highlight of the random search
    engine::Button* button = nullptr;

    int storeIndex = 0;
    int itemIndex = 0;  // index into the store's catalogue
    CustomizableData* customizableData = nullptr;

    engine::Event<StoreItem*> OnTapped;

    void Initialize(int storeIndex, int itemIndex, CustomizableData* data);
    void Unlock();
    void lockItem();
    void ItemSelect(bool selected);
    void SetRandomColor();
    void SetUnselectColor();
    bool IsSelected() const;
    bool IsSearching() const;

    void Awake() override;

private:
    bool wired_ = false;
};
