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

  // Décalage en jours qui amène `plusRecente` à `cible` ; avec conserverJour, le nombre de
  // semaines entières qui l'en approche le plus sans la dépasser, dans un sens comme dans
  // l'autre : le jour de la semaine ne bouge pas.
  void AllerJusqua(std::int64_t plusRecente, std::int64_t cible) {
    std::int64_t ecart = cible - plusRecente;
    if (conserverJour) ecart = ecart / 7 * 7;  // division tronquée vers zéro : jamais au-delà
    unite = Unite::parJour;
    negatif = ecart < 0;
    nombre = negatif ? -ecart : ecart;
  }
};

}  // namespace morvelle
