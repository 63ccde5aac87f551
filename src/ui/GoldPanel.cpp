#include "ui/GoldPanel.h"

#include "platform/core/GameObject.h"

void GoldPanel::SetVisible(bool visible) {
    isVisible_ = visible;
    if (counterObject) counterObject->SetActive(visible);
}
