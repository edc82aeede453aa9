// Exports tels que les outils les écrivent, code compris : pg_dump (fonctions PL/pgSQL et
// BEGIN ATOMIC, déclencheur, table partitionnée sur une date) sous quatre formes, mysqldump
// --routines --triggers --events (procédure, déclencheur, événement, partitions RANGE COLUMNS et
// RANGE (to_days)), les dossiers de mydumper, et, écrits à la main d'après leur format documenté,
// un script « Generate Scripts » de SQL Server, un export INSERT d'Oracle SQL Developer et un
// script isql de Firebird. La mise à jour d'un mois doit donner octet pour octet la sortie
// attendue (tests/donnees/LISEZMOI.md dit comment chacune a été faite et vérifiée) ; le code ne
// change pas et ses dates n'entrent pas au relevé.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "BancPasses.h"
#include "moteur/fichiers/SourceScript.h"

namespace morvelle {
namespace {

const std::filesystem::path donnees = MORVELLE_DONNEES;

struct CasOutil {
  const char* nom;      // tests/donnees/outils/<nom>.sql
  const char* attendu;  // tests/donnees/outils/<attendu>.attendu.sql
  bool horodatages;
  std::vector<std::string> champs;
  std::vector<std::string> intervalles;  // relevés sur les seules données
};

void PrintTo(const CasOutil& cas, std::ostream* os) { *os << cas.nom; }

class ExportsOutils : public testing::TestWithParam<CasOutil> {};

TEST_P(ExportsOutils, PlusUnMoisCodeIntact) {
  const CasOutil& c = GetParam();
  test::BancPasses banc;
  banc.taillesBloc = {1, 3, 7};
  ReglagesAnalyse analyse;
  analyse.horodatages = c.horodatages;
  const test::ResultatBanc r =
      banc.Executer(test::DossierTemporaire::Lire(donnees / "outils" / (std::string(c.nom) + ".sql")),
                    test::PlusUnMois(), test::Tous(), analyse);
  EXPECT_EQ(r.sortie, test::DossierTemporaire::Lire(donnees / "outils" / (std::string(c.attendu) + ".attendu.sql")));
  EXPECT_EQ(r.champs, c.champs);
  EXPECT_EQ(r.intervalles, c.intervalles);
  EXPECT_TRUE(r.rapport.datesValides) << test::Decrire(r.rapport, r.champs);
}

// pg_dump écrit les tables dans l'ordre de leurs dépendances : commande avant les fonctions qui la
// nomment, puis audit, la table mère et ses partitions. La table mère n'a pas de rangée.
std::vector<std::string> ChampsPg(const std::string& g) {
  auto nom = [&](const char* table, const char* colonne) {
    return g + "public" + g + "." + g + table + g + "." + g + colonne + g;
  };
  return {nom("commande", "date_cde"), nom("commande", "echeance"), nom("audit", "quand"),
          nom("mesure", "le"),         nom("mesure_2004_01", "le"), nom("mesure_2004_02", "le"),
          nom("mesure_2004_03", "le"), nom("mesure_autres", "le")};
}
const std::vector<std::string> intervallesPg = {
    "2003-12-31 2004-05-07", "2004-01-31 2004-12-31", "2004-01-31 2004-02-29", "-",
    "2004-01-01 2004-01-31", "2004-02-01 2004-02-29", "2004-03-31 2004-03-31", "2003-06-15 2005-01-31"};

// Les champs de la base MariaDB, mysqldump comme mydumper : les tables dans l'ordre des noms.
const std::vector<std::string> champsMariadb = {"`commande`.`date_cde`", "`commande`.`livraison`", "`journal`.`jour`",
                                                "`releve`.`d`", "`vente`.`d`"};
const std::vector<std::string> intervallesMariadb = {"2003-12-31 2004-05-07", "2004-01-01 2004-02-15",
                                                     "2004-01-31 2004-03-31", "2004-01-31 2005-01-31",
                                                     "2003-06-15 2004-03-31"};

const CasOutil exportsOutils[] = {
    {"pgdump-code-inserts", "pgdump-code-inserts-plus1mois", false, ChampsPg(""), intervallesPg},
    {"pgdump-code-copie", "pgdump-code-copie-plus1mois", false, ChampsPg(""), intervallesPg},
    {"pgdump-code-guillemets", "pgdump-code-guillemets-plus1mois", false, ChampsPg("\""), intervallesPg},
    {"pgdump-code-on-conflict", "pgdump-code-on-conflict-plus1mois", false, ChampsPg(""), intervallesPg},
    {"mysqldump-routines", "mysqldump-routines-plus1mois", false, champsMariadb, intervallesMariadb},
    {"sqlserver-scripts",
     "sqlserver-scripts-plus1mois",
     false,
     {"[dbo].[Commande].[d]", "[dbo].[Commande].[h]", "[dbo].[Commande].[maj]", "[dbo].[Livraison].[prevue]"},
     {"2003-12-31 2004-05-07", "2004-02-15 2004-12-31", "2004-02-29 2004-02-29", "2004-01-30 2004-03-31"}},
    {"oracle-sqldeveloper",
     "oracle-sqldeveloper-horodatages-plus1mois",
     true,
     {"\"SCOTT\".\"EMP\".\"HIREDATE\"", "\"SCOTT\".\"EMP\".\"DEPART\"", "\"SCOTT\".\"CONGE\".\"DEBUT\""},
     {"1980-12-17 2004-01-31", "1950-02-28 2015-06-05", "2021-01-01 2049-01-31"}},
    {"firebird-isql",
     "firebird-isql-plus1mois",
     false,
     {"JOURNAL.JOUR", "T.D"},
     {"2004-03-31 2004-03-31", "2003-12-31 2004-02-29"}},
};

INSTANTIATE_TEST_SUITE_P(Donnees, ExportsOutils, testing::ValuesIn(exportsOutils), [](const auto& info) {
  std::string nom = info.param.nom;
  std::replace(nom.begin(), nom.end(), '-', '_');
  return nom;
});

// ---------------------------------------------------------------------------------------------
// mydumper : chaque fichier du dossier passé seul, les définitions de tous les « -schema.sql »
// lues d'abord (ce que fera le traitement d'un dossier entier). Les fichiers où rien ne change
// (metadata mis à part) sortent eux aussi aux règles de lignes d'une mise à jour.

std::string LireEnClair(const std::filesystem::path& chemin) {
  SourceScript source(chemin);
  source.Ouvrir();
  std::string texte;
  std::vector<char> bloc(1 << 16);
  for (std::size_t n; (n = source.Lire(bloc.data(), bloc.size())) > 0;) texte.append(bloc.data(), n);
  return texte;
}

std::vector<std::filesystem::path> Scripts(const std::filesystem::path& dossier) {
  std::vector<std::filesystem::path> scripts;
  for (const auto& entree : std::filesystem::directory_iterator(dossier))
    if (entree.path().filename() != "metadata") scripts.push_back(entree.path());
  std::sort(scripts.begin(), scripts.end());
  return scripts;
}

// Le nom d'un fichier de sortie attendu : celui du fichier lu, en clair.
std::string NomEnClair(const std::filesystem::path& chemin) {
  const std::string nom = chemin.filename();
  return nom.ends_with(".gz") ? nom.substr(0, nom.size() - 3) : nom;
}

class ExportsMydumper : public testing::TestWithParam<const char*> {};

TEST_P(ExportsMydumper, PlusUnMoisFichierParFichier) {
  const std::filesystem::path dossier = donnees / GetParam();
  const std::filesystem::path attendus = donnees / (std::string(GetParam()) + "-plus1mois.attendu");
  test::DossierTemporaire travail;
  std::string definitions;
  for (const auto& chemin : Scripts(dossier))
    if (NomEnClair(chemin).ends_with("-schema.sql")) definitions += LireEnClair(chemin) + "\n";
  const std::filesystem::path cheminDefinitions = travail.Ecrire("definitions.sql", definitions);

  Observateur observateur;
  const Moteur moteur;
  const ResultatAnalyse lues =
      moteur.AnalyserCreate(cheminDefinitions, ReglagesAnalyse{}, test::PlusUnMois(), observateur, false);
  ASSERT_EQ(lues.champs(), champsMariadb);
  // Le relevé de tout le dossier : le plus petit début et la plus grande fin de chaque fichier,
  // routines et déclencheurs compris, dont les dates n'entrent pas.
  std::vector<std::optional<Intervalle>> dossierEntier(champsMariadb.size());
  for (const auto& chemin : Scripts(dossier)) {
    SCOPED_TRACE(chemin.filename().string());
    const std::vector<std::optional<Intervalle>> intervalles =
        moteur.ReleverDates(lues, chemin, test::PlusUnMois(), observateur).intervalles();
    for (std::size_t k = 0; k < dossierEntier.size() && k < intervalles.size(); ++k) {
      const auto& i = intervalles[k];
      if (!i) continue;
      if (!dossierEntier[k]) {
        dossierEntier[k] = i;
      } else {
        dossierEntier[k]->debut = std::min(dossierEntier[k]->debut, i->debut);
        dossierEntier[k]->fin = std::max(dossierEntier[k]->fin, i->fin);
      }
    }
  }
  EXPECT_EQ(test::TextesIntervalles(dossierEntier), intervallesMariadb);

  for (const auto& chemin : Scripts(dossier)) {
    SCOPED_TRACE(chemin.filename().string());
    ResultatAnalyse script = lues;
    script.inserts = chemin;
    const RapportPasse rapport =
        moteur.MettreAJour(script, travail.Chemin("sortie.sql"), test::Tous(), test::PlusUnMois(), observateur).rapport;
    EXPECT_TRUE(rapport.datesValides);
    EXPECT_EQ(test::DossierTemporaire::Lire(travail.Chemin("sortie.sql")),
              test::DossierTemporaire::Lire(attendus / NomEnClair(chemin)));
  }
}

INSTANTIATE_TEST_SUITE_P(Donnees, ExportsMydumper, testing::Values("mydumper", "mydumper-gz"), [](const auto& info) {
  std::string nom = info.param;
  std::replace(nom.begin(), nom.end(), '-', '_');
  return nom;
});

// Chaque sortie attendue a son export dans les tables ci-dessus, et chaque fichier d'un dossier
// de mydumper la sienne : un fichier ajouté sans elle se verrait ici.
TEST(ExportsOutils, ToutesLesSortiesAttenduesSontVerifiees) {
  std::set<std::string> attendus, verifies;
  for (const auto& entree : std::filesystem::directory_iterator(donnees / "outils")) {
    const std::string nom = entree.path().filename();
    if (nom.ends_with(".attendu.sql")) attendus.insert(nom.substr(0, nom.size() - std::string(".attendu.sql").size()));
  }
  for (const CasOutil& c : exportsOutils) verifies.insert(c.attendu);
  EXPECT_EQ(attendus, verifies);
  for (const char* dossier : {"mydumper", "mydumper-gz"}) {
    std::set<std::string> scripts, sorties;
    for (const auto& chemin : Scripts(donnees / dossier)) scripts.insert(NomEnClair(chemin));
    for (const auto& chemin : Scripts(donnees / (std::string(dossier) + "-plus1mois.attendu")))
      sorties.insert(chemin.filename());
    EXPECT_EQ(scripts, sorties) << dossier;
  }
}

}  // namespace
}  // namespace morvelle
