/*
 * Marks the list entries that the requested names designate, by comparing normalised keys, and
 * refuses an unknown name.
 */
#include "cli/SelectionChamps.h"

#include "cli/OptionsCommande.h"
#include "moteur/sql/LexeurNoms.h"
#include "moteur/texte/Texte.h"
#include "moteur/texte/TexteAffichable.h"

namespace morvelle {

std::vector<bool> SelectionnerChamps(const std::vector<std::string>& entrees, const std::vector<std::string>& champs) {
  std::vector<std::string> cles;
  cles.reserve(entrees.size());
  // Keys are computed once and keep the order of the entries, so an index is valid in both lists.
  for (const std::string& entree : entrees) cles.push_back(CleNom(entree));

  std::vector<bool> selection(cles.size(), false);
  for (const std::string& champ : champs) {
    const std::string cle = CleNom(champ);
    bool trouve = false;
    for (std::size_t k = 0; k < cles.size(); ++k) {
      // The scan goes on after a match, since several entries can share a key.
      if (cles[k] != cle) continue;
      selection[k] = true;
      trouve = true;
    }
    if (trouve) continue;
    std::string message = "champ inconnu « " + champ + " » ; champs du script :";
    for (const std::string& entree : entrees) message += "\n  " + TexteAffichable(entree);
    throw ErreurUsage(message);
  }
  return selection;
}

}  // namespace morvelle
