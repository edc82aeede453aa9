#include "moteur/passes/TraitementDossier.h"

#include <set>
#include <utility>

#include "moteur/fichiers/ContenuDossier.h"
#include "moteur/fichiers/DossierNeuf.h"
#include "moteur/fichiers/ErreurFichier.h"
#include "moteur/fichiers/FormatCompression.h"
#include "moteur/fichiers/SortieScript.h"
#include "moteur/fichiers/SourceScript.h"
#include "moteur/passes/Interruption.h"
#include "moteur/passes/Observateur.h"
#include "moteur/passes/Parcours.h"
#include "moteur/passes/TravauxParalleles.h"
#include "moteur/sql/Catalogue.h"

namespace morvelle {

namespace {

enum class Passe { definitions, releve, miseAJour };

// Travail d'un fichier pour l'ordre des fils : un fichier compressé se décompresse et se
// recompresse, il coûte bien plus que sa taille sur le disque ne le dit.
constexpr std::uint64_t facteurCompresse = 8;

std::uint64_t Poids(const ContenuDossier::Fichier& fichier) {
  return FormatSelonNom(fichier.nom) == FormatCompression::aucun ? fichier.taille : fichier.taille * facteurCompresse;
}

// Une lecture d'un script du dossier et ce qu'elle a appris.
struct Lecture {
  Catalogue catalogue;  // le catalogue de départ, et les tables que le script a définies ensuite
  RapportPasse rapport;
  std::vector<std::string> tablesInconnues;
  bool surCatalogueComplet = false;  // relue, le catalogue du dossier en main
};

// Un relevé ou une mise à jour du dossier. Les scripts de définitions (-schema.sql) sont lus
// d'abord ; puis chaque script l'est avec ces définitions, les siennes s'y ajoutant à mesure
// qu'elles viennent, comme dans la lecture d'un script seul. Une lecture qui aurait pu voir
// autrement le catalogue du dossier entier (une table nommée avant d'être connue, un nom que les
// définitions d'un autre script rendent ambigu, un champ choisi par son rang parmi ceux qu'elle a
// définis) est refaite sur ce catalogue : le résultat est celui de lectures qui auraient toutes eu
// toutes les définitions en main.
class Deroulement {
 public:
  Deroulement(const ContenuDossier& contenu, const ReglagesAnalyse& analyse, unsigned nbFils, Passe passe,
              const Selection& selection, const ReglagesDates& dates, Observateur& observateur, DossierNeuf* neuf)
      : contenu_(contenu),
        scripts_(contenu.scripts()),
        analyse_(analyse),
        nbFils_(nbFils),
        passe_(passe),
        selection_(selection),
        dates_(dates),
        observateur_(observateur),
        neuf_(neuf) {}

  ResultatDossier Executer();

 private:
  void LireDefinitions();
  void LireTout();
  bool Exacte(std::size_t i) const;
  void Relire(const std::vector<std::size_t>& indices);
  ResultatDossier Assembler();

  void Copier(const std::filesystem::path& source, const std::string& nom, Observateur& suivi) const {
    if (!neuf_->Copier(source, nom, [&] { return suivi.Interrompre(); })) throw Interruption();
  }
  Lecture Lire(const ContenuDossier::Fichier& script, const Catalogue& depart, bool cataloguer,
               const Selection* choixEnRoute, Passe passe, Observateur& suivi) const;
  // Mène `faire(i)` pour chaque indice, sur les fils ; un échec nomme son fichier.
  void Mener(const std::vector<std::size_t>& indices, const std::function<void(std::size_t, Observateur&)>& faire,
             bool avecAutres = false);
  // Table du catalogue du dossier où la table `t` de la lecture `i` a été reprise.
  std::size_t TableDuDossier(std::size_t i, std::size_t t) const;
  std::size_t NbAjouts(std::size_t i) const { return lectures_[i].catalogue.tables.size() - nbTablesBase_; }

  const ContenuDossier& contenu_;
  const std::vector<ContenuDossier::Fichier>& scripts_;
  const ReglagesAnalyse& analyse_;
  unsigned nbFils_;
  Passe passe_;
  const Selection& selection_;
  const ReglagesDates& dates_;
  Observateur& observateur_;
  DossierNeuf* neuf_;

  Catalogue base_;  // définitions des scripts -schema.sql
  std::size_t nbTablesBase_ = 0;
  std::vector<Lecture> lectures_;
  Catalogue dossier_;                     // toutes les définitions, dans l'ordre des scripts
  std::vector<std::size_t> debutAjouts_;  // première table de chaque lecture dans dossier_
};

Lecture Deroulement::Lire(const ContenuDossier::Fichier& script, const Catalogue& depart, bool cataloguer,
                          const Selection* choixEnRoute, Passe passe, Observateur& suivi) const {
  Lecture lecture;
  lecture.catalogue = depart;
  SourceScript source(contenu_.Chemin(script));
  ParametresLecture parametres;
  parametres.cataloguer = cataloguer;
  parametres.relever = passe == Passe::releve;
  parametres.ecrire = passe == Passe::miseAJour;
  parametres.horodatages = analyse_.horodatages;
  parametres.selection = cataloguer ? choixEnRoute : nullptr;
  ResultatParcours r;
  if (passe == Passe::miseAJour) {
    SortieScript sortie(neuf_->Chemin(script.nom));
    sortie.Ouvrir();
    r = Parcourir(source, &sortie, lecture.catalogue, parametres, dates_, lecture.rapport, suivi);
    // Rien n'a changé : le fichier reste octet pour octet ce qu'il était, fins de ligne comprises.
    if (lecture.rapport.nbValeursChangees == 0) {
      sortie.Abandonner();
      Copier(contenu_.Chemin(script), script.nom, suivi);
    } else {
      sortie.Valider();
    }
  } else {
    r = Parcourir(source, nullptr, lecture.catalogue, parametres, dates_, lecture.rapport, suivi);
  }
  lecture.tablesInconnues = std::move(r.tablesInconnues);
  return lecture;
}

void Deroulement::Mener(const std::vector<std::size_t>& indices,
                        const std::function<void(std::size_t, Observateur&)>& faire, bool avecAutres) {
  std::vector<TravauxParalleles::Travail> travaux;
  std::vector<std::uint64_t> poids;
  std::uint64_t total = 0;
  auto nommer = [](const std::string& nom, const std::function<void()>& action) {
    try {
      action();
    } catch (const ErreurFichier& e) {
      throw ErreurFichier(nom + " : " + e.message());
    }
  };
  for (std::size_t i : indices) {
    const ContenuDossier::Fichier& script = scripts_[i];
    travaux.push_back([&, i](Observateur& suivi) { nommer(script.nom, [&] { faire(i, suivi); }); });
    poids.push_back(Poids(script));
    total += script.taille;
  }
  if (avecAutres)
    for (const ContenuDossier::Fichier& autre : contenu_.autres()) {
      travaux.push_back(
          [&](Observateur& suivi) { nommer(autre.nom, [&] { Copier(contenu_.Chemin(autre), autre.nom, suivi); }); });
      poids.push_back(autre.taille);
    }
  TravauxParalleles::Mener(travaux, poids, nbFils_, total, observateur_);
}

void Deroulement::LireDefinitions() {
  std::vector<std::size_t> indices;
  for (std::size_t i = 0; i < scripts_.size() && scripts_[i].definitions; ++i) indices.push_back(i);
  std::vector<Lecture> definitions(indices.size());
  const Catalogue vide;
  Mener(indices, [&](std::size_t i, Observateur& suivi) {
    definitions[i] = Lire(scripts_[i], vide, true, nullptr, Passe::definitions, suivi);
  });
  for (const Lecture& l : definitions)
    for (const TableDate& table : l.catalogue.tables) base_.Reprendre(table);
  nbTablesBase_ = base_.tables.size();
}

void Deroulement::LireTout() {
  // Un champ défini en route ne se choisit pas par son rang : il n'a pas encore celui du dossier.
  Selection enRoute = selection_;
  if (enRoute.parIndice.size() > base_.nbLignesCh()) enRoute.parIndice.resize(base_.nbLignesCh());
  Catalogue depart = base_;
  if (passe_ == Passe::miseAJour) depart.Choisir(enRoute);
  lectures_.resize(scripts_.size());
  std::vector<std::size_t> indices(scripts_.size());
  for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = i;
  Mener(
      indices,
      [&](std::size_t i, Observateur& suivi) {
        // Les définitions d'un script -schema.sql sont déjà au catalogue.
        lectures_[i] = Lire(scripts_[i], depart, !scripts_[i].definitions, &enRoute, passe_, suivi);
      },
      passe_ == Passe::miseAJour);

  dossier_ = base_;
  debutAjouts_.assign(scripts_.size(), nbTablesBase_);
  for (std::size_t i = 0; i < scripts_.size(); ++i) {
    debutAjouts_[i] = dossier_.tables.size();
    const std::vector<TableDate>& tables = lectures_[i].catalogue.tables;
    for (std::size_t t = nbTablesBase_; t < tables.size(); ++t) dossier_.Reprendre(tables[t]);
  }
  for (TableDate& table : dossier_.tables)
    for (ChampDate& champ : table.champs) {
      champ.dateRelevee = false;
      champ.champChoisi = false;
    }
}

bool Deroulement::Exacte(std::size_t i) const {
  const Lecture& l = lectures_[i];
  if (l.surCatalogueComplet) return true;
  // Lu sans rien ajouter au catalogue, un script de définitions n'a pas noté les tables qu'il
  // ne connaissait pas : il n'est juste que si aucun autre script n'en a défini.
  if (scripts_[i].definitions) return dossier_.tables.size() == nbTablesBase_;
  for (const std::string& nom : l.tablesInconnues)
    if (dossier_.ChercherNom(nom) != nullptr) return false;
  std::set<std::string> courtes;
  for (std::size_t t = 0; t < l.catalogue.tables.size(); ++t) {
    const std::string& courte = l.catalogue.tables[t].cleCourte;
    // Une table du script qui partage sa dernière partie avec une table déjà connue a pu changer
    // en route ce que désignait un nom.
    if (!courtes.insert(courte).second && t >= nbTablesBase_) return false;
  }
  for (const std::string& nom : l.tablesInconnues) courtes.insert(CleCourte(nom));
  const std::size_t debut = debutAjouts_[i], fin = debut + NbAjouts(i);
  for (std::size_t t = nbTablesBase_; t < dossier_.tables.size(); ++t)
    if ((t < debut || t >= fin) && courtes.count(dossier_.tables[t].cleCourte) > 0) return false;
  if (passe_ == Passe::miseAJour)
    for (std::size_t t = debut; t < fin; ++t)
      for (const ChampDate& champ : dossier_.tables[t].champs)
        if (champ.entree < selection_.parIndice.size() && selection_.parIndice[champ.entree]) return false;
  return true;
}

void Deroulement::Relire(const std::vector<std::size_t>& indices) {
  Catalogue depart = dossier_;
  if (passe_ == Passe::miseAJour) depart.Choisir(selection_);
  Mener(indices, [&](std::size_t i, Observateur& suivi) {
    lectures_[i] = Lire(scripts_[i], depart, false, nullptr, passe_, suivi);
    lectures_[i].surCatalogueComplet = true;
  });
}

std::size_t Deroulement::TableDuDossier(std::size_t i, std::size_t t) const {
  if (lectures_[i].surCatalogueComplet || t < nbTablesBase_) return t;
  return debutAjouts_[i] + (t - nbTablesBase_);
}

ResultatDossier Deroulement::Assembler() {
  ResultatDossier resultat;
  for (std::size_t i = 0; i < lectures_.size(); ++i) {
    const Lecture& l = lectures_[i];
    std::vector<std::size_t> entrees(l.catalogue.nbLignesCh());
    for (std::size_t t = 0; t < l.catalogue.tables.size(); ++t) {
      const TableDate& table = l.catalogue.tables[t];
      std::vector<ChampDate>& champs = dossier_.tables[TableDuDossier(i, t)].champs;
      for (std::size_t c = 0; c < table.champs.size(); ++c) {
        const ChampDate& champ = table.champs[c];
        entrees[champ.entree] = champs[c].entree;
        if (champ.dateRelevee) {
          champs[c].Relever(champ.dateMin);
          champs[c].Relever(champ.dateMax);
        }
      }
    }
    RapportPasse rapport = l.rapport;
    for (ValeurNonConvertie& v : rapport.nonConverties) {
      v.fichier = scripts_[i].nom;
      if (v.champ < entrees.size()) v.champ = entrees[v.champ];
    }
    resultat.rapport.Ajouter(rapport);
    if (l.rapport.nbValeursChangees > 0) ++resultat.nbReecrits;
  }
  resultat.champs = dossier_.EntreesChamps();
  if (passe_ == Passe::releve) resultat.intervalles = dossier_.IntervallesChamps();
  return resultat;
}

ResultatDossier Deroulement::Executer() {
  LireDefinitions();
  LireTout();
  std::vector<std::size_t> aRelire;
  for (std::size_t i = 0; i < lectures_.size(); ++i)
    if (!Exacte(i)) aRelire.push_back(i);
  if (!aRelire.empty()) Relire(aRelire);
  return Assembler();
}

}  // namespace

ResultatDossier TraitementDossier::Relever(const ReglagesDates& dates, Observateur& observateur) const {
  const ContenuDossier contenu(dossier_);
  return Deroulement(contenu, analyse_, nbFils_, Passe::releve, Selection{}, dates, observateur, nullptr).Executer();
}

ResultatDossier TraitementDossier::MettreAJour(
    const std::filesystem::path& sortie, const Selection& selection, const ReglagesDates& dates,
    Observateur& observateur, const std::function<void(const std::vector<std::string>&)>& verifier) const {
  const ContenuDossier contenu(dossier_);
  DossierNeuf neuf;
  neuf.Creer(sortie, dossier_);
  ResultatDossier resultat =
      Deroulement(contenu, analyse_, nbFils_, Passe::miseAJour, selection, dates, observateur, &neuf).Executer();
  if (verifier) verifier(resultat.champs);
  if (!resultat.champs.empty()) neuf.Nommer();
  return resultat;
}

}  // namespace morvelle
