#pragma once
// Reads a PNG back (a screenshot, to measure what it shows), and writes one.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// RGBA bytes from the top row, width * height * 4; false when the file cannot be read.
bool ReadPng(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba);
// RGBA bytes from the top row to a PNG file; false when they are not width * height * 4 or
// the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace engine
