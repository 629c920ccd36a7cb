// The software screen shown in the page's canvas: the DIB's pixels (32-bit
// XRGB or 16-bit 565/555, top-down) become RGBA bytes, scaled to the page
// by the picture-scaling rule (WebPage.h).
#include <cstdlib>
#include <vector>

#include "engine/platform/PresentPort.h"
#include "engine/platform/emulated/GdiHandles.h"
#include "engine/platform/web/WebPage.h"

namespace {

// The pixel layouts the frame converter can read; UNKNOWN makes ShowFrame refuse the frame and
// return 0.
enum class DibLayout { UNKNOWN, XRGB8888, RGB565, RGB555 };

// The layout is chosen from the bit count and the three masks, taken as red, green and blue in
// that order. Any other bit count, such as 24, or any other set of masks is UNKNOWN.
DibLayout LayoutOf(const port::BitmapInfo& info) {
  if (info.biBitCount == 32 && info.masks[0] == 0xFF0000 && info.masks[1] == 0xFF00 && info.masks[2] == 0xFF)
    return DibLayout::XRGB8888;
  if (info.biBitCount == 16 && info.masks[0] == 0xF800 && info.masks[1] == 0x07E0 && info.masks[2] == 0x001F)
    return DibLayout::RGB565;
  if (info.biBitCount == 16 && info.masks[0] == 0x7C00 && info.masks[1] == 0x03E0 && info.masks[2] == 0x001F)
    return DibLayout::RGB555;
  return DibLayout::UNKNOWN;
}

// Scales a channel of `bits` bits to 8 bits, as the desktop shows it.
uint8_t Widen(uint32_t value, int bits) { return uint8_t((value << (8 - bits)) | (value >> (2 * bits - 8))); }

void PixelToRgba(DibLayout layout, const uint8_t* source, uint8_t* rgba) {
  // Read as a little-endian word with red at 0xFF0000, the bytes in memory are blue, green, red
  // and one unused byte. They are put in the opposite order, and the fourth is dropped.
  if (layout == DibLayout::XRGB8888) {
    rgba[0] = source[2];
    rgba[1] = source[1];
    rgba[2] = source[0];
  } else {
    // The two bytes, low byte first, make up the 16-bit pixel.
    const uint32_t pixel = uint32_t(source[0]) | uint32_t(source[1]) << 8;
    const bool wideGreen = layout == DibLayout::RGB565;
    // Red lies above green: it is shifted by 11 for the six green bits of 565 and by 10 for 555.
    // Widen repeats the top bits in the low ones, so a 5-bit 31 becomes 248|7 = 255 and 16 becomes
    // 128|4 = 132.
    rgba[0] = Widen(pixel >> (wideGreen ? 11 : 10) & 0x1F, 5);
    rgba[1] = wideGreen ? Widen(pixel >> 5 & 0x3F, 6) : Widen(pixel >> 5 & 0x1F, 5);
    rgba[2] = Widen(pixel & 0x1F, 5);
  }
  // The alpha byte is always opaque.
  rgba[3] = 0xFF;
}

// Converts the width × height rectangle at the start of bits and returns the rows shown, or 0 when
// refused. It needs a top-down DIB (negative biHeight) and a window behind dc.
int ShowFrame(port::DeviceContext dc, int width, int height, const void* bits, const port::BitmapInfo* info) {
  if (emulated::WindowOfDeviceContext(dc) == nullptr || bits == nullptr || info == nullptr ||
      info->biHeight >= 0 || width <= 0 || height <= 0)
    return 0;
  const DibLayout layout = LayoutOf(*info);
  if (layout == DibLayout::UNKNOWN) return 0;
  const int bytesPerPixel = info->biBitCount / 8;
  // Rows are padded to a multiple of 4 bytes, and the pitch comes from biWidth, not width. For
  // example, biWidth 801 at 16 bits is 1602 bytes, which rounds to 1604.
  const int pitch = ((std::abs(info->biWidth) * bytesPerPixel) + 3) & ~3;
  // The buffer is kept between calls, so a frame of the same size only overwrites it.
  static std::vector<uint8_t> rgba;
  rgba.resize(size_t(width) * size_t(height) * 4);
  const auto* source = static_cast<const uint8_t*>(bits);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = source + size_t(y) * size_t(pitch);
    uint8_t* out = rgba.data() + size_t(y) * size_t(width) * 4;
    for (int x = 0; x < width; ++x) PixelToRgba(layout, row + x * bytesPerPixel, out + x * 4);
  }
  webpage::ShowFrame(rgba.data(), width, height);
  return height;
}

}  // namespace

namespace port {

// The destination place, the source origin and the scan-line arguments are ignored: the frame
// always starts at the top-left of bits.
int SetDIBitsToDevice(DeviceContext dc, int, int, uint32_t width, uint32_t height, int, int, uint32_t,
                      uint32_t, const void* bits, const BitmapInfo* info, unsigned) {
  return ShowFrame(dc, int(width), int(height), bits, info);
}

// The destination size is ignored as well, since the page scales the picture itself; only the
// source size counts.
int StretchDIBits(DeviceContext dc, int, int, int, int, int, int, int srcWidth, int srcHeight,
                  const void* bits, const BitmapInfo* info, unsigned, uint32_t) {
  return ShowFrame(dc, srcWidth, srcHeight, bits, info);
}

}  // namespace port
