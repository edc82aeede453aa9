/*
 * Tells whether a field is chosen, by the global flag, its rank or its name; one suffices.
 */
#include "moteur/passes/Selection.h"

#include "moteur/texte/Texte.h"

namespace morvelle {

bool Selection::Contient(std::size_t indice, std::string_view entree) const {
  if (tous) return true;
  // A rank beyond the end of parIndice is allowed and falls through to the names.
  if (indice < parIndice.size() && parIndice[indice]) return true;
  for (const std::string& nom : noms)
    if (EgalSansCasse(nom, entree)) return true;
  return false;
}

}  // namespace morvelle
