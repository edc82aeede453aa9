/*
 * Decides whether a date field belongs to the selection by trying the general flag, then the
 * field's rank, then its normalised name, and reports the requested names that match no field.
 */
#include "moteur/sql/Selection.h"

#include "moteur/sql/LexeurNoms.h"
#include "moteur/texte/Texte.h"

namespace morvelle {

bool Selection::Contient(std::size_t indice, std::string_view entree) const {
  if (tous) return true;
  // A rank past the end of parIndice counts as not chosen, so the vector may be shorter than the
  // field list.
  if (indice < parIndice.size() && parIndice[indice]) return true;
  // Comme --champ : ni la casse ASCII ni les guillemets d'identifiant ne comptent.
  if (noms.empty()) return false;
  const std::string cle = CleNom(entree);
  for (const std::string& nom : noms)
    if (CleNom(nom) == cle) return true;
  return false;
}

std::vector<std::string> Selection::NomsInconnus(const std::vector<std::string>& entrees) const {
  std::vector<std::string> inconnus;
  for (const std::string& nom : noms) {
    const std::string cle = CleNom(nom);
    bool trouve = false;
    for (const std::string& entree : entrees) trouve = trouve || CleNom(entree) == cle;
    if (!trouve) inconnus.push_back(nom);
  }
  return inconnus;
}

}  // namespace morvelle
