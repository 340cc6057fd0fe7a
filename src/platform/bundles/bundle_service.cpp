/*
 * Builds nodes from a bundle's JSON templates, one by name or all of them. Both ways end in
 * InstantiateFile, which parses the asset against the engine's registry and instantiates the
 * document. A missing template or a ContentError is logged and gives an empty handle.
 */
#include "platform/bundles/bundle_service.h"

#include "platform/bundles/bundle_names.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace burrow {
namespace {

constexpr std::string_view kTemplateExtension = ".json";

bool IsTemplate(std::string_view path) { return path.ends_with(kTemplateExtension); }

}  // namespace

BundleService::BundleService(Engine& engine, std::filesystem::path folder, DownloadOptions download)
    : engine_(engine), folder_(std::move(folder)), download_(download) {}

Handle<Node> BundleService::Instantiate(const Bundle& bundle, std::string_view name) {
  // `name` comes without the extension: "Walls/cube.001" finds "Walls/cube.001.json".
  const auto asset = bundle.Find(std::string(name) + std::string(kTemplateExtension));
  if (!asset) {
    log::Error("bundle '{}': no template {}", bundle.Name(), Quoted(name));
    return {};
  }
  return InstantiateFile(bundle, *asset);
}

std::vector<Handle<Node>> BundleService::InstantiateAll(const Bundle& bundle) {
  std::vector<Handle<Node>> nodes;
  for (const std::string_view path : bundle.Paths()) {
    if (!IsTemplate(path)) continue;
    // A template that fails is left out and the rest still run, so the result can be shorter than
    // the list of templates.
    if (auto node = InstantiateFile(bundle, *bundle.Find(path))) nodes.push_back(node);
  }
  return nodes;
}

Handle<Node> BundleService::InstantiateFile(const Bundle& bundle, const BundleAsset& asset) {
  // Error lines name the file as "<bundle>/<path>", the way the content root's files are named.
  std::string file = bundle.Name() + "/" + std::string(asset.path);
  // This views the asset's bytes without copying them, so the bundle must stay alive during the
  // parse.
  const std::string_view text(reinterpret_cast<const char*>(asset.bytes.data()), asset.bytes.size());
  try {
    const ContentDocument document = ParseTemplate(std::move(file), text, engine_.registry());
    return engine_.resources().Instantiate(document);
  } catch (const ContentError& e) {
    log::Error("content {}", e.what());
  }
  return {};
}

}  // namespace burrow
