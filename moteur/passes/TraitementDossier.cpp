#include "moteur/passes/TraitementDossier.h"

#include <optional>
#include <unordered_map>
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
  std::vector<TableDate> ajouts;  // tables que le script a définies, avec leur relevé
  RapportPasse rapport;
  std::vector<std::string> tablesInconnues;
  bool surCatalogueComplet = false;  // relue, le catalogue du dossier en main
};

// Un relevé ou une mise à jour du dossier. Les scripts de définitions (-schema.sql) sont lus
// d'abord ; puis chaque script l'est avec ces définitions, les siennes s'y ajoutant à mesure
// qu'elles viennent, comme dans la lecture d'un script seul. Une lecture qui aurait pu voir
// autrement le catalogue du dossier entier (une table nommée avant d'être connue, un champ choisi
// par son rang parmi ceux qu'elle a définis) est refaite sur ce catalogue ; quand des tables
// définies hors des -schema.sql partagent leur nom (sans schéma) avec une autre, tout est relu
// sur ce catalogue. Le résultat est celui de lectures qui auraient toutes eu toutes les
// définitions en main.
// Chaque fil garde son catalogue de travail d'un fichier à l'autre et y relève les dates : un
// dossier de milliers de tables ne recopie pas le catalogue pour chacun de ses fichiers.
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

  ResultatAnalyse Executer();

 private:
  void LireDefinitions();
  void LireTout();
  bool NomsPartages() const;
  bool Exacte(std::size_t i) const;
  void Relire(const std::vector<std::size_t>& indices);
  ResultatAnalyse Assembler();

  void Copier(const std::filesystem::path& source, const std::string& nom, Observateur& suivi) const {
    if (!neuf_->Copier(source, nom, [&] { return suivi.Interrompre(); })) throw Interruption();
  }
  // Lit le script sur le catalogue du fil, qui revient ensuite à `depart` (relevé gardé).
  Lecture Lire(const ContenuDossier::Fichier& script, unsigned fil, bool cataloguer, const Selection* choixEnRoute,
               Passe passe, Observateur& suivi);
  // Mène `faire(i)` pour chaque indice, sur les fils, chacun avec un catalogue copié de `depart` ;
  // un échec nomme son fichier.
  void Mener(const std::vector<std::size_t>& indices, const Catalogue& depart,
             const std::function<void(std::size_t, unsigned, Observateur&)>& faire, bool avecAutres = false);
  // Relevé des fils reporté sur le catalogue du dossier, pour ses `nbTables` premières tables.
  void ReporterReleves(std::size_t nbTables);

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
  Catalogue dossier_;                      // toutes les définitions, dans l'ordre des scripts
  std::vector<std::size_t> debutAjouts_;   // première table de chaque lecture dans dossier_
  std::vector<std::size_t> entreeAjouts_;  // et la première entrée de ses champs
  const Catalogue* depart_ = nullptr;
  std::vector<std::optional<Catalogue>> parFil_;
};

Lecture Deroulement::Lire(const ContenuDossier::Fichier& script, unsigned fil, bool cataloguer,
                          const Selection* choixEnRoute, Passe passe, Observateur& suivi) {
  std::optional<Catalogue>& catalogue = parFil_[fil];
  if (!catalogue) catalogue = *depart_;
  const std::size_t nbAvant = catalogue->tables.size();
  Lecture lecture;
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
    r = Parcourir(source, &sortie, *catalogue, parametres, dates_, lecture.rapport, suivi);
    // Rien n'a changé : le fichier reste octet pour octet ce qu'il était, fins de ligne comprises.
    if (lecture.rapport.nbDecalees() == 0) {
      sortie.Abandonner();
      Copier(contenu_.Chemin(script), script.nom, suivi);
    } else {
      sortie.Valider();
    }
  } else {
    r = Parcourir(source, nullptr, *catalogue, parametres, dates_, lecture.rapport, suivi);
  }
  lecture.tablesInconnues = std::move(r.tablesInconnues);
  if (catalogue->tables.size() > nbAvant) {
    // Les tables du script partent avec sa lecture ; le fil revient au catalogue de départ avec
    // ce qu'il a relevé jusque-là.
    lecture.ajouts.assign(catalogue->tables.begin() + static_cast<std::ptrdiff_t>(nbAvant), catalogue->tables.end());
    Catalogue remis = *depart_;
    for (std::size_t t = 0; t < nbAvant; ++t)
      for (std::size_t c = 0; c < remis.tables[t].champs.size(); ++c) {
        remis.tables[t].champs[c].releve = catalogue->tables[t].champs[c].releve;
      }
    catalogue = std::move(remis);
  }
  return lecture;
}

void Deroulement::Mener(const std::vector<std::size_t>& indices, const Catalogue& depart,
                        const std::function<void(std::size_t, unsigned, Observateur&)>& faire, bool avecAutres) {
  depart_ = &depart;
  parFil_.assign(TravauxParalleles::NbFils(nbFils_), std::nullopt);
  std::vector<TravauxParalleles::Travail> travaux;
  std::vector<std::uint64_t> poids;
  std::uint64_t total = 0;
  auto nommer = [](const std::string& nom, const std::function<void()>& action) {
    try {
      action();
    } catch (const ErreurFichier& e) {
      throw ErreurFichier(nom + " : " + e.message(), e.numero());
    }
  };
  for (std::size_t i : indices) {
    const ContenuDossier::Fichier& script = scripts_[i];
    travaux.push_back([&, i](Observateur& suivi, unsigned fil) { nommer(script.nom, [&] { faire(i, fil, suivi); }); });
    poids.push_back(Poids(script));
    total += script.taille;
  }
  if (avecAutres)
    for (const ContenuDossier::Fichier& autre : contenu_.autres()) {
      travaux.push_back([&](Observateur& suivi, unsigned) {
        nommer(autre.nom, [&] { Copier(contenu_.Chemin(autre), autre.nom, suivi); });
      });
      poids.push_back(autre.taille);
    }
  TravauxParalleles::Mener(travaux, poids, nbFils_, total, observateur_);
}

void Deroulement::ReporterReleves(std::size_t nbTables) {
  for (const std::optional<Catalogue>& catalogue : parFil_) {
    if (!catalogue) continue;
    for (std::size_t t = 0; t < nbTables; ++t)
      for (std::size_t c = 0; c < dossier_.tables[t].champs.size(); ++c) {
        dossier_.tables[t].champs[c].releve.Ajouter(catalogue->tables[t].champs[c].releve);
      }
  }
  parFil_.clear();
}

void Deroulement::LireDefinitions() {
  std::vector<std::size_t> indices;
  for (std::size_t i = 0; i < scripts_.size() && scripts_[i].definitions; ++i) indices.push_back(i);
  std::vector<Lecture> definitions(indices.size());
  const Catalogue vide;
  Mener(indices, vide, [&](std::size_t i, unsigned fil, Observateur& suivi) {
    definitions[i] = Lire(scripts_[i], fil, true, nullptr, Passe::definitions, suivi);
  });
  parFil_.clear();
  for (const Lecture& l : definitions)
    for (const TableDate& table : l.ajouts) base_.Reprendre(table);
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
      indices, depart,
      [&](std::size_t i, unsigned fil, Observateur& suivi) {
        // Les définitions d'un script -schema.sql sont déjà au catalogue.
        lectures_[i] = Lire(scripts_[i], fil, !scripts_[i].definitions, &enRoute, passe_, suivi);
      },
      passe_ == Passe::miseAJour);

  dossier_ = base_;
  debutAjouts_.assign(scripts_.size(), nbTablesBase_);
  entreeAjouts_.assign(scripts_.size(), base_.nbLignesCh());
  for (std::size_t i = 0; i < scripts_.size(); ++i) {
    debutAjouts_[i] = dossier_.tables.size();
    entreeAjouts_[i] = dossier_.nbLignesCh();
    for (const TableDate& table : lectures_[i].ajouts) dossier_.Reprendre(table);
  }
  for (TableDate& table : dossier_.tables)
    for (ChampDate& champ : table.champs) champ.champChoisi = false;
  ReporterReleves(nbTablesBase_);
}

// Une table définie hors des -schema.sql dont la dernière partie du nom est aussi celle d'une
// autre table : un même nom a pu désigner des tables différentes selon le fichier qui le lisait.
bool Deroulement::NomsPartages() const {
  std::unordered_map<std::string, bool> vues;  // dernière partie → portée par une table ajoutée
  for (std::size_t t = 0; t < dossier_.tables.size(); ++t) {
    const bool ajoutee = t >= nbTablesBase_;
    const auto [vue, nouvelle] = vues.emplace(dossier_.tables[t].cleCourte, ajoutee);
    if (!nouvelle && (ajoutee || vue->second)) return true;
  }
  return false;
}

bool Deroulement::Exacte(std::size_t i) const {
  const Lecture& l = lectures_[i];
  if (l.surCatalogueComplet) return true;
  // Lu sans rien ajouter au catalogue, un script de définitions n'a pas noté les tables qu'il
  // ne connaissait pas : il n'est juste que si aucun autre script n'en a défini.
  if (scripts_[i].definitions) return dossier_.tables.size() == nbTablesBase_;
  for (const std::string& nom : l.tablesInconnues)
    if (dossier_.ChercherNom(nom) != nullptr) return false;
  if (passe_ == Passe::miseAJour)
    for (std::size_t t = debutAjouts_[i]; t < debutAjouts_[i] + l.ajouts.size(); ++t)
      for (const ChampDate& champ : dossier_.tables[t].champs)
        if (champ.entree < selection_.parIndice.size() && selection_.parIndice[champ.entree]) return false;
  return true;
}

// Relues sur le catalogue du dossier : une valeur déjà relevée l'est de nouveau, sans rien changer
// aux intervalles ; le compte rendu et la sortie de chaque fichier relu remplacent les premiers.
void Deroulement::Relire(const std::vector<std::size_t>& indices) {
  Catalogue depart = dossier_;
  depart.OublierDates();
  if (passe_ == Passe::miseAJour) depart.Choisir(selection_);
  Mener(indices, depart, [&](std::size_t i, unsigned fil, Observateur& suivi) {
    lectures_[i] = Lire(scripts_[i], fil, false, nullptr, passe_, suivi);
    lectures_[i].surCatalogueComplet = true;
  });
  ReporterReleves(dossier_.tables.size());
}

ResultatAnalyse Deroulement::Assembler() {
  ResultatAnalyse resultat;
  resultat.creation = resultat.inserts = contenu_.dossier();
  const std::size_t nbEntreesBase = base_.nbLignesCh();
  for (std::size_t i = 0; i < lectures_.size(); ++i) {
    const Lecture& l = lectures_[i];
    // Champs au rang du dossier : ceux que la lecture a définis suivent ceux des -schema.sql.
    auto auRang = [&](std::size_t k) {
      return l.surCatalogueComplet || k < nbEntreesBase ? k : entreeAjouts_[i] + (k - nbEntreesBase);
    };
    RapportPasse rapport = l.rapport;
    if (rapport.finDansInstruction > 0) rapport.fichierFin = scripts_[i].nom;
    for (ValeurNonConvertie& v : rapport.nonConverties) {
      v.fichier = scripts_[i].nom;
      if (v.champ != ValeurNonConvertie::aucunChamp) v.champ = auRang(v.champ);  // une instruction non lue
    }
    rapport.parChamp.clear();
    for (std::size_t k = 0; k < l.rapport.parChamp.size(); ++k) rapport.Compte(auRang(k)) = l.rapport.parChamp[k];
    resultat.rapport.Ajouter(rapport);
  }
  if (passe_ == Passe::miseAJour) {
    // Le compte rendu nomme chaque champ choisi, même sans date décalée.
    dossier_.Choisir(selection_);
    for (const TableDate& table : dossier_.tables)
      for (const ChampDate& champ : table.champs) resultat.rapport.Compte(champ.entree).choisi = champ.champChoisi;
  }
  resultat.datesRelevees = passe_ == Passe::releve;
  resultat.catalogue = std::move(dossier_);
  return resultat;
}

ResultatAnalyse Deroulement::Executer() {
  LireDefinitions();
  LireTout();
  std::vector<std::size_t> aRelire;
  if (NomsPartages()) {
    dossier_.OublierDates();
    for (std::size_t i = 0; i < lectures_.size(); ++i) aRelire.push_back(i);
  } else {
    for (std::size_t i = 0; i < lectures_.size(); ++i)
      if (!Exacte(i)) aRelire.push_back(i);
  }
  if (!aRelire.empty()) Relire(aRelire);
  return Assembler();
}

}  // namespace

ResultatAnalyse TraitementDossier::Relever(const ReglagesDates& dates, Observateur& observateur) const {
  const ContenuDossier contenu(dossier_);
  return Deroulement(contenu, analyse_, nbFils_, Passe::releve, Selection{}, dates, observateur, nullptr).Executer();
}

ResultatMiseAJour TraitementDossier::MettreAJour(
    const std::filesystem::path& sortie, const Selection& selection, const ReglagesDates& dates,
    Observateur& observateur, const std::function<void(const std::vector<std::string>&)>& verifier) const {
  const ContenuDossier contenu(dossier_);
  DossierNeuf neuf;
  neuf.Creer(sortie, dossier_);
  ResultatMiseAJour resultat;
  resultat.analyse =
      Deroulement(contenu, analyse_, nbFils_, Passe::miseAJour, selection, dates, observateur, &neuf).Executer();
  resultat.rapport = std::move(resultat.analyse.rapport);
  resultat.analyse.rapport = RapportPasse{};
  const std::vector<std::string> champs = resultat.analyse.champs();
  if (verifier) verifier(champs);
  if (!champs.empty()) neuf.Nommer();
  return resultat;
}

}  // namespace morvelle
