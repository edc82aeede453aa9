#include "moteur/sql/RapportPasse.h"

#include "moteur/texte/TexteAffichable.h"

namespace morvelle {

ValeurNonConvertie* RapportPasse::Noter() {
  datesValides = false;
  ++nbNonConverties;
  if (nonConverties.size() >= nbNonConvertiesGardees) return nullptr;
  return &nonConverties.emplace_back();
}

std::vector<std::string> RapportPasse::LignesNonConverties(const std::vector<std::string>& champs) const {
  std::vector<std::string> lignes;
  for (const ValeurNonConvertie& v : nonConverties) {
    std::string ligne = "ligne " + std::to_string(v.ligne) + "\t";
    // Nom et valeur en texte affichable : une ligne par valeur, et rien du script n'y agit sur
    // un terminal.
    if (!v.table.empty())
      ligne += TexteAffichable(v.table);
    else if (v.champ < champs.size())
      ligne += TexteAffichable(champs[v.champ]);
    ligne += '\t';
    ligne += TexteAffichable(v.texte);
    lignes.push_back(std::move(ligne));
  }
  if (nbNonConverties > nonConverties.size())
    lignes.push_back("\u2026 et " + std::to_string(nbNonConverties - nonConverties.size()) +
                     " autres valeurs non converties");
  return lignes;
}

}  // namespace morvelle
