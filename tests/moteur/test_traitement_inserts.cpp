// Parcours entiers sur de petits scripts : analyse des définitions, relevé des intervalles, mise à
// jour écrite dans un fichier de sortie, à travers le Moteur et la fenêtre de substitution.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "DossierTemporaire.h"
#include "FenetreTest.h"
#include "Gabarit.h"
#include "LimiteTailleFichier.h"
#include "analyse/ErreurFichier.h"
#include "insertions/Moteur.h"

namespace morvelle {
namespace {

using test::AvecCrLf;
using test::DossierTemporaire;
using test::Entree;
using test::FenetreTest;
using test::Lignes;
using test::LimiteTailleFichier;
using test::Sortie;
using test::SortieCrLf;

// Drives a Moteur over small scripts written to a temporary directory and compares what reaches
// the window and the output file with expected text. Banc holds the directory, the window and the
// engine. A script is first analysed and surveyed, which fills the window's fields and intervals.
// A selection of field indexes is then made, and a second pass writes the shifted dates. Most
// expectations come from one template in which {{before|after}} gives both the script and the
// result, so the two cannot drift apart. The parameterised suite covers SQL forms and dump
// formats, while the separate tests cover repeated runs, flags and failures.
struct Reglages {
  std::string nombre = "1";
  Unite unite = Unite::parJour;
  bool negatif = false;
  bool ordreAmj = true;
  bool millesimeImplicite = false;
};

// Must run before the survey as well as before the update, because reading a date already depends
// on these settings: 17.5.2004 gives the interval 2004-05-17 only when ordreAmj is false. It
// overwrites the values that Banc's constructor set.
void Appliquer(const Reglages& r, FenetreTest& fenetre) {
  fenetre.nombre = r.nombre;
  fenetre.param.unite = r.unite;
  fenetre.param.negatif = r.negatif;
  fenetre.param.ordreAmj = r.ordreAmj;
  fenetre.param.millesimeImplicite = r.millesimeImplicite;
}

std::string Jour(const std::chrono::year_month_day& j) {
  // Sixteen bytes are enough for the widest values the chrono types hold: a sign and five digits
  // for the year, three digits each for month and day, two dashes and the final zero make 15. A
  // usual date takes 10 characters.
  char texte[16];
  // The casts are required: year, month and day are class types, and a variadic function needs the
  // plain int and unsigned that %d and %u expect.
  std::snprintf(texte, sizeof texte, "%04d-%02u-%02u", static_cast<int>(j.year()), static_cast<unsigned>(j.month()),
                static_cast<unsigned>(j.day()));
  return texte;
}

// « AAAA-MM-JJ AAAA-MM-JJ » par champ, « - » quand aucune date n'a été relevée.
std::vector<std::string> Intervalles(const FenetreTest& fenetre) {
  std::vector<std::string> textes;
  // A field without a date still produces an entry, so position k in the result stays aligned with
  // position k in fenetre.champs.
  for (const auto& i : fenetre.intervalles) textes.push_back(i ? Jour(i->debut) + " " + Jour(i->fin) : "-");
  return textes;
}

// Builds the expected progress trace. Comparing it with fenetre.lignes checks order, gaps and
// repeats at once: DeUnA(4) is 1, 2, 3, 4, and a value of n below 1 gives an empty list.
std::vector<long> DeUnA(long n) {
  std::vector<long> numeros;
  for (long i = 1; i <= n; ++i) numeros.push_back(i);
  return numeros;
}

// Un script, le moteur et sa fenêtre ; la sortie s'écrit à côté du script.
struct Banc {
  // Gives a shift of one to tests that set nothing. Those that also leave the unit alone expect
  // one day, for example 2004-01-31 becoming 2004-02-01.
  Banc() { fenetre.nombre = "1"; }

  DossierTemporaire dossier;
  FenetreTest fenetre;
  // Declared after fenetre because its initialiser uses it: members are built in declaration order
  // and destroyed in reverse, so the window exists for the engine's whole life.
  Moteur moteur{fenetre};

  // Analyse des définitions puis relevé, comme au choix du script de création.
  void Analyser(std::string_view script, const char* nom = "script.sql") {
    moteur.LierScript(dossier.Ecrire(nom, script));
    // ASSERT_TRUE needs a function returning void and leaves only Analyser when it fails. The
    // calling test goes on, so its later expectations can fail as a consequence of this one.
    ASSERT_TRUE(moteur.AnalyserCreate());
    // The argument picks the pass: true surveys the dates and fills the intervals, false performs
    // the update and writes the bound output.
    moteur.TraiterInserts(true);
  }
  // The selection holds indexes into fenetre.champs, so this has an effect only once the
  // definitions have been analysed. It adds to the current selection rather than replacing it.
  void ChoisirTout() {
    for (std::size_t k = 0; k < fenetre.champs.size(); ++k) fenetre.selection.insert(k);
  }
  // An exception from the engine goes straight through and nothing is read back, which is why the
  // failure tests bind the output and call TraiterInserts themselves.
  std::string MettreAJour(const char* nom = "sortie.sql") {
    moteur.LierSortie(dossier.Chemin(nom));
    // The survey has already announced its lines in this list. Without the clear, the numbers of
    // both passes would follow each other and the comparison with DeUnA would fail.
    fenetre.lignes.clear();
    moteur.TraiterInserts(false);
    return DossierTemporaire::Lire(dossier.Chemin(nom));
  }
};

// ---------------------------------------------------------------------------------------------
// L'exemple d'un parcours complet : quatre lignes, +1 mois, an-mois-jour

constexpr std::string_view exemple =
    "CREATE TABLE Commande (id INTEGER, dateCde DATE, montant NUMERIC(10,2), livraison DATETIME);\n"
    "INSERT INTO Commande VALUES (1, {{'2004-01-31'|'2004-02-29'}}, 12.5, {{'2004-02-15'|'2004-03-15'}});\n"
    "insert into Commande (livraison, id) values ({{'2004-03-01'|'2004-04-01'}},\n"
    "2);";

TEST(TraiterInserts, ExempleDeBoutEnBout) {
  Banc banc;
  banc.Analyser(Entree(exemple));
  EXPECT_TRUE(banc.moteur.insertTrouve());
  // The INTEGER and NUMERIC columns are absent, so indexes in the selection count date fields, not
  // table columns: 0 is dateCde and 1 is livraison.
  EXPECT_EQ(banc.fenetre.champs, (std::vector<std::string>{"Commande.dateCde", "Commande.livraison"}));
  // The second statement lists (livraison, id), so its date goes to livraison although it comes
  // first, and dateCde receives nothing from it. That leaves one date for dateCde and the pair
  // 2004-02-15, 2004-03-01 for livraison.
  EXPECT_EQ(Intervalles(banc.fenetre), (std::vector<std::string>{"2004-01-31 2004-01-31", "2004-02-15 2004-03-01"}));
  EXPECT_EQ(banc.fenetre.lignes, DeUnA(4));

  banc.ChoisirTout();
  banc.fenetre.nombre = "1";
  banc.fenetre.param.unite = Unite::parMois;
  // One month after 31 January has no 31st, so the day falls back to 29 February, 2004 being a
  // leap year. The case of the keywords and the break inside the second INSERT are kept, and the
  // last line gains a CR LF it did not have in the script.
  EXPECT_EQ(banc.MettreAJour(),
            "CREATE TABLE Commande (id INTEGER, dateCde DATE, montant NUMERIC(10,2), livraison DATETIME);\r\n"
            "INSERT INTO Commande VALUES (1, '2004-02-29', 12.5, '2004-03-15');\r\n"
            "insert into Commande (livraison, id) values ('2004-04-01',\r\n"
            "2);\r\n");
  EXPECT_EQ(banc.fenetre.lignes, DeUnA(4));
  EXPECT_EQ(banc.fenetre.etat, "Traitement ligne 4");
  EXPECT_TRUE(banc.moteur.datesValides());
  EXPECT_TRUE(banc.moteur.formatPlausible());
}

TEST(TraiterInserts, ScriptDInsertionsAPart) {
  Banc banc;
  banc.moteur.LierScript(banc.dossier.Ecrire("creation.sql", "CREATE TABLE Commande (id INTEGER, dateCde DATE);\r\n"));
  ASSERT_TRUE(banc.moteur.AnalyserCreate());
  // This script holds definitions alone. The fields found here must survive the later LierScript,
  // since the insertion script has no CREATE TABLE of its own.
  EXPECT_FALSE(banc.moteur.insertTrouve());
  const std::string_view inserts =
      "-- insertions\nINSERT INTO Commande VALUES (1, {{'2004-01-31'|'2004-02-01'}});\n"
      "INSERT INTO Commande VALUES (2, {{'1999-12-31'|'2000-01-01'}});";
  banc.moteur.LierScript(banc.dossier.Ecrire("inserts.sql", Entree(inserts)));
  // Called directly rather than through Analyser, which would run AnalyserCreate again on a script
  // without definitions.
  banc.moteur.TraiterInserts(true);
  // The later statement holds the earlier date, so the interval has to be the minimum and maximum,
  // not the first and last date read.
  EXPECT_EQ(Intervalles(banc.fenetre), std::vector<std::string>{"1999-12-31 2004-01-31"});
  banc.ChoisirTout();
  EXPECT_EQ(banc.MettreAJour(), AvecCrLf(Lignes(Sortie(inserts))));
}

// ---------------------------------------------------------------------------------------------
// Scripts entiers : champs, intervalles, sortie et numéros de ligne annoncés

struct CasPasse {
  // Also becomes the test name through the lambda given to each instantiation. GoogleTest accepts
  // letters, digits and underscores there and requires names to be unique within an instantiation.
  const char* nom;
  std::string_view gabarit;                   // le script ; « {{avant|après}} » ce que la mise à jour change
  std::vector<std::string> champs = {};       // vide : pas vérifié
  std::vector<std::string> intervalles = {};  // vide : pas vérifié
  // Left out, this means plus one day, year-month-day order and no implied century, which is what
  // the after parts of most templates are written for.
  Reglages reglages = {};
  std::set<std::size_t> selection = {};  // vide : tous les champs
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the same
// namespace as CasPasse. Otherwise a failure would print the raw bytes of the structure.
void PrintTo(const CasPasse& cas, std::ostream* os) { *os << cas.nom; }

class Passes : public testing::TestWithParam<CasPasse> {};

TEST_P(Passes, ReleveEtMiseAJour) {
  const CasPasse& c = GetParam();
  Banc banc;
  // Comes before Analyser so that the survey and the update read dates with the same settings.
  Appliquer(c.reglages, banc.fenetre);
  banc.Analyser(Entree(c.gabarit));
  if (!c.champs.empty()) {
    EXPECT_EQ(banc.fenetre.champs, c.champs);
  }
  if (!c.intervalles.empty()) {
    EXPECT_EQ(Intervalles(banc.fenetre), c.intervalles);
  }
  // Because an empty set stands for the full selection, a case cannot ask for no field at all;
  // AucunChampChoisiSortieIdentique covers that situation.
  if (c.selection.empty())
    banc.ChoisirTout();
  else
    banc.fenetre.selection = c.selection;
  const std::string sortie = banc.MettreAJour();
  // The whole file is compared, so text outside the braces is checked too: a date left unmarked in
  // a template must come out unchanged.
  EXPECT_EQ(sortie, SortieCrLf(c.gabarit));
  // Each physical line of the script must be announced once and in order, including blank lines
  // and those in the middle of a statement.
  EXPECT_EQ(banc.fenetre.lignes, DeUnA(static_cast<long>(Lignes(Entree(c.gabarit)).size())));
}

#define TABLE_T "CREATE TABLE t (id INT, x VARCHAR(40), d DATETIME);\n"
// The argument must be a string literal, or several side by side; a std::string or string_view
// would not compile here.
#define AVEC_T(texte) TABLE_T texte

INSTANTIATE_TEST_SUITE_P(
    Dates, Passes,
    testing::Values(
        CasPasse{"heure_gardee",
                 AVEC_T("INSERT INTO t VALUES (1, 'a', {{'2004-05-17 10:30:00'|'2004-05-18 10:30:00'}});")},
        CasPasse{"fractions_et_fuseau_gardes",
                 AVEC_T("INSERT INTO t VALUES (1, 'a', {{'2004-12-31 23:59:59.123456+02:00'|'2005-01-01 "
                        "23:59:59.123456+02:00'}});")},
        CasPasse{"zeros_de_tete_gardes", AVEC_T("INSERT INTO t VALUES (1, 'a', {{'2004-05-07'|'2004-05-08'}});")},
        CasPasse{"sans_zeros_de_tete_jma",
                 AVEC_T("INSERT INTO t VALUES (1, 'a', {{17.5.2004|18.5.2004}});"),
                 {},
                 {"2004-05-17 2004-05-17"},
                 {.ordreAmj = false}},
        CasPasse{"millesime_implicite",
                 AVEC_T("INSERT INTO t VALUES (1, 'a', {{'04-05-07'|'2004-05-08'}});"),
                 {},
                 {"2004-05-07 2004-05-07"},
                 {.millesimeImplicite = true}},
        CasPasse{"decalage_nul_ne_change_rien",
                 AVEC_T("INSERT INTO t VALUES (1, 'a', '04-05-07');\nINSERT INTO t VALUES (2, 'b', '2004-5-7');"),
                 {},
                 {},
                 {.nombre = "0", .millesimeImplicite = true}},
        CasPasse{"decalage_en_arriere",
                 AVEC_T("INSERT INTO t VALUES (1, 'a', {{'2004-03-31'|'2004-02-29'}});"),
                 {},
                 {},
                 {.unite = Unite::parMois, .negatif = true}}),
    [](const auto& info) { return std::string(info.param.nom); });

INSTANTIATE_TEST_SUITE_P(
    FinsDInstruction, Passes,
    testing::Values(
        CasPasse{"une_rangee_par_ligne", AVEC_T("INSERT INTO `t` VALUES\n(1,'a',{{'2004-01-31'|'2004-02-01'}}),\n"
                                                "(2,'b',{{'2004-02-28'|'2004-02-29'}});\nUNLOCK TABLES;")},
        CasPasse{"liste_de_colonnes_seule_en_premiere_ligne",
                 AVEC_T("INSERT INTO t (id, x, d)\nVALUES (1, 'a', {{'2004-01-31'|'2004-02-01'}})\n"
                        "INSERT INTO t (id, x, d) VALUES (2, 'b', {{'2004-12-31'|'2005-01-01'}})")},
        CasPasse{"sourires_dans_des_chaines",
                 AVEC_T("INSERT INTO t VALUES (1, 'triste :(', {{'2004-01-31'|'2004-02-01'}})\n"
                        "INSERT INTO t VALUES (2, 'gai :)', {{'2004-01-31'|'2004-02-01'}})\n"
                        "INSERT INTO t VALUES (3, 'triste :(', {{'2004-01-31'|'2004-02-01'}});")},
        CasPasse{
            "chaine_sur_plusieurs_lignes",
            AVEC_T(
                "INSERT INTO t VALUES (1, 'ligne un (⏎INSERT INTO t VALUES (9);⏎"
                "fin', {{'2004-01-31'|'2004-02-01'}});\nINSERT INTO t VALUES (2, '', {{'2004-03-01'|'2004-03-02'}});")},
        CasPasse{"ligne_vide_dans_une_instruction",
                 AVEC_T("INSERT INTO t VALUES\n\n(1, 'a', {{'2004-01-31'|'2004-02-01'}}),\n(2, 'b', "
                        "{{'2004-01-31'|'2004-02-01'}});")},
        // Le saut de ligne est dans la chaîne : la valeur n'est pas une date, elle reste telle quelle.
        CasPasse{"date_coupee_par_une_fin_de_ligne", AVEC_T("INSERT INTO t VALUES (1, 'a', '2004-01-⏎31');")},
        CasPasse{"fonctions_avant_la_date",
                 AVEC_T("INSERT INTO t VALUES (1, CONCAT('a', ',', 'b'), {{'2004-01-31'|'2004-02-01'}}),\n"
                        "(replace('x(', '(', ''), SUBSTR('y,z', 1, 1), {{'2004-02-01'|'2004-02-02'}});")},
        CasPasse{"insert_indente_et_en_minuscules",
                 AVEC_T("   insert into t values (1, 'a', {{'2004-01-31'|'2004-02-01'}});\n"
                        "\tInSeRt INTO t VALUES (2, 'b', {{'2004-01-31'|'2004-02-01'}});")},
        CasPasse{"insert_apres_un_autre_texte_est_une_ligne_ordinaire",
                 AVEC_T("-- INSERT INTO t VALUES (1, 'a', '2004-01-31');\n/* */ INSERT INTO t VALUES (1, 'a', "
                        "'2004-01-31');")},
        CasPasse{"mot_qui_commence_par_insert", AVEC_T("INSERTION prévue (1)\nINSERTS;")},
        // VALUES en tête d'une ligne de suite reste le mot VALUES, même collé au nom de la table par la
        // jointure des lignes.
        CasPasse{"values_en_tete_de_la_ligne_suivante",
                 AVEC_T("INSERT INTO t\nVALUES (1, 'a', {{'2004-01-31'|'2004-02-01'}});\n"
                        "INSERT INTO t\nVALUES\n(2, 'b', {{'2004-01-31'|'2004-02-01'}})\nINSERT INTO t VALUES (3, 'c', "
                        "{{'2004-01-31'|'2004-02-01'}})")},
        // Une apostrophe dans un commentaire n'ouvre pas de chaîne ; une virgule finale cachée
        // derrière un commentaire garde l'instruction ouverte.
        CasPasse{"commentaires_avec_apostrophe",
                 AVEC_T("INSERT INTO t VALUES (1, 'a', {{'2004-01-31'|'2004-02-01'}}); -- c'est la première\n"
                        "INSERT INTO t VALUES (2, 'b', {{'2004-01-31'|'2004-02-01'}}), -- l'autre suit\n"
                        "(3, /* l'id */ 'c', {{'2004-01-31'|'2004-02-01'}});\n"
                        "INSERT INTO t VALUES (4, 'd', {{'2004-01-31'|'2004-02-01'}});")},
        // Un CR seul hors chaîne disparaît comme sur toute ligne ; dans une chaîne c'est une
        // donnée, comme le LF ou le CR LF qui y tombe.
        CasPasse{"cr_et_sauts_de_ligne_des_chaines_gardes",
                 AVEC_T("INSERT INTO t VALUES (1, 'a\rb', {{'2004-01-31'|'2004-02-01'}});\n"
                        "INSERT INTO t VALUES (2, 'c\r⏎d', {{'2004-01-31'|'2004-02-01'}}),\n"
                        "(3, 'e⏎f', {{'2004-01-31'|'2004-02-01'}});")},
        CasPasse{"echappements_selon_les_reglages_du_script",
                 AVEC_T("SET standard_conforming_strings = on;\nINSERT INTO t VALUES (1, 'C:\\', "
                        "{{'2004-01-31'|'2004-02-01'}});\nSET standard_conforming_strings = off;\n"
                        "INSERT INTO t VALUES (2, 'C:\\\\', {{'2004-01-31'|'2004-02-01'}});\n"
                        "INSERT INTO t VALUES (3, 'l\\'a', {{'2004-01-31'|'2004-02-01'}});")},
        CasPasse{"valeurs_gardees_octet_pour_octet",
                 AVEC_T("insert into t values (1, 'a', null);\ninsert into T VALUES (2, 'b', 'pas une date');\n"
                        "Insert Into t Values (3, 'c', NuLL), (4, 'd', {{'2004-01-31'|'2004-02-01'}});")}),
    [](const auto& info) { return std::string(info.param.nom); });

// Names match regardless of quoting, and here of case too: livre and "LIVRE" both reach the table
// defined as "Livre", and dbo.Ventes reaches [dbo].[Ventes]. The field label keeps the spelling
// and the quotes of the CREATE TABLE, whatever form the INSERT uses.
INSTANTIATE_TEST_SUITE_P(
    NomsCites, Passes,
    testing::Values(CasPasse{"accents_graves",
                             "CREATE TABLE `ma table` (`id` int, `date cde` date);\n"
                             "INSERT INTO `ma table` (`id`, `date cde`) VALUES (1,{{'2004-01-31'|'2004-02-01'}});",
                             {"`ma table`.`date cde`"}},
                    CasPasse{"guillemets_definis_nus_inseres",
                             "CREATE TABLE \"Livre\" (\"n°\" INT, \"parution\" DATE);\n"
                             "INSERT INTO livre VALUES (1, {{'2004-01-31'|'2004-02-01'}});\n"
                             "INSERT INTO \"LIVRE\" (\"PARUTION\") VALUES ({{'2004-01-31'|'2004-02-01'}});",
                             {"\"Livre\".\"parution\""}},
                    CasPasse{
                        "crochets",
                        "CREATE TABLE [dbo].[Ventes] ([id] INT, [Date vente] DATETIME);\n"
                        "INSERT INTO [dbo].[Ventes] ([id], [Date vente]) VALUES (1, {{'2004-01-31'|'2004-02-01'}});\n"
                        "INSERT INTO dbo.Ventes VALUES (2, {{'2004-01-31'|'2004-02-01'}});",
                        {"[dbo].[Ventes].[Date vente]"}}),
    [](const auto& info) { return std::string(info.param.nom); });

// Exports écrits à la main dans la forme des outils : en-têtes, commentaires et réglages compris.
constexpr std::string_view mysqlEntete = R"sql(-- MySQL dump 10.13  Distrib 8.0.36, for Linux (x86_64)
--
-- Host: localhost    Database: boutique
-- ------------------------------------------------------
-- Server version	8.0.36

/*!40101 SET @OLD_CHARACTER_SET_CLIENT=@@CHARACTER_SET_CLIENT */;
/*!50503 SET NAMES utf8mb4 */;
/*!40103 SET TIME_ZONE='+00:00' */;

--
-- Table structure for table `commande`
--

DROP TABLE IF EXISTS `commande`;
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!50503 SET character_set_client = utf8mb4 */;
CREATE TABLE `commande` (
  `id` int NOT NULL AUTO_INCREMENT,
  `client` varchar(40) DEFAULT NULL,
  `date_cde` date NOT NULL,
  `montant` decimal(10,2) DEFAULT NULL,
  `livraison` datetime DEFAULT NULL,
  `maj` timestamp NOT NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (`id`),
  KEY `idx_date_cde` (`date_cde`)
) ENGINE=InnoDB AUTO_INCREMENT=4 DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_0900_ai_ci;
/*!40101 SET character_set_client = @saved_cs_client */;

--
-- Dumping data for table `commande`
--

LOCK TABLES `commande` WRITE;
/*!40000 ALTER TABLE `commande` DISABLE KEYS */;
)sql";

// The raw string begins with a line break, which ends the last INSERT line since the templates
// stop at its semicolon. It ends without one, so the dump's final line is unterminated.
constexpr std::string_view mysqlPied = R"sql(
/*!40000 ALTER TABLE `commande` ENABLE KEYS */;
UNLOCK TABLES;
/*!40101 SET CHARACTER_SET_CLIENT=@OLD_CHARACTER_SET_CLIENT */;

-- Dump completed on 2024-03-01 10:00:00)sql";

// The explicit std::string conversions are needed because a string_view has no operator+ with a
// literal. The first one makes the whole expression a std::string.
#define MYSQL(inserts) std::string(mysqlEntete) + inserts + std::string(mysqlPied)

// Kept in a named object at namespace scope because CasPasse stores only a string_view; a
// temporary string would be gone before the test runs. The values are chosen to mislead a simple
// splitter: brackets, a comma and escaped quotes inside strings. The timestamp column maj is not
// among the expected fields, so its 2024-03-01 carries no braces and must stay as it is.
const std::string mysqlEtendu = MYSQL(
    R"sql(INSERT INTO `commande` VALUES (1,'Dupont (SARL)',{{'2004-01-31'|'2004-02-29'}},12.50,{{'2004-02-15 10:30:00'|'2004-03-15 10:30:00'}},'2024-03-01 08:00:00'),(2,'l\'Été, \\ et :(',{{'2004-02-28'|'2004-03-28'}},NULL,NULL,'2024-03-01 08:00:00'),(3,'O\'Brien',{{'2003-12-31'|'2004-01-31'}},7.00,{{'2004-01-01 00:00:00'|'2004-02-01 00:00:00'}},'2024-03-01 08:00:00');)sql");

// The same three rows as the extended form, one statement per row. The expected fields and
// intervals are therefore identical, and a change to one variant's dates must be made in the
// others.
const std::string mysqlSimple = MYSQL(
    R"sql(INSERT INTO `commande` VALUES (1,'Dupont (SARL)',{{'2004-01-31'|'2004-02-29'}},12.50,{{'2004-02-15 10:30:00'|'2004-03-15 10:30:00'}},'2024-03-01 08:00:00');
INSERT INTO `commande` VALUES (2,'l\'Été, \\ et :(',{{'2004-02-28'|'2004-03-28'}},NULL,NULL,'2024-03-01 08:00:00');
INSERT INTO `commande` VALUES (3,'O\'Brien',{{'2003-12-31'|'2004-01-31'}},7.00,{{'2004-01-01 00:00:00'|'2004-02-01 00:00:00'}},'2024-03-01 08:00:00');)sql");

// The column list names every column in table order, so finding columns by name must give the same
// result as finding them by position.
const std::string mysqlComplet = MYSQL(
    R"sql(INSERT INTO `commande` (`id`, `client`, `date_cde`, `montant`, `livraison`, `maj`) VALUES (1,'Dupont (SARL)',{{'2004-01-31'|'2004-02-29'}},12.50,{{'2004-02-15 10:30:00'|'2004-03-15 10:30:00'}},'2024-03-01 08:00:00'),(2,'l\'Été, \\ et :(',{{'2004-02-28'|'2004-03-28'}},NULL,NULL,'2024-03-01 08:00:00'),(3,'O\'Brien',{{'2003-12-31'|'2004-01-31'}},7.00,{{'2004-01-01 00:00:00'|'2004-02-01 00:00:00'}},'2024-03-01 08:00:00');)sql");

// Seule la colonne date_cde est choisie.
const std::string mysqlCompletDateCde = MYSQL(
    R"sql(INSERT INTO `commande` (`id`, `client`, `date_cde`, `montant`, `livraison`, `maj`) VALUES (1,'Dupont (SARL)',{{'2004-01-31'|'2004-02-29'}},12.50,'2004-02-15 10:30:00','2024-03-01 08:00:00'),(2,'l\'Été, \\ et :(',{{'2004-02-28'|'2004-03-28'}},NULL,NULL,'2024-03-01 08:00:00'),(3,'O\'Brien',{{'2003-12-31'|'2004-01-31'}},7.00,'2004-01-01 00:00:00','2024-03-01 08:00:00');)sql");

// Two lines steer the expectations: standard_conforming_strings = on makes the backslash an
// ordinary character in the INSERT lines, and livraison, typed timestamp without time zone, is not
// an expected field, so its dates carry no braces in the templates.
constexpr std::string_view pgEntete = R"sql(--
-- PostgreSQL database dump
--

-- Dumped from database version 15.6
-- Dumped by pg_dump version 15.6

SET statement_timeout = 0;
SET lock_timeout = 0;
SET client_encoding = 'UTF8';
SET standard_conforming_strings = on;
SELECT pg_catalog.set_config('search_path', '', false);
SET check_function_bodies = false;
SET client_min_messages = warning;

SET default_tablespace = '';

--
-- Name: commande; Type: TABLE; Schema: public; Owner: postgres
--

CREATE TABLE public.commande (
    id integer NOT NULL,
    chemin text,
    date_cde date NOT NULL,
    livraison timestamp without time zone,
    echeance date
);


ALTER TABLE public.commande OWNER TO postgres;

--
-- Data for Name: commande; Type: TABLE DATA; Schema: public; Owner: postgres
--

)sql";

// Like the MySQL footer, it opens with the line break that ends the last INSERT and closes without
// one.
constexpr std::string_view pgPied = R"sql(


--
-- Name: commande commande_pkey; Type: CONSTRAINT; Schema: public; Owner: postgres
--

ALTER TABLE ONLY public.commande
    ADD CONSTRAINT commande_pkey PRIMARY KEY (id);


--
-- PostgreSQL database dump complete
--)sql";

#define PG(inserts) std::string(pgEntete) + inserts + std::string(pgPied)

// standard_conforming_strings = on : 'C:\' est une chaîne complète ; les textes gardent leurs
// sauts de ligne.
const std::string pgInserts = PG(
    R"sql(INSERT INTO public.commande VALUES (1, 'C:\', {{'2004-01-31'|'2004-02-29'}}, '2004-02-15 10:30:00', {{'2004-03-31'|'2004-04-30'}});
INSERT INTO public.commande VALUES (2, 'l''été (bis⏎ligne 2;', {{'2004-02-28'|'2004-03-28'}}, NULL, NULL);
INSERT INTO public.commande VALUES (3, NULL, {{'1850-06-01'|'1850-07-01'}}, NULL, {{'2004-01-31'|'2004-02-29'}});)sql");

// The same rows with named columns. The second text holds a doubled quote, an open bracket, a line
// break and a semicolon, none of which may end the string or the statement. The 1850 date is
// shifted like the others, to 1850-07-01, and 31 March plus one month falls back to 30 April.
const std::string pgColonnes = PG(
    R"sql(INSERT INTO public.commande (id, chemin, date_cde, livraison, echeance) VALUES (1, 'C:\', {{'2004-01-31'|'2004-02-29'}}, '2004-02-15 10:30:00', {{'2004-03-31'|'2004-04-30'}});
INSERT INTO public.commande (id, chemin, date_cde, livraison, echeance) VALUES (2, 'l''été (bis⏎ligne 2;', {{'2004-02-28'|'2004-03-28'}}, NULL, NULL);
INSERT INTO public.commande (id, chemin, date_cde, livraison, echeance) VALUES (3, NULL, {{'1850-06-01'|'1850-07-01'}}, NULL, {{'2004-01-31'|'2004-02-29'}});)sql");

// PRAGMA : pas d'échappement par barre oblique inverse ; les sauts de ligne des textes passent
// par replace(…, char(10)).
const std::string sqliteDump = R"sql(PRAGMA foreign_keys=OFF;
BEGIN TRANSACTION;
CREATE TABLE IF NOT EXISTS "commande"(id INTEGER PRIMARY KEY, chemin TEXT DEFAULT 'C:\', date_cde DATE, livraison DATETIME);
INSERT INTO commande VALUES(1,'C:\',{{'2004-01-31'|'2004-02-29'}},{{'2004-02-15 10:30:00'|'2004-03-15 10:30:00'}});
INSERT INTO commande VALUES(2,replace('a\nb (','\n',char(10)),{{'2004-02-28'|'2004-03-28'}},NULL);
CREATE TABLE "ligne commande"("n°" INTEGER, "date livraison" DATE);
INSERT INTO "ligne commande" VALUES(1,{{'2004-12-31'|'2005-01-31'}});
COMMIT;)sql";

// The members not named keep their defaults, so nombre remains "1" and the order year-month-day.
const Reglages plusUnMois{.unite = Unite::parMois};

// In the MySQL rows NULL adds nothing to an interval, so livraison runs from 2004-01-01 to
// 2004-02-15 over two rows out of three, and the time of day is dropped from the display. The case
// with selection {0} shifts date_cde alone, which is why its template leaves livraison unmarked.
// The SQLite dump has two tables, and its fields follow one another in a single list with the
// table name in front.
INSTANTIATE_TEST_SUITE_P(
    Exports, Passes,
    testing::Values(
        CasPasse{"mysqldump_insertions_etendues",
                 mysqlEtendu,
                 {"`commande`.`date_cde`", "`commande`.`livraison`"},
                 {"2003-12-31 2004-02-28", "2004-01-01 2004-02-15"},
                 plusUnMois},
        CasPasse{"mysqldump_une_insertion_par_rangee",
                 mysqlSimple,
                 {"`commande`.`date_cde`", "`commande`.`livraison`"},
                 {"2003-12-31 2004-02-28", "2004-01-01 2004-02-15"},
                 plusUnMois},
        CasPasse{"mysqldump_insertions_completes",
                 mysqlComplet,
                 {"`commande`.`date_cde`", "`commande`.`livraison`"},
                 {"2003-12-31 2004-02-28", "2004-01-01 2004-02-15"},
                 plusUnMois},
        CasPasse{"mysqldump_insertions_completes_un_champ_choisi", mysqlCompletDateCde, {}, {}, plusUnMois, {0}},
        CasPasse{"pg_dump_inserts",
                 pgInserts,
                 {"public.commande.date_cde", "public.commande.echeance"},
                 {"1850-06-01 2004-02-28", "2004-01-31 2004-03-31"},
                 plusUnMois},
        CasPasse{"pg_dump_column_inserts",
                 pgColonnes,
                 {"public.commande.date_cde", "public.commande.echeance"},
                 {"1850-06-01 2004-02-28", "2004-01-31 2004-03-31"},
                 plusUnMois},
        CasPasse{"sqlite3_dump",
                 sqliteDump,
                 {"\"commande\".date_cde", "\"commande\".livraison", "\"ligne commande\".\"date livraison\""},
                 {"2004-01-31 2004-02-28", "2004-02-15 2004-02-15", "2004-12-31 2004-12-31"},
                 plusUnMois}),
    [](const auto& info) { return std::string(info.param.nom); });

// ---------------------------------------------------------------------------------------------
// Relevé des intervalles

TEST(TraiterInserts, IntervallesDesDatesRelevees) {
  Banc banc;
  // Column c receives 'xx' and 2004-02-30, a day that does not exist, so it ends up with no date
  // just like the column of NULLs. Column e has its earlier date in the second row, which checks
  // that the bounds are ordered by date and not by reading order.
  banc.Analyser(
      "CREATE TABLE T (a DATE, b DATE, c DATE, d DATE, e DATE);\n"
      "INSERT INTO T VALUES ('1850-06-01', NULL, 'xx', '2004-01-01', '1899-12-30');\n"
      "INSERT INTO T VALUES ('2300-01-01', NULL, '2004-02-30', '2004-01-01', '1899-12-29');\n");
  // Années hors de 1900 à 2100 comprises : l'intervalle montre les dates relevées.
  EXPECT_EQ(Intervalles(banc.fenetre), (std::vector<std::string>{"1850-06-01 2300-01-01", "-", "-",
                                                                 "2004-01-01 2004-01-01", "1899-12-29 1899-12-30"}));
}

TEST(TraiterInserts, SansInsertAucunIntervalleEtSortieIdentique) {
  Banc banc;
  const std::string script = "CREATE TABLE T (a DATE, b DATE);\n-- rien à insérer\n\nCOMMIT;";
  banc.Analyser(script);
  EXPECT_FALSE(banc.moteur.insertTrouve());
  // The fields come from the definitions alone, so both are listed although no statement gives
  // them a date.
  EXPECT_EQ(Intervalles(banc.fenetre), (std::vector<std::string>{"-", "-"}));
  banc.ChoisirTout();
  EXPECT_EQ(banc.MettreAJour(), AvecCrLf(Lignes(script)));
}

TEST(TraiterInserts, LeReleveNEcritRien) {
  Banc banc;
  banc.Analyser(Entree(exemple));
  // Comparing the full directory listing also catches a temporary file left behind, not just an
  // output created under its final name.
  EXPECT_EQ(banc.dossier.Contenu(), std::set<std::string>{"script.sql"});
  EXPECT_EQ(DossierTemporaire::Lire(banc.dossier.Chemin("script.sql")), Entree(exemple));
}

// ---------------------------------------------------------------------------------------------
// Mise à jour

TEST(TraiterInserts, AucunChampChoisiSortieIdentique) {
  Banc banc;
  // Fins de ligne mêlées, CR isolé, tabulations, Ctrl-Z final : tout sort en lignes CR LF.
  banc.Analyser(
      "CREATE TABLE Commande (id INTEGER, dateCde DATE);\r\n"
      "\t-- commentaire\n\n"
      "INSERT INTO Commande VALUES (1, '2004-01-31');\r\n"
      "INSERT INTO Commande VALUES (2,\r '2004-01-31');\n\x1a"
      "INSERT INTO Commande VALUES (3, '2004-01-31');\n");
  // No selection is made, yet the text is still normalised: the lone CR after "(2," disappears,
  // mixed line ends become CR LF, and what follows the \x1a character is not written.
  EXPECT_EQ(banc.MettreAJour(),
            "CREATE TABLE Commande (id INTEGER, dateCde DATE);\r\n"
            "\t-- commentaire\r\n\r\n"
            "INSERT INTO Commande VALUES (1, '2004-01-31');\r\n"
            "INSERT INTO Commande VALUES (2, '2004-01-31');\r\n");
  EXPECT_TRUE(banc.moteur.datesValides());
}

TEST(TraiterInserts, DeuxMisesAJourDeSuite) {
  Banc banc;
  banc.Analyser(Entree(exemple));
  banc.fenetre.selection = {0};
  const std::string premiere = banc.MettreAJour();
  // Only dateCde moves, by the default one day; livraison keeps 2004-02-15 in the same row.
  EXPECT_NE(premiere.find("(1, '2004-02-01', 12.5, '2004-02-15')"), std::string::npos) << premiere;
  banc.fenetre.selection = {1};
  const std::string seconde = banc.MettreAJour();
  // The second update starts again from the script, not from the first result: dateCde is back to
  // 2004-01-31 and only livraison has moved, from 2004-02-15 to 2004-02-16 and from 2004-03-01 to
  // 2004-03-02. Both passes write to the same name, so this content replaces the first.
  EXPECT_EQ(seconde,
            "CREATE TABLE Commande (id INTEGER, dateCde DATE, montant NUMERIC(10,2), livraison DATETIME);\r\n"
            "INSERT INTO Commande VALUES (1, '2004-01-31', 12.5, '2004-02-16');\r\n"
            "insert into Commande (livraison, id) values ('2004-03-02',\r\n"
            "2);\r\n");
}

TEST(TraiterInserts, SortieSurLeScriptLu) {
  Banc banc;
  banc.Analyser(Entree(exemple));
  banc.ChoisirTout();
  banc.fenetre.param.unite = Unite::parMois;
  // Output and script share one path. The complete expected text shows that the input was read to
  // its end before being replaced, and the directory check that follows shows that no intermediate
  // file remains.
  EXPECT_EQ(banc.MettreAJour("script.sql"), AvecCrLf(Lignes(Sortie(exemple))));
  EXPECT_EQ(banc.dossier.Contenu(), std::set<std::string>{"script.sql"});
}

TEST(TraiterInserts, DrapeauxDeLaDerniereMiseAJour) {
  Banc banc;
  banc.Analyser(
      "CREATE TABLE T (d DATE);\n"
      "INSERT INTO T VALUES ('2004-01-31');\n"
      "INSERT INTO T VALUES ('1850-01-31');\n"
      "INSERT INTO T VALUES ('pas une date');\n");
  banc.ChoisirTout();
  banc.MettreAJour();
  // The selected column mixes an ordinary date, one from 1850 and a text that is not a date.
  // Between them they bring both flags down, and the pass still runs to its end.
  EXPECT_FALSE(banc.moteur.datesValides());
  EXPECT_FALSE(banc.moteur.formatPlausible());
  // Une mise à jour sans champ choisi ne convertit rien : les drapeaux repartent vrais.
  banc.fenetre.selection.clear();
  banc.MettreAJour();
  EXPECT_TRUE(banc.moteur.datesValides());
  EXPECT_TRUE(banc.moteur.formatPlausible());
}

TEST(TraiterInserts, InstructionDePlusDeCinquanteLignes) {
  std::string gabarit = TABLE_T "INSERT INTO t VALUES";
  // The last row ends with a semicolon and the others with a comma, so the 80 rows form one
  // statement spread over 81 lines.
  for (int i = 1; i <= 80; ++i)
    gabarit += "\n(" + std::to_string(i) + ", 'x', {{'2004-01-31'|'2004-02-01'}})" + (i < 80 ? "," : ";");
  Banc banc;
  banc.Analyser(Entree(gabarit));
  banc.ChoisirTout();
  EXPECT_EQ(banc.MettreAJour(), AvecCrLf(Lignes(Sortie(gabarit))));
  // One line for the CREATE TABLE, one for the INSERT heading and 80 rows make 82.
  EXPECT_EQ(banc.fenetre.lignes, DeUnA(82));
}

// ---------------------------------------------------------------------------------------------
// Échecs en cours de parcours

TEST(TraiterInserts, EchecDEcritureEnCoursDeParcours) {
  Banc banc;
  std::string script = "CREATE TABLE T (id INT, d DATE);\n";
  // Each line takes 41 to 45 bytes once written with CR LF, about 4.5 million bytes in total. That
  // is over four times the limit set below, so the failure comes well inside the pass.
  for (int i = 0; i < 100000; ++i) script += "INSERT INTO T VALUES (" + std::to_string(i) + ", '2004-01-31');\n";
  banc.Analyser(script);
  banc.ChoisirTout();
  // An output with known content already exists, so the checks after the failure can tell whether
  // it was touched.
  const auto sortie = banc.dossier.Ecrire("sortie.sql", "ancienne sortie\n");
  banc.moteur.LierSortie(sortie);
  banc.fenetre.lignes.clear();
  // Declared outside the try: if nothing is thrown it stays empty, and the comparison below fails
  // without a separate check.
  std::string message;
  {
    // The limit is 1 MiB and lasts for this block alone, so it no longer applies when the files
    // are read back or when the update is run again.
    LimiteTailleFichier limite(1 << 20);
    try {
      banc.moteur.TraiterInserts(false);
    } catch (const ErreurFichier& e) {
      message = e.what();
    }
  }
  EXPECT_EQ(message, "Erreur E/S " + std::to_string(EFBIG) + ".");
  EXPECT_EQ(DossierTemporaire::Lire(sortie), "ancienne sortie\n");
  EXPECT_EQ(banc.dossier.Contenu(), (std::set<std::string>{"script.sql", "sortie.sql"}));
  // L'état garde la dernière ligne annoncée, au milieu du script.
  ASSERT_FALSE(banc.fenetre.lignes.empty());
  // The script has 100001 lines, the CREATE TABLE and 100000 insertions. Strict bounds on both
  // sides show that the pass stopped neither on the first line nor on the last. The assertion just
  // above is fatal because back() on an empty vector is undefined.
  EXPECT_GT(banc.fenetre.lignes.back(), 1);
  EXPECT_LT(banc.fenetre.lignes.back(), 100001);
  EXPECT_EQ(banc.fenetre.etat, "Traitement ligne " + std::to_string(banc.fenetre.lignes.back()));

  // Rien n'est resté ouvert : la même mise à jour, sans limite, va au bout.
  banc.moteur.TraiterInserts(false);
  // The first line has 32 characters, plus CR LF, hence 34. Finding it here shows that the old
  // content has been replaced this time.
  EXPECT_EQ(DossierTemporaire::Lire(sortie).substr(0, 34), "CREATE TABLE T (id INT, d DATE);\r\n");
}

TEST(TraiterInserts, EchecDeLectureLaisseLesIntervalles) {
  Banc banc;
  banc.Analyser(Entree(exemple));
  const std::vector<std::string> avant = Intervalles(banc.fenetre);
  // A directory gives a path that exists but cannot be read as a script, a different failure from
  // the file not found tested further down.
  std::filesystem::create_directory(banc.dossier.Chemin("dossier.sql"));
  banc.moteur.LierScript(banc.dossier.Chemin("dossier.sql"));
  EXPECT_THROW(banc.moteur.TraiterInserts(true), ErreurFichier);
  // The intervals of the earlier survey must still be there: a failed survey does not empty what
  // the window already shows.
  EXPECT_EQ(Intervalles(banc.fenetre), avant);

  const auto sortie = banc.dossier.Ecrire("sortie.sql", "ancienne sortie\n");
  banc.moteur.LierSortie(sortie);
  EXPECT_THROW(banc.moteur.TraiterInserts(false), ErreurFichier);
  // The failed update must leave the earlier output untouched, and the listing that follows checks
  // that nothing was added beside it.
  EXPECT_EQ(DossierTemporaire::Lire(sortie), "ancienne sortie\n");
  EXPECT_EQ(banc.dossier.Contenu(), (std::set<std::string>{"dossier.sql", "script.sql", "sortie.sql"}));
}

TEST(TraiterInserts, ScriptDInsertionsIntrouvable) {
  Banc banc;
  banc.Analyser(Entree(exemple));
  banc.moteur.LierScript(banc.dossier.Chemin("absent.sql"));
  try {
    banc.moteur.TraiterInserts(true);
    // The try form is used because EXPECT_THROW checks the type and not the message. ADD_FAILURE
    // reports the absence of an exception without stopping the test.
    ADD_FAILURE() << "aucune erreur levée";
  } catch (const ErreurFichier& e) {
    EXPECT_STREQ(e.what(), "Fichier introuvable.");
  }
  banc.moteur.LierSortie(banc.dossier.Chemin("sortie.sql"));
  EXPECT_THROW(banc.moteur.TraiterInserts(false), ErreurFichier);
  // No output existed beforehand, and the failed update must not create one, not even an empty
  // file.
  EXPECT_EQ(banc.dossier.Contenu(), std::set<std::string>{"script.sql"});
}

}  // namespace
}  // namespace morvelle
