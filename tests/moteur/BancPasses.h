// Banc des tests de passes : un script écrit dans un dossier jetable, lu par toutes les voies du
// moteur (définitions puis mise à jour, une seule lecture, parcours en blocs de 1 à 8 octets),
// qui doivent toutes donner les mêmes champs, intervalles, sortie et compte rendu.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "DossierTemporaire.h"
#include "Gabarit.h"
#include "moteur/fichiers/SortieScript.h"
#include "moteur/fichiers/SourceScript.h"
#include "moteur/passes/Moteur.h"
#include "moteur/passes/Observateur.h"
#include "moteur/passes/Parcours.h"
#include "moteur/sql/Catalogue.h"
#include "moteur/sql/RapportPasse.h"
#include "moteur/sql/Selection.h"
#include "moteur/texte/TamponLecture.h"

namespace morvelle::test {

// Garde les numéros de ligne annoncés ; peut demander l'arrêt après quelques blocs.
class ObservateurTest : public Observateur {
 public:
  void Avancer(long numLigne, std::uint64_t lus, std::uint64_t total) override {
    lignes.push_back(numLigne);
    octetsLus = lus;
    octetsTotal = total;
  }
  bool Interrompre() override { return arreterApres >= 0 && ++nbInterrogations > arreterApres; }

  std::vector<long> lignes;
  std::uint64_t octetsLus = 0, octetsTotal = 0;
  long arreterApres = -1;  // négatif : jamais
  long nbInterrogations = 0;
};

inline ReglagesDates PlusUnJour() {
  ReglagesDates r;
  r.nombre = 1;
  return r;
}

inline ReglagesDates PlusUnMois() {
  ReglagesDates r;
  r.nombre = 1;
  r.unite = Unite::parMois;
  return r;
}

inline Selection Tous() {
  Selection s;
  s.tous = true;
  return s;
}

inline Selection Indices(std::size_t nbChamps, const std::vector<std::size_t>& choisis) {
  Selection s;
  s.parIndice.assign(nbChamps, false);
  for (std::size_t k : choisis)
    if (k < nbChamps) s.parIndice[k] = true;
  return s;
}

inline Selection Noms(const std::vector<std::string>& noms) {
  Selection s;
  s.noms = noms;
  return s;
}

inline std::string TexteJour(const std::chrono::year_month_day& j) {
  char texte[16];
  std::snprintf(texte, sizeof texte, "%04d-%02u-%02u", static_cast<int>(j.year()), static_cast<unsigned>(j.month()),
                static_cast<unsigned>(j.day()));
  return texte;
}

// « AAAA-MM-JJ AAAA-MM-JJ » par champ, « - » quand aucune date n'a été relevée.
inline std::vector<std::string> TextesIntervalles(const std::vector<std::optional<Intervalle>>& intervalles) {
  std::vector<std::string> textes;
  for (const auto& i : intervalles) textes.push_back(i ? TexteJour(i->debut) + " " + TexteJour(i->fin) : "-");
  return textes;
}

inline std::vector<std::string> TextesIntervalles(const Catalogue& catalogue) {
  std::vector<std::string> textes;
  for (const TableDate& table : catalogue.tables)
    for (const ChampDate& champ : table.champs)
      textes.push_back(champ.releve.vide() ? "-"
                                           : TexteJour(VersJourCivil(*champ.releve.plusAncienne())) + " " +
                                                 TexteJour(VersJourCivil(*champ.releve.plusRecente())));
  return textes;
}

// « Table(colonne:rang,…); Table2(…) », dans l'ordre du catalogue.
inline std::string Decrire(const Catalogue& catalogue) {
  std::string texte;
  for (const TableDate& table : catalogue.tables) {
    if (!texte.empty()) texte += "; ";
    texte += table.nomTable + "(";
    for (std::size_t c = 0; c < table.champs.size(); ++c) {
      if (c > 0) texte += ",";
      texte += table.champs[c].nomChamp + ":" + std::to_string(table.champs[c].rangChamp);
    }
    texte += ")";
  }
  return texte;
}

// Le compte rendu entier en une chaîne : deux parcours qui doivent s'accorder se comparent ainsi.
inline std::string Decrire(const RapportPasse& r, const std::vector<std::string>& champs) {
  std::string texte = std::string(r.datesValides ? "valides" : "invalides") +
                      (r.formatPlausible ? " plausible" : " douteux") + (r.dateValideVue ? " vue" : "") + " " +
                      std::to_string(r.nbNonConverties);
  for (const std::string& l : r.LignesNonConverties(champs)) texte += "\n" + l;
  for (const ValeurNonConvertie& v : r.nonConverties) texte += std::string("\n") + TexteRaison(v.raison);
  // Dates décalées et valeurs non converties de chaque champ.
  for (std::size_t k = 0; k < champs.size(); ++k) {
    const CompteChamp c = k < r.parChamp.size() ? r.parChamp[k] : CompteChamp{};
    texte += "\n" + champs[k] + " " + std::to_string(c.nbDecalees) + "/" + std::to_string(c.nbNonConverties);
  }
  return texte;
}

// Nombre de lignes du texte, la dernière sans fin de ligne comprise.
inline long NbLignes(std::string_view texte) {
  long n = 0;
  for (char c : texte) n += c == '\n';
  return n + (!texte.empty() && texte.back() != '\n' ? 1 : 0);
}

inline std::optional<std::string> LireSiPresent(const std::filesystem::path& chemin) {
  if (!std::filesystem::exists(chemin)) return std::nullopt;
  return DossierTemporaire::Lire(chemin);
}

// Ce que toutes les voies de lecture d'un script doivent donner.
struct ResultatBanc {
  std::vector<std::string> champs;
  std::vector<std::string> intervalles;  // relevés par l'analyse du script, sinon « - »
  bool insertTrouve = false;
  std::string catalogue;  // Decrire(catalogue)
  std::string sortie;
  RapportPasse rapport;        // celui de la mise à jour
  long nbLignesAnnoncees = 0;  // dernier numéro de ligne annoncé par la mise à jour
};

class BancPasses {
 public:
  // Tailles de bloc essayées en plus des blocs ordinaires.
  std::vector<std::size_t> taillesBloc = {1, 2, 3, 4, 5, 6, 7, 8};

  // Toutes les voies ; chaque désaccord avec la voie ordinaire (AnalyserCreate puis MettreAJour,
  // blocs par défaut) est un échec du test.
  ResultatBanc Executer(std::string_view script, const ReglagesDates& dates = PlusUnJour(),
                        const Selection& selection = Tous(), const ReglagesAnalyse& analyse = {}) {
    const std::filesystem::path chemin = dossier.Ecrire("script.sql", script);
    ResultatBanc r;
    const Moteur moteur;
    {
      ObservateurTest obs;
      const ResultatAnalyse lu = moteur.AnalyserCreate(chemin, analyse, dates, obs);
      r.champs = lu.champs();
      r.insertTrouve = lu.insertTrouve;
      r.catalogue = Decrire(lu.catalogue);
      r.intervalles = TextesIntervalles(lu.intervalles());
      EXPECT_EQ(lu.datesRelevees, r.insertTrouve);
      EXPECT_EQ(r.intervalles.size(), r.champs.size());
      // Le relevé fait à part donne les mêmes intervalles.
      const ResultatAnalyse releve = moteur.ReleverDates(lu, chemin, dates, obs);
      EXPECT_EQ(TextesIntervalles(releve.intervalles()), r.intervalles) << "relevé à part";
      ObservateurTest obsMaj;
      r.rapport = moteur.MettreAJour(lu, dossier.Chemin("sortie.sql"), selection, dates, obsMaj).rapport;
      r.sortie = DossierTemporaire::Lire(dossier.Chemin("sortie.sql"));
      if (!obsMaj.lignes.empty()) r.nbLignesAnnoncees = obsMaj.lignes.back();
    }
    const std::string rapport = Decrire(r.rapport, r.champs);
    {
      // Une seule lecture ; sans colonne date, rien n'est écrit.
      ObservateurTest obs;
      const ResultatMiseAJour une =
          moteur.MettreAJourEnUneLecture(chemin, dossier.Chemin("sortie1.sql"), analyse, selection, dates, obs);
      const RapportPasse& rp = une.rapport;
      EXPECT_EQ(une.analyse.champs(), r.champs) << "une lecture";
      EXPECT_EQ(LireSiPresent(dossier.Chemin("sortie1.sql")),
                r.champs.empty() ? std::nullopt : std::optional<std::string>(r.sortie))
          << "une lecture";
      if (!r.champs.empty()) {
        EXPECT_EQ(Decrire(rp, r.champs), rapport) << "une lecture";
      }
      std::filesystem::remove(dossier.Chemin("sortie1.sql"));
    }
    for (std::size_t bloc : taillesBloc) {
      SCOPED_TRACE("blocs de " + std::to_string(bloc) + " octets");
      Comparer(chemin, bloc, r, dates, selection, analyse, rapport);
    }
    {
      SCOPED_TRACE("sans les chemins rapides");
      Comparer(chemin, TamponLecture::tailleBlocDefaut, r, dates, selection, analyse, rapport, false);
    }
    return r;
  }

  DossierTemporaire dossier;

 private:
  // `rapides` faux : tout se lit jeton par jeton.
  void Comparer(const std::filesystem::path& chemin, std::size_t bloc, const ResultatBanc& r,
                const ReglagesDates& dates, const Selection& selection, const ReglagesAnalyse& analyse,
                const std::string& rapport, bool rapides = true) {
    ObservateurTest obs;
    // Définitions seules, puis relevé.
    Catalogue catalogue;
    {
      SourceScript source(chemin);
      RapportPasse rp;
      ParametresLecture p;
      p.cataloguer = true;
      p.horodatages = analyse.horodatages;
      p.cheminsRapides = rapides;
      const ResultatParcours rr = Parcourir(source, nullptr, catalogue, p, dates, rp, obs, bloc);
      EXPECT_EQ(Decrire(catalogue), r.catalogue);
      EXPECT_EQ(rr.insertTrouve, r.insertTrouve);
    }
    if (r.insertTrouve) {
      Catalogue releve = catalogue;
      SourceScript source(chemin);
      RapportPasse rp;
      ParametresLecture p;
      p.relever = true;
      p.cheminsRapides = rapides;
      Parcourir(source, nullptr, releve, p, dates, rp, obs, bloc);
      EXPECT_EQ(TextesIntervalles(releve), r.intervalles);
    }
    {
      // Mise à jour sur le catalogue complet.
      Catalogue choix = catalogue;
      choix.Choisir(selection);
      SourceScript source(chemin);
      SortieScript sortie(dossier.Chemin("sortie2.sql"));
      sortie.Ouvrir();
      RapportPasse rp;
      ParametresLecture p;
      p.ecrire = true;
      p.cheminsRapides = rapides;
      ObservateurTest obsMaj;
      Parcourir(source, &sortie, choix, p, dates, rp, obsMaj, bloc);
      sortie.Valider();
      EXPECT_EQ(DossierTemporaire::Lire(dossier.Chemin("sortie2.sql")), r.sortie);
      EXPECT_EQ(Decrire(rp, r.champs), rapport);
      ASSERT_FALSE(obsMaj.lignes.empty());
      EXPECT_EQ(obsMaj.lignes.back(), r.nbLignesAnnoncees);
      // En cours de route, la ligne annoncée ne recule pas (la dernière annonce donne le nombre
      // de lignes lues, qui peut être un de moins que la ligne ouverte par la dernière fin de ligne).
      for (std::size_t k = 2; k < obsMaj.lignes.size(); ++k)
        ASSERT_LE(obsMaj.lignes[k - 2], obsMaj.lignes[k - 1]) << "numéros de ligne annoncés";
    }
    {
      // Une seule lecture, définitions comprises : comparable quand chaque table est définie
      // avant ses INSERT.
      Catalogue enRoute;
      SourceScript source(chemin);
      SortieScript sortie(dossier.Chemin("sortie3.sql"));
      sortie.Ouvrir();
      RapportPasse rp;
      ParametresLecture p;
      p.cataloguer = true;
      p.ecrire = true;
      p.horodatages = analyse.horodatages;
      p.selection = &selection;
      p.cheminsRapides = rapides;
      const ResultatParcours rr = Parcourir(source, &sortie, enRoute, p, dates, rp, obs, bloc);
      sortie.Valider();
      bool definieApres = false;
      for (const std::string& nom : rr.tablesInconnues) definieApres |= enRoute.ChercherNom(nom) != nullptr;
      if (!definieApres) {
        EXPECT_EQ(DossierTemporaire::Lire(dossier.Chemin("sortie3.sql")), r.sortie);
        EXPECT_EQ(Decrire(rp, r.champs), rapport);
      }
    }
  }
};

// Un script écrit en gabarit (« {{avant|après}} ») et ce que ses passes doivent donner.
struct CasGabarit {
  const char* nom = "";
  std::string gabarit;
  std::vector<std::string> champs = {};       // vide : pas vérifié
  std::vector<std::string> intervalles = {};  // vide : pas vérifié
  ReglagesDates dates = PlusUnJour();
  std::vector<std::string> choisis = {};  // « Table.colonne » ; vide : tous les champs
  std::optional<bool> datesValides = std::nullopt;
  std::vector<std::string> nonConverties = {};  // LignesNonConverties ; vide : pas vérifié
  ReglagesAnalyse analyse = {};
  std::optional<bool> insertTrouve = std::nullopt;
  std::optional<std::string> catalogue = std::nullopt;  // Decrire(catalogue)
  std::optional<long> nbLignes = std::nullopt;          // lignes lues ; vide : toutes celles de l'entrée
};

// Nom du cas dans les messages d'échec, au lieu de ses octets.
inline void PrintTo(const CasGabarit& cas, std::ostream* os) { *os << cas.nom; }

inline ResultatBanc VerifierGabarit(const CasGabarit& c) {
  BancPasses banc;
  const std::string entree = Entree(c.gabarit);
  const ResultatBanc r = banc.Executer(entree, c.dates, c.choisis.empty() ? Tous() : Noms(c.choisis), c.analyse);
  EXPECT_EQ(r.sortie, SortieCrLf(c.gabarit));
  if (!c.champs.empty()) {
    EXPECT_EQ(r.champs, c.champs);
  }
  if (!c.intervalles.empty()) {
    EXPECT_EQ(r.intervalles, c.intervalles);
  }
  if (c.datesValides) {
    EXPECT_EQ(r.rapport.datesValides, *c.datesValides);
  }
  if (!c.nonConverties.empty()) {
    EXPECT_EQ(r.rapport.LignesNonConverties(r.champs), c.nonConverties);
  }
  if (c.insertTrouve) {
    EXPECT_EQ(r.insertTrouve, *c.insertTrouve);
  }
  if (c.catalogue) {
    EXPECT_EQ(r.catalogue, *c.catalogue);
  }
  EXPECT_EQ(r.nbLignesAnnoncees, c.nbLignes ? *c.nbLignes : NbLignes(entree));
  return r;
}

// Paramètre nommé par son cas dans la liste des tests.
struct NomDuCas {
  template <typename Info>
  std::string operator()(const Info& info) const {
    return info.param.nom;
  }
};

}  // namespace morvelle::test
