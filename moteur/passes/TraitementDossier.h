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

#include "moteur/dates/ReglagesDates.h"
#include "moteur/passes/Moteur.h"
#include "moteur/passes/ResultatAnalyse.h"
#include "moteur/sql/Selection.h"

namespace morvelle {

class Observateur;

class TraitementDossier {
 public:
  // `nbFils` : fils de travail, 0 pour un par cœur (8 au plus), 1 pour un fichier à la fois.
  TraitementDossier(std::filesystem::path dossier, const ReglagesAnalyse& analyse, unsigned nbFils = 0)
      : dossier_(std::move(dossier)), analyse_(analyse), nbFils_(nbFils) {}

  // Catalogue du dossier (ses champs dans l'ordre de ses définitions) et dates relevées dans tous
  // ses scripts ; `creation` et `inserts` nomment le dossier. Les valeurs non converties du
  // compte rendu nomment leur fichier.
  ResultatAnalyse Relever(const ReglagesDates& dates, Observateur& observateur) const;

  // Écrit le dossier `sortie` : mêmes noms de fichiers ; un script où une valeur change est écrit
  // comme la mise à jour d'un script l'écrit (CR LF, compressé comme il l'était), tout autre
  // fichier est copié octet pour octet. La sortie n'apparaît qu'entière, à la fin ; elle ne peut
  // être ni le dossier lu, ni dedans, ni le contenir. `verifier` voit la liste des champs avant
  // qu'elle ne remplace la cible, et peut encore lever pour l'abandonner. Sans colonne date, rien
  // n'est écrit.
  ResultatMiseAJour MettreAJour(const std::filesystem::path& sortie, const Selection& selection,
                                const ReglagesDates& dates, Observateur& observateur,
                                const std::function<void(const std::vector<std::string>&)>& verifier = {}) const;

 private:
  std::filesystem::path dossier_;
  ReglagesAnalyse analyse_;
  unsigned nbFils_;
};

}  // namespace morvelle
