#include "moteur/passes/Moteur.h"

#include <system_error>

#include "moteur/fichiers/SortieScript.h"
#include "moteur/fichiers/SourceScript.h"
#include "moteur/passes/Parcours.h"
#include "moteur/texte/Texte.h"

namespace morvelle {

namespace {

std::vector<std::optional<Intervalle>> IntervallesDe(const Catalogue& catalogue) {
  std::vector<std::optional<Intervalle>> intervalles;
  for (const TableDate& table : catalogue.tables)
    for (const ChampDate& champ : table.champs) {
      if (champ.dateRelevee)
        intervalles.push_back(Intervalle{VersJourCivil(champ.dateMin), VersJourCivil(champ.dateMax)});
      else
        intervalles.emplace_back();
    }
  return intervalles;
}

void EffacerIntervalles(Catalogue& catalogue) {
  for (TableDate& table : catalogue.tables)
    for (ChampDate& champ : table.champs) champ.dateRelevee = false;
}

void Choisir(Catalogue& catalogue, const Selection& selection) {
  for (TableDate& table : catalogue.tables)
    for (ChampDate& champ : table.champs)
      champ.champChoisi = selection.Contient(champ.entree, Catalogue::Entree(table, champ));
}

// Une table nommée avant sa définition est-elle au catalogue complet ?
bool DefinieApres(const Catalogue& catalogue, const ResultatParcours& r) {
  for (const std::string& nom : r.tablesInconnues)
    if (catalogue.ChercherNom(nom) != nullptr) return true;
  return false;
}

// Un fichier ordinaire se relit ; un tube ou l'entrée standard non.
bool Relisible(const std::filesystem::path& script) {
  std::error_code ec;
  return script != "-" && std::filesystem::is_regular_file(script, ec);
}

bool MemeFichier(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec);
}

}  // namespace

void Moteur::Adopter(Catalogue&& catalogue) {
  catalogue_ = std::move(catalogue);
  champs_ = catalogue_.EntreesChamps();
  intervalles_ = IntervallesDe(catalogue_);
}

void Moteur::AnalyserCreate(const std::filesystem::path& creation, const ReglagesAnalyse& analyse,
                            const ReglagesDates& dates, Observateur& observateur, bool relever) {
  // Tout se fait sur des copies : une lecture qui échoue ne change rien au moteur.
  Catalogue catalogue;
  RapportPasse rapport;
  SourceScript source(creation);
  ParametresLecture parametres;
  parametres.cataloguer = true;
  parametres.relever = relever;
  parametres.horodatages = analyse.horodatages;
  ResultatParcours r = Parcourir(source, nullptr, catalogue, parametres, dates, rapport, observateur);
  if (relever && r.insertTrouve && DefinieApres(catalogue, r) && source.Relisible()) {
    // Un INSERT nommait une table définie plus loin : seule une seconde lecture, le catalogue
    // complet en main, relève ses dates.
    EffacerIntervalles(catalogue);
    rapport = RapportPasse{};
    parametres.cataloguer = false;
    Parcourir(source, nullptr, catalogue, parametres, dates, rapport, observateur);
  }
  Adopter(std::move(catalogue));
  rapport_ = rapport;
  insertTrouve_ = r.insertTrouve;
  intervallesPrets_ = relever && r.insertTrouve;
  creation_ = creation;
}

void Moteur::ReleverDates(const std::filesystem::path& inserts, const ReglagesDates& dates, Observateur& observateur) {
  Catalogue catalogue = catalogue_;
  EffacerIntervalles(catalogue);
  RapportPasse rapport;
  SourceScript source(inserts);
  ParametresLecture parametres;
  parametres.relever = true;
  Parcourir(source, nullptr, catalogue, parametres, dates, rapport, observateur);
  intervalles_ = IntervallesDe(catalogue);
  catalogue_ = std::move(catalogue);
  rapport_ = rapport;
  intervallesPrets_ = true;
}

RapportPasse Moteur::MettreAJour(const std::filesystem::path& inserts, const std::filesystem::path& sortie,
                                 const Selection& selection, const ReglagesDates& dates, Observateur& observateur) {
  SortieScript fSortie(sortie);
  fSortie.Ouvrir();
  fSortie.VerifierDistincte(inserts, creation_);
  return MettreAJourVers(inserts, fSortie, selection, dates, observateur);
}

RapportPasse Moteur::MettreAJourVers(const std::filesystem::path& inserts, SortieScript& fSortie,
                                     const Selection& selection, const ReglagesDates& dates, Observateur& observateur) {
  const std::filesystem::path& sortie = fSortie.cible();
  Catalogue catalogue = catalogue_;
  Choisir(catalogue, selection);
  const bool surPlace = MemeFichier(inserts, sortie);
  if (surPlace)
    for (TableDate& table : catalogue.tables)
      for (ChampDate& champ : table.champs)
        if (champ.champChoisi) champ.dateRelevee = false;
  RapportPasse rapport;
  SourceScript source(inserts);
  ParametresLecture parametres;
  parametres.ecrire = true;
  parametres.releverEcrites = surPlace;
  Parcourir(source, &fSortie, catalogue, parametres, dates, rapport, observateur);
  fSortie.Valider();
  // Le script lu est devenu la sortie : les intervalles sont désormais ceux des dates écrites,
  // aussi pour la mise à jour suivante.
  if (surPlace) {
    catalogue_ = std::move(catalogue);
    intervalles_ = IntervallesDe(catalogue_);
  } else {
    for (std::size_t t = 0; t < catalogue.tables.size(); ++t)
      for (std::size_t c = 0; c < catalogue.tables[t].champs.size(); ++c)
        catalogue_.tables[t].champs[c].champChoisi = catalogue.tables[t].champs[c].champChoisi;
  }
  rapport_ = rapport;
  return rapport;
}

RapportPasse Moteur::MettreAJourEnUneLecture(const std::filesystem::path& script, const std::filesystem::path& sortie,
                                             const ReglagesAnalyse& analyse, const Selection& selection,
                                             const ReglagesDates& dates, Observateur& observateur,
                                             const std::function<void(const std::vector<std::string>&)>& verifier) {
  SortieScript fSortie(sortie);
  fSortie.Ouvrir();
  fSortie.VerifierDistincte(script);
  if (!fSortie.Abandonnable() && Relisible(script)) {
    // Une sortie écrite en place (sortie standard, tube, périphérique) ne se reprend pas : le
    // script se lit deux fois, les définitions d'abord, pour n'y écrire qu'une fois.
    AnalyserCreate(script, analyse, dates, observateur, false);
    if (verifier) verifier(champs_);
    if (champs_.empty()) return rapport_ = RapportPasse{};
    return MettreAJourVers(script, fSortie, selection, dates, observateur);
  }
  Catalogue catalogue;
  RapportPasse rapport;
  SourceScript source(script);
  ParametresLecture parametres;
  parametres.cataloguer = true;
  parametres.ecrire = true;
  parametres.horodatages = analyse.horodatages;
  parametres.selection = &selection;
  ResultatParcours r = Parcourir(source, &fSortie, catalogue, parametres, dates, rapport, observateur);
  if (DefinieApres(catalogue, r) && source.Relisible()) {
    // Un INSERT nommait une table définie plus loin : la sortie est refaite, catalogue complet.
    fSortie.Abandonner();
    AnalyserCreate(script, analyse, dates, observateur, false);
    if (verifier) verifier(champs_);
    if (champs_.empty()) return rapport_ = RapportPasse{};
    SortieScript neuve(sortie);
    neuve.Ouvrir();
    neuve.VerifierDistincte(script);
    return MettreAJourVers(script, neuve, selection, dates, observateur);
  }
  const std::vector<std::string> champs = catalogue.EntreesChamps();
  if (verifier) verifier(champs);
  if (champs.empty()) {
    fSortie.Abandonner();
  } else {
    fSortie.Valider();
  }
  Adopter(std::move(catalogue));
  insertTrouve_ = r.insertTrouve;
  intervallesPrets_ = false;
  rapport_ = rapport;
  return rapport;
}

}  // namespace morvelle
