// The size of a picture file from its header alone: a level load asks for the sizes of many
// pictures and sheets, and decoding them whole only for that cost most of a headless load.
#pragma once

#include <filesystem>
#include <optional>

namespace engine {

struct PictureSize {
  int width = 0;
  int height = 0;
};

// A PNG's size from its IHDR chunk; nothing for other or damaged files.
std::optional<PictureSize> pngHeaderSize(const std::filesystem::path& file);
// A JPEG's size from its frame header (SOFn); nothing for other or damaged files, and for a
// height left to a later marker.
std::optional<PictureSize> jpegHeaderSize(const std::filesystem::path& file);

// The header's size when it has one, else the size of the decoded picture; nothing when the
// file cannot be read as a picture.
std::optional<PictureSize> pictureFileSize(const std::filesystem::path& file);

}  // namespace engine
