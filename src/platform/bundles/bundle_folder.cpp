/*
 * Loads bundles in two phases under load_mutex. Visit first opens each archive still needed and
 * puts the names in dependency order; Load then unpacks in that order and stores each bundle in
 * `loaded`. A missing file, a bad manifest or a cycle is therefore found before any bundle is
 * unpacked. load_mutex is taken before loaded_mutex, which is held just for the map access, so
 * Loaded can answer while a load runs. Background work holds the shared State, so it can finish
 * after the folder object is gone.
 */
#include "platform/bundles/bundle_folder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

#include "platform/bundles/bundle_archive.h"
#include "platform/bundles/bundle_names.h"
#include "platform/engine/log.h"

namespace burrow {
namespace {

// The whole file, or nothing with `error` set ("no file ..." when it does not exist).
std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path, std::uint64_t limit,
                                                  std::string& error) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) {
    error = errno == ENOENT ? fmt::format("no file {}", path.string())
                            : fmt::format("cannot read {}: {}", path.string(), std::strerror(errno));
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[64 << 10];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
    // Tested before the chunk is stored, so `bytes` never grows past `limit` and the subtraction
    // cannot wrap. With a limit of 100 and 90 bytes held, a chunk of 10 passes and one of 11
    // fails.
    if (got > limit - bytes.size()) {
      error = fmt::format("{} is over the archive limit of {} bytes", path.string(), limit);
      return std::nullopt;
    }
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  // fread returns 0 at the end of the file and on an error alike; ferror tells them apart.
  if (std::ferror(file.get())) {
    error = fmt::format("cannot read {}: {}", path.string(), std::strerror(errno));
    return std::nullopt;
  }
  return bytes;
}

// The bundles a load needs, in load order, with the archives of those not loaded yet.
struct Plan {
  // Dependencies stand before the bundles that need them, and the requested bundle is last.
  // Bundles already loaded are listed too, without an entry in `to_unpack`.
  std::vector<std::string> order;
  std::set<std::string, std::less<>> planned;
  std::map<std::string, std::unique_ptr<BundleArchive>, std::less<>> to_unpack;
};

}  // namespace

struct BundleFolder::State {
  std::filesystem::path folder;
  ArchiveLimits limits;
  std::mutex load_mutex;  // one load at a time, so that no bundle is read twice
  mutable std::mutex loaded_mutex;
  // Entries are added but never replaced or removed, so each name keeps the same bundle for the
  // life of the State.
  std::map<std::string, std::shared_ptr<const Bundle>, std::less<>> loaded;

  std::shared_ptr<const Bundle> Loaded(std::string_view name) const {
    std::lock_guard lock(loaded_mutex);
    const auto it = loaded.find(name);
    return it == loaded.end() ? nullptr : it->second;
  }

  // `needed_by` is the bundle whose manifest asked for this one, or null for the requested bundle.
  std::unique_ptr<BundleArchive> OpenArchive(const std::string& name, const std::string* needed_by,
                                             std::string& error) const {
    const std::filesystem::path path = folder / name;
    std::string why;
    auto bytes = ReadFile(path, limits.max_archive_bytes, why);
    if (!bytes) {
      error = needed_by ? fmt::format("bundle '{}' needs '{}': {}", *needed_by, name, why)
                        : fmt::format("bundle '{}': {}", name, why);
      return nullptr;
    }
    auto archive = BundleArchive::Open(std::move(*bytes), limits, why);
    if (!archive) {
      error = fmt::format("bundle '{}' ({}): {}", name, path.string(), why);
      return nullptr;
    }
    // `loaded` is keyed by the requested name, so a renamed file must fail here or its bundle
    // would be stored under a name that is not its own.
    if (archive->Manifest().name != name) {
      error = fmt::format("bundle '{}' ({}): its manifest names bundle '{}'", name, path.string(),
                          archive->Manifest().name);
      return nullptr;
    }
    return archive;
  }

  // Depth first, dependencies before the bundle; `chain` is the path from the requested
  // bundle down to this one, where meeting a name again means a cycle.
  bool Visit(const std::string& name, Plan& plan, std::vector<std::string>& chain, std::string& error) const {
    // `planned` holds finished bundles and `chain` unfinished ones. If a needs b and c, and both
    // need d, the second visit to d ends here and is not taken for a cycle.
    if (plan.planned.contains(name)) return true;
    // With the chain a, b, c and c needing b, the text reads "b -> c -> b", after the name of the
    // requested bundle, a.
    if (const auto repeat = std::find(chain.begin(), chain.end(), name); repeat != chain.end()) {
      std::string cycle;
      for (auto it = repeat; it != chain.end(); ++it) cycle += *it + " -> ";
      error = fmt::format("bundle '{}': dependency cycle {}{}", chain.front(), cycle, name);
      return false;
    }
    std::vector<std::string> dependencies;
    // A loaded bundle is walked as well, so that Dependencies can list what lies below it.
    if (const auto bundle = Loaded(name)) {
      dependencies = bundle->Dependencies();
    } else {
      auto archive = OpenArchive(name, chain.empty() ? nullptr : &chain.back(), error);
      if (!archive) return false;
      dependencies = archive->Manifest().dependencies;
      // The archive keeps the file's bytes until the plan is dropped, so what is unpacked later is
      // exactly what was checked here, even if the file changes in between.
      plan.to_unpack.emplace(name, std::move(archive));
    }
    chain.push_back(name);
    for (const auto& dependency : dependencies)
      if (!Visit(dependency, plan, chain, error)) return false;
    chain.pop_back();
    // Added only after the loop above has placed its dependencies; this is what gives `order` its
    // rule.
    plan.order.push_back(name);
    plan.planned.insert(name);
    return true;
  }

  // The caller holds load_mutex, so no other load can add bundles between planning and unpacking.
  std::optional<Plan> MakePlan(std::string_view name, std::string& error) const {
    // OpenArchive joins the name to the folder path, where "../x" would lead out of it. Names from
    // manifests have passed the same check in ParseBundleManifest.
    if (!IsBundleName(name)) {
      error = fmt::format("bundle {}: not a bundle name", Quoted(name));
      return std::nullopt;
    }
    Plan plan;
    std::vector<std::string> chain;
    if (!Visit(std::string(name), plan, chain, error)) return std::nullopt;
    return plan;
  }

  BundleOutcome Load(std::string_view name, RequestControl& control) {
    if (auto bundle = Loaded(name)) return {std::move(bundle), {}};
    std::lock_guard lock(load_mutex);
    // Looked up again because another load may have stored this bundle while this one waited for
    // the mutex.
    if (auto bundle = Loaded(name)) return {std::move(bundle), {}};

    std::string error;
    auto plan = MakePlan(name, error);
    if (!plan) return Fail(std::move(error));

    std::uint64_t total = 0;
    for (const auto& [_, archive] : plan->to_unpack) total += archive->DeclaredSize();
    std::uint64_t finished = 0;
    for (const auto& bundle_name : plan->order) {
      const auto pending = plan->to_unpack.find(bundle_name);
      if (pending == plan->to_unpack.end()) continue;
      BundleArchive& archive = *pending->second;
      auto bundle = archive.Unpack(
          [&](std::uint64_t unpacked) {
            // With 300 of 400 declared bytes finished and 50 more unpacked, this reports 350 / 400
            // = 0.875. Declared sizes are only what the entries claim, hence the cap at 1, and
            // `total` may be 0.
            if (total > 0) control.SetProgress(std::min(1.0f, static_cast<float>(finished + unpacked) / total));
            return !control.Cancelled();
          },
          error);
      // Tested before `bundle`, so a cancel writes no error line. Bundles stored by earlier turns
      // of the loop stay loaded, after a cancel as after a failure.
      if (control.Cancelled()) return {nullptr, "cancelled"};
      if (!bundle) return Fail(fmt::format("bundle '{}' ({}): {}", bundle_name, (folder / bundle_name).string(), error));
      // Counts the declared size, not the unpacked one, to stay in step with `total`.
      finished += archive.DeclaredSize();
      log::Info("loaded bundle '{}' ({} files)", bundle_name, bundle->Paths().size());
      std::lock_guard loaded_lock(loaded_mutex);
      loaded.emplace(bundle_name, std::move(bundle));
    }
    return {Loaded(name), {}};
  }

  static BundleOutcome Fail(std::string error) {
    log::Error(error);
    return {nullptr, std::move(error)};
  }
};

BundleFolder::BundleFolder(std::filesystem::path folder, ArchiveLimits limits)
    : state_(std::make_shared<State>()) {
  state_->folder = std::move(folder);
  state_->limits = limits;
}

BundleFolder::~BundleFolder() = default;

std::shared_ptr<const Bundle> BundleFolder::Load(std::string_view name) {
  // Nothing else sees this control, so this load cannot be cancelled. The error text is dropped
  // because Fail has already logged it.
  RequestControl control;
  return state_->Load(name, control).bundle;
}

BundleRequest BundleFolder::LoadAsync(std::string name) {
  return BundleRequest([state = state_, name = std::move(name)](RequestControl& control) {
    return state->Load(name, control);
  });
}

std::optional<std::vector<std::string>> BundleFolder::Dependencies(std::string_view name) {
  std::lock_guard lock(state_->load_mutex);
  std::string error;
  // Planning stores nothing in `loaded`, so a later Load reads the archives again.
  auto plan = state_->MakePlan(name, error);
  if (!plan) {
    log::Error(error);
    return std::nullopt;
  }
  // The requested bundle finishes its visit last, so it is the last entry, and a plan that was
  // made has at least that one.
  plan->order.pop_back();
  return std::move(plan->order);
}

std::shared_ptr<const Bundle> BundleFolder::Loaded(std::string_view name) const { return state_->Loaded(name); }

}  // namespace burrow
