// A small stereo room: parallel damped combs into series allpasses (the Schroeder layout),
// enough to put the dry voices in a space instead of in the listener's ear.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace burrow::audiogen {

class Reverb {
 public:
  // room in [0, 1) sets the tail length, damping in [0, 1] how fast highs die away.
  Reverb(double room, double damping);
  struct Frame {
    float left, right;
  };
  Frame Process(float in);

 private:
  class Comb {
   public:
    explicit Comb(std::size_t length) : buffer_(length, 0.0f) {}
    float Process(float in, float feedback, float damping);

   private:
    std::vector<float> buffer_;
    std::size_t index_ = 0;
    float filtered_ = 0;
  };
  class Allpass {
   public:
    explicit Allpass(std::size_t length) : buffer_(length, 0.0f) {}
    float Process(float in);

   private:
    std::vector<float> buffer_;
    std::size_t index_ = 0;
  };
  struct Side {
    std::vector<Comb> combs;
    std::vector<Allpass> allpasses;
    float Process(float in, float feedback, float damping);
  };

  float feedback_, damping_;
  std::array<Side, 2> sides_;
};

}  // namespace burrow::audiogen
