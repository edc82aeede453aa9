// Exports entiers : écrits à la main dans la forme des outils (en-têtes, commentaires et
// réglages compris), puis ceux que mysqldump, pg_dump et sqlite3 ont produits eux-mêmes, dont la
// mise à jour d'un mois doit donner à l'octet près l'export de la base décalée par la base
// elle-même (voir tests/donnees/LISEZMOI.md). Toutes les voies de lecture, en blocs de 1 à 8
// octets compris.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "BancPasses.h"

namespace morvelle {
namespace {

using test::CasGabarit;

// Checks that shifting the dates of a whole export changes those dates and nothing else.
// Hand-written scripts are templates: {{before|after}} marks a spot whose text differs between
// input and expected output, and what lies outside the marks must come out the same. Header,
// inserts and footer are joined into one script, which the Exports suite passes to VerifierGabarit
// with the expected fields, intervals and settings. ExportsReels takes stored dumps instead, runs
// them through BancPasses and compares the result with stored outputs; a last test ties its table
// to the files present in the data directory.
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

// The leading newline ends the line of the last insert, since the inserts are passed without one.
// The text stops after the last comment with no final newline, so these cases also cover a script
// whose last line is not terminated.
constexpr std::string_view mysqlPied = R"sql(
/*!40000 ALTER TABLE `commande` ENABLE KEYS */;
UNLOCK TABLES;
/*!40101 SET CHARACTER_SET_CLIENT=@OLD_CHARACTER_SET_CLIENT */;

-- Dump completed on 2024-03-01 10:00:00)sql";

std::string Mysql(std::string_view inserts) { return std::string(mysqlEntete).append(inserts).append(mysqlPied); }

// Two date columns, third and fifth, sit on either side of a timestamp one. A value counted into
// the wrong column therefore shows up: livraison would be shifted, or echeance left alone.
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

// The COPY case ends its block with a line holding \. and no newline; the newline that opens this
// footer completes that line.
constexpr std::string_view pgPied = R"sql(


--
-- Name: commande commande_pkey; Type: CONSTRAINT; Schema: public; Owner: postgres
--

ALTER TABLE ONLY public.commande
    ADD CONSTRAINT commande_pkey PRIMARY KEY (id);


--
-- PostgreSQL database dump complete
--)sql";

std::string Pg(std::string_view inserts) { return std::string(pgEntete).append(inserts).append(pgPied); }

// Fields come in the order of the CREATE TABLE and keep the quoting written there. The maj column
// is missing because it is a timestamp, and this type counts only when horodatages is set; a
// datetime such as livraison counts without it.
const std::vector<std::string> champsMysql = {"`commande`.`date_cde`", "`commande`.`livraison`"};
// One entry for each field of champsMysql, in the same order: earliest and latest date before the
// shift. date_cde holds 2004-01-31, 2004-02-28 and 2003-12-31, which gives the first pair.
// livraison holds 2004-02-15 10:30:00, NULL and 2004-01-01 00:00:00; the NULL is ignored and the
// times are dropped.
const std::vector<std::string> intervallesMysql = {"2003-12-31 2004-02-28", "2004-01-01 2004-02-15"};
const std::vector<std::string> champsPg = {"public.commande.date_cde", "public.commande.echeance"};
// The lower bound of date_cde, 1850-06-01, comes from the last row, so rows need not be in date
// order. For echeance the NULL of row 2 is skipped, leaving 2004-03-31 from row 1 and 2004-01-31
// from row 3.
const std::vector<std::string> intervallesPg = {"1850-06-01 2004-02-28", "2004-01-31 2004-03-31"};

class Exports : public testing::TestWithParam<CasGabarit> {};

// The shift comes from the case, not from this test. Cases that leave dates out expect one day
// more, as '2004-01-31' becoming '2004-02-01' shows; with PlusUnMois the same value becomes
// '2004-02-29'.
TEST_P(Exports, PlusUnMois) { test::VerifierGabarit(GetParam()); }

// Adding a month keeps the day unless the new month is too short, and then takes its last day.
// 2004-01-31 would be 31 February, so it becomes 2004-02-29, 2004 being a leap year; 2004-03-31
// becomes 2004-04-30. 2004-02-28 fits in March and stays on the 28th, not moved to the month's
// end. 2004-12-31 carries into 2005-01-31.
INSTANTIATE_TEST_SUITE_P(
    EcritsALaMain, Exports,
    testing::Values(
        CasGabarit{
            .nom = "mysqldump_insertions_etendues",
            .gabarit = Mysql(
                R"sql(INSERT INTO `commande` VALUES (1,'Dupont (SARL)',{{'2004-01-31'|'2004-02-29'}},12.50,{{'2004-02-15 10:30:00'|'2004-03-15 10:30:00'}},'2024-03-01 08:00:00'),(2,'l\'Été, \\ et :(',{{'2004-02-28'|'2004-03-28'}},NULL,NULL,'2024-03-01 08:00:00'),(3,'O\'Brien',{{'2003-12-31'|'2004-01-31'}},7.00,{{'2004-01-01 00:00:00'|'2004-02-01 00:00:00'}},'2024-03-01 08:00:00');)sql"),
            .champs = champsMysql,
            .intervalles = intervallesMysql,
            .dates = test::PlusUnMois(),
            .datesValides = true},
        CasGabarit{
            .nom = "mysqldump_une_insertion_par_rangee",
            .gabarit = Mysql(
                R"sql(INSERT INTO `commande` VALUES (1,'Dupont (SARL)',{{'2004-01-31'|'2004-02-29'}},12.50,{{'2004-02-15 10:30:00'|'2004-03-15 10:30:00'}},'2024-03-01 08:00:00');
INSERT INTO `commande` VALUES (2,'l\'Été, \\ et :(',{{'2004-02-28'|'2004-03-28'}},NULL,NULL,'2024-03-01 08:00:00');
INSERT INTO `commande` VALUES (3,'O\'Brien',{{'2003-12-31'|'2004-01-31'}},7.00,{{'2004-01-01 00:00:00'|'2004-02-01 00:00:00'}},'2024-03-01 08:00:00');)sql"),
            .champs = champsMysql,
            .intervalles = intervallesMysql,
            .dates = test::PlusUnMois()},
        CasGabarit{
            .nom = "mysqldump_insertions_completes",
            .gabarit = Mysql(
                R"sql(INSERT INTO `commande` (`id`, `client`, `date_cde`, `montant`, `livraison`, `maj`) VALUES (1,'Dupont (SARL)',{{'2004-01-31'|'2004-02-29'}},12.50,{{'2004-02-15 10:30:00'|'2004-03-15 10:30:00'}},'2024-03-01 08:00:00'),(2,'l\'Été, \\ et :(',{{'2004-02-28'|'2004-03-28'}},NULL,NULL,'2024-03-01 08:00:00'),(3,'O\'Brien',{{'2003-12-31'|'2004-01-31'}},7.00,{{'2004-01-01 00:00:00'|'2004-02-01 00:00:00'}},'2024-03-01 08:00:00');)sql"),
            .champs = champsMysql,
            .intervalles = intervallesMysql,
            .dates = test::PlusUnMois()},
        CasGabarit{
            .nom = "mysqldump_insertions_completes_un_champ_choisi",
            .gabarit = Mysql(
                R"sql(INSERT INTO `commande` (`id`, `client`, `date_cde`, `montant`, `livraison`, `maj`) VALUES (1,'Dupont (SARL)',{{'2004-01-31'|'2004-02-29'}},12.50,'2004-02-15 10:30:00','2024-03-01 08:00:00'),(2,'l\'Été, \\ et :(',{{'2004-02-28'|'2004-03-28'}},NULL,NULL,'2024-03-01 08:00:00'),(3,'O\'Brien',{{'2003-12-31'|'2004-01-31'}},7.00,'2004-01-01 00:00:00','2024-03-01 08:00:00');)sql"),
            .dates = test::PlusUnMois(),
            .choisis = {"commande.date_cde"}},
        // standard_conforming_strings = on : 'C:\' est une chaîne complète ; les textes gardent
        // leurs sauts de ligne.
        CasGabarit{
            .nom = "pg_dump_inserts",
            .gabarit = Pg(
                R"sql(INSERT INTO public.commande VALUES (1, 'C:\', {{'2004-01-31'|'2004-02-29'}}, '2004-02-15 10:30:00', {{'2004-03-31'|'2004-04-30'}});
INSERT INTO public.commande VALUES (2, 'l''été (bis⏎ligne 2;', {{'2004-02-28'|'2004-03-28'}}, NULL, NULL);
INSERT INTO public.commande VALUES (3, NULL, {{'1850-06-01'|'1850-07-01'}}, NULL, {{'2004-01-31'|'2004-02-29'}});)sql"),
            .champs = champsPg,
            .intervalles = intervallesPg,
            .dates = test::PlusUnMois(),
            .datesValides = true},
        CasGabarit{
            .nom = "pg_dump_column_inserts",
            .gabarit = Pg(
                R"sql(INSERT INTO public.commande (id, chemin, date_cde, livraison, echeance) VALUES (1, 'C:\', {{'2004-01-31'|'2004-02-29'}}, '2004-02-15 10:30:00', {{'2004-03-31'|'2004-04-30'}});
INSERT INTO public.commande (id, chemin, date_cde, livraison, echeance) VALUES (2, 'l''été (bis⏎ligne 2;', {{'2004-02-28'|'2004-03-28'}}, NULL, NULL);
INSERT INTO public.commande (id, chemin, date_cde, livraison, echeance) VALUES (3, NULL, {{'1850-06-01'|'1850-07-01'}}, NULL, {{'2004-01-31'|'2004-02-29'}});)sql"),
            .champs = champsPg,
            .intervalles = intervallesPg,
            .dates = test::PlusUnMois()},
        CasGabarit{.nom = "pg_dump_copie",
                   .gabarit = Pg(R"sql(COPY public.commande (id, chemin, date_cde, livraison, echeance) FROM stdin;
1	C:\\	{{2004-01-31|2004-02-29}}	2004-02-15 10:30:00	{{2004-03-31|2004-04-30}}
2	l'été (bis\nligne 2;	{{2004-02-28|2004-03-28}}	\N	\N
3	\N	{{1850-06-01|1850-07-01}}	\N	{{2004-01-31|2004-02-29}}
\.)sql"),
                   .champs = champsPg,
                   .intervalles = intervallesPg,
                   .dates = test::PlusUnMois(),
                   .datesValides = true},
        // PRAGMA : pas d'échappement par barre oblique inverse ; les sauts de ligne des textes
        // passent par replace(…, char(10)).
        CasGabarit{
            .nom = "sqlite3_dump",
            .gabarit = R"sql(PRAGMA foreign_keys=OFF;
BEGIN TRANSACTION;
CREATE TABLE IF NOT EXISTS "commande"(id INTEGER PRIMARY KEY, chemin TEXT DEFAULT 'C:\', date_cde DATE, livraison DATETIME);
INSERT INTO commande VALUES(1,'C:\',{{'2004-01-31'|'2004-02-29'}},{{'2004-02-15 10:30:00'|'2004-03-15 10:30:00'}});
INSERT INTO commande VALUES(2,replace('a\nb (','\n',char(10)),{{'2004-02-28'|'2004-03-28'}},NULL);
CREATE TABLE "ligne commande"("n°" INTEGER, "date livraison" DATE);
INSERT INTO "ligne commande" VALUES(1,{{'2004-12-31'|'2005-01-31'}});
COMMIT;)sql",
            .champs = {"\"commande\".date_cde", "\"commande\".livraison", "\"ligne commande\".\"date livraison\""},
            .intervalles = {"2004-01-31 2004-02-28", "2004-02-15 2004-02-15", "2004-12-31 2004-12-31"},
            .dates = test::PlusUnMois()}),
    test::NomDuCas());

// Formes des dates et réglages, sur une même table.
const std::string tableT = "CREATE TABLE t (id INT, x VARCHAR(40), d DATETIME);\n";

// Starts from the default settings and sets the five fields that the date cases vary. ordreAmj
// true reads year, month, day; false reads day, month, year, as in 17.5.2004. The direction is
// separate from the count: going back a month is nombre 1 with negatif true, not nombre -1. The
// first two booleans stand side by side, so swapping them at a call still compiles.
ReglagesDates Reglages(bool ordreAmj, bool millesime, std::int64_t nombre, Unite unite, bool negatif) {
  ReglagesDates r;
  r.ordreAmj = ordreAmj;
  r.millesimeImplicite = millesime;
  r.nombre = nombre;
  r.unite = unite;
  r.negatif = negatif;
  return r;
}

INSTANTIATE_TEST_SUITE_P(
    Dates, Exports,
    testing::Values(
        CasGabarit{
            .nom = "heure_gardee",
            .gabarit = tableT + "INSERT INTO t VALUES (1, 'a', {{'2004-05-17 10:30:00'|'2004-05-18 10:30:00'}});"},
        CasGabarit{.nom = "fractions_et_fuseau_gardes",
                   .gabarit = tableT + "INSERT INTO t VALUES (1, 'a', {{'2004-12-31 23:59:59.123456+02:00'|'2005-01-01 "
                                       "23:59:59.123456+02:00'}});"},
        CasGabarit{.nom = "zeros_de_tete_gardes",
                   .gabarit = tableT + "INSERT INTO t VALUES (1, 'a', {{'2004-05-07'|'2004-05-08'}});"},
        CasGabarit{.nom = "sans_zeros_de_tete_jma",
                   .gabarit = tableT + "INSERT INTO t VALUES (1, 'a', {{17.5.2004|18.5.2004}});",
                   .intervalles = {"2004-05-17 2004-05-17"},
                   .dates = Reglages(false, false, 1, Unite::parJour, false)},
        CasGabarit{.nom = "millesime_implicite",
                   .gabarit = tableT + "INSERT INTO t VALUES (1, 'a', {{'04-05-07'|'2004-05-08'}});",
                   .intervalles = {"2004-05-07 2004-05-07"},
                   .dates = Reglages(true, true, 1, Unite::parJour, false)},
        CasGabarit{.nom = "decalage_nul_ne_change_rien",
                   .gabarit = tableT + "INSERT INTO t VALUES (2, 'b', '2004-5-7');",
                   .dates = Reglages(true, true, 0, Unite::parJour, false)},
        CasGabarit{.nom = "decalage_en_arriere",
                   .gabarit = tableT + "INSERT INTO t VALUES (1, 'a', {{'2004-03-31'|'2004-02-29'}});",
                   .dates = Reglages(true, false, 1, Unite::parMois, true)}),
    test::NomDuCas());

// Scripts de tous les jours : ce qui entoure les dates sort tel quel.
INSTANTIATE_TEST_SUITE_P(
    Textes, Exports,
    testing::Values(
        CasGabarit{.nom = "chaine_sur_plusieurs_lignes_qui_contient_un_insert",
                   .gabarit = tableT + "INSERT INTO t VALUES (1, 'ligne un (⏎INSERT INTO t VALUES (9);⏎fin', "
                                       "{{'2004-01-31'|'2004-02-01'}});\nINSERT INTO t VALUES (2, '', "
                                       "{{'2004-03-01'|'2004-03-02'}});"},
        CasGabarit{.nom = "fonctions_avant_la_date",
                   .gabarit = tableT +
                              "INSERT INTO t VALUES (1, CONCAT('a', ',', 'b'), {{'2004-01-31'|'2004-02-01'}}),\n"
                              "(replace('x(', '(', ''), SUBSTR('y,z', 1, 1), {{'2004-02-01'|'2004-02-02'}});"},
        CasGabarit{.nom = "insert_indente_et_en_minuscules",
                   .gabarit = tableT + "   insert into t values (1, 'a', {{'2004-01-31'|'2004-02-01'}});\n"
                                       "\tInSeRt INTO t VALUES (2, 'b', {{'2004-01-31'|'2004-02-01'}});"},
        CasGabarit{.nom = "insert_en_commentaire_n_est_pas_une_instruction",
                   .gabarit = tableT +
                              "-- INSERT INTO t VALUES (1, 'a', '2004-01-31');\n/* INSERT INTO t VALUES (1, 'a', "
                              "'2004-01-31'); */"},
        CasGabarit{.nom = "commentaires_avec_apostrophe",
                   .gabarit = tableT +
                              "INSERT INTO t VALUES (1, 'a', {{'2004-01-31'|'2004-02-01'}}); -- c'est la "
                              "première\nINSERT INTO t VALUES (2, 'b', {{'2004-01-31'|'2004-02-01'}}), -- l'autre "
                              "suit\n(3, /* l'id */ 'c', {{'2004-01-31'|'2004-02-01'}});\n"
                              "INSERT INTO t VALUES (4, 'd', {{'2004-01-31'|'2004-02-01'}});"},
        // Un CR seul hors chaîne disparaît comme sur toute ligne ; dans une chaîne c'est une
        // donnée, comme le LF ou le CR LF qui y tombe.
        CasGabarit{.nom = "cr_et_sauts_de_ligne_des_chaines_gardes",
                   .gabarit = tableT + "INSERT INTO t VALUES (1, 'a\rb',{{\r|}} {{'2004-01-31'|'2004-02-01'}});\n"
                                       "INSERT INTO t VALUES (2, 'c\r⏎d', {{'2004-01-31'|'2004-02-01'}}),\n"
                                       "(3, 'e⏎f', {{'2004-01-31'|'2004-02-01'}});"},
        CasGabarit{.nom = "valeurs_gardees_octet_pour_octet",
                   .gabarit = tableT +
                              "insert into t values (1, 'a', null);\ninsert into T VALUES (2, 'b', 'pas une "
                              "date');\nInsert Into t Values (3, 'c', NuLL), (4, 'd', {{'2004-01-31'|'2004-02-01'}});",
                   .datesValides = false,
                   .nonConverties = {"ligne 3\tt.d\t'pas une date'"}},
        CasGabarit{.nom = "noms_entre_accents_graves",
                   .gabarit = "CREATE TABLE `ma table` (`id` int, `date cde` date);\n"
                              "INSERT INTO `ma table` (`id`, `date cde`) VALUES (1,{{'2004-01-31'|'2004-02-01'}});",
                   .champs = {"`ma table`.`date cde`"}},
        CasGabarit{.nom = "guillemets_definis_nus_inseres",
                   .gabarit = "CREATE TABLE \"Livre\" (\"n°\" INT, \"parution\" DATE);\n"
                              "INSERT INTO livre VALUES (1, {{'2004-01-31'|'2004-02-01'}});\n"
                              "INSERT INTO \"LIVRE\" (\"PARUTION\") VALUES ({{'2004-01-31'|'2004-02-01'}});",
                   .champs = {"\"Livre\".\"parution\""}}),
    test::NomDuCas());

// ---------------------------------------------------------------------------------------------
// Les exports réels

struct CasExportReel {
  const char* nom;      // tests/donnees/<nom>.sql
  // Kept apart from nom because the output depends on the settings too: pgdump-copie is compared
  // with pgdump-copie-horodatages-plus1mois.
  const char* attendu;  // tests/donnees/<attendu>.attendu.sql
  bool horodatages;
  bool datesValides;     // faux : dates zéro de MariaDB, gardées
  bool formatPlausible;  // faux : l'année 1850
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CasExportReel. Without it a failed case would be shown as the raw bytes of the structure,
// pointers included.
void PrintTo(const CasExportReel& cas, std::ostream* os) { *os << cas.nom; }

// Instantiated tests are registered under the prefixed name Donnees/ExportsReels, which is why the
// plain TEST further down can use the suite name ExportsReels without this fixture.
class ExportsReels : public testing::TestWithParam<CasExportReel> {};

TEST_P(ExportsReels, PlusUnMoisCommeLaBase) {
  const CasExportReel& c = GetParam();
  const std::filesystem::path donnees = MORVELLE_DONNEES;
  test::BancPasses banc;
  // Quelques kilo-octets : des blocs de 1, 3 et 7 octets coupent déjà le texte partout.
  banc.taillesBloc = {1, 3, 7};
  ReglagesAnalyse analyse;
  analyse.horodatages = c.horodatages;
  const test::ResultatBanc r = banc.Executer(test::DossierTemporaire::Lire(donnees / (std::string(c.nom) + ".sql")),
                                             test::PlusUnMois(), test::Tous(), analyse);
  // The checks from here on are EXPECT rather than ASSERT, so a single run reports a wrong output
  // and wrong flags together.
  EXPECT_EQ(r.sortie, test::DossierTemporaire::Lire(donnees / (std::string(c.attendu) + ".attendu.sql")));
  EXPECT_EQ(r.rapport.datesValides, c.datesValides);
  EXPECT_EQ(r.rapport.formatPlausible, c.formatPlausible);
  // An analysis that recognised no column would shift nothing; this names that cause directly
  // instead of leaving only a long text difference.
  EXPECT_FALSE(r.champs.empty());
}

// The flags after the two names are horodatages, datesValides and formatPlausible, in that order.
// The first three dumps hold both zero dates and the year 1850, hence false for both results;
// pgdump-inserts, pgdump-colonnes and sqlite-dump have the year 1850 but valid dates. Adding an
// expected output to the data directory requires a row here, or the last test fails.
const CasExportReel exportsReels[] = {
    {"mysqldump-etendu", "mysqldump-etendu-plus1mois", false, false, false},
    {"mysqldump-simple", "mysqldump-simple-plus1mois", false, false, false},
    {"mysqldump-complet", "mysqldump-complet-plus1mois", false, false, false},
    {"mysqldump-replace", "mysqldump-replace-plus1mois", false, true, true},
    {"mysqldump-insert-ignore", "mysqldump-insert-ignore-plus1mois", false, true, true},
    {"pgdump-inserts", "pgdump-inserts-plus1mois", false, true, false},
    {"pgdump-colonnes", "pgdump-colonnes-plus1mois", false, true, false},
    {"pgdump-copie", "pgdump-copie-horodatages-plus1mois", true, true, true},
    {"sqlite-dump", "sqlite-dump-plus1mois", false, true, false},
};

// GoogleTest accepts only letters, digits and underscores in a generated name, so mysqldump-etendu
// becomes mysqldump_etendu. Names must also be unique: a second row for the same export with other
// settings would need another way to build its name.
INSTANTIATE_TEST_SUITE_P(Donnees, ExportsReels, testing::ValuesIn(exportsReels), [](const auto& info) {
  std::string nom = info.param.nom;
  std::replace(nom.begin(), nom.end(), '-', '_');
  return nom;
});

// Chaque sortie attendue des données a son export dans la table ci-dessus.
TEST(ExportsReels, ToutesLesSortiesAttenduesSontVerifiees) {
  // Sets make the comparison independent of the order in which the directory is listed, which is
  // unspecified, and of the order of the table's rows.
  std::set<std::string> attendus, verifies;
  for (const auto& entree : std::filesystem::directory_iterator(MORVELLE_DONNEES)) {
    const std::string nom = entree.path().filename();
    // The whole ending is tested, so the source dumps, which end in .sql too, are passed over.
    // sqlite-dump-plus1mois.attendu.sql is stored as sqlite-dump-plus1mois, the form the attendu
    // field uses.
    if (nom.ends_with(".attendu.sql")) attendus.insert(nom.substr(0, nom.size() - std::string(".attendu.sql").size()));
  }
  for (const CasExportReel& c : exportsReels) verifies.insert(c.attendu);
  // Equality works both ways: an expected file with no row fails, and so does a row whose file is
  // gone.
  EXPECT_EQ(attendus, verifies);
}

}  // namespace
}  // namespace morvelle
