// Le moteur tel que la fenêtre, l'outil en ligne de commande et les tests le pilotent : les
// réglages et la sélection entrent comme des valeurs, les champs, les intervalles et le compte
// rendu en sortent comme des valeurs. Lève ErreurFichier et Interruption.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "moteur/dates/Jours.h"
#include "moteur/dates/ReglagesDates.h"
#include "moteur/passes/Observateur.h"
#include "moteur/sql/Catalogue.h"
#include "moteur/sql/RapportPasse.h"
#include "moteur/sql/Selection.h"

namespace morvelle {

class SortieScript;

struct ReglagesAnalyse {
  bool horodatages = false;  // les colonnes TIMESTAMP… sont des colonnes date
};

class Moteur {
 public:
  // Lit les définitions du script de création. Quand il contient lui-même des INSERT, leurs
  // dates sont relevées dans la même lecture : intervallesPrets() est alors vrai.
  // Avec `relever` faux, seules les définitions sont lues (la mise à jour suit).
  void AnalyserCreate(const std::filesystem::path& creation, const ReglagesAnalyse& analyse, const ReglagesDates& dates,
                      Observateur& observateur, bool relever = true);
  bool insertTrouve() const { return insertTrouve_; }
  bool intervallesPrets() const { return intervallesPrets_; }
  // Entrées de la liste des champs, « Table.colonne », dans l'ordre du catalogue.
  const std::vector<std::string>& champs() const { return champs_; }

  // Relevé des dates d'un script d'insertions (autre que le script de création, ou le même
  // quand le relevé n'a pas été fait en le lisant).
  void ReleverDates(const std::filesystem::path& inserts, const ReglagesDates& dates, Observateur& observateur);
  // Une entrée par champ ; vide quand aucune date n'a été relevée.
  const std::vector<std::optional<Intervalle>>& intervalles() const { return intervalles_; }
  // Compte rendu du dernier parcours (relevé ou mise à jour).
  const RapportPasse& rapport() const { return rapport_; }

  // Mise à jour : écrit `sortie`, copie de `inserts` où seules les dates des champs choisis ont
  // changé. Les intervalles ne bougent pas.
  RapportPasse MettreAJour(const std::filesystem::path& inserts, const std::filesystem::path& sortie,
                           const Selection& selection, const ReglagesDates& dates, Observateur& observateur);

  // Définitions et mise à jour d'un seul script en une lecture : les tables entrent au catalogue
  // à mesure que leurs définitions viennent (chaque définition avant ses INSERT, comme tout
  // export les écrit). Un script qui se relit est relu quand un INSERT nomme une table définie
  // plus loin. Sert aux tubes et à l'entrée standard, qui ne se lisent qu'une fois.
  // `verifier` voit la liste des champs avant que la sortie ne remplace la cible, et peut
  // encore lever pour l'abandonner. Sans colonne date, rien n'est écrit.
  RapportPasse MettreAJourEnUneLecture(const std::filesystem::path& script, const std::filesystem::path& sortie,
                                       const ReglagesAnalyse& analyse, const Selection& selection,
                                       const ReglagesDates& dates, Observateur& observateur,
                                       const std::function<void(const std::vector<std::string>&)>& verifier = {});

  const Catalogue& catalogue() const { return catalogue_; }

 private:
  void Adopter(Catalogue&& catalogue);
  RapportPasse MettreAJourVers(const std::filesystem::path& inserts, SortieScript& fSortie, const Selection& selection,
                               const ReglagesDates& dates, Observateur& observateur);

  Catalogue catalogue_;
  std::filesystem::path creation_;  // script des définitions de la dernière analyse
  std::vector<std::string> champs_;
  std::vector<std::optional<Intervalle>> intervalles_;
  RapportPasse rapport_;
  bool insertTrouve_ = false;
  bool intervallesPrets_ = false;
};

}  // namespace morvelle
