#include "platform/bundles/bundles_module.h"

#include "app/modules.h"
#include "platform/bundles/bundle_service.h"
#include "platform/engine/engine.h"

namespace burrow {

void InstallBundles(app::ModuleContext& context) {
  context.engine.AddService(std::make_shared<BundleService>(context.engine));
}

}  // namespace burrow
