/*
 * Turns a draw list into JSON text and rebuilds one from such text. The writer leaves out optional
 * keys that carry no information, and the reader fills in a default for each, so the two functions
 * have to change together. Malformed input surfaces as exceptions inside the reader, which turns
 * them into a false result with a message.
 */
#include "app/DrawListJson.h"

#include <nlohmann/json.hpp>

#include "platform/core/InputLimits.h"

namespace burl {
namespace {

// Limits for parsing a list; 64u << 20 is 67,108,864. The writer nests four levels deep: document,
// widget array, widget, rectangle.
constexpr engine::JsonLimits kDrawListFile{64u << 20, 8};

// Four plain numbers in braces become a JSON array, in the order RectOf reads them back.
nlohmann::json RectJson(const engine::PixelRect& r) { return {r.x, r.y, r.w, r.h}; }

// Throws on a wrong shape, and get throws on an element that is not a number; DrawListFromJson
// catches both.
engine::PixelRect RectOf(const nlohmann::json& j) {
    if (!j.is_array() || j.size() != 4) throw std::runtime_error("a rectangle is not [x, y, w, h]");
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
}

}  // namespace

std::string DrawListToJson(const engine::DrawList& list, const std::string& screen, long long frame, bool settled) {
    nlohmann::json widgets = nlohmann::json::array();
    for (const engine::DrawnWidget& w : list.widgets) {
        nlohmann::json j = {{"order", w.order},
                            {"name", w.name},
                            {"path", w.path},
                            {"kind", w.kind},
                            {"rect", RectJson(w.rect)},
                            {"color", {w.color.r, w.color.g, w.color.b, w.color.a}}};
        // Written only when set: the reader takes the key's presence as the clipped flag.
        if (w.clipped) j["clip"] = RectJson(w.clip);
        if (w.moving) j["moving"] = true;
        if (w.kind == "text") {
            j["text"] = w.text;
            if (!w.font.empty()) j["font"] = w.font;
            j["fontSize"] = w.fontSize;
            j["pixelSize"] = w.pixelSize;
            j["box"] = RectJson(w.rect);
            j["glyphs"] = RectJson(w.glyphs);
        } else {
            j["sprite"] = w.sprite;
            j["opaque"] = RectJson(w.opaque);
            constexpr int n = engine::DrawnWidget::kOpaqueCells;
            // The cells are one string of n * n characters, cut into n rows, row r starting at r *
            // n. With any other length both the cells and the matrix are left out, as the reader
            // demands the matrix whenever cells are present.
            if (w.opaqueCells.size() == static_cast<std::size_t>(n * n)) {
                nlohmann::json rows = nlohmann::json::array();
                for (int r = 0; r < n; ++r) rows.push_back(w.opaqueCells.substr(static_cast<std::size_t>(r * n), n));
                j["opaqueCells"] = std::move(rows);
                j["uvToPixels"] = std::vector<float>(w.uvToPixels, w.uvToPixels + 6);
            }
        }
        widgets.push_back(std::move(j));
    }
    nlohmann::json doc = {{"screen", screen},
                          {"frame", frame},
                          {"settled", settled},
                          {"width", list.width},
                          {"height", list.height},
                          {"widgets", std::move(widgets)}};
    // Texts may hold bytes that are not UTF-8 (a Kruti Dev label): keep them readable, not fatal.
    return doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// Use the outputs only after a true result. A parse failure leaves list and screen untouched, but
// a later error can leave the list holding the widgets read before it.
bool DrawListFromJson(const std::string& text, engine::DrawList& list, std::string& screen, std::string& error,
                      bool* settled) {
    auto doc = engine::InputLimits::ParseJson(text, kDrawListFile, &error);
    if (!doc) return false;
    try {
        list.Clear();
        screen = doc->value("screen", std::string());
        if (settled) *settled = doc->value("settled", true);
        list.width = doc->at("width").get<int>();
        list.height = doc->at("height").get<int>();
        // Keys read with at() are required and throw when missing; those read with value() fall
        // back to a default.
        for (const nlohmann::json& j : doc->at("widgets")) {
            engine::DrawnWidget w;
            w.order = j.at("order").get<int>();
            w.name = j.at("name").get<std::string>();
            w.path = j.value("path", w.name);
            w.kind = j.at("kind").get<std::string>();
            w.rect = RectOf(j.at("rect"));
            const auto& c = j.at("color");
            if (!c.is_array() || c.size() != 4) throw std::runtime_error("a colour is not [r, g, b, a]");
            w.color = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>()};
            w.moving = j.value("moving", false);
            // The check has to come first: operator[] on a const JSON object does not handle a
            // missing key.
            if (j.contains("clip")) {
                w.clipped = true;
                w.clip = RectOf(j["clip"]);
            }
            if (w.kind == "text") {
                w.text = j.at("text").get<std::string>();
                w.font = j.value("font", std::string());
                w.fontSize = j.value("fontSize", 0);
                w.pixelSize = j.at("pixelSize").get<int>();
                w.glyphs = RectOf(j.at("glyphs"));
            } else {
                w.sprite = j.value("sprite", std::string());
                // Without its own opaque rectangle a picture counts as opaque over its whole rect.
                w.opaque = j.contains("opaque") ? RectOf(j["opaque"]) : w.rect;
                if (j.contains("opaqueCells")) {
                    constexpr std::size_t n = engine::DrawnWidget::kOpaqueCells;
                    const auto& rows = j["opaqueCells"];
                    const auto& m = j.at("uvToPixels");
                    if (!rows.is_array() || rows.size() != n || !m.is_array() || m.size() != 6)
                        throw std::runtime_error("opaque cells are not " + std::to_string(n) + " rows with a matrix");
                    for (const auto& row : rows) {
                        const std::string cells = row.get<std::string>();
                        // Exact row length and digits only, so the n joined rows give the n * n
                        // characters the writer expects.
                        if (cells.size() != n || cells.find_first_not_of("0123456789") != std::string::npos)
                            throw std::runtime_error("a row of opaque cells is not " + std::to_string(n) + " digits");
                        w.opaqueCells += cells;
                    }
                    for (int i = 0; i < 6; ++i) w.uvToPixels[i] = m[static_cast<std::size_t>(i)].get<float>();
                }
            }
            // Added only once fully read, so a widget that throws midway never enters the list.
            list.widgets.push_back(std::move(w));
        }
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

}  // namespace burl
