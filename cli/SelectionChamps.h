// Sélection des entrées de la liste des champs désignées par --champ.
#pragma once

#include <string>
#include <vector>

namespace morvelle {

// selection[k] est vrai quand l'entrée k de la liste des champs est nommée par un des champs.
// Un nom désigne toutes les entrées de ce nom, sans tenir compte de la casse ASCII ni des
// guillemets d'identifiant. Lève ErreurUsage sur un nom inconnu, avec la liste des champs.
std::vector<bool> SelectionnerChamps(const std::vector<std::string>& entrees, const std::vector<std::string>& champs);

}  // namespace morvelle
