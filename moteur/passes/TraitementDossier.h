// Un dossier d'export (mydumper et ses semblables : un fichier par table, ou par morceau de
// table) traité comme un seul script : les définitions de tous ses scripts forment un catalogue,
// puis chaque script est relevé ou mis à jour sur des fils de travail, plusieurs à la fois. Les
// champs, les intervalles et le compte rendu sont ceux du dossier entier, les mêmes quel que soit
// le nombre de fils. Comme Moteur : réglages et sélection entrent comme des valeurs, les
// résultats en sortent comme des valeurs ; lève ErreurFichier et Interruption.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "moteur/dates/Jours.h"
#include "moteur/dates/ReglagesDates.h"
#include "moteur/passes/Moteur.h"
#include "moteur/sql/RapportPasse.h"
#include "moteur/sql/Selection.h"

namespace morvelle {

class Observateur;

struct ResultatDossier {
  std::vector<std::string> champs;                     // « Table.colonne », dans l'ordre des définitions du dossier
  std::vector<std::optional<Intervalle>> intervalles;  // relevé : un par champ
  RapportPasse rapport;                                // les valeurs non converties nomment leur fichier
  std::size_t nbReecrits = 0;  // mise à jour : scripts où des valeurs ont changé ; le reste est copié
};

class TraitementDossier {
 public:
  // `nbFils` : fils de travail, 0 pour un par cœur (8 au plus), 1 pour un fichier à la fois.
  TraitementDossier(std::filesystem::path dossier, const ReglagesAnalyse& analyse, unsigned nbFils = 0)
      : dossier_(std::move(dossier)), analyse_(analyse), nbFils_(nbFils) {}

  // Champs du dossier et intervalle de chacun sur tous ses scripts.
  ResultatDossier Relever(const ReglagesDates& dates, Observateur& observateur) const;

  // Écrit le dossier `sortie` : mêmes noms de fichiers ; un script où une valeur change est écrit
  // comme la mise à jour d'un script l'écrit (CR LF, compressé comme il l'était), tout autre
  // fichier est copié octet pour octet. La sortie n'apparaît qu'entière, à la fin ; elle ne peut
  // être ni le dossier lu, ni dedans, ni le contenir. `verifier` voit la liste des champs avant
  // qu'elle ne remplace la cible, et peut encore lever pour l'abandonner. Sans colonne date, rien
  // n'est écrit.
  ResultatDossier MettreAJour(const std::filesystem::path& sortie, const Selection& selection,
                              const ReglagesDates& dates, Observateur& observateur,
                              const std::function<void(const std::vector<std::string>&)>& verifier = {}) const;

 private:
  std::filesystem::path dossier_;
  ReglagesAnalyse analyse_;
  unsigned nbFils_;
};

}  // namespace morvelle
