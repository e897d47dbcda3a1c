// PNG files through libpng: pictures in, shots out.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "host/core/canvas.h"

namespace host {

// The picture with its colour premultiplied, or nothing when the file is missing
// or not a PNG that libpng can read.
std::optional<image> read_png(const std::filesystem::path& file);
// Writes the canvas as an RGBA PNG; on failure answers false with the reason.
bool write_png(const std::filesystem::path& file, const canvas& c, std::string& error);

}  // namespace host
