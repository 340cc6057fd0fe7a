/*
 * Registers nothing: the hook is empty and ignores its context.
 */
#include "match/match_module.h"

namespace burrow::match {

void InstallMatch(ModuleContext&) {}

}  // namespace burrow::match
