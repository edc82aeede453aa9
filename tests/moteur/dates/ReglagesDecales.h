// Réglages d'un cas de test avec un décalage signé, tel que la fenêtre le remplit (un nombre et un sens).
#pragma once

#include <cstdint>

#include "moteur/dates/ReglagesDates.h"

namespace morvelle::test {

inline ReglagesDates Decales(ReglagesDates reglages, std::int64_t decalage) {
  reglages.negatif = decalage < 0;
  reglages.nombre = decalage < 0 ? -decalage : decalage;
  return reglages;
}

}  // namespace morvelle::test
