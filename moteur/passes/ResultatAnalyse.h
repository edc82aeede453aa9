// Ce que la lecture d'un script rend : ses champs date et, une fois relevées, leurs dates. La
// fenêtre et l'outil en ligne de commande le gardent et le rendent au moteur pour la mise à jour.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "moteur/dates/Jours.h"
#include "moteur/sql/Catalogue.h"
#include "moteur/sql/RapportPasse.h"

namespace morvelle {

struct ResultatAnalyse {
  Catalogue catalogue;
  bool insertTrouve = false;       // le script de création contient des INSERT
  bool datesRelevees = false;      // les dates des INSERT ont été relevées
  std::filesystem::path creation;  // le script des définitions : la mise à jour ne l'écrase pas
  // Le script dont les INSERT ont été (ou seront) relevés : celui que la mise à jour recopie.
  std::filesystem::path inserts;
  RapportPasse rapport;  // celui du relevé

  // Entrées de la liste des champs, « Table.colonne », dans l'ordre du catalogue.
  std::vector<std::string> champs() const { return catalogue.EntreesChamps(); }
  std::vector<std::optional<Intervalle>> intervalles() const { return catalogue.Intervalles(); }
};

// Ce que la mise à jour rend.
struct ResultatMiseAJour {
  RapportPasse rapport;
  // Le script tel qu'il est désormais : les mêmes dates, sauf après une mise à jour écrite sur le
  // script lu lui-même, dont les dates relevées sont alors celles qui ont été écrites.
  ResultatAnalyse analyse;
};

}  // namespace morvelle
