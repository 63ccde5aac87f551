#include "game/LazyTexture.h"

#include "platform/render/Texture2D.h"

LazyTexture::LazyTexture(Draw draw) : cell_(std::make_shared<Cell>()) { cell_->draw = std::move(draw); }

const std::shared_ptr<engine::Texture2D>& LazyTexture::shared() const {
    static const std::shared_ptr<engine::Texture2D> none;
    if (!cell_) return none;
    if (cell_->draw) {
        // Out of the cell before it runs, so a drawing that asks for itself cannot recurse.
        Draw draw = std::move(cell_->draw);
        cell_->draw = nullptr;
        cell_->texture = draw();
    }
    return cell_->texture;
}

bool LazyTexture::drawn() const { return cell_ && !cell_->draw && cell_->texture; }
