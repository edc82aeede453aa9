#include "cli/SelectionChamps.h"

#include "analyse/Catalogue.h"
#include "analyse/Texte.h"
#include "cli/OptionsCommande.h"

namespace morvelle {

std::vector<bool> SelectionnerChamps(const Catalogue& catalogue, const std::vector<std::string>& champs) {
  // Clé de chaque entrée : ni guillemets d'identifiant ni casse ASCII, comme pour l'argument.
  std::vector<std::string> cles;
  cles.reserve(catalogue.nbLignesCh());
  for (const LienChamp& l : catalogue.lienCh) {
    const TableDate& table = catalogue.tables[l.t];
    cles.push_back(CleNom(table.nomTable) + "." + CleNom(table.champs[l.c].nomChamp));
  }

  std::vector<bool> selection(cles.size(), false);
  for (const std::string& champ : champs) {
    std::string cle = CleNom(champ);
    bool trouve = false;
    for (std::size_t k = 0; k < cles.size(); ++k) {
      if (cles[k] != cle) continue;
      selection[k] = true;
      trouve = true;
    }
    if (trouve) continue;
    std::string message = "champ inconnu « " + champ + " » ; champs du script :";
    for (std::size_t k = 0; k < catalogue.nbLignesCh(); ++k) message += "\n  " + catalogue.EntreeChamp(k);
    throw ErreurUsage(message);
  }
  return selection;
}

}  // namespace morvelle
