#include "cli/ListeIntervalles.h"

#include <chrono>

#include "analyse/Catalogue.h"
#include "insertions/Calendrier.h"

namespace morvelle {

std::string TexteIso(DateSerie d) {
  std::chrono::year_month_day jour = VersJourCivil(d);
  char texte[16];
  std::snprintf(texte, sizeof texte, "%04d-%02u-%02u", static_cast<int>(jour.year()),
                static_cast<unsigned>(jour.month()), static_cast<unsigned>(jour.day()));
  return texte;
}

void EcrireIntervalles(const Catalogue& catalogue, std::FILE* flux) {
  for (std::size_t k = 0; k < catalogue.nbLignesCh(); ++k) {
    const ChampDate& champ = catalogue.Champ(catalogue.lienCh[k]);
    std::string ligne = catalogue.EntreeChamp(k);
    if (champ.dateRelevee) {
      ligne += '\t';
      ligne += TexteIso(champ.dateMin);
      ligne += '\t';
      ligne += TexteIso(champ.dateMax);
      ligne += '\n';
    } else {
      ligne += "\t-\t-\n";
    }
    std::fwrite(ligne.data(), 1, ligne.size(), flux);
  }
}

}  // namespace morvelle
