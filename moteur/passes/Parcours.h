// Une lecture complète d'un script : le lexeur et le lecteur d'instructions sur une fenêtre de
// lecture, la sortie écrite au fil de l'eau quand il y en a une.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "moteur/dates/ReglagesDates.h"
#include "moteur/sql/LecteurScript.h"

namespace morvelle {

class Catalogue;
class Observateur;
class SortieScript;
class SourceScript;
struct RapportPasse;

struct ResultatParcours {
  bool insertTrouve = false;
  std::vector<std::string> tablesInconnues;  // tables nommées par un INSERT avant d'être connues
};

// Lève ErreurFichier et Interruption ; la sortie est alors laissée à l'appelant, qui l'abandonne.
ResultatParcours Parcourir(SourceScript& source, SortieScript* sortie, Catalogue& catalogue,
                           const ParametresLecture& parametres, const ReglagesDates& dates, RapportPasse& rapport,
                           Observateur& observateur, std::size_t tailleBloc = 0);

}  // namespace morvelle
