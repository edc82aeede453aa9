// Sélection des entrées de la liste des champs désignées par --champ.
#pragma once

#include <string>
#include <vector>

namespace morvelle {

class Catalogue;

// selection[k] est vrai quand l'entrée k de la liste des champs est nommée par un des champs.
// Un nom désigne toutes les entrées de ce nom. Lève ErreurUsage sur un nom inconnu, avec la
// liste des champs du script.
std::vector<bool> SelectionnerChamps(const Catalogue& catalogue, const std::vector<std::string>& champs);

}  // namespace morvelle
