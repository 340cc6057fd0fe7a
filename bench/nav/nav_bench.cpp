// Navigation costs on the two-floor test level (tests/unit/nav/data/TwoFloors.json):
// path queries between random points of both floors, one Navigation frame step of walking
// agents, a chase that re-targets every frame, and the bake itself. BM_HousePathQuery runs on
// the battle's own baked house: single queries between its waypoints and from its spawns,
// each timed alone, with their p50 and p99.
#include "match/level_tables.h"
#include "battle/roster.h"
#include "navbake.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/nav/nav.h"
#include "platform/nav/nav_module.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>

namespace {

using namespace burrow;

const std::string kLevel = std::string(NAV_TEST_DATA) + "/TwoFloors.json";

nlohmann::json Level() {
  std::ifstream in(kLevel);
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str());
}

const std::vector<std::uint8_t>& LevelBytes() {
  static const auto bytes = [] {
    const auto scene = Level();
    return navbake::Bake(navbake::CollectGeometry(scene, kLevel, {}), navbake::ReadSettings(scene, kLevel));
  }();
  return bytes;
}

// Points spread over the ground floor (y 0) and the upper floor (y 3, x < 0).
std::vector<Vec3> SpreadPoints(std::size_t count, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> x(-5.5f, 5.5f), z(-3.5f, 3.5f), upperX(-5.5f, -0.5f);
  std::vector<Vec3> points;
  for (std::size_t i = 0; i < count; ++i)
    points.push_back(i % 2 ? Vec3(upperX(rng), 3, z(rng)) : Vec3(x(rng), 0, std::min(z(rng), 2.0f)));
  return points;
}

struct NavWorldBench {
  explicit NavWorldBench(bool testLevel = true) : engine(EngineConfig{".", 1.0 / 60.0, 1}) {
    log::SetConsoleEnabled(false);
    InstallNav(engine);
    engine.world().CreateScene("Bench");
    if (testLevel && !nav().LoadFromBytes(LevelBytes(), "TwoFloors")) throw EngineError("bake failed");
  }
  NavMesh& nav() { return engine.Service<NavMesh>(); }
  Engine engine;
};

void BM_PathQueries(benchmark::State& state) {
  NavWorldBench bench;
  const auto queries = static_cast<std::size_t>(state.range(0));
  const auto points = SpreadPoints(queries * 2, 7);
  NavPath path;
  std::size_t complete = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < queries; ++i) {
      bench.nav().CalculatePath(points[2 * i], points[2 * i + 1], path);
      complete += path.status == NavPathStatus::Complete;
      benchmark::DoNotOptimize(path.corners.data());
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * queries));
  state.counters["complete"] = benchmark::Counter(static_cast<double>(complete) / static_cast<double>(state.iterations() * queries));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PathQueries)->Arg(250)->Arg(1000)->Arg(4000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

// One Navigation step (1/60 s) with every agent walking; an agent that arrives is sent on
// to its next point, as a patrol is.
void BM_AgentsFrame(benchmark::State& state) {
  NavWorldBench bench;
  const int count = static_cast<int>(state.range(0));
  const auto points = SpreadPoints(64, 11);
  std::vector<NavMeshAgent*> agents;
  std::vector<std::size_t> next(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    Node& node = bench.engine.world().CreateNode("Agent" + std::to_string(i));
    node.transform().SetPosition(points[static_cast<std::size_t>(i) % points.size()]);
    auto& agent = node.AddComponent<NavMeshAgent>();
    agent.SetSpeed(4.5f);
    agent.SetAngularSpeed(360);
    agent.SetAcceleration(8);
    agent.SetStoppingDistance(0.3f);
    next[static_cast<std::size_t>(i)] = static_cast<std::size_t>(i + 7) % points.size();
    agent.SetDestination(points[next[static_cast<std::size_t>(i)]]);
    agents.push_back(&agent);
  }
  for (auto _ : state) {
    bench.nav().UpdateAgents(1.0f / 60.0f);
    for (std::size_t i = 0; i < agents.size(); ++i)
      if (!agents[i]->hasPath()) {
        next[i] = (next[i] + 5) % points.size();
        agents[i]->SetDestination(points[next[i]]);
      }
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.SetComplexityN(count);
}
BENCHMARK(BM_AgentsFrame)->Arg(5)->Arg(20)->Arg(80)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

// The seeker's chase: a new destination (the player's position) every frame, then the step.
void BM_ChaseFrame(benchmark::State& state) {
  NavWorldBench bench;
  Node& node = bench.engine.world().CreateNode("Seeker");
  node.transform().SetPosition(Vec3(-4, 3, -2));
  auto& seeker = node.AddComponent<NavMeshAgent>();
  seeker.SetSpeed(4.5f);
  seeker.SetAcceleration(1);
  seeker.SetStoppingDistance(0.3f);
  float t = 0;
  for (auto _ : state) {
    t += 1.0f / 60.0f;
    const Vec3 player(4 + std::sin(t) * 1.5f, 0, -1 + std::cos(t) * 2);  // circling on the ground floor
    seeker.SetDestination(player);
    bench.nav().UpdateAgents(1.0f / 60.0f);
    if (!seeker.hasPath()) seeker.Warp(Vec3(-4, 3, -2));
  }
}
BENCHMARK(BM_ChaseFrame)->Unit(benchmark::kMicrosecond);

// The opponent's waypoints over the house's three floors, and every character's spawn.
struct HouseTargets {
  std::vector<Vec3> waypoints;
  std::vector<Vec3> spawns;
};

HouseTargets ReadHouseTargets() {
  HouseTargets targets;
  match::AIFindRandomPosMsg::AddRandomPosMsgs();
  const auto& slots = match::AIFindRandomPosMsg::RandomPosMsgs();
  targets.waypoints.assign(slots.begin(), slots.begin() + match::AIFindRandomPosMsg::kFilledSlots);
  battle::CharPros rows{};
  for (const auto fill : {&battle::FillMainCharPros, &battle::FillEnemyPros}) {
    fill(rows);
    for (const auto& row : rows)
      if (std::find(targets.spawns.begin(), targets.spawns.end(), row.BirPos) == targets.spawns.end())
        targets.spawns.push_back(row.BirPos);
  }
  return targets;
}

// One path query at a time on the house: half waypoint to waypoint, half spawn to waypoint,
// drawn at random; each query's own time is the iteration's, so the counters give its spread.
void BM_HousePathQuery(benchmark::State& state) {
  NavWorldBench bench(false);
  if (!bench.nav().Load(std::string(NAV_HOUSE))) return state.SkipWithError("no baked house under build/content");
  const HouseTargets targets = ReadHouseTargets();
  std::mt19937 rng(5);
  std::uniform_int_distribution<std::size_t> waypoint(0, targets.waypoints.size() - 1);
  std::uniform_int_distribution<std::size_t> spawn(0, targets.spawns.size() - 1);
  NavPath path;
  std::vector<double> samples;
  std::size_t complete = 0;
  bool fromSpawn = false;
  for (auto _ : state) {
    const Vec3 from = fromSpawn ? targets.spawns[spawn(rng)] : targets.waypoints[waypoint(rng)];
    const Vec3 to = targets.waypoints[waypoint(rng)];
    fromSpawn = !fromSpawn;
    const auto begin = std::chrono::steady_clock::now();
    bench.nav().CalculatePath(from, to, path);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    benchmark::DoNotOptimize(path.corners.data());
    state.SetIterationTime(seconds);
    samples.push_back(seconds);
    complete += path.status == NavPathStatus::Complete;
  }
  std::sort(samples.begin(), samples.end());
  const auto at = [&](double q) { return samples[std::min(samples.size() - 1, static_cast<std::size_t>(q * static_cast<double>(samples.size())))] * 1e6; };
  state.counters["p50_us"] = at(0.50);
  state.counters["p99_us"] = at(0.99);
  state.counters["complete"] = static_cast<double>(complete) / static_cast<double>(samples.size());
}
BENCHMARK(BM_HousePathQuery)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_BakeTestLevel(benchmark::State& state) {
  const auto scene = Level();
  const auto geometry = navbake::CollectGeometry(scene, kLevel, {});
  auto settings = navbake::ReadSettings(scene, kLevel);
  settings.tiled = state.range(0) != 0;
  settings.tileSize = 3.2f;
  for (auto _ : state) benchmark::DoNotOptimize(navbake::Bake(geometry, settings));
}
BENCHMARK(BM_BakeTestLevel)->Arg(0)->Arg(1)->ArgName("tiled")->Unit(benchmark::kMillisecond);

}  // namespace
