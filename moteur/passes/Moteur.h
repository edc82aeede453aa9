// Le moteur tel que la fenêtre, l'outil en ligne de commande et les tests le pilotent : les
// réglages, la sélection et le script déjà lu entrent comme des valeurs, les champs, les dates
// relevées et le compte rendu en sortent comme des valeurs ; le moteur ne garde rien d'une
// passe à l'autre. Lève ErreurFichier et Interruption ; une passe qui échoue ne rend rien.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "moteur/dates/ReglagesDates.h"
#include "moteur/passes/Observateur.h"
#include "moteur/passes/ResultatAnalyse.h"
#include "moteur/sql/Selection.h"

namespace morvelle {

class SortieScript;

struct ReglagesAnalyse {
  bool horodatages = false;  // les colonnes TIMESTAMP… sont des colonnes date
};

class Moteur {
 public:
  // Un fichier ordinaire (compressé ou non) se relit ; un tube ou l'entrée standard (« - ») non.
  static bool Relisible(const std::filesystem::path& script);

  // Lit les définitions du script de création. Quand il contient lui-même des INSERT, leurs
  // dates sont relevées dans la même lecture (datesRelevees). Avec `relever` faux, seules les
  // définitions sont lues.
  ResultatAnalyse AnalyserCreate(const std::filesystem::path& creation, const ReglagesAnalyse& analyse,
                                 const ReglagesDates& dates, Observateur& observateur, bool relever = true) const;

  // Relevé des dates d'un script d'insertions pour les champs de `definitions`.
  ResultatAnalyse ReleverDates(const ResultatAnalyse& definitions, const std::filesystem::path& inserts,
                               const ReglagesDates& dates, Observateur& observateur) const;

  // Script d'insertions demandé quand le script de création n'a pas d'INSERT ; vide : aucun.
  using DemandeInserts = std::function<std::optional<std::filesystem::path>(const ResultatAnalyse& definitions)>;
  // La lecture d'un script telle que les deux faces la font, passes dans l'ordre : avec
  // `inserts`, les définitions de `creation` puis les dates de `inserts` ; sans, les définitions
  // et les dates de `creation`, puis, s'il n'a pas d'INSERT, celles du script que `demander`
  // donne. Sans champ date, rien d'autre n'est lu ni demandé. Avec `relever` faux, seules les
  // définitions sont lues, et le script d'insertions retenu pour la mise à jour qui suit.
  ResultatAnalyse LireScripts(const std::filesystem::path& creation,
                              const std::optional<std::filesystem::path>& inserts, const DemandeInserts& demander,
                              const ReglagesAnalyse& analyse, const ReglagesDates& dates, Observateur& observateur,
                              bool relever = true) const;

  // Mise à jour : écrit `sortie`, copie du script d'insertions de `script` où seules les dates
  // des champs choisis ont changé.
  ResultatMiseAJour MettreAJour(const ResultatAnalyse& script, const std::filesystem::path& sortie,
                                const Selection& selection, const ReglagesDates& dates, Observateur& observateur) const;

  // Définitions et mise à jour d'un seul script en une lecture : les tables entrent au catalogue
  // à mesure que leurs définitions viennent (chaque définition avant ses INSERT, comme tout
  // export les écrit). Un script qui se relit est relu quand un INSERT nomme une table définie
  // plus loin. Sert aux tubes et à l'entrée standard, qui ne se lisent qu'une fois.
  // `verifier` voit la liste des champs avant que la sortie ne remplace la cible, et peut
  // encore lever pour l'abandonner. Sans colonne date, rien n'est écrit.
  ResultatMiseAJour MettreAJourEnUneLecture(
      const std::filesystem::path& script, const std::filesystem::path& sortie, const ReglagesAnalyse& analyse,
      const Selection& selection, const ReglagesDates& dates, Observateur& observateur,
      const std::function<void(const std::vector<std::string>&)>& verifier = {}) const;

 private:
  ResultatMiseAJour MettreAJourVers(const ResultatAnalyse& script, SortieScript& fSortie, const Selection& selection,
                                    const ReglagesDates& dates, Observateur& observateur) const;
};

}  // namespace morvelle
