/*
 * Checks how material JSON becomes a Material and how renderers come to hold one. The parser tests
 * pass JSON straight to ParseMaterial with a source name that serves to label errors, so they need
 * no scene. The fixture tests write content files first, then create nodes or instantiate a prop
 * that refers to them by path without the extension, and read the result back through the renderer
 * or the log.
 */
#include "render_fixture.h"

#include "platform/render/material.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace burrow::testing {
namespace {

TEST(MaterialParse, ReadsEachPropertyKindAndTheQueue) {
  const auto doc = nlohmann::json::parse(R"({"shader": "dissolve", "queue": "transparent",
      "properties": {"_MeltThreshold": 0.25, "_Color": "#FF800080", "_EdgeColor": [0, 1, 0],
                     "_MainTex": "Textures/Wood"}})");
  const Material m = ParseMaterial(doc, "Materials/Melt.json");
  EXPECT_EQ(m.shader(), "dissolve");
  EXPECT_EQ(m.queue(), RenderQueue::Transparent);
  EXPECT_FLOAT_EQ(m.GetFloat("_MeltThreshold"), 0.25f);
  // Hex digits are read as RGBA: in #FF800080 the second byte, 80, is green and the fourth, 80, is
  // alpha, so both come out as 128/255. An alpha-first reading would give a green of 0 here.
  EXPECT_NEAR(m.GetColor("_Color").y, 128 / 255.0f, 1e-6f);
  EXPECT_NEAR(m.GetColor("_Color").w, 128 / 255.0f, 1e-6f);
  // Three array elements leave out alpha, which is then 1.
  EXPECT_EQ(m.GetColor("_EdgeColor"), Vec4(0, 1, 0, 1));
  EXPECT_EQ(m.GetTexture("_MainTex"), "Textures/Wood");
  EXPECT_FLOAT_EQ(m.GetFloat("_Missing", 7), 7);
}

TEST(MaterialParse, QueueFollowsTheShaderUnlessGiven) {
  EXPECT_EQ(ParseMaterial(nlohmann::json::parse(R"({"shader": "lit"})"), "a").queue(), RenderQueue::Opaque);
  EXPECT_EQ(ParseMaterial(nlohmann::json::parse(R"({"shader": "heart"})"), "a").queue(), RenderQueue::Transparent);
  EXPECT_EQ(ParseMaterial(nlohmann::json::parse(R"({"shader": "transparent"})"), "a").queue(), RenderQueue::Transparent);
  // An explicit queue wins over the one the shader would imply.
  EXPECT_EQ(ParseMaterial(nlohmann::json::parse(R"({"shader": "unlit", "queue": "see-through"})"), "a").queue(),
            RenderQueue::SeeThrough);
}

TEST(MaterialParse, ErrorsNameTheFileAndField) {
  struct Bad {
    const char* json;
    // The source name, then '#', then the JSON path of the offending field.
    const char* where;
  };
  // Each document has a single bad field, and those that omit the shader must still be reported at
  // that field.
  for (const Bad& bad : {Bad{R"({"shader": "glass"})", "Materials/M.json#/shader"},
                         Bad{R"({"properties": {"_Color": "#12"}})", "Materials/M.json#/properties/_Color"},
                         Bad{R"({"properties": {"_MainTex": "../../etc/passwd"}})", "Materials/M.json#/properties/_MainTex"},
                         Bad{R"({"properties": {"_Flat": true}})", "Materials/M.json#/properties/_Flat"},
                         Bad{R"({"queue": "sideways"})", "Materials/M.json#/queue"}}) {
    try {
      ParseMaterial(nlohmann::json::parse(bad.json), "Materials/M.json");
      // Reached only when nothing was thrown; without it an accepted bad document would pass
      // unnoticed.
      ADD_FAILURE() << bad.json << " was accepted";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(bad.where), std::string::npos) << e.what();
    }
  }
}

TEST_F(RenderTest, EachRendererOwnsItsMaterialInstances) {
  WriteContent("Materials/Skin.json", R"({"shader": "dissolve", "properties": {"_MeltThreshold": 0}})");
  auto& a = MeshNode("RabbitA", "primitive:capsule", "Materials/Skin", {0, 0, 0}).GetComponent<MeshRenderer>().Get();
  auto& b = MeshNode("RabbitB", "primitive:capsule", "Materials/Skin", {2, 0, 0}).GetComponent<MeshRenderer>().Get();

  // Both renderers name the same file, so a write that reached a shared material would show up in
  // b as 0.5 instead of 0.
  a.material().SetFloat("_MeltThreshold", 0.5f);
  EXPECT_FLOAT_EQ(a.material().GetFloat("_MeltThreshold"), 0.5f);
  EXPECT_FLOAT_EQ(b.material().GetFloat("_MeltThreshold"), 0.0f);
  // A renderer made later still gets the file's value, not the changed instance's.
  auto& c = MeshNode("RabbitC", "primitive:capsule", "Materials/Skin", {4, 0, 0}).GetComponent<MeshRenderer>().Get();
  EXPECT_FLOAT_EQ(c.material().GetFloat("_MeltThreshold"), 0.0f);
  EXPECT_EQ(c.material().shader(), "dissolve");
}

TEST_F(RenderTest, MissingMaterialFallsBackToLitWithOneErrorLine) {
  auto& r = MeshNode("Cup", "primitive:cylinder", "Materials/Nowhere", {0, 0, 0}).GetComponent<MeshRenderer>().Get();
  // A second user of the same missing file, there to show that the error is logged once and not
  // per renderer.
  MeshNode("Cup2", "primitive:cylinder", "Materials/Nowhere", {0, 0, 0});
  EXPECT_EQ(r.material().shader(), "lit");
  EXPECT_EQ(log_.Matching("Materials/Nowhere.json").size(), 1u);
}

TEST_F(RenderTest, RenderersFromContentLoadMeshesAndMaterials) {
  WriteContent("Materials/Wood.json", R"({"shader": "lit", "properties": {"_Color": "#804020"}})");
  WriteContent("Props/Crate.json", R"({"name": "Crate", "components": [
      {"type": "MeshFilter", "mesh": "primitive:box"},
      {"type": "MeshRenderer", "material": "Materials/Wood", "static": true}]})");
  const auto crate = engine_.resources().Instantiate("Props/Crate");
  ASSERT_TRUE(crate);
  const auto renderer = crate->GetComponent<MeshRenderer>();
  ASSERT_TRUE(renderer);
  EXPECT_TRUE(renderer->isStatic());
  ASSERT_NE(renderer->mesh(), nullptr);
  // Six faces of two triangles each.
  EXPECT_EQ(renderer->mesh()->triangleCount(), 12u);
  EXPECT_NEAR(renderer->material().GetColor("_Color").x, 128 / 255.0f, 1e-6f);
  ASSERT_EQ(scene_.meshRenderers().size(), 1u);

  WriteContent("Props/Bad.json", R"({"name": "Bad", "components": [{"type": "MeshFilter", "mesh": "primitive:teapot"}]})");
  // The returned node is not checked; what matters is that the log names the unknown primitive.
  engine_.resources().Instantiate("Props/Bad");
  EXPECT_TRUE(log_.Contains("primitive:teapot"));
}

}  // namespace
}  // namespace burrow::testing
