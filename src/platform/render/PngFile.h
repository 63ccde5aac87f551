#pragma once
// Reads a PNG back (a screenshot, to measure what it shows).
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// RGBA bytes from the top row, width * height * 4; false when the file cannot be read.
bool ReadPng(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba);

}  // namespace engine
