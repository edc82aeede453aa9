// Ce qu'un parcours rend : drapeaux du compte rendu de fin et valeurs restées telles quelles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace morvelle {

struct ValeurNonConvertie {
  long ligne = 0;         // ligne de l'entrée où la valeur commence, à partir de 1
  std::size_t champ = 0;  // rang du champ dans la liste des champs
  std::string texte;      // la valeur telle que le script l'écrit, quotes comprises
  // Une instruction de la table qui n'a pu être lue : la table, au lieu du champ.
  std::string table;
};

struct RapportPasse {
  static constexpr std::size_t nbNonConvertiesGardees = 20;

  bool datesValides = true;
  bool formatPlausible = true;
  bool dateValideVue = false;  // une date valide a été lue (la zone du nombre vide devient « 0 »)
  std::vector<ValeurNonConvertie> nonConverties;  // les premières, dans l'ordre de l'entrée
  std::uint64_t nbNonConverties = 0;

  // Une valeur non convertie de plus : l'entrée à remplir, nulle quand les 20 premières sont déjà
  // gardées.
  ValeurNonConvertie* Noter();

  // « ligne N<TAB>Table.colonne<TAB>VALEUR » (« Table » pour une instruction non lue), au plus 20, puis « … et K autres
  // valeurs non converties » quand il y en a davantage. `champs` : les entrées de la liste des champs.
  std::vector<std::string> LignesNonConverties(const std::vector<std::string>& champs) const;
};

}  // namespace morvelle
