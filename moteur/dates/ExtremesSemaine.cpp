#include "moteur/dates/ExtremesSemaine.h"

#include <algorithm>

#include "moteur/dates/ConvertisseurDate.h"

namespace morvelle {

std::optional<Jours> ExtremesSemaine::plusAncienne() const {
  std::optional<Jours> plus;
  for (unsigned j = 0; j < 7; ++j)
    if ((presents_ >> j & 1) != 0 && (!plus || min_[j] < *plus)) plus = min_[j];
  return plus;
}

std::optional<Jours> ExtremesSemaine::plusRecente() const {
  std::optional<Jours> plus;
  for (unsigned j = 0; j < 7; ++j)
    if ((presents_ >> j & 1) != 0 && (!plus || max_[j] > *plus)) plus = max_[j];
  return plus;
}

std::optional<Intervalle> ExtremesSemaine::intervalle() const {
  if (vide()) return std::nullopt;
  return Intervalle{VersJourCivil(*plusAncienne()), VersJourCivil(*plusRecente())};
}

ExtremesSemaine::Decale ExtremesSemaine::Decaler(const ReglagesDates& reglages) const {
  Decale resultat;
  std::optional<Jours> debut, fin;
  for (unsigned j = 0; j < 7; ++j) {
    if ((presents_ >> j & 1) == 0) continue;
    for (Jours d : {min_[j], max_[j]}) {
      const std::optional<Jours> decalee = DateDecalee(reglages, d);
      if (!decalee) {
        resultat.horsCalendrier = true;
        continue;
      }
      debut = debut ? std::min(*debut, *decalee) : *decalee;
      fin = fin ? std::max(*fin, *decalee) : *decalee;
    }
  }
  // Une date restée telle quelle se mêle aux décalées : l'intervalle ne se déduit plus des seuls
  // extrêmes.
  if (debut && !resultat.horsCalendrier) resultat.intervalle = Intervalle{VersJourCivil(*debut), VersJourCivil(*fin)};
  return resultat;
}

}  // namespace morvelle
