// The content's project file ("project.json"): which scene the game starts in.
#pragma once

#include <string>

namespace burrow {
class Resources;
}

namespace burrow::app {

// "firstScene" of project.json; "StartScene" without the file, or with an error line when
// the file lacks a usable name.
std::string FirstScene(Resources& resources);

}  // namespace burrow::app
