#include "shell/services/assets_bundle_factory.h"

#include "platform/bundles/bundle_service.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace burrow::shell {
namespace {

// Waits for `request` and instantiates the wall from its bundle when asked; a failure is
// logged with the request's own reason.
Routine Finish(BundleService& bundles, BundleRequest request, std::string what, bool isInstantiate) {
  co_await request.Operation();
  const std::shared_ptr<const Bundle> bundle = request.Result();
  if (!bundle) {
    log::Error("bundle {} failed: {}", what, request.Error());
    co_return;
  }
  if (isInstantiate) bundles.Instantiate(*bundle, AssetsBundleFactory::kWallTemplate);
}

}  // namespace

void AssetsBundleFactory::LoadAsset(const std::string& name, bool isInstantiate) const {
  BundleService& bundles = engine_.Service<BundleService>();
  const std::shared_ptr<const Bundle> bundle = bundles.Load(name);
  if (!bundle || !isInstantiate) return;  // the folder logged a failed load
  bundles.InstantiateAll(*bundle);
}

Routine AssetsBundleFactory::AsyncLoadAsset(std::string name, bool isInstantiate) const {
  BundleService& bundles = engine_.Service<BundleService>();
  return Finish(bundles, bundles.LoadAsync(name), "\"" + name + "\"", isInstantiate);
}

Routine AssetsBundleFactory::WebLoadAsset(std::string uri, bool isInstantiate) const {
  BundleService& bundles = engine_.Service<BundleService>();
  return Finish(bundles, bundles.Download(uri), "download " + uri, isInstantiate);
}

void AssetsBundleFactory::OrderDependenceLoad() const {
  BundleService& bundles = engine_.Service<BundleService>();
  const auto dependencies = bundles.Dependencies(kDependentBundle);
  if (!dependencies) return;  // no manifest for it: logged by the folder
  for (const std::string& dependency : *dependencies) bundles.Load(dependency);
}

}  // namespace burrow::shell
