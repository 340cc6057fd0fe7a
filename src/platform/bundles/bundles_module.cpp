/*
 * Registers a shared BundleService with the engine; its folder and download options keep their
 * defaults.
 */
#include "platform/bundles/bundles_module.h"

#include "platform/engine/module_context.h"
#include "platform/bundles/bundle_service.h"
#include "platform/engine/engine.h"

namespace burrow {

void InstallBundles(ModuleContext& context) {
  context.engine.AddService(std::make_shared<BundleService>(context.engine));
}

}  // namespace burrow
