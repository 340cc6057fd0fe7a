// An engine with the render components and the RenderScene service, no GPU.
#pragma once

#include "engine/engine_fixture.h"
#include "platform/render/render_components.h"
#include "platform/render/render_scene.h"

namespace burrow::testing {

class RenderTest : public EngineTest {
 protected:
  RenderTest() : scene_(engine_.AddService(std::make_shared<RenderScene>(&engine_.resources()))) {
    RegisterRenderComponents(engine_.registry());
  }

  // A node with a MeshFilter and a MeshRenderer using `material` (a content path).
  Node& MeshNode(const std::string& name, const std::string& mesh, const std::string& material, const Vec3& position,
                 bool isStatic = false) {
    Node& node = world().CreateNode(name);
    node.transform().SetLocalPosition(position);
    node.AddComponent<MeshFilter>().SetMesh(mesh);
    auto& renderer = node.AddComponent<MeshRenderer>();
    renderer.SetMaterials({material});
    renderer.SetStatic(isStatic);
    return node;
  }

  RenderScene& scene_;
};

}  // namespace burrow::testing
