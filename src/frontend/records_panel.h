// The records panel over the start screen ("RecordsPanel", opened by "RecordsBtn_Inter"): one
// row a mode and difficulty with the matches played and won, the best time (the fastest catch,
// the longest survival) and the win streak with its best. Read from the records each time it
// opens; "CloseRecordsBtn_Inter" closes it.
#pragma once

#include "progress/match_records.h"
#include "shell/panels/base_panel.h"

#include <array>
#include <string>

namespace burrow::frontend {

// The texts of one row, in the order of its columns.
std::array<std::string, 6> RecordRowTexts(progress::MatchMode mode, progress::Difficulty level,
                                          const progress::MatchRecord& record);

class RecordsPanel : public shell::BasePanel {
 public:
  using BasePanel::BasePanel;
  // Hidden until opened. Its buttons were registered by the start panel it lies in.
  void Start() override;
  void Open();
};

}  // namespace burrow::frontend
