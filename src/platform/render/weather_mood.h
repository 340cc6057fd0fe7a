// The look of a weather: put beside a weather's particles, it restyles the sky, the sun, the
// ambient and the fog while its node is shown, and wets or whitens what faces the sky outside
// the shelter (the last one shown wins; none shown: the scene's own look).
//   {"type": "WeatherMood", "skyTop": "#8C96A0", "skyHorizon": "#B4BCC4",
//    "lightColor": "#C8D4E0", "lightIntensity": 0.45,      (the sun's; its direction stays)
//    "ambient": "#8A94A0", "groundAmbient": "#5A5C5E",
//    "fog": {"color": "#B4BCC4", "start": 8, "end": 45},
//    "wetness": 0.8, "snow": 0}                              (0 .. 1)
// Every field is optional: what it leaves out stays as the scene has it.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"

#include <optional>

namespace burrow {

class WeatherMood : public Component {
  BURROW_COMPONENT(WeatherMood)
 public:
  std::optional<Vec4> skyTop;
  std::optional<Vec4> skyHorizon;
  std::optional<Vec4> lightColor;
  std::optional<float> lightIntensity;
  std::optional<Vec4> ambient;
  std::optional<Vec4> groundAmbient;
  struct Fog {
    Vec4 color{0.7f, 0.72f, 0.75f, 1};
    float start = 10;
    float end = 60;
  };
  std::optional<Fog> fog;
  float wetness = 0;
  float snow = 0;

  void Deserialize(const ContentFields& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace burrow
