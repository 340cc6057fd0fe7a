/*
 * Reads a weather's look from content fields and registers it with the current render scene while
 * the component is enabled. Colours, light intensity and fog stay unset when their field is
 * missing, while wetness and snow keep their current number. Ranges are checked on reading, and a
 * bad value is reported through the fields' Fail.
 */
#include "platform/render/weather_mood.h"

#include "platform/engine/content.h"
#include "platform/render/render_scene.h"

namespace burrow {
namespace {

std::optional<Vec4> OptionalColor(const ContentFields& fields, const char* name) {
  if (!fields.Has(name)) return std::nullopt;
  return fields.Color(name, Vec4(1));
}

float Fraction(const ContentFields& fields, const char* name, float fallback) {
  const float value = fields.Float(name, fallback);
  // Written as a negated range so that NaN, which fails both comparisons, is refused too.
  if (!(value >= 0 && value <= 1)) fields.Fail(name, std::string(name) + " must lie in [0, 1]");
  return value;
}

}  // namespace

void WeatherMood::Deserialize(const ContentFields& fields) {
  skyTop = OptionalColor(fields, "skyTop");
  skyHorizon = OptionalColor(fields, "skyHorizon");
  lightColor = OptionalColor(fields, "lightColor");
  ambient = OptionalColor(fields, "ambient");
  groundAmbient = OptionalColor(fields, "groundAmbient");
  if (fields.Has("lightIntensity")) {
    lightIntensity = fields.Float("lightIntensity", 1);
    if (!(*lightIntensity >= 0)) fields.Fail("lightIntensity", "lightIntensity must not be negative");
  }
  if (fields.Has("fog")) {
    const ContentFields f = fields.Object("fog");
    Fog made;
    made.color = f.Color("color", made.color);
    made.start = f.Float("start", made.start);
    made.end = f.Float("end", made.end);
    if (made.end <= made.start) f.Fail("end", "fog must end farther than it starts");
    fog = made;
  }
  wetness = Fraction(fields, "wetness", wetness);
  snow = Fraction(fields, "snow", snow);
}

void WeatherMood::OnEnable() {
  if (auto* scene = RenderScene::Current()) scene->Add(this);
}

void WeatherMood::OnDisable() {
  // The scene was given a bare pointer to this in OnEnable, so it is taken back here.
  if (auto* scene = RenderScene::Current()) scene->Remove(this);
}

}  // namespace burrow
