// make_picture: draws picture.bmp, the 320 x 180 scene the archive example
// packs: an evening sky over two ranges of hills and a lake.
//
//   make_picture OUT.bmp
#include <cmath>
#include <cstdio>
#include <vector>

#include "BmpFile.h"

namespace {

constexpr int WIDTH = 320, HEIGHT = 180;

struct Color {
  double r, g, b;
};

Color Mix(Color a, Color b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The scene's colour at (x, y).
Color Scene(int x, int y) {
  const Color skyTop = {40, 50, 120}, skyLow = {250, 150, 90};
  const Color farHills = {120, 80, 120}, nearHills = {50, 70, 60}, water = {60, 70, 130};
  const double horizon = 120;
  const double sunX = 220, sunY = 104, sunRadius = 22;
  if (y >= horizon) {
    // The lake mirrors the sky, darker, with a glitter under the sun.
    Color sky = Mix(skyTop, skyLow, (2 * horizon - y) / horizon);
    Color lake = Mix(water, sky, 0.35);
    if (std::fabs(x - sunX) < 18 - (y - horizon) / 4 && (y / 3) % 2 == 0) lake = {250, 220, 160};
    return lake;
  }
  const double nearTop = 96 + 12 * std::sin(x / 23.0) + 6 * std::sin(x / 7.0 + 1);
  if (y >= nearTop) return nearHills;
  const double farTop = 78 + 18 * std::sin(x / 41.0 + 2) + 5 * std::sin(x / 11.0);
  if (y >= farTop) return farHills;
  if (std::hypot(x - sunX, y - sunY) < sunRadius) return {255, 230, 150};
  return Mix(skyTop, skyLow, y / horizon);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_picture OUT.bmp\n");
    return 2;
  }
  std::vector<unsigned char> rgb(WIDTH * HEIGHT * 3);
  for (int y = 0; y < HEIGHT; ++y)
    for (int x = 0; x < WIDTH; ++x) {
      const Color color = Scene(x, y);
      unsigned char* pixel = &rgb[size_t(y * WIDTH + x) * 3];
      pixel[0] = (unsigned char)color.r;
      pixel[1] = (unsigned char)color.g;
      pixel[2] = (unsigned char)color.b;
    }
  if (!WriteBmp(argv[1], rgb, WIDTH, HEIGHT)) {
    std::fprintf(stderr, "make_picture: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
