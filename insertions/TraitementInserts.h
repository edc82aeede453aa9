// Parcours des instructions INSERT d'un script : analyse (relevé des intervalles) ou mise à
// jour (écriture du script de sortie).
#pragma once

namespace morvelle {

class Catalogue;
class FichierEcriture;
class FichierLecture;
class InterfaceFenetre;

struct ResultatPasse {
  bool datesValides = true;
  bool formatPlausible = true;
};

// fSortie est nul pour le parcours d'analyse. Lève ErreurFichier ; les fichiers sont alors
// fermés et la cible de sortie reste telle qu'elle était.
ResultatPasse TraiterInserts(FichierLecture& fScript, FichierEcriture* fSortie, Catalogue& catalogue,
                             InterfaceFenetre& fenetre);

}  // namespace morvelle
