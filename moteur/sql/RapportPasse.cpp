#include "moteur/sql/RapportPasse.h"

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
    if (!v.table.empty())
      ligne += v.table;
    else if (v.champ < champs.size())
      ligne += champs[v.champ];
    // Un saut de ligne ou un CR de la valeur s'écrit \n ou \r : une ligne par valeur.
    ligne += '\t';
    for (char c : v.texte) {
      if (c == '\n')
        ligne += "\\n";
      else if (c == '\r')
        ligne += "\\r";
      else
        ligne += c;
    }
    lignes.push_back(std::move(ligne));
  }
  if (nbNonConverties > nonConverties.size())
    lignes.push_back("\u2026 et " + std::to_string(nbNonConverties - nonConverties.size()) +
                     " autres valeurs non converties");
  return lignes;
}

}  // namespace morvelle
