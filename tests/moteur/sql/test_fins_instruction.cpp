// Où finit une instruction : la ligne qui suit une instruction finie en commence une autre (ses
// dates changent ou sa définition entre au catalogue) ; celle qui suit une instruction ouverte en
// fait partie.
#include <gtest/gtest.h>

#include <string>

#include "BancPasses.h"

namespace morvelle {
namespace {

using test::CasGabarit;

// The INSERT cases need these definitions to tell which value is a date. In t the date is the
// second column, so in VALUES (1, '2004-01-01') the second value is the one to change, while a
// list such as t (d, a) moves it to first place. The last three names try the search for VALUES
// and the count of parentheses: valuesx starts with the keyword, t_values ends with it, and "t("
// holds an opening parenthesis that must not count. The text takes exactly four lines, which
// matters for the line numbers some cases expect.
const std::string tables =
    "CREATE TABLE t (a INT, d DATE);\n"
    "CREATE TABLE valuesx (a INT, d DATE);\n"
    "CREATE TABLE t_values (d DATE);\n"
    "CREATE TABLE \"t(\" (d DATE);\n";

// The fixture carries no state. It gives the INSERT cases a suite name of their own, apart from
// the CREATE cases, whose test runs its templates without the four tables in front.
class FinInsert : public testing::TestWithParam<CasGabarit> {};

// Each template holds the script and its expected result together: {{before|after}} marks a value
// with its two forms, and a date outside such marks is expected to stay as it is. If an
// instruction were cut too early or too late, the dates of the next INSERT would be read as part
// of the wrong one and keep their first form.
TEST_P(FinInsert, LaLigneSuivanteCommenceOuContinue) {
  // A copy, because GetParam returns a const reference and the template is changed on the next
  // line.
  CasGabarit c = GetParam();
  c.gabarit = tables + c.gabarit;
  test::VerifierGabarit(c);
}

// An INSERT with VALUES ends at a semicolon, or at the end of a line where its parentheses are
// balanced and no comma announces another row. So "(1,...),\n(2,...)" goes on, "(1, ...)\nINSERT"
// starts anew, and "(1, (2;" ends in spite of two open parentheses. Parentheses, semicolons and
// commas inside strings, comments or quoted names do not count. VALUES may be awaited on a later
// line, and without it the SELECT form runs to its semicolon. In the templates ⏎ stands where the
// line break falls inside a string, \n where it falls outside.
INSTANTIATE_TEST_SUITE_P(
    Insert, FinInsert,
    testing::Values(
        CasGabarit{.nom = "une_ligne",
                   .gabarit = "INSERT INTO t VALUES (1, {{'2004-01-01'|'2004-01-02'}});\n"
                              "INSERT INTO t VALUES (2, {{'2004-01-02'|'2004-01-03'}});"},
        CasGabarit{.nom = "une_ligne_sans_point_virgule",
                   .gabarit = "INSERT INTO t VALUES (1, {{'2004-01-01'|'2004-01-02'}})\n"
                              "INSERT INTO t VALUES (2, {{'2004-01-02'|'2004-01-03'}})"},
        CasGabarit{.nom = "exemple_sur_deux_lignes",
                   .gabarit = "insert into t (d, a) values ({{'2004-03-01'|'2004-03-02'}},\n2);\n"
                              "INSERT INTO t VALUES (3, {{'2004-01-02'|'2004-01-03'}});"},
        CasGabarit{.nom = "mariadb_une_rangee_par_ligne",
                   .gabarit = "INSERT INTO `t` VALUES\n(1,{{'2004-01-01'|'2004-01-02'}}),\n"
                              "(2,{{'2004-01-02'|'2004-01-03'}}),\n(3,{{'2004-01-03'|'2004-01-04'}});\n"
                              "UNLOCK TABLES;"},
        CasGabarit{.nom = "liste_de_colonnes_seule_en_premiere_ligne",
                   .gabarit = "INSERT INTO t (a, d)\nVALUES (1, {{'2004-01-01'|'2004-01-02'}})\n"
                              "INSERT INTO t (a, d) VALUES (2, {{'2004-01-02'|'2004-01-03'}})"},
        CasGabarit{
            .nom = "virgule_en_fin_de_ligne",
            .gabarit = "INSERT INTO t VALUES (1,{{'2004-01-01'|'2004-01-02'}}),\n"
                       "(2,{{'2004-01-02'|'2004-01-03'}})\nINSERT INTO t VALUES (3, {{'2004-01-03'|'2004-01-04'}})"},
        CasGabarit{.nom = "virgule_cachee_derriere_un_commentaire",
                   .gabarit = "INSERT INTO t VALUES (1,{{'2004-01-01'|'2004-01-02'}}), -- l'autre suit\n"
                              "(2, /* l'id */ {{'2004-01-02'|'2004-01-03'}});"},
        CasGabarit{.nom = "sourire_dans_une_chaine",
                   .gabarit = "INSERT INTO t VALUES (1, {{'2004-01-01'|'2004-01-02'}}, 'triste :(')\n"
                              "INSERT INTO t VALUES (2, {{'2004-01-02'|'2004-01-03'}})"},
        CasGabarit{.nom = "sourire_et_point_virgule",
                   .gabarit = "INSERT INTO t VALUES (1, {{'2004-01-01'|'2004-01-02'}}, 'triste :(');\n"
                              "INSERT INTO t VALUES (2, {{'2004-01-02'|'2004-01-03'}});"},
        CasGabarit{.nom = "fermantes_dans_une_chaine",
                   .gabarit = "INSERT INTO t VALUES ('))'\n  , {{'2004-01-01'|'2004-01-02'}})\n"
                              "INSERT INTO t VALUES (2, {{'2004-01-02'|'2004-01-03'}})"},
        CasGabarit{.nom = "chaine_sur_plusieurs_lignes",
                   .gabarit = "INSERT INTO t VALUES ('ligne un⏎deux);⏎trois', {{'2004-01-01'|'2004-01-02'}});\n"
                              "INSERT INTO t VALUES (2, {{'2004-01-02'|'2004-01-03'}});"},
        CasGabarit{.nom = "point_virgule_dans_une_chaine",
                   .gabarit = "INSERT INTO t VALUES ('a;⏎b', {{'2004-01-01'|'2004-01-02'}});\n"
                              "INSERT INTO t VALUES (2, {{'2004-01-02'|'2004-01-03'}});"},
        CasGabarit{.nom = "quote_doublee_en_fin_de_ligne",
                   .gabarit = "INSERT INTO t VALUES ('a''⏎b', {{'2004-01-01'|'2004-01-02'}})\n"
                              "INSERT INTO t VALUES (2, {{'2004-01-02'|'2004-01-03'}})"},
        CasGabarit{.nom = "quote_echappee_par_antislash",
                   .gabarit = "INSERT INTO t VALUES ('l\\'ami (', {{'2004-01-01'|'2004-01-02'}})\n"
                              "INSERT INTO t VALUES (2, {{'2004-01-02'|'2004-01-03'}})"},
        CasGabarit{.nom = "double_antislash_final",
                   .gabarit = "INSERT INTO t VALUES ('C:\\\\', {{'2004-01-01'|'2004-01-02'}});\n"
                              "INSERT INTO t VALUES (2, {{'2004-01-02'|'2004-01-03'}});"},
        CasGabarit{.nom = "antislash_ordinaire",
                   .gabarit = "SET standard_conforming_strings = on;\n"
                              "INSERT INTO t VALUES ('C:\\', {{'2004-01-01'|'2004-01-02'}});\n"
                              "INSERT INTO t VALUES (2, {{'2004-01-02'|'2004-01-03'}});"},
        // 'C:\' ne se ferme pas : tout le reste est une valeur de la première colonne, et ses
        // sauts de ligne sont des données ; le texte finit dans la chaîne.
        CasGabarit{.nom = "antislash_echappe_la_quote",
                   .gabarit = "INSERT INTO t VALUES ('C:\\', '2004-01-01');⏎INSERT INTO t VALUES (2, '2004-01-02');",
                   .nonConverties = {"ligne 6\t(fin du script au milieu d'une instruction)"}},
        CasGabarit{.nom = "blancs_apres_le_point_virgule",
                   .gabarit = "INSERT INTO t VALUES (1, {{'2004-01-01'|'2004-01-02'}}) ; \t\n"
                              "INSERT INTO t VALUES (2, {{'2004-01-02'|'2004-01-03'}})"},
        CasGabarit{.nom = "point_virgule_avec_parenthese_ouverte",
                   .gabarit = "INSERT INTO t VALUES (1, (2;\nINSERT INTO t VALUES (2, {{'2004-01-02'|'2004-01-03'}});"},
        CasGabarit{.nom = "sans_values_jusqu_au_point_virgule",
                   .gabarit = "INSERT INTO t (a, d)\nSELECT a, '2004-01-01' FROM u\nWHERE b = (1);\n"
                              "INSERT INTO t VALUES (2, {{'2004-01-02'|'2004-01-03'}});"},
        CasGabarit{.nom = "values_en_tete_de_ligne_apres_le_nom",
                   .gabarit = "INSERT INTO t\nVALUES (1, {{'2004-01-01'|'2004-01-02'}})\n"
                              "INSERT INTO t\nVALUES\n(2, {{'2004-01-02'|'2004-01-03'}})\n"
                              "INSERT INTO t VALUES (3, {{'2004-01-03'|'2004-01-04'}})"},
        CasGabarit{.nom = "values_suffixe_d_un_nom_de_table",
                   .gabarit = "INSERT INTO valuesx (a, d)\nVALUES (1, {{'2004-01-01'|'2004-01-02'}})\n"
                              "INSERT INTO valuesx (a, d) VALUES (3, {{'2004-01-02'|'2004-01-03'}})"},
        CasGabarit{.nom = "values_prefixe_d_un_nom_de_table",
                   .gabarit = "INSERT INTO t_values (d)\nVALUES ({{'2004-01-01'|'2004-01-02'}})\n"
                              "INSERT INTO t VALUES (2, {{'2004-01-02'|'2004-01-03'}})"},
        CasGabarit{.nom = "parenthese_dans_un_identifiant_cite",
                   .gabarit = "INSERT INTO \"t(\" VALUES ({{'2004-01-01'|'2004-01-02'}})\n"
                              "INSERT INTO t VALUES (2, {{'2004-01-02'|'2004-01-03'}})"},
        CasGabarit{
            .nom = "appels_de_fonction",
            .gabarit =
                "INSERT INTO t VALUES (f(1), g(2,\n3))\nINSERT INTO t VALUES (2, {{'2004-01-02'|'2004-01-03'}})"},
        CasGabarit{.nom = "ligne_vide_dans_l_instruction",
                   .gabarit = "INSERT INTO t VALUES (1,\n\n{{'2004-01-01'|'2004-01-02'}})\n"
                              "INSERT INTO t VALUES (2, {{'2004-01-02'|'2004-01-03'}})"},
        CasGabarit{.nom = "fin_du_texte_dans_l_instruction",
                   .gabarit = "INSERT INTO t VALUES (1,\n{{'2004-01-01'|'2004-01-02'}}"},
        CasGabarit{.nom = "chaine_jamais_fermee",
                   .gabarit = "INSERT INTO t VALUES ('ouvert⏎a);⏎INSERT INTO t VALUES (2, '2004-01-02');⏎c",
                   .nonConverties = {"ligne 7\t(fin du script au milieu d'une instruction)"}},
        CasGabarit{.nom = "seule_ligne_du_script", .gabarit = "INSERT INTO t VALUES"},
        // Ce qui suit la dernière rangée n'est pas une valeur.
        CasGabarit{.nom = "texte_apres_la_derniere_rangee",
                   .gabarit = "INSERT INTO t VALUES (1, {{'2004-01-01'|'2004-01-02'}}) AS nouv ON DUPLICATE KEY "
                              "UPDATE d = '2004-01-05', a = (1, '2004-01-06');",
                   .datesValides = true},
        // Chaque rangée reprend les colonnes à la première.
        CasGabarit{
            .nom = "rangees_numerotees_chacune",
            .gabarit = "INSERT INTO t VALUES (1, {{'2004-01-01'|'2004-01-02'}}), (2, {{'2004-01-02'|'2004-01-03'}}"
                       ", 'en trop'), ({{3|3}}), (4, {{'2004-01-04'|'2004-01-05'}});",
            .datesValides = true}),
    test::NomDuCas());

// ---------------------------------------------------------------------------------------------
// Définitions : la suite entre au catalogue seulement si la définition est finie.

class FinCreate : public testing::TestWithParam<CasGabarit> {};

// No tables are put in front here, so the expected catalogue lists what the case itself defines
// and nothing else. A definition swallowed by the previous one shows up as a missing entry.
TEST_P(FinCreate, CatalogueDesDefinitions) { test::VerifierGabarit(GetParam()); }

// The catalogue is written as name(column:position), with positions counted from 1 and columns of
// other types left out. T (A NUMERIC(10,2),\nB DATE) gives T(B:2): the comma inside NUMERIC(10,2)
// does not separate columns, and the first line leaves one parenthesis open, so the second belongs
// to the definition. Without any parenthesis or semicolon the definition stays open and swallows
// the next CREATE, hence an empty catalogue. A semicolon closes it even inside the list, so C is
// lost in "B DATE;\nC DATE)". Other instructions, such as "ALTER TABLE t (", end with their line.
INSTANTIATE_TEST_SUITE_P(
    Create, FinCreate,
    testing::Values(
        CasGabarit{.nom = "une_ligne_equilibree",
                   .gabarit = "CREATE TABLE T (A DATE)\nCREATE TABLE U (B DATE)",
                   .catalogue = "T(A:1); U(B:1)"},
        CasGabarit{.nom = "deux_ouvrantes_une_fermante",
                   .gabarit = "CREATE TABLE T (A NUMERIC(10,2),\nB DATE)\nCREATE TABLE U (C DATE)",
                   .catalogue = "T(B:2); U(C:1)"},
        CasGabarit{.nom = "client_sur_sept_lignes",
                   .gabarit = "create table Client\n(\n  id integer not null,\n  nom varchar(40),\n  naissance date,\n"
                              "  creation DateTime\n);\nCREATE TABLE U (d DATE);",
                   .catalogue = "Client(naissance:3,creation:4); U(d:1)"},
        CasGabarit{.nom = "sans_parenthese_jusqu_a_l_equilibre",
                   .gabarit = "CREATE TABLE T2 AS SELECT A FROM T\nWHERE B IN (1, 2)\nCREATE TABLE U (d DATE)",
                   .catalogue = "U(d:1)"},
        CasGabarit{.nom = "sans_parenthese_ni_point_virgule",
                   .gabarit = "CREATE TABLE T2 AS SELECT A FROM T\nCREATE TABLE U (d DATE)",
                   .catalogue = ""},
        CasGabarit{.nom = "as_select_finit_au_point_virgule",
                   .gabarit = "CREATE TABLE T2 AS SELECT A FROM T;\nCREATE TABLE T3 (B DATE);",
                   .catalogue = "T3(B:1)"},
        CasGabarit{.nom = "like_finit_au_point_virgule",
                   .gabarit = "CREATE TABLE t2 LIKE t1;\nCREATE TABLE t3 (d DATE);",
                   .catalogue = "t3(d:1)"},
        CasGabarit{.nom = "point_virgule_apres_parenthese_ouverte",
                   .gabarit = "CREATE TABLE T (A DATE,\nB DATE;\nC DATE)",
                   .catalogue = "T(A:1,B:2)"},
        CasGabarit{.nom = "parenthese_dans_une_chaine",
                   .gabarit = "CREATE TABLE T (A VARCHAR(5) DEFAULT ')',\nB DATE)\nCREATE TABLE U (C DATE)",
                   .catalogue = "T(B:2); U(C:1)"},
        CasGabarit{.nom = "point_virgule_dans_une_chaine",
                   .gabarit = "CREATE TABLE T (A VARCHAR(5) COMMENT 'x;⏎y', B DATE);\nCREATE TABLE U (C DATE);",
                   .catalogue = "T(B:2); U(C:1)"},
        CasGabarit{.nom = "options_mysql_apres_la_liste",
                   .gabarit = "CREATE TABLE `t` (\n  `id` int(11) NOT NULL,\n  `d` date,\n  PRIMARY KEY (`id`)\n"
                              ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;\nCREATE TABLE u (e DATE);",
                   .catalogue = "`t`(`d`:2); u(e:1)"},
        CasGabarit{.nom = "antislash_ordinaire",
                   .gabarit = "SET standard_conforming_strings = on;\n"
                              "CREATE TABLE T (A VARCHAR(5) DEFAULT 'C:\\',\nB DATE)\nCREATE TABLE U (C DATE)",
                   .catalogue = "T(B:2); U(C:1)"},
        CasGabarit{.nom = "antislash_echappe_la_quote",
                   .gabarit = "CREATE TABLE T (A VARCHAR(5) DEFAULT 'C:\\',⏎B DATE)⏎CREATE TABLE U (C DATE)",
                   .catalogue = ""},
        CasGabarit{.nom = "fin_du_texte", .gabarit = "CREATE TABLE T (A DATE,\nB DATE", .catalogue = "T(A:1,B:2)"},
        CasGabarit{.nom = "deux_definitions_sur_une_ligne",
                   .gabarit = "CREATE TABLE a (d DATE); CREATE TABLE b (e DATE);\n"
                              "INSERT INTO a VALUES ({{'2004-01-01'|'2004-01-02'}}); CREATE TABLE c (f DATE);",
                   .catalogue = "a(d:1); b(e:1); c(f:1)"},
        CasGabarit{
            .nom = "autre_instruction_finit_a_sa_ligne",
            .gabarit = "DROP TABLE IF EXISTS t\nCREATE TABLE t (d DATE)\nALTER TABLE t (\nCREATE TABLE u (e DATE)",
            .catalogue = "t(d:1); u(e:1)"}),
    test::NomDuCas());

// ---------------------------------------------------------------------------------------------
// Barre oblique inverse : échappement par défaut, coupé par les réglages des exports PostgreSQL
// (standard_conforming_strings) et SQLite (PRAGMA), rétabli par « = off ». La définition qui suit
// le dit : avec l'échappement, 'C:\' ne se ferme pas et la colonne date n'est pas vue.

struct CasReglage {
  const char* nom;
  bool avant;  // échappement en vigueur avant la ligne
  // Placed on a line of its own between the optional first setting and the definition. It may be
  // empty, or something that merely looks like a setting.
  std::string ligne;
  // Escaping expected to be in force after the line. Equal to avant when the line must change
  // nothing.
  bool apres;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in its
// messages. Without it, a structure with no printer is shown as raw bytes.
void PrintTo(const CasReglage& cas, std::ostream* os) { *os << cas.nom; }

// A separate fixture, because the parameter is a CasReglage and not a ready-made template: the
// script is built in the test.
class Reglage : public testing::TestWithParam<CasReglage> {};

TEST_P(Reglage, ChangeOuGardeLEchappement) {
  const CasReglage& c = GetParam();
  // Escaping is on when a script starts, so a case with avant true needs no preparation, and one
  // with avant false first turns it off. For off_retablit the script is therefore "= on", then "=
  // off", then the definition. The line break before CREATE also matters: in the case commentaire
  // it ends the comment, which would otherwise hide the definition.
  const std::string script = std::string(c.avant ? "" : "SET standard_conforming_strings = on;\n") + c.ligne +
                             "\nCREATE TABLE t (c TEXT DEFAULT 'C:\\', d DATE);";
  // The state of the escaping is read through the catalogue. When it is on, \' does not close the
  // string, which runs to the end of the text and takes ", d DATE);" with it, so nothing is
  // defined. When it is off, the string stops after the backslash and d is seen as the second
  // column, hence t(d:2).
  test::VerifierGabarit(CasGabarit{.nom = c.nom, .gabarit = script, .catalogue = c.apres ? "" : "t(d:2)"});
}

INSTANTIATE_TEST_SUITE_P(
    Dialecte, Reglage,
    testing::Values(CasReglage{"pg_dump_on", true, "SET standard_conforming_strings = on;", false},
                    CasReglage{"casse_et_espacement", true, "set STANDARD_CONFORMING_STRINGS=ON ;", false},
                    CasReglage{"tabulations", true, "SET\tstandard_conforming_strings\t=\ton;", false},
                    CasReglage{"to_et_valeur_citee", true, "SET standard_conforming_strings TO 'on';", false},
                    CasReglage{"off_retablit", false, "SET standard_conforming_strings = off;", true},
                    CasReglage{"pragma_sqlite", true, "PRAGMA foreign_keys=OFF;", false},
                    CasReglage{"autre_reglage", true, "SET client_encoding = 'UTF8';", true},
                    CasReglage{"autre_reglage_garde_l_etat", false, "SET statement_timeout = 0;", false},
                    CasReglage{"commentaire", true, "-- SET standard_conforming_strings = on;", true},
                    CasReglage{"dans_une_chaine", true, "SELECT 'SET standard_conforming_strings = on;';", true},
                    CasReglage{"mot_plus_long", true, "SET standard_conforming_strings_x = on;", true},
                    CasReglage{"ligne_vide", true, "", true}),
    test::NomDuCas());

// Le réglage tient jusqu'à l'instruction qui le change, INSERT compris.
TEST(Dialecte, LeReglageTientJusquALInstructionQuiLeChange) {
  // With escaping off, 'C:\' closes and the date after it is found; client_min_messages, set in
  // between, must not turn escaping back on. After "= off" the string 'C:\\' would close under
  // either rule, so it is the last INSERT that proves the return: without escaping, 'l\' would
  // close early and the quote after the a would open another string, shifting the date. The date
  // chosen also makes the month change, from January 31 to February 1.
  test::VerifierGabarit(CasGabarit{.nom = "suite_de_reglages",
                                   .gabarit =
                                       "CREATE TABLE t (c TEXT, d DATE);\n"
                                       "SET standard_conforming_strings = on;\nSET client_min_messages = warning;\n"
                                       "INSERT INTO t VALUES ('C:\\', {{'2004-01-31'|'2004-02-01'}});\n"
                                       "SET standard_conforming_strings = off;\n"
                                       "INSERT INTO t VALUES ('C:\\\\', {{'2004-01-31'|'2004-02-01'}});\n"
                                       "INSERT INTO t VALUES ('l\\'a', {{'2004-01-31'|'2004-02-01'}});",
                                   .datesValides = true});
}

}  // namespace
}  // namespace morvelle
