// Le moteur tel que la fenêtre et l'outil en ligne de commande le pilotent : catalogue,
// fichiers liés, drapeaux du dernier parcours.
#pragma once

#include <filesystem>

#include "analyse/Catalogue.h"
#include "analyse/FichierEcriture.h"
#include "analyse/FichierLecture.h"
#include "insertions/TraitementInserts.h"

namespace morvelle {

class InterfaceFenetre;

class Moteur {
 public:
  explicit Moteur(InterfaceFenetre& fenetre) : fenetre_(fenetre) {}

  void LierScript(const std::filesystem::path& chemin) { fScript_.Lier(chemin); }
  void LierSortie(const std::filesystem::path& chemin) { fSortie_.Lier(chemin); }

  // Lit les définitions du script lié ; vrai quand des colonnes date ont été trouvées.
  // Lève ErreurFichier.
  bool AnalyserCreate();
  bool insertTrouve() const { return insertTrouve_; }

  // enAnalyse : parcours d'analyse (remplit les intervalles) ; sinon mise à jour vers la sortie
  // liée. Lève ErreurFichier.
  void TraiterInserts(bool enAnalyse);
  bool datesValides() const { return resultat_.datesValides; }
  bool formatPlausible() const { return resultat_.formatPlausible; }

  const Catalogue& catalogue() const { return catalogue_; }

 private:
  InterfaceFenetre& fenetre_;
  Catalogue catalogue_;
  FichierLecture fScript_;
  FichierEcriture fSortie_;
  bool insertTrouve_ = false;
  ResultatPasse resultat_;
};

}  // namespace morvelle
