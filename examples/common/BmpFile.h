// The examples' picture generators write their pictures as 24-bit BMP
// files, which the engine reads without any library.
#pragma once

#include <cstdio>
#include <vector>

// Writes `rgb` (width x height pixels of red, green and blue bytes, rows
// from the top) to `path` as a 24-bit BMP: rows bottom up, each padded to
// four bytes. False when the file cannot be written whole.
inline bool WriteBmp(const char* path, const std::vector<unsigned char>& rgb, int width, int height) {
  if (width <= 0 || height <= 0 || rgb.size() != size_t(width) * size_t(height) * 3) return false;
  const int pitch = (width * 3 + 3) / 4 * 4;
  const unsigned pixelBytes = unsigned(pitch * height);
  unsigned char header[54] = {'B', 'M'};
  auto put32 = [&header](int at, unsigned value) {
    for (int i = 0; i < 4; ++i) header[at + i] = (unsigned char)(value >> (8 * i));
  };
  put32(2, 54 + pixelBytes);
  put32(10, 54);
  put32(14, 40);
  put32(18, unsigned(width));
  put32(22, unsigned(height));
  header[26] = 1;   // planes
  header[28] = 24;  // bits per pixel
  put32(34, pixelBytes);
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return false;
  bool written = std::fwrite(header, 1, sizeof header, file) == sizeof header;
  std::vector<unsigned char> row(size_t(pitch), 0);
  for (int y = height - 1; y >= 0 && written; --y) {
    for (int x = 0; x < width; ++x) {
      const unsigned char* pixel = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
      row[size_t(x) * 3 + 0] = pixel[2];  // BMP stores blue, green, red
      row[size_t(x) * 3 + 1] = pixel[1];
      row[size_t(x) * 3 + 2] = pixel[0];
    }
    written = std::fwrite(row.data(), 1, row.size(), file) == row.size();
  }
  return std::fclose(file) == 0 && written;
}
