// Champs choisis pour une mise à jour : par leur rang dans la liste des champs (la fenêtre), par
// leur nom (l'outil en ligne de commande), ou tous.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace morvelle {

struct Selection {
  bool tous = false;
  std::vector<bool> parIndice;    // parIndice[k] : l'entrée k de la liste des champs est choisie
  std::vector<std::string> noms;  // « Table.colonne », sans casse ASCII ni guillemets d'identifiant

  bool Contient(std::size_t indice, std::string_view entree) const;
  // Les noms de `noms` qui ne désignent aucune des `entrees` de la liste des champs, dans leur ordre.
  std::vector<std::string> NomsInconnus(const std::vector<std::string>& entrees) const;
};

}  // namespace morvelle
