// Date du calendrier comptée en jours depuis le 1er janvier 1970 (l'origine de sys_days).
#pragma once

#include <chrono>
#include <cstdint>

namespace morvelle {

using Jours = std::int32_t;

inline std::chrono::year_month_day VersJourCivil(Jours j) {
  return std::chrono::year_month_day{std::chrono::sys_days{std::chrono::days{j}}};
}

// Plus ancienne et plus récente date relevées pour un champ.
struct Intervalle {
  std::chrono::year_month_day debut;
  std::chrono::year_month_day fin;
};

}  // namespace morvelle
