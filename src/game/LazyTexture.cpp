/*
 * Draws a picture on request into a cell shared by all copies; a default-made picture has no cell
 * and stays null.
 */
#include "game/LazyTexture.h"

#include "platform/render/Texture2D.h"

LazyTexture::LazyTexture(Draw draw) : cell_(std::make_shared<Cell>()) { cell_->draw = std::move(draw); }

const std::shared_ptr<engine::Texture2D>& LazyTexture::shared() const {
    static const std::shared_ptr<engine::Texture2D> none;
    if (!cell_) return none;
    if (!cell_->texture && cell_->draw && !cell_->drawing) {
        // A drawing that asks for itself gets nothing rather than recursing.
        cell_->drawing = true;
        // A null result does not count as drawn, so the next request calls draw again.
        cell_->texture = cell_->draw();
        cell_->drawing = false;
    }
    return cell_->texture;
}

bool LazyTexture::drawn() const { return cell_ && cell_->texture; }

void LazyTexture::Release() const {
    if (cell_ && cell_->draw) cell_->texture.reset();
}
