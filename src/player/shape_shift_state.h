// The shape-shift's statics, held by the running engine (see Melt's accessors).
#pragma once

namespace burrow::player {

struct MeltStatics {
  bool UseEffect = false;
  bool IsDisappear = false;
  bool RecoverEffect = false;
  bool IsAppear = false;
};

}  // namespace burrow::player
