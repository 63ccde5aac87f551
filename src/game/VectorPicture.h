#pragma once
// Draws the authored vector shapes into pictures at load time: level layers,
// order pictures, item icons. Shapes are polygons in board units; a picture
// covers an axis-aligned area of that space. Fills use the even-odd rule over
// all polygons of one call, sampled at pixel centres (4 samples per pixel
// smooth the edges).
#include <memory>
#include <string>
#include <vector>

#include "platform/math/MathTypes.h"

namespace engine {
class Texture2D;
}

class VectorPicture {
public:
    using Polygon = std::vector<engine::Vec2>;

    static std::shared_ptr<engine::Texture2D> Make(int width, int height, const std::string& name,
                                                   const engine::Color& background);
    // Blends colour over the covered part of the picture. area = (min, max) of the picture in shape space.
    static void Fill(engine::Texture2D& picture, engine::Vec2 areaMin, engine::Vec2 areaMax,
                     const std::vector<Polygon>& polygons, const engine::Color& color);
    // A closed outline of the given width.
    static void Stroke(engine::Texture2D& picture, engine::Vec2 areaMin, engine::Vec2 areaMax, const Polygon& points,
                       bool closed, float width, const engine::Color& color);

    // Fraction of the 4 samples of pixel (x, y) inside the polygons (0, 0.25, ... 1).
    static float Coverage(const std::vector<Polygon>& polygons, engine::Vec2 areaMin, engine::Vec2 areaMax, int width,
                          int height, int x, int y);

    // Shape makers for icons.
    static Polygon Circle(engine::Vec2 centre, float radius, int segments = 32);
    static Polygon Rect(engine::Vec2 min, engine::Vec2 max);
    // A rectangle with quarter-circle corners of radius r (shrunk to fit a
    // narrow rectangle).
    static Polygon RoundRect(engine::Vec2 min, engine::Vec2 max, float r);
};
