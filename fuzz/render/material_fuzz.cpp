// Material JSON from content or a bundle: any text ends in a material or a content error.
#include "platform/engine/content.h"
#include "platform/render/material.h"

#include <nlohmann/json.hpp>

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded()) return 0;
  try {
    (void)burrow::ParseMaterial(document, "Materials/Fuzz.json");
  } catch (const burrow::ContentError&) {
  }
  return 0;
}
