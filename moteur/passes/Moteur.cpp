/*
 * Drives passes of Parcourir over scripts, either to catalogue tables and collect dates or to
 * write an updated script. An analysis yields a ResultatAnalyse, which an update copies, completes
 * with the selection and uses to write the output. A table can be named before its definition, so
 * some paths read the script again once the catalogue is complete. An output is validated after
 * its pass has returned; an exception before that leaves it to the SortieScript destructor, which
 * abandons it.
 */
#include "moteur/passes/Moteur.h"

#include <system_error>

#include "moteur/fichiers/SortieScript.h"
#include "moteur/fichiers/SourceScript.h"
#include "moteur/passes/Parcours.h"

namespace morvelle {

namespace {

// Une table nommée avant sa définition est-elle au catalogue complet ?
bool DefinieApres(const Catalogue& catalogue, const ResultatParcours& r) {
  // The catalogue must come from the finished pass. A name that is still absent from it was not
  // defined further on, so it does not justify another reading.
  for (const std::string& nom : r.tablesInconnues)
    if (catalogue.ChercherNom(nom) != nullptr) return true;
  return false;
}

// Compares the files behind the paths, so two links to one file match. An error, such as an output
// that does not exist yet, gives false instead of throwing.
bool MemeFichier(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec);
}

// Le compte rendu nomme chaque champ choisi, même sans date décalée.
void NoterChoix(const Catalogue& catalogue, RapportPasse& rapport) {
  for (const TableDate& table : catalogue.tables)
    for (const ChampDate& champ : table.champs) rapport.Compte(champ.entree).choisi = champ.champChoisi;
}

}  // namespace

bool Moteur::Relisible(const std::filesystem::path& script) {
  std::error_code ec;
  return script != "-" && std::filesystem::is_regular_file(script, ec);
}

ResultatAnalyse Moteur::AnalyserCreate(const std::filesystem::path& creation, const ReglagesAnalyse& analyse,
                                       const ReglagesDates& dates, Observateur& observateur, bool relever) const {
  ResultatAnalyse resultat;
  resultat.creation = resultat.inserts = creation;
  SourceScript source(creation);
  ParametresLecture parametres;
  parametres.cataloguer = true;
  parametres.relever = relever;
  parametres.horodatages = analyse.horodatages;
  const ResultatParcours r =
      Parcourir(source, nullptr, resultat.catalogue, parametres, dates, resultat.rapport, observateur);
  // The same source object serves both readings: it remembers the file of its first opening, and a
  // second Ouvrir() refuses one that has changed. A pipe cannot be read again and keeps the result
  // of the first pass.
  if (relever && r.insertTrouve && DefinieApres(resultat.catalogue, r) && source.Relisible()) {
    // Un INSERT nommait une table définie plus loin : seule une seconde lecture, le catalogue
    // complet en main, relève ses dates.
    resultat.catalogue.OublierDates();
    // Starts from an empty report, otherwise the counts of the first pass would be added to those
    // of the second.
    resultat.rapport = RapportPasse{};
    parametres.cataloguer = false;
    Parcourir(source, nullptr, resultat.catalogue, parametres, dates, resultat.rapport, observateur);
  }
  resultat.insertTrouve = r.insertTrouve;
  resultat.datesRelevees = relever && r.insertTrouve;
  return resultat;
}

// Works on a copy, so the caller's definitions keep their own dates and report. datesRelevees
// becomes true even when the script holds no INSERT.
ResultatAnalyse Moteur::ReleverDates(const ResultatAnalyse& definitions, const std::filesystem::path& inserts,
                                     const ReglagesDates& dates, Observateur& observateur) const {
  ResultatAnalyse resultat = definitions;
  resultat.catalogue.OublierDates();
  resultat.rapport = RapportPasse{};
  resultat.inserts = inserts;
  SourceScript source(inserts);
  ParametresLecture parametres;
  parametres.relever = true;
  Parcourir(source, nullptr, resultat.catalogue, parametres, dates, resultat.rapport, observateur);
  resultat.datesRelevees = true;
  return resultat;
}

ResultatAnalyse Moteur::LireScripts(const std::filesystem::path& creation,
                                    const std::optional<std::filesystem::path>& inserts, const DemandeInserts& demander,
                                    const ReglagesAnalyse& analyse, const ReglagesDates& dates,
                                    Observateur& observateur, bool relever) const {
  // The paths are compared as written, not as files: ./a.sql and a.sql count as two scripts and
  // are read separately.
  if (inserts && *inserts != creation) {
    ResultatAnalyse definitions = AnalyserCreate(creation, analyse, dates, observateur, false);
    // With no date column to collect for, the second script is not read, but its path is kept
    // because an update reads inserts.
    if (!relever || definitions.catalogue.nbLignesCh() == 0) {
      definitions.inserts = *inserts;
      return definitions;
    }
    return ReleverDates(definitions, *inserts, dates, observateur);
  }
  ResultatAnalyse definitions = AnalyserCreate(creation, analyse, dates, observateur, relever);
  if (!relever) return definitions;
  // demander is called when date columns exist but no INSERT was found beside them. If it returns
  // nothing, the definitions are returned alone.
  if (definitions.catalogue.nbLignesCh() == 0 || definitions.datesRelevees || !demander) return definitions;
  const std::optional<std::filesystem::path> autre = demander(definitions);
  if (!autre) return definitions;
  return ReleverDates(definitions, *autre, dates, observateur);
}

ResultatMiseAJour Moteur::MettreAJour(const ResultatAnalyse& script, const std::filesystem::path& sortie,
                                      const Selection& selection, const ReglagesDates& dates,
                                      Observateur& observateur) const {
  SortieScript fSortie(sortie);
  fSortie.Ouvrir();
  // Must follow Ouvrir(), which identifies the output, and precede the first write, which could
  // already land in a script being read.
  fSortie.VerifierDistincte(script.inserts, script.creation);
  return MettreAJourVers(script, fSortie, selection, dates, observateur);
}

// Expects fSortie already open and checked. An in-memory output has an empty cible(), so it never
// counts as an update in place.
ResultatMiseAJour Moteur::MettreAJourVers(const ResultatAnalyse& script, SortieScript& fSortie,
                                          const Selection& selection, const ReglagesDates& dates,
                                          Observateur& observateur) const {
  ResultatMiseAJour resultat;
  resultat.analyse = script;
  Catalogue& catalogue = resultat.analyse.catalogue;
  catalogue.Choisir(selection);
  // Le script lu devient la sortie : ses dates relevées sont désormais celles qui sont écrites,
  // aussi pour la mise à jour suivante.
  const bool surPlace = MemeFichier(script.inserts, fSortie.cible());
  if (surPlace)
    for (TableDate& table : catalogue.tables)
      for (ChampDate& champ : table.champs)
        if (champ.champChoisi) champ.releve = ExtremesSemaine{};
  SourceScript source(script.inserts);
  ParametresLecture parametres;
  parametres.ecrire = true;
  parametres.releverEcrites = surPlace;
  Parcourir(source, &fSortie, catalogue, parametres, dates, resultat.rapport, observateur);
  fSortie.Valider();
  NoterChoix(catalogue, resultat.rapport);
  return resultat;
}

// Tries to catalogue and write in a single pass, and falls back to separate readings when that
// cannot work. On each path that completes, verifier runs once, before Valider(), so an exception
// from it leaves a replaceable target intact.
ResultatMiseAJour Moteur::MettreAJourEnUneLecture(
    const std::filesystem::path& script, const std::filesystem::path& sortie, const ReglagesAnalyse& analyse,
    const Selection& selection, const ReglagesDates& dates, Observateur& observateur,
    const std::function<void(const std::vector<std::string>&)>& verifier) const {
  // Définitions lues d'abord, vues par `verifier`, puis la mise à jour sur le catalogue complet.
  auto definitions = [&] {
    ResultatAnalyse lues = AnalyserCreate(script, analyse, dates, observateur, false);
    if (verifier) verifier(lues.champs());
    return lues;
  };
  SortieScript fSortie(sortie);
  fSortie.Ouvrir();
  fSortie.VerifierDistincte(script);
  if (!fSortie.Abandonnable() && Relisible(script)) {
    // Une sortie écrite en place (sortie standard, tube, périphérique) ne se reprend pas : le
    // script se lit deux fois, pour n'y écrire qu'une fois ; sans colonne date, rien n'y va.
    const ResultatAnalyse lues = definitions();
    if (lues.catalogue.nbLignesCh() == 0) return ResultatMiseAJour{RapportPasse{}, lues};
    return MettreAJourVers(lues, fSortie, selection, dates, observateur);
  }
  ResultatMiseAJour resultat;
  ResultatAnalyse& lu = resultat.analyse;
  lu.creation = lu.inserts = script;
  SourceScript source(script);
  ParametresLecture parametres;
  parametres.cataloguer = true;
  parametres.ecrire = true;
  parametres.horodatages = analyse.horodatages;
  // The catalogue is still empty here, so Choisir() cannot be applied beforehand as in
  // MettreAJourVers; the pass receives the selection itself.
  parametres.selection = &selection;
  const ResultatParcours r =
      Parcourir(source, &fSortie, lu.catalogue, parametres, dates, resultat.rapport, observateur);
  // An in-place output with a rereadable script has already returned above, so the output dropped
  // here can be abandoned without trace. This path reads the script three times: the failed
  // attempt, the definitions, then the update.
  if (DefinieApres(lu.catalogue, r) && source.Relisible()) {
    // Un INSERT nommait une table définie plus loin : la sortie est refaite, catalogue complet.
    fSortie.Abandonner();
    const ResultatAnalyse lues = definitions();
    SortieScript neuve(sortie);
    neuve.Ouvrir();
    neuve.VerifierDistincte(script);
    return MettreAJourVers(lues, neuve, selection, dates, observateur);
  }
  const std::vector<std::string> champs = lu.champs();
  if (verifier) verifier(champs);
  // Without a date field there is nothing to update: the new file is dropped and the target stays
  // as it was, rather than being replaced by a copy.
  if (champs.empty()) {
    fSortie.Abandonner();
  } else {
    fSortie.Valider();
  }
  lu.insertTrouve = r.insertTrouve;
  NoterChoix(lu.catalogue, resultat.rapport);
  return resultat;
}

}  // namespace morvelle
