/*
 * Opening the panel takes the records from the preferences store, writes one row of texts for each
 * pairing of mode and difficulty, and then shows the panel. Rows are found by a name built from
 * mode and level, and cells by the column names, so the template's node names must match both. A
 * missing row or cell is passed over and the rest are still filled.
 */
#include "frontend/records_panel.h"

#include "frontend/panel_access.h"
#include "platform/engine/node.h"
#include "platform/ui/text.h"
#include "shell/panels/find_tool.h"

#include <fmt/format.h>

namespace burrow::frontend {
namespace {

// Open pairs these with the texts of RecordRowTexts by index, so the two must keep the same order.
constexpr std::array<const char*, 6> kColumns = {"Mode", "Level", "Played", "Won", "Best", "Streak"};

std::string RowName(progress::MatchMode mode, progress::Difficulty level) {
  return fmt::format("RecordRow_{}_{}", progress::MatchModeName(mode), progress::DifficultyName(level));
}

}  // namespace

std::array<std::string, 6> RecordRowTexts(progress::MatchMode mode, progress::Difficulty level,
                                          const progress::MatchRecord& record) {
  const bool catching = mode == progress::MatchMode::Catch;
  // The two modes keep their best in different fields; zero or less counts as no time yet and
  // shows as a dash.
  const std::int32_t best = catching ? record.bestCatch : record.longestSurvival;
  return {std::string(progress::MatchModeLabel(mode)),
          std::string(progress::DifficultyLabel(level)),
          std::to_string(record.played),
          std::to_string(record.won),
          best > 0 ? fmt::format("{} {}", catching ? "最快" : "最久", progress::RecordTimeText(best)) : "—",
          fmt::format("{} ({})", record.streak, record.bestStreak)};
}

void RecordsPanel::Start() {
  Hide();
  AddBtnOnClick("CloseRecordsBtn_Inter", [this] { Hide(); });
}

void RecordsPanel::Open() {
  const progress::MatchRecords records(Prefs(engine()));
  for (progress::MatchMode mode : progress::kMatchModes)
    for (progress::Difficulty level : progress::kDifficulties) {
      const std::string name = RowName(mode, level);
      const Handle<burrow::Node> row = shell::FindTool::ToFindChild(Node.Get(), name);
      if (!row) continue;  // the search said which
      const std::array<std::string, 6> texts = RecordRowTexts(mode, level, records.Get(mode, level));
      for (std::size_t i = 0; i < kColumns.size(); ++i)
        if (const Handle<Text> cell = shell::FindUITool::FindUIComponent<Text>(row.Get(), kColumns[i]))
          cell->SetText(texts[i]);
    }
  Show();
}

}  // namespace burrow::frontend
