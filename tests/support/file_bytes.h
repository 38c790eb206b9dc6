// Whole files as bytes or text, for tests that write fixtures and read back
// what the programs wrote. A missing file reads as empty.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace support {

std::vector<std::uint8_t> readFileBytes(const std::filesystem::path& path);
std::string readFileText(const std::filesystem::path& path);
// Creates the parent folders, then writes the file anew.
void writeFileBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
void writeFileText(const std::filesystem::path& path, const std::string& text);

} // namespace support
