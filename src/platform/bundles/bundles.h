// Asset bundles: zip archives of templates and their resources (JSON node trees, PNG, WAV,
// glTF), loaded from a folder or downloaded, each carrying a manifest of its dependencies.
// The one header game code includes.
//
// An archive holds its files under paths like "MainChar/Rabbit3.json" and, at its root, the
// manifest "bundle.json":
//
//   { "name": "cube_wall.001", "dependencies": ["walls.001", "materials.001"] }
//
// "name" is the bundle's name and, in a bundle folder, its file name (no extension is added:
// the bundle "cube_wall.001" is the file "AssetsBundles/cube_wall.001"). "dependencies" is
// optional and names the bundles to load first. No other keys are allowed.
//
// An archive is rejected as a whole, with an error line, when any entry name could leave the
// bundle's folder (absolute, "..", ".", empty parts, backslash, drive prefix), when two
// entries share a name, when a limit (ArchiveLimits) is passed, when an entry fails its CRC,
// or when the manifest is missing or does not parse. Nothing in it is used before all of it
// has been unpacked and checked.
//
//   auto& bundles = Engine::Current().Service<BundleService>();    // folder "AssetsBundles/"
//   auto bundle = bundles.Load("cube_wall.001");            // dependencies first, each once
//   if (bundle) bundles.Instantiate(*bundle, "CubeWall");   // the template "CubeWall.json"
//
//   BundleRequest request = bundles.LoadAsync("cube_wall.001");   // or bundles.Download(url)
//   co_await request.Operation();                                 // in a routine
//   if (auto b = request.Result()) ...
//
// Bundles and their bytes are immutable and may be read from any thread; a BundleRequest is
// polled by its owner only.
#pragma once

#include "platform/bundles/bundle.h"
#include "platform/bundles/bundle_download.h"
#include "platform/bundles/bundle_folder.h"
#include "platform/bundles/bundle_request.h"
#include "platform/bundles/bundle_service.h"
