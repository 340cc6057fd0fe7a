// burrow_textures_gen DIR: paints the level's tiling surfaces into DIR (Textures/Level under
// the content root) as sRGB PNGs. Every run writes the same bytes.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "tools/textures/tile.h"

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: burrow_textures_gen DIR\n");
    return 2;
  }
  if (burrow::textures::WriteSurfaces(argv[1])) return 0;
  std::fprintf(stderr, "burrow_textures_gen: cannot write under %s\n", argv[1]);
  return 1;
}
