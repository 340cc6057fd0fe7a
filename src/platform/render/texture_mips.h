// A texture's mip chain made on the CPU: averaged in linear light, stored as sRGB bytes. The
// renderer samples them as plain 8-bit texels and decodes the filtered colour once, in the
// shader: a sRGB format makes the software rasteriser decode every texel it filters (eight a
// trilinear fragment), and glGenerateMipmap on plain bytes would average in sRGB, darkening
// a contrasty tile (a checker, planks) in the distance.
#pragma once

#include "platform/render/image_io.h"

#include <vector>

namespace burrow {

// Level 0 (RGBA, rows in any order) first, then halves down to 1 x 1; a side that is odd
// leaves its last row or column out of the next level's average. Colour channels are
// averaged as linear light, alpha as it is.
std::vector<Bitmap> SrgbMipChain(Bitmap level0);

}  // namespace burrow
