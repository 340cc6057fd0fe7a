/*
 * Forwards the battle flow's calls to the builders and to the step templates in builder_steps.h,
 * binding those to the real characters. AddPro makes both builders and fills their tables, and
 * until it has run the manager's other calls here do nothing. One-time steps go through a builder;
 * per-frame steps go straight to the templates, with the builder serving only as the sign that
 * AddPro has run.
 */
#include "battle/builders.h"

#include "battle/builder_steps.h"
#include "opponent/i_enemy.h"
#include "player/i_main_char.h"
#include "shell/services/resources_factory.h"

namespace burrow::battle {

Handle<Node> SpawnCharacter(Engine& engine, const std::string& path, const CharPro& row) {
  return shell::ResourcesFactory::GetInstance(engine).RequireNode(path, row.BirPos, EulerToQuat(row.BirRot));
}

void MainBuilder::AddMainCharPro() { FillMainCharPros(MainCharPros); }
void MainBuilder::MainCharInit(IMainChar& mc) { steps::MainCharInit(mc); }

void EnemyBuilder::AddEnemyPro() { FillEnemyPros(EnemyPros); }
void EnemyBuilder::EnemyInit(IEnemy& e, EnemyType type) {
  // `type` must be the row the opponent was built from, as its speed is read from there. A type
  // outside the table makes at() throw.
  steps::EnemyInit(e, EnemyPros.at(static_cast<std::size_t>(type)).Speed);
}

void BuilderManager::AddPro() {
  // New builders replace those of the last match, so the rows are filled into fresh tables.
  MainBuilder = std::make_unique<battle::MainBuilder>();
  EnemyBuilder = std::make_unique<battle::EnemyBuilder>();
  MainBuilder->AddMainCharPro();
  EnemyBuilder->AddEnemyPro();
}

void BuilderManager::MainCharInit(IMainChar& mc) {
  if (MainBuilder) MainBuilder->MainCharInit(mc);
}
void BuilderManager::MainCharUpdate_Hide(IMainChar& mc, const NodeList& props) {
  if (MainBuilder) steps::MainCharUpdate_Hide(mc, props);
}
void BuilderManager::MainCharUpdate_Catch(IMainChar& mc, const Handle<Node>& enemyPos) {
  if (MainBuilder) steps::MainCharUpdate_Catch(mc, enemyPos);
}
void BuilderManager::StopMovingUpdate(IMainChar& mc, const NodeList& props) {
  if (MainBuilder) steps::StopMovingUpdate(mc, props);
}
void BuilderManager::EnemyInit(IEnemy& e, EnemyType type) {
  if (EnemyBuilder) EnemyBuilder->EnemyInit(e, type);
}
void BuilderManager::EnemyUpdate_Catch(IEnemy& e, IMainChar& mc, const NodeList& props) {
  if (EnemyBuilder) steps::EnemyUpdate_Catch(e, mc, props);
}
void BuilderManager::EnemyUpdate_Hide(IEnemy& e, const std::vector<std::string>& names) {
  if (EnemyBuilder) steps::EnemyUpdate_Hide(e, names);
}

}  // namespace burrow::battle
