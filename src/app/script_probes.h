// The script's probes of a running match, each taking a node path (node_path.h):
//   expect-active PATH          some active node matches
//   expect-inactive PATH        no active node matches
//   expect-count PATH N         exactly N active nodes match
//   expect-text PATH TEXT       the one matching node's UI text equals TEXT, markup included
//                               (the rest of the line; "" for the empty text)
//   expect-time-scale V         the global time scale
//   expect-near PATH X Y Z R    the one matching node's world position within R of (X, Y, Z)
//   expect-far PATH X Y Z R     ... farther than R
//   expect-log-count TEXT N     exactly N log lines so far contain TEXT
#pragma once

namespace burrow {
class Engine;
}

namespace burrow::app {

class ScriptRunner;

void AddProbeCommands(ScriptRunner& script, Engine& engine);

}  // namespace burrow::app
