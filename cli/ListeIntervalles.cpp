#include "cli/ListeIntervalles.h"

#include "moteur/texte/TexteAffichable.h"

namespace morvelle {

std::string TexteIso(const std::chrono::year_month_day& jour) {
  char texte[16];
  std::snprintf(texte, sizeof texte, "%04d-%02u-%02u", static_cast<int>(jour.year()),
                static_cast<unsigned>(jour.month()), static_cast<unsigned>(jour.day()));
  return texte;
}

void EcrireIntervalles(const std::vector<std::string>& champs,
                       const std::vector<std::optional<Intervalle>>& intervalles, std::FILE* flux) {
  for (std::size_t k = 0; k < champs.size(); ++k) {
    std::string ligne = TexteAffichable(champs[k]);
    if (k < intervalles.size() && intervalles[k]) {
      ligne += '\t' + TexteIso(intervalles[k]->debut) + '\t' + TexteIso(intervalles[k]->fin) + '\n';
    } else {
      ligne += "\t-\t-\n";
    }
    std::fwrite(ligne.data(), 1, ligne.size(), flux);
  }
}

}  // namespace morvelle
