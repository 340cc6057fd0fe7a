/*
 * Builds furniture, trees and fences out of simple shapes added to the level mesh. Furniture parts
 * are laid out in the piece's own frame and go through one helper, which turns and moves them into
 * the world; trees and fences are given world coordinates and call the mesh directly. Nothing is
 * kept between calls, and the variety in books and foliage comes from a hash of the seed or index
 * passed in, so equal arguments give equal shapes. The parts join whichever mesh section was begun
 * last, so the caller begins the right one first.
 */
#include "tools/level/furniture.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace burrow::level {

namespace {

std::string M(const char* name) { return std::string("Materials/Level/") + name; }

// The face mask and layer are not given, so they keep the defaults of ShapeOptions; a part that
// needs another mask spells out its options in braces, as the books do.
ShapeOptions Bevel(float bevel, bool round = false, glm::vec3 tint = glm::vec3(1)) {
  return {bevel, round, tint, true, 0};
}

// A part of a piece: its centre and size in the piece's frame. A part standing on the floor
// leaves out its underside.
void Part(LevelMesh& m, const Spot& at, const std::string& material, const glm::vec3& centre, const glm::vec3& size,
          ShapeOptions options, float pitch = 0) {
  // Only the offset from the spot is turned here; the box's own turn goes to Box as an angle. At
  // yaw 90 a centre one unit out along z lands one unit along +x, which is how the front follows
  // the yaw.
  const glm::vec3 world = at.origin + glm::vec3(glm::rotate(glm::mat4(1), glm::radians(at.yaw), {0, 1, 0}) * glm::vec4(centre, 1));
  // Bit 3 is the underside. A tilted part keeps it, since its centre and size alone no longer tell
  // where its lowest edge lies.
  if (pitch == 0 && centre.y - size.y / 2 < 1e-3f) options.faces &= ~(1u << 3);
  m.Box(material, world, size, options, {pitch, at.yaw, 0});
}

// Gives a repeatable value in [0, 1): the largest is 65535 / 65536, so scaling by n and truncating
// stays below n for the small counts used here. The unsigned arithmetic is meant to wrap.
float Hash(unsigned a, unsigned b) {
  std::uint32_t h = a * 0x9e3779b1u ^ (b + 0x7f4a7c15u) * 0x85ebca6bu;
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  return static_cast<float>(h & 0xffffu) / 65536.0f;
}

// halfX and halfZ reach to the legs' centres, so callers inset them: the sofa's 0.06 legs, centred
// 0.1 in from its side, end 0.07 inside it.
void Legs(LevelMesh& m, const Spot& at, float halfX, float halfZ, float height, float side, const std::string& material) {
  for (const float x : {-halfX, halfX})
    for (const float z : {-halfZ, halfZ}) Part(m, at, material, {x, height / 2, z}, {side, height, side}, Bevel(side * 0.2f));
}

}  // namespace

void Sofa(LevelMesh& m, const Spot& at, float width, float depth, float seatTop, float backTop) {
  const std::string frame = M("Sofa"), cushion = M("SofaCushion");
  const float arm = 0.24f, legs = 0.07f, back = 0.2f;
  const float inner = width - 2 * arm;
  // rear is the centre line of the back, not its face. For a depth of 0.9, front is 0.4 and rear
  // is -0.5, so the back spans -0.6 to -0.4.
  const float front = depth / 2 - 0.05f, rear = -depth / 2 - back / 2 + 0.05f;
  Legs(m, at, width / 2 - 0.1f, depth / 2 - 0.12f, legs, 0.06f, M("DarkWood"));
  for (const float side : {-1.0f, 1.0f})
    Part(m, at, frame, {side * (width / 2 - arm / 2), legs + (seatTop + 0.14f - legs) / 2, (front + rear) / 2 + 0.02f},
         {arm, seatTop + 0.14f - legs, front - rear + back / 2}, Bevel(0.08f, true));
  // Top of the frame under the cushions. With seatTop 0.5 it is 0.34, and the 0.17 thick cushions
  // run from 0.335 to 0.505, sunk slightly into the frame so that no gap shows.
  const float base = seatTop - 0.16f;
  // The extra 0.02 of width pushes each end 0.01 into an arm, which hides the joint.
  Part(m, at, frame, {0, legs + (base - legs) / 2, 0.02f}, {inner + 0.02f, base - legs, depth - 0.12f}, Bevel(0.03f));
  Part(m, at, frame, {0, (legs + backTop) / 2, rear}, {inner + 0.02f, backTop - legs, back}, Bevel(0.06f, true));
  // A 3.0 wide sofa gets two seats of 1.26 each, a 3.4 wide one gets three of about 0.97.
  const int seats = width > 3.2f ? 3 : 2;
  const float each = inner / static_cast<float>(seats);
  for (int i = 0; i < seats; ++i) {
    const float x = -inner / 2 + each * (static_cast<float>(i) + 0.5f);
    Part(m, at, cushion, {x, base + 0.08f, 0.07f}, {each - 0.02f, 0.17f, depth - 0.28f}, Bevel(0.07f, true));
    // The negative pitch leans the cushion's top towards the back. Its height is a share of the
    // rise from seat to back, so it follows both: for 0.5 and 1.05 it is about 0.47 tall before
    // tilting.
    Part(m, at, cushion, {x, seatTop + (backTop - seatTop) * 0.45f, rear + back / 2 + 0.08f},
         {each - 0.04f, (backTop - seatTop) * 0.85f, 0.17f}, Bevel(0.075f, true), -8);
  }
}

void MediaUnit(LevelMesh& m, const Spot& at, float width, float height, float depth, const std::string& wood) {
  Part(m, at, M("DarkWood"), {0, 0.04f, -0.02f}, {width - 0.08f, 0.08f, depth - 0.08f}, Bevel(0.005f));
  // The body fills the space between plinth and top exactly: at height 0.6 it runs from 0.08 to
  // 0.56, where the 0.04 top begins.
  Part(m, at, wood, {0, 0.08f + (height - 0.12f) / 2, -0.01f}, {width - 0.02f, height - 0.12f, depth - 0.04f}, Bevel(0.01f));
  Part(m, at, wood, {0, height - 0.02f, 0}, {width, 0.04f, depth}, Bevel(0.012f));
  // Widths of 2.4 and 3.0 give three and four doors. The minimum of two also keeps the division
  // below away from zero.
  const int doors = std::max(2, static_cast<int>(std::round(width / 0.8f)));
  const float each = (width - 0.06f) / static_cast<float>(doors);
  for (int i = 0; i < doors; ++i) {
    const float x = -width / 2 + 0.03f + each * (static_cast<float>(i) + 0.5f);
    Part(m, at, wood, {x, 0.08f + (height - 0.14f) / 2, depth / 2 - 0.02f}, {each - 0.015f, height - 0.18f, 0.02f},
         Bevel(0.006f, false, glm::vec3(1.12f)));
    // Even doors have the handle on their right and odd ones on their left, so doors 0 and 1 open
    // from the middle; with an odd count the last door has no partner.
    Part(m, at, M("Metal"), {x + (i % 2 ? -1.0f : 1.0f) * (each / 2 - 0.06f), height * 0.55f, depth / 2 + 0.005f},
         {0.02f, 0.12f, 0.02f}, Bevel(0.005f));
  }
}

void Screen(LevelMesh& m, const Spot& at, float width, float bottom, float top, float z, float standOn) {
  Part(m, at, M("Black"), {0, (bottom + top) / 2, z}, {width, top - bottom, 0.05f}, Bevel(0.012f));
  // The pane's front stands 0.003 proud of the black body, so the two faces do not coincide, and
  // its smaller size leaves a 0.03 border all round.
  Part(m, at, M("Screen"), {0, (bottom + top) / 2, z + 0.026f}, {width - 0.06f, top - bottom - 0.06f, 0.004f}, Bevel(0, false));
  // Heights count from the spot's floor, so standOn is the top of whatever carries the screen.
  // With standOn 0.6 and bottom 0.72 the neck is 0.12 tall; a screen resting almost on its stand
  // needs none.
  if (bottom > standOn + 0.01f)
    Part(m, at, M("Black"), {0, (standOn + bottom) / 2, z - 0.02f}, {0.1f, bottom - standOn, 0.05f}, Bevel(0.01f));
  Part(m, at, M("Black"), {0, standOn + 0.01f, z - 0.02f}, {width * 0.3f, 0.02f, 0.24f}, Bevel(0.006f));
}

void Bookcase(LevelMesh& m, const Spot& at, float width, float height, float depth, int shelves, unsigned seed) {
  const std::string wood = M("Oak");
  const float side = 0.04f;
  for (const float x : {-width / 2 + side / 2, width / 2 - side / 2})
    Part(m, at, wood, {x, height / 2, 0}, {side, height, depth}, Bevel(0.008f));
  Part(m, at, wood, {0, height / 2, -depth / 2 + 0.01f}, {width - 2 * side, height, 0.02f}, Bevel(0, false, glm::vec3(0.8f)));
  // shelves must be at least 1. A height of 2.0 with five shelves gives a gap of 0.38 and six
  // boards, the last at 1.96.
  const float gap = (height - 0.1f) / static_cast<float>(shelves);
  const glm::vec3 covers[] = {{0.62f, 0.16f, 0.14f}, {0.16f, 0.3f, 0.52f}, {0.2f, 0.46f, 0.26f},
                              {0.86f, 0.7f, 0.36f}, {0.9f, 0.88f, 0.8f},  {0.45f, 0.22f, 0.42f}};
  for (int s = 0; s <= shelves; ++s) {
    const float y = 0.06f + gap * static_cast<float>(s);
    // The board hangs below y, so its upper face is at y and the books can stand there directly.
    Part(m, at, wood, {0, y - 0.015f, 0}, {width - 2 * side, 0.03f, depth - 0.03f}, Bevel(0.006f));
    if (s == shelves) break;
    // Books along the shelf, leaving a gap here and there.
    float x = -width / 2 + side + 0.02f;
    unsigned book = 0;
    // Each pass ends the row or moves x right by at least 0.034, so the loop finishes.
    while (true) {
      // Only this value depends on the shelf. Height and colour use the book's number alone, which
      // has already been advanced here, so they repeat from shelf to shelf while thickness and
      // gaps differ.
      const float r = Hash(seed + static_cast<unsigned>(s), book++);
      // Books take 60 to 90 percent of the gap, so they clear the 0.03 thick board above as long
      // as the gap is over 0.3.
      const float thick = 0.03f + 0.035f * r, tall = gap * (0.6f + 0.3f * Hash(seed, book * 7 + 1));
      if (x + thick > width / 2 - side - 0.02f) break;
      if (r > 0.9f) {
        x += 0.12f;
        continue;
      }
      // Both sixes must match the number of covers.
      const glm::vec3 tint = covers[static_cast<unsigned>(Hash(seed * 3 + 1, book) * 6) % 6];
      // The underside is masked out by hand because Part drops it only at floor level, and even
      // the lowest shelf is at 0.06.
      Part(m, at, M("Books"), {x + thick / 2, y + tall / 2, 0.02f}, {thick, tall, depth * 0.7f},
           {0, false, tint, true, 0, 0x3f & ~(1u << 3) & ~(1u << 5)});
      x += thick + 0.004f;
    }
  }
}

void KitchenRun(LevelMesh& m, const Spot& at, float width, float depth, float height) {
  const float plinth = 0.1f, top = 0.04f;
  Part(m, at, M("DarkWood"), {0, plinth / 2, -0.04f}, {width, plinth, depth - 0.1f}, {0, false, glm::vec3(0.6f), true, 1});
  Part(m, at, M("Counter"), {0, plinth + (height - top - plinth) / 2, -0.02f}, {width, height - top - plinth, depth - 0.06f},
       {0, false, glm::vec3(0.8f), true, 1});
  // A run of 11.0 rounds to 18 units of about 0.61, so the fronts always fill the width exactly.
  const int doors = static_cast<int>(std::round(width / 0.6f));
  const float each = width / static_cast<float>(doors);
  for (int i = 0; i < doors; ++i) {
    const float x = -width / 2 + each * (static_cast<float>(i) + 0.5f);
    const float high = height - top - plinth - 0.02f;
    if (i % 3 == 1) {
      // A drawer stack: three fronts.
      for (int d = 0; d < 3; ++d)
        Part(m, at, M("Counter"), {x, plinth + 0.01f + high * (d + 0.5f) / 3, depth / 2 - 0.02f}, {each - 0.012f, high / 3 - 0.012f, 0.022f},
             Bevel(0.006f));
      for (int d = 0; d < 3; ++d)
        Part(m, at, M("Metal"), {x, plinth + 0.01f + high * (d + 0.75f) / 3, depth / 2 + 0.005f}, {0.16f, 0.018f, 0.02f},
             Bevel(0.005f));
      continue;
    }
    Part(m, at, M("Counter"), {x, plinth + 0.01f + high / 2, depth / 2 - 0.02f}, {each - 0.012f, high, 0.022f}, Bevel(0.006f));
    // The side goes by the unit's number with drawer stacks counted in, so doors 2 and 3 have
    // their handles together while 5 and 6 have them at their far edges.
    Part(m, at, M("Metal"), {x + (i % 2 ? -1.0f : 1.0f) * (each / 2 - 0.06f), height - top - 0.16f, depth / 2 + 0.005f},
         {0.018f, 0.16f, 0.02f}, Bevel(0.005f));
  }
  // Flush with the rear of the footprint and 0.02 over its front, just past the handles, which
  // reach 0.015.
  Part(m, at, M("Worktop"), {0, height - top / 2, 0.01f}, {width, top, depth + 0.02f}, Bevel(0.008f));
  // A sink and a hob let into the worktop, tiles up the wall behind.
  Part(m, at, M("Metal"), {width * 0.18f, height + 0.002f, 0.02f}, {0.7f, 0.006f, depth * 0.6f}, Bevel(0.002f));
  Part(m, at, M("Metal"), {width * 0.18f + 0.25f, height + 0.12f, -depth / 2 + 0.08f}, {0.03f, 0.24f, 0.03f}, Bevel(0.01f));
  // Sink and hob keep their size while their centres sit 0.38 of the width apart, so they stay
  // clear of each other only on runs wider than about 1.74.
  Part(m, at, M("Black"), {-width * 0.2f, height + 0.002f, 0.02f}, {0.62f, 0.006f, depth * 0.7f}, Bevel(0.002f));
  Part(m, at, M("Backsplash"), {0, height + 0.3f, -depth / 2 + 0.006f}, {width, 0.6f, 0.012f}, {0, false, glm::vec3(1), false, 0.5f});
}

void Fridge(LevelMesh& m, const Spot& at, float width, float height, float depth) {
  Part(m, at, M("Fridge"), {0, height / 2 + 0.02f, -0.02f}, {width - 0.02f, height - 0.04f, depth - 0.06f}, Bevel(0.05f, true));
  Part(m, at, M("DarkWood"), {0, 0.03f, -0.02f}, {width - 0.1f, 0.06f, depth - 0.1f}, {0, false, glm::vec3(0.5f), true, 0});
  const float split = height * 0.62f;
  Part(m, at, M("Black"), {0, split, depth / 2 - 0.05f}, {width - 0.04f, 0.012f, 0.03f}, Bevel(0));
  // One handle on each side of the seam: at height 2.0 the seam is at 1.24 and the handles are
  // centred at 0.89 and 1.49.
  for (const float y : {split - 0.35f, split + 0.25f})
    Part(m, at, M("Metal"), {width / 2 - 0.1f, y, depth / 2 - 0.01f}, {0.035f, 0.4f, 0.04f}, Bevel(0.012f, true));
}

void Table(LevelMesh& m, const Spot& at, float width, float depth, float height, float legInset) {
  Part(m, at, M("Oak"), {0, height - 0.04f, 0}, {width, 0.08f, depth}, Bevel(0.02f));
  // The apron runs between the leg centres, so its faces end inside the 0.07 thick legs.
  Part(m, at, M("Oak"), {0, height - 0.12f, 0}, {width - 2 * legInset, 0.08f, depth - 2 * legInset}, Bevel(0.005f, false, glm::vec3(0.85f)));
  for (const float x : {-width / 2 + legInset, width / 2 - legInset})
    for (const float z : {-depth / 2 + legInset, depth / 2 - legInset})
      Part(m, at, M("Oak"), {x, (height - 0.08f) / 2, z}, {0.07f, height - 0.08f, 0.07f}, Bevel(0.012f));
}

void Bed(LevelMesh& m, const Spot& at, float width, float length) {
  const std::string oak = M("Oak");
  Legs(m, at, width / 2 - 0.08f, length / 2 - 0.08f, 0.16f, 0.09f, oak);
  Part(m, at, oak, {0, 0.27f, 0}, {width, 0.24f, length - 0.1f}, Bevel(0.025f));
  Part(m, at, M("Linen"), {0, 0.5f, 0.02f}, {width - 0.1f, 0.2f, length - 0.18f}, Bevel(0.06f, true));
  // The blanket over the foot two thirds, hanging down the sides and the end.
  const float blanket = length * 0.64f, from = length / 2 - 0.06f - blanket;
  // from is the edge nearer the head. A length of 2.3 gives a blanket of 1.472, from z -0.382 to
  // 1.09.
  Part(m, at, M("Blanket"), {0, 0.615f, from + blanket / 2}, {width - 0.06f, 0.05f, blanket}, Bevel(0.02f, true));
  // The hanging sides reach down to 0.37, below the frame's top at 0.39, so their lower edges are
  // hidden inside the frame.
  for (const float side : {-1.0f, 1.0f})
    Part(m, at, M("Blanket"), {side * (width / 2 - 0.04f), 0.5f, from + blanket / 2}, {0.03f, 0.26f, blanket}, Bevel(0.01f, true));
  Part(m, at, M("Blanket"), {0, 0.5f, length / 2 - 0.07f}, {width - 0.06f, 0.26f, 0.03f}, Bevel(0.01f, true));
  // The turned-over sheet straddles the blanket's head edge and rises 0.015 above it, which covers
  // that edge.
  Part(m, at, M("Linen"), {0, 0.63f, from + 0.08f}, {width - 0.05f, 0.05f, 0.2f}, Bevel(0.02f, true));
  for (const float side : {-1.0f, 1.0f})
    Part(m, at, M("Pillow"), {side * width * 0.24f, 0.67f, -length / 2 + 0.35f}, {width * 0.42f, 0.14f, 0.42f}, Bevel(0.065f, true));
  Part(m, at, oak, {0, 0.6f, -length / 2}, {width, 1.2f, 0.1f}, Bevel(0.03f));
  Part(m, at, M("Blanket"), {0, 0.9f, -length / 2 + 0.06f}, {width - 0.3f, 0.5f, 0.04f}, Bevel(0.02f, true, glm::vec3(0.7f)));
}

void Wardrobe(LevelMesh& m, const Spot& at, float width, float height, float depth) {
  Part(m, at, M("DarkWood"), {0, 0.05f, -0.02f}, {width - 0.06f, 0.1f, depth - 0.08f}, Bevel(0.005f));
  Part(m, at, M("Oak"), {0, 0.1f + (height - 0.16f) / 2, -0.01f}, {width, height - 0.16f, depth - 0.04f}, Bevel(0.015f));
  Part(m, at, M("Oak"), {0, height - 0.03f, 0}, {width + 0.04f, 0.06f, depth + 0.02f}, Bevel(0.015f));
  for (const float side : {-1.0f, 1.0f}) {
    // Each door is 0.02 narrower than half the width, leaving a seam in the middle with a handle
    // on either side.
    Part(m, at, M("Oak"), {side * width / 4, 0.1f + (height - 0.2f) / 2, depth / 2 - 0.02f}, {width / 2 - 0.02f, height - 0.24f, 0.025f},
         Bevel(0.008f, false, glm::vec3(1.12f)));
    Part(m, at, M("Metal"), {side * 0.06f, height * 0.5f, depth / 2 + 0.005f}, {0.02f, 0.3f, 0.025f}, Bevel(0.006f));
  }
}

void Desk(LevelMesh& m, const Spot& at, float width, float height, float depth) {
  Part(m, at, M("Oak"), {0, height - 0.02f, 0}, {width, 0.04f, depth}, Bevel(0.01f));
  for (const float x : {-width / 2 + 0.05f, width / 2 - 0.05f})
    for (const float z : {-depth / 2 + 0.05f, depth / 2 - 0.05f})
      Part(m, at, M("Oak"), {x, (height - 0.04f) / 2, z}, {0.05f, height - 0.04f, 0.05f}, Bevel(0.01f));
  // The drawer block hangs from the desk top and is 0.5 tall whatever the height: a 0.8 high desk
  // leaves 0.26 free beneath it.
  Part(m, at, M("Oak"), {width / 2 - 0.3f, height - 0.04f - 0.25f, 0}, {0.5f, 0.5f, depth - 0.06f}, Bevel(0.01f, false, glm::vec3(1.1f)));
  Part(m, at, M("Metal"), {width / 2 - 0.3f, height - 0.2f, depth / 2 - 0.02f}, {0.16f, 0.02f, 0.02f}, Bevel(0.005f));
}

void Bench(LevelMesh& m, const Spot& at, float width, float depth, float seat) {
  // Three slats at a fixed spacing of 0.2, whatever the depth. At 0.6 they span -0.28 to 0.28,
  // with 0.04 between them; another depth needs other numbers here.
  for (int i = 0; i < 3; ++i)
    Part(m, at, M("Oak"), {0, seat - 0.02f, -depth / 2 + 0.1f + 0.2f * static_cast<float>(i)}, {width, 0.04f, 0.16f}, Bevel(0.01f));
  for (const float x : {-width / 2 + 0.15f, width / 2 - 0.15f}) {
    Part(m, at, M("Metal"), {x, (seat - 0.04f) / 2, 0}, {0.06f, seat - 0.04f, depth - 0.06f}, Bevel(0.01f, false, glm::vec3(0.4f)));
    Part(m, at, M("Metal"), {x, seat + 0.22f, -depth / 2 + 0.03f}, {0.05f, 0.44f, 0.05f}, Bevel(0.01f, false, glm::vec3(0.4f)));
  }
  for (const float y : {seat + 0.2f, seat + 0.36f})
    Part(m, at, M("Oak"), {0, y, -depth / 2 + 0.06f}, {width, 0.1f, 0.03f}, Bevel(0.008f));
}

void Tree(LevelMesh& m, const glm::vec3& at, float size, int index) {
  const unsigned seed = static_cast<unsigned>(index);
  m.Column(M("Bark"), at, 3.4f * size, 0.26f * size, 0.12f * size, 9, {0, false, glm::vec3(1), true, 0});
  // Three puffs of foliage, each smaller and higher, a little off the trunk and each in its
  // own shade of green.
  const float layers[3][3] = {{1.75f, 1.0f, 2.9f}, {1.4f, 0.9f, 3.8f}, {0.95f, 0.8f, 4.6f}};
  for (int i = 0; i < 3; ++i) {
    // Each layer draws its own pair of hash numbers, 0 and 1, then 2 and 3, then 4 and 5, so the
    // puffs shift independently by at most a quarter of size.
    const float dx = (Hash(seed, i * 2u) - 0.5f) * 0.5f * size, dz = (Hash(seed, i * 2u + 1) - 0.5f) * 0.5f * size;
    const float shade = 0.85f + 0.25f * Hash(seed + 40, static_cast<unsigned>(i));
    // The red part is drawn once per tree and the shade once per layer, so a crown varies in
    // brightness but keeps one hue.
    const glm::vec3 tint = glm::vec3(0.95f + 0.1f * Hash(seed, 90), 1.0f, 0.9f) * shade;
    m.Blob(M("Leaves"), at + glm::vec3(dx, layers[i][2] * size, dz), glm::vec3(layers[i][0], layers[i][1], layers[i][0]) * size,
           8, {0, true, tint, true, 0});
  }
}

void Fence(LevelMesh& m, glm::vec2 from, glm::vec2 to, float height) {
  // The comparison is exact, so a run along x needs the very same y at both ends; anything else is
  // built as a run along z. The run must also go towards the larger coordinate, or length turns
  // negative.
  const bool alongX = from.y == to.y;
  const float length = alongX ? to.x - from.x : to.y - from.y;
  const glm::vec2 axis = alongX ? glm::vec2(1, 0) : glm::vec2(0, 1);
  const auto sized = [&](float along, float high, float deep) {
    return alongX ? glm::vec3(along, high, deep) : glm::vec3(deep, high, along);
  };
  const glm::vec2 mid = from + axis * (length / 2);
  const auto shell = [](float shade, unsigned faces = 0x3f) {
    return ShapeOptions{0, false, glm::vec3(shade), true, 0, faces, Layer::Shell};
  };
  m.Box(M("Fence"), {mid.x, 0.08f + (height - 0.18f) / 2, mid.y}, sized(length, height - 0.18f, 0.03f), shell(1));
  m.Box(M("Fence"), {mid.x, height - 0.06f, mid.y}, sized(length, 0.06f, 0.1f), shell(0.95f));
  m.Box(M("Fence"), {mid.x, 0.3f, mid.y}, sized(length, 0.08f, 0.08f), shell(0.9f, kNoBottom));
  // This counts spans, not posts: a length of 63 gives 21 spans and 22 posts. At least one span
  // keeps the division below valid and puts a post at both ends.
  const int posts = std::max(1, static_cast<int>(std::round(length / 3.0f)));
  for (int i = 0; i <= posts; ++i) {
    const glm::vec2 p = from + axis * (length * static_cast<float>(i) / static_cast<float>(posts));
    // Posts rise 0.1 above the fence's height. They bypass Part, so the underside has to be left
    // out here.
    m.Box(M("Fence"), {p.x, (height + 0.1f) / 2, p.y}, sized(0.12f, height + 0.1f, 0.12f), shell(0.92f, kNoBottom));
  }
}

}  // namespace burrow::level
