/*
 * Passes a new sprite to the layer's picture, if it has one.
 */
#include "ui/ShapeLayerItem.h"

#include "platform/ui/Image.h"

void ShapeLayerItem::UpdateImage(const std::string& sprite) {
    if (layerImage) layerImage->SetSprite(sprite);
}
