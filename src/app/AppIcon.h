#pragma once
// The game's icon for a phone's home screen: the workshop's plank wall edge to
// edge with the game's name on its wooden sign, drawn by the same picture code
// as the screens. The whole square is opaque (a launcher rounds its corners).
#include <cstdint>
#include <string>
#include <vector>

namespace burl {

// RGBA bytes of a size x size icon, top row first; empty when size is outside 16..2048
// or the name cannot be drawn (no font).
std::vector<std::uint8_t> DrawAppIcon(int size, const std::string& fontPath);
// Draws the icon into a PNG file; false (and a logged error) when it cannot.
bool WriteAppIcon(const std::string& path, int size, const std::string& fontPath);

}  // namespace burl
