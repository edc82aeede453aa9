// L'heure qui suit une date dans une valeur (« '2004-01-31 10:30:00.25' »), pour comparer deux
// date-heures du même jour.
#pragma once

#include <cstdint>
#include <string_view>

namespace morvelle {

inline constexpr std::int64_t microsecondesParJour = std::int64_t{86400} * 1000000;

// Microsecondes depuis minuit de la première heure « H:MM[:SS[.fraction]] » de la valeur ; 0
// quand elle n'en a pas. Le fuseau qui peut suivre n'est pas lu.
std::int64_t MicrosecondesDuJour(std::string_view valeur);

}  // namespace morvelle
