// The engine's bundle service: the bundle folder, downloads, and the templates a bundle holds
// made into nodes. JSON files in a bundle are node templates; its other files (PNG, WAV,
// glTF and buffers) are resources for the caller to read with Bundle::Find.
//
//   auto& bundles = Engine::Current().Service<BundleService>();
//   if (auto bundle = bundles.Load("cube_wall.001")) bundles.Instantiate(*bundle, "CubeWall");
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bundles/bundle.h"
#include "platform/bundles/bundle_download.h"
#include "platform/bundles/bundle_folder.h"
#include "platform/bundles/bundle_request.h"
#include "platform/engine/handle.h"

namespace burrow {

class Engine;
class Node;

class BundleService {
 public:
  // The folder where bundle files live, relative to the working directory.
  static constexpr std::string_view kFolder = "AssetsBundles";

  explicit BundleService(Engine& engine, std::filesystem::path folder = std::filesystem::path(kFolder),
                         DownloadOptions download = {});

  BundleFolder& folder() { return folder_; }

  // From the folder, dependencies first (see BundleFolder).
  std::shared_ptr<const Bundle> Load(std::string_view name) { return folder_.Load(name); }
  BundleRequest LoadAsync(std::string name) { return folder_.LoadAsync(std::move(name)); }
  std::optional<std::vector<std::string>> Dependencies(std::string_view name) { return folder_.Dependencies(name); }
  // One bundle from the web, standing alone (see DownloadBundle).
  BundleRequest Download(std::string url) const { return DownloadBundle(std::move(url), download_); }

  // Instantiates the template `name` ("CubeWall" for the file "CubeWall.json") as a root of
  // the active scene, keeping its own placement. An empty handle, with an error line, when
  // the bundle has no such template or it does not parse.
  Handle<Node> Instantiate(const Bundle& bundle, std::string_view name);
  // Every template of the bundle, in the bundle's order; those that fail are left out.
  std::vector<Handle<Node>> InstantiateAll(const Bundle& bundle);

 private:
  Handle<Node> InstantiateFile(const Bundle& bundle, const BundleAsset& asset);

  Engine& engine_;
  BundleFolder folder_;
  DownloadOptions download_;
};

}  // namespace burrow
