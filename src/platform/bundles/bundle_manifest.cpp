/*
 * Turns manifest text into a BundleManifest, or into one error for the first fault found. The
 * checks go from the outside in: syntax, root object, keys, name, then the dependencies in list
 * order.
 */
#include "platform/bundles/bundle_manifest.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/bundles/bundle_names.h"

namespace burrow {
namespace {

using nlohmann::json;

std::optional<std::string> BundleNameAt(const json& value) {
  if (!value.is_string()) return std::nullopt;
  std::string name = value.get<std::string>();
  if (!IsBundleName(name)) return std::nullopt;
  return name;
}

std::string At(const json::json_pointer& pointer, std::string_view what) {
  // The root's pointer is an empty string, which would show as nothing between the quotes.
  const std::string where = pointer.empty() ? std::string("/") : pointer.to_string();
  return fmt::format("{}: {}", Quoted(where), what);
}

}  // namespace

std::optional<BundleManifest> ParseBundleManifest(std::string_view text, std::string& error) {
  // With exceptions off, bad input gives a discarded value instead of a throw.
  const json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) {
    error = "not valid JSON";
    return std::nullopt;
  }
  const json::json_pointer top;
  if (!root.is_object()) {
    error = At(top, "expected an object");
    return std::nullopt;
  }
  // Keys are checked before "name" is looked up, so { "nmae": "x" } is reported as the unknown key
  // '/nmae' and not as a missing name.
  for (const auto& [key, value] : root.items()) {
    if (key != "name" && key != "dependencies") {
      error = At(top / key, "unknown key");
      return std::nullopt;
    }
  }

  BundleManifest manifest;
  const auto name = root.find("name");
  if (name == root.end()) {
    error = At(top, "missing \"name\"");
    return std::nullopt;
  }
  auto parsed_name = BundleNameAt(*name);
  if (!parsed_name) {
    error = At(top / "name", "expected a bundle name");
    return std::nullopt;
  }
  manifest.name = std::move(*parsed_name);

  const auto dependencies = root.find("dependencies");
  if (dependencies == root.end()) return manifest;
  if (!dependencies->is_array()) {
    error = At(top / "dependencies", "expected an array of bundle names");
    return std::nullopt;
  }
  for (std::size_t i = 0; i < dependencies->size(); ++i) {
    auto dependency = BundleNameAt((*dependencies)[i]);
    if (!dependency) {
      error = At(top / "dependencies" / i, "expected a bundle name");
      return std::nullopt;
    }
    const auto& listed = manifest.dependencies;
    // For ["a", "b", "a"] the error points at '/dependencies/2', the second mention. A bundle that
    // lists itself passes here; BundleFolder reports it as the cycle "a -> a".
    if (std::find(listed.begin(), listed.end(), *dependency) != listed.end()) {
      error = At(top / "dependencies" / i, fmt::format("{} listed twice", Quoted(*dependency)));
      return std::nullopt;
    }
    manifest.dependencies.push_back(std::move(*dependency));
  }
  return manifest;
}

}  // namespace burrow
