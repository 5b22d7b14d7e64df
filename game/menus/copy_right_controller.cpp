/*
 * Fills the label once, at start, with the year of the system clock's UTC date and the company
 * line; without a label nothing happens, and CompanyLine formats whatever year it is given.
 */
#include "game/menus/copy_right_controller.h"

#include <chrono>

#include <fmt/format.h>

namespace game {

std::string CopyRightController::CompanyLine(int year, const std::string& line) {
  return fmt::format("\u00a9 {} {}", year, line);
}

void CopyRightController::Start() {
  engine::Text* label = _copyRightText.get();
  if (!label) return;
  const auto today =
      std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
  label->text = CompanyLine(static_cast<int>(today.year()), companyLine);
}

}  // namespace game
