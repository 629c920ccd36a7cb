// make_ball: draws ball.bmp, the 64 x 64 graph the blend_modes example
// draws in every mode: a disc shaded from orange at the rim to pale yellow
// at its highlight, on black (transparent to the engine).
//
//   make_ball OUT.bmp
#include <cmath>
#include <cstdio>
#include <vector>

#include "BmpFile.h"

namespace {

constexpr int SIZE = 64;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_ball OUT.bmp\n");
    return 2;
  }
  std::vector<unsigned char> rgb(SIZE * SIZE * 3, 0);
  const double centre = (SIZE - 1) / 2.0, radius = SIZE / 2.0 - 1;
  for (int y = 0; y < SIZE; ++y)
    for (int x = 0; x < SIZE; ++x) {
      const double distance = std::hypot(x - centre, y - centre);
      if (distance > radius) continue;
      // The highlight sits up and to the left of the centre.
      const double light = 1.0 - std::hypot(x - centre + 10, y - centre + 10) / (2 * radius);
      unsigned char* pixel = &rgb[size_t(y * SIZE + x) * 3];
      pixel[0] = (unsigned char)(200 + 55 * light);
      pixel[1] = (unsigned char)(60 + 190 * light * light);
      pixel[2] = (unsigned char)(20 + 150 * light * light * light);
    }
  if (!WriteBmp(argv[1], rgb, SIZE, SIZE)) {
    std::fprintf(stderr, "make_ball: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
