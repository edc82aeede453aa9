// Réglages de format et de décalage des dates : une valeur que la fenêtre remplit à partir de
// ses contrôles et l'outil en ligne de commande à partir de ses options.
#pragma once

#include <cstdint>

namespace morvelle {

enum class Unite { parJour, parMois, parAn };

struct ReglagesDates {
  bool ordreAmj = true;             // an, mois, jour ; sinon jour, mois, an
  bool millesimeImplicite = false;  // une année sous 99 devient 2000 + année
  std::int64_t nombre = 0;          // nombre d'unités du décalage, positif ou nul
  bool negatif = false;             // décalage vers le passé
  Unite unite = Unite::parJour;
  bool conserverJour = false;  // avancer jusqu'au jour de la semaine d'origine

  std::int64_t Decalage() const { return negatif ? -nombre : nombre; }
};

}  // namespace morvelle
