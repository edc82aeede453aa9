// Formes d'instructions que le nouveau moteur lit : blocs COPY … FROM stdin, REPLACE et les
// modificateurs de MariaDB, les autres formes d'INSERT, colonnes TIMESTAMP sur demande, noms
// qualifiés par un schéma.
#include <gtest/gtest.h>

#include <string>

#include "BancPasses.h"

namespace morvelle {
namespace {

using test::CasGabarit;

// Runs one parameterised check over short SQL scripts, to pin down the statement forms the engine
// takes dates from and the text it leaves as written. Each case holds a template where
// {{left|right}} gives the text read and the text expected back, so a single string describes both
// input and output. The other members state what must be reported: field names, smallest and
// largest date per field, values that could not be converted. Marked dates here move by one day,
// so 2004-12-31 becomes 2005-01-01. Cases differ by data alone and are grouped by kind of
// statement, each group relying on a few shared table definitions.
class Formes : public testing::TestWithParam<CasGabarit> {};

// One body serves every group below, so a new form is covered by adding a CasGabarit to a group,
// with no new test code. The case is handed over whole to test::VerifierGabarit, which keeps the
// reading of the {{left|right}} marks in one place. GoogleTest runs the body once per case and
// group, and builds the full test name from the group prefix and the name given by
// test::NomDuCas(). Those case names must therefore be unique within a group and hold letters,
// digits and underscores, with no hyphen or space.
TEST_P(Formes, ReleveEtMiseAJour) { test::VerifierGabarit(GetParam()); }

const std::string tableCopie = "CREATE TABLE public.t (id integer, d date, x text, e date);\n";

// Rows are split on tabs and matched to the COPY column list, or to the definition when there is
// none, while intervals keep the definition's order. In the first case the list is (id, e, x, d):
// d receives 2004-12-31 and 1999-02-28, hence "1999-02-28 2004-12-31", and comes before e. A \N is
// a null, neither converted nor counted, so e keeps the single date 2004-01-31. Quotes mean
// nothing in these rows, as a'b shows. The block ends at \. even without a final newline; when
// that marker never comes, a following INSERT is read as data and the dates are reported invalid.
INSTANTIATE_TEST_SUITE_P(
    Copie, Formes,
    testing::Values(
        CasGabarit{.nom = "liste_de_colonnes",
                   .gabarit = tableCopie + "COPY public.t (id, e, x, d) FROM stdin;\n"
                                           "1\t{{2004-01-31|2004-02-01}}\ta'b\t{{2004-12-31|2005-01-01}}\n"
                                           "2\t\\N\t\\N\t{{1999-02-28|1999-03-01}}\n\\.\n",
                   .champs = {"public.t.d", "public.t.e"},
                   .intervalles = {"1999-02-28 2004-12-31", "2004-01-31 2004-01-31"},
                   .datesValides = true,
                   .insertTrouve = true},
        CasGabarit{.nom = "ordre_de_la_definition",
                   .gabarit = tableCopie +
                              "COPY t FROM stdin;\n1\t{{2004-01-31|2004-02-01}}\tx\t{{2004-02-28|2004-02-29}}\n"
                              "\\.",
                   .intervalles = {"2004-01-31 2004-01-31", "2004-02-28 2004-02-28"}},
        CasGabarit{
            .nom = "noms_cites_et_stdin_en_majuscules",
            .gabarit = tableCopie + "COPY \"public\".\"t\" (\"d\") FROM STDIN;\n{{2004-01-31|2004-02-01}}\n\\.\n"},
        CasGabarit{.nom = "date_heure_et_valeur_invalide",
                   .gabarit = tableCopie + "COPY t (d, e) FROM stdin;\n{{2004-01-31 10:00:00|2004-02-01 10:00:00}}\t"
                                           "pas une date\n\\.",
                   .datesValides = false,
                   .nonConverties = {"ligne 3\tpublic.t.e\tpas une date"}},
        CasGabarit{.nom = "champ_choisi_seul",
                   .gabarit = tableCopie + "COPY t (d, e) FROM stdin;\n{{2004-01-31|2004-02-01}}\t2004-01-31\n\\.",
                   .choisis = {"public.t.d"}},
        CasGabarit{.nom = "lignes_cr_lf",
                   .gabarit = tableCopie + "COPY t (d) FROM stdin;\r\n{{2004-01-31|2004-02-01}}\r\n\\.\r\n"},
        // Le CR seul d'un champ sort écarté, comme tout CR hors chaîne ; la valeur n'est pas une date.
        CasGabarit{.nom = "cr_seul_dans_un_champ",
                   .gabarit = tableCopie + "COPY t (d) FROM stdin;\n2{{\r|}}004-01-31\n\\.",
                   .datesValides = false,
                   .nonConverties = {"ligne 3\tpublic.t.d\t2\\r004-01-31"}},
        // Un CR juste avant le dernier chiffre, à une fin de bloc comme ailleurs.
        CasGabarit{.nom = "cr_avant_le_dernier_chiffre",
                   .gabarit = tableCopie + "COPY t (d) FROM stdin;\n2004-01-3{{\r|}}1\n\\.",
                   .datesValides = false,
                   .nonConverties = {"ligne 3\tpublic.t.d\t2004-01-3\\r1"}},
        // Une tabulation en fin de ligne est suivie d'un champ vide : ce n'est pas une date.
        CasGabarit{.nom = "champ_vide_en_fin_de_ligne",
                   .gabarit = tableCopie + "COPY t (id, d) FROM stdin;\n1\t\n\\.\nCOPY t (d, id) FROM stdin;\n\t1\n\\.",
                   .datesValides = false,
                   .nonConverties = {"ligne 3\tpublic.t.d\t", "ligne 6\tpublic.t.d\t"}},
        CasGabarit{.nom = "bloc_jamais_fini",
                   .gabarit = tableCopie + "COPY t (d) FROM stdin;\n{{2004-01-31|2004-02-01}}\nINSERT INTO t VALUES "
                                           "(1, '2004-01-31');",
                   .datesValides = false},
        CasGabarit{.nom = "instructions_apres_le_bloc",
                   .gabarit = tableCopie + "COPY t (d) FROM stdin;\n{{2004-01-31|2004-02-01}}\n\\.\n"
                                           "INSERT INTO t VALUES (1, {{'2004-01-31'|'2004-02-01'}});\n"
                                           "COPY t (e) FROM stdin;\n{{2004-03-31|2004-04-01}}\n\\.\n"},
        CasGabarit{.nom = "point_virgule_puis_donnees_a_la_ligne",
                   .gabarit = tableCopie + "COPY t (d) FROM stdin; -- données\n{{2004-01-31|2004-02-01}}\n\\."},
        CasGabarit{.nom = "table_inconnue",
                   .gabarit = tableCopie + "COPY u (d) FROM stdin;\n2004-01-31\n\\.",
                   .datesValides = true},
        CasGabarit{
            .nom = "copy_vers_la_sortie_n_a_pas_de_donnees",
            .gabarit = tableCopie + "COPY t (d) TO stdout;\nINSERT INTO t VALUES (1, {{'2004-01-31'|'2004-02-01'}});",
            .insertTrouve = true}),
    test::NomDuCas());

const std::string tableT = "CREATE TABLE t (id INT, d DATE);\n";

// REPLACE et les modificateurs de MariaDB, avec ou sans INTO : des INSERT comme les autres.
INSTANTIATE_TEST_SUITE_P(
    InsertEtReplace, Formes,
    testing::Values(
        CasGabarit{.nom = "replace_into",
                   .gabarit = tableT + "REPLACE INTO t VALUES (1, {{'2004-01-31'|'2004-02-01'}});",
                   .insertTrouve = true},
        CasGabarit{.nom = "replace_low_priority",
                   .gabarit = tableT + "REPLACE LOW_PRIORITY INTO t VALUES (1, {{'2004-01-31'|'2004-02-01'}});"},
        CasGabarit{.nom = "replace_delayed",
                   .gabarit = tableT + "REPLACE DELAYED INTO t (d) VALUES ({{'2004-01-31'|'2004-02-01'}});"},
        CasGabarit{.nom = "replace_sans_into",
                   .gabarit = tableT + "replace t VALUES (1, {{'2004-01-31'|'2004-02-01'}});"},
        CasGabarit{.nom = "replace_plusieurs_rangees",
                   .gabarit = tableT + "REPLACE INTO `t` VALUES (1,{{'2004-01-31'|'2004-02-01'}}),\n"
                                       "(2,{{'2004-02-28'|'2004-02-29'}});"},
        CasGabarit{.nom = "insert_ignore",
                   .gabarit = tableT + "INSERT IGNORE INTO t VALUES (1, {{'2004-01-31'|'2004-02-01'}});"},
        CasGabarit{.nom = "insert_low_priority_ignore",
                   .gabarit = tableT + "INSERT LOW_PRIORITY IGNORE INTO t VALUES (1, {{'2004-01-31'|'2004-02-01'}});"},
        CasGabarit{.nom = "insert_delayed",
                   .gabarit = tableT + "INSERT DELAYED INTO t VALUES (1, {{'2004-01-31'|'2004-02-01'}});"},
        CasGabarit{.nom = "insert_high_priority",
                   .gabarit = tableT + "INSERT HIGH_PRIORITY INTO t VALUES (1, {{'2004-01-31'|'2004-02-01'}});"},
        CasGabarit{.nom = "insert_sans_into",
                   .gabarit = tableT + "INSERT t (d, id) VALUES ({{'2004-01-31'|'2004-02-01'}}, 1);"},
        CasGabarit{.nom = "insert_ignore_sans_into",
                   .gabarit = tableT + "insert ignore t VALUES (1, {{'2004-01-31'|'2004-02-01'}});"},
        CasGabarit{.nom = "mot_qui_commence_par_insert",
                   .gabarit = tableT + "INSERTINTO t VALUES (1, {{'2004-01-31'|'2004-02-01'}});"},
        // Un mot qui commence par INSERT ouvre un INSERT, sans dates quand rien ne suit.
        CasGabarit{.nom = "insertion_sans_valeurs", .gabarit = tableT + "INSERTION prévue (1)\nINSERTS;"}),
    test::NomDuCas());

const std::string tableU = "CREATE TABLE u (id INT, a DATE, b DATE);\n";

// Les formes d'INSERT de MariaDB, PostgreSQL, SQLite et SQL Server ; ce qui suit les rangées reste
// tel qu'écrit.
INSTANTIATE_TEST_SUITE_P(
    FormesInsert, Formes,
    testing::Values(
        CasGabarit{.nom = "value_au_singulier",
                   .gabarit = tableT +
                              "INSERT INTO t VALUE (1, {{'2004-01-31'|'2004-02-01'}}), (2, "
                              "{{'2004-02-28'|'2004-02-29'}});\nREPLACE t VALUE (3, {{'2004-01-31'|'2004-02-01'}});"},
        CasGabarit{.nom = "set_chaque_valeur_a_sa_colonne",
                   .gabarit = tableT +
                              "INSERT INTO t SET id = 3, d = {{'2004-05-31'|'2004-06-01'}};\n"
                              "insert t set d={{'2004-05-31'|'2004-06-01'}},id=4\n"
                              "INSERT INTO t SET\n  id = 5,\n  `d` = {{'2004-05-31'|'2004-06-01'}}\n;\n"
                              "REPLACE INTO t SET d = {{'2004-05-31'|'2004-06-01'}} ON DUPLICATE KEY UPDATE d "
                              "= '1999-12-31', id = 6;\n"
                              "INSERT INTO t SET id = (1 + 2), d = /* livraison */ {{'2004-05-31'|'2004-06-01'}};",
                   .intervalles = {"2004-05-31 2004-05-31"},
                   .datesValides = true},
        CasGabarit{.nom = "set_champ_choisi_seul_et_valeur_invalide",
                   .gabarit = tableU + "INSERT INTO u SET b = {{'2004-01-31'|'2004-02-01'}}, a = '2004-01-31';\n"
                                       "INSERT INTO u SET a = '2004-01-31', b = 'demain';",
                   .choisis = {"u.b"},
                   .datesValides = false,
                   .nonConverties = {"ligne 3\tu.b\t'demain'"}},
        CasGabarit{
            .nom = "queues_apres_les_rangees",
            .gabarit = tableT +
                       "INSERT INTO t VALUES (1, {{'2004-01-31'|'2004-02-01'}}) ON CONFLICT (id) DO UPDATE "
                       "SET d = '1999-12-31';\n"
                       "INSERT INTO t VALUES (2, {{'2004-01-31'|'2004-02-01'}}) ON CONFLICT DO NOTHING;\n"
                       "INSERT INTO t (id, d) VALUES (3, {{'2004-01-31'|'2004-02-01'}}) RETURNING d, '1999-12-31';\n"
                       "INSERT INTO t VALUES (4, {{'2004-01-31'|'2004-02-01'}}), (5, {{'2004-01-31'|'2004-02-01'}}) "
                       "AS n ON DUPLICATE KEY UPDATE d = VALUES(d), id = ('1999-12-31');",
            .intervalles = {"2004-01-31 2004-01-31"},
            .datesValides = true},
        CasGabarit{
            .nom = "tetes_avant_les_rangees",
            .gabarit =
                tableT +
                "INSERT INTO t AS x (id, d) VALUES (1, {{'2004-01-31'|'2004-02-01'}});\n"
                "INSERT INTO t PARTITION (p0, p1) (id, d) VALUES (2, {{'2004-01-31'|'2004-02-01'}});\n"
                "INSERT INTO public.t (d, id) OVERRIDING SYSTEM VALUE VALUES ({{'2004-01-31'|'2004-02-01'}}, 3);\n"
                "INSERT INTO t WITH (TABLOCK) (id, d) VALUES (4, {{'2004-01-31'|'2004-02-01'}});\n"
                "INSERT OR REPLACE INTO t VALUES (5, {{'2004-01-31'|'2004-02-01'}});\n"
                "INSERT /*+ APPEND */ INTO t VALUES (6, {{'2004-01-31'|'2004-02-01'}});\n"
                "INSERT INTO #t VALUES (7, '2004-01-31');",
            .datesValides = true},
        // Une requête n'a pas de rangées : rien à lire, rien à signaler.
        CasGabarit{.nom = "requetes_sans_rangees",
                   .gabarit = tableT + "INSERT INTO t SELECT 1, '1999-12-31';\n"
                                       "INSERT INTO t (id, d)\nSELECT 1, '1999-12-31' FROM u;\n"
                                       "INSERT INTO t DEFAULT VALUES;\n"
                                       "INSERT INTO t (SELECT 1, '1999-12-31');\n"
                                       "INSERT INTO t WITH x AS (SELECT 1, '1999-12-31') SELECT * FROM x;\n"
                                       "INSERT INTO t EXEC p '1999-12-31';\n"
                                       "INSERT INTO t TABLE u;",
                   .datesValides = true},
        CasGabarit{.nom = "instruction_non_lue",
                   .gabarit = tableT + "INSERT INTO t FORMAT CSV;\n"
                                       "INSERT INTO t VALUES;\n"
                                       "INSERT INTO zz FORMAT CSV;\n"
                                       "INSERT INTO t (id, d);\n"
                                       "INSERT INTO t VALUES (1, {{'2004-01-31'|'2004-02-01'}});\n"
                                       "REPLACE INTO \"T\" ROWS;",
                   .datesValides = false,
                   .nonConverties = {"ligne 2\tt\t(instruction non lue)", "ligne 3\tt\t(instruction non lue)",
                                     "ligne 5\tt\t(instruction non lue)", "ligne 7\tt\t(instruction non lue)"}},
        // Une table dont aucun champ n'est choisi n'a rien à convertir.
        CasGabarit{.nom = "non_lue_sans_champ_choisi",
                   .gabarit = tableT + tableU +
                              "INSERT INTO t FORMAT CSV;\nINSERT INTO u VALUES (1, '2004-01-31', "
                              "{{'2004-01-31'|'2004-02-01'}});",
                   .choisis = {"u.b"},
                   .datesValides = true},
        CasGabarit{.nom = "script_sql_server",
                   .gabarit = "CREATE TABLE [dbo].[T](\n\t[id] [int] NOT NULL,\n\t[d] [date] NULL\n) ON [PRIMARY]\nGO\n"
                              "SET IDENTITY_INSERT [dbo].[T] ON \nGO\n"
                              "INSERT [dbo].[T] ([id], [d]) VALUES (1, {{'2004-01-31'|'2004-02-01'}})\n"
                              "INSERT [dbo].[T] ([id], [d]) VALUES (2, N'x')\nGO\n"
                              "SET IDENTITY_INSERT [dbo].[T] OFF\nGO",
                   .champs = {"[dbo].[T].[d]"},
                   .datesValides = false,
                   .nonConverties = {"ligne 9\t[dbo].[T].[d]\tN'x'"}}),
    test::NomDuCas());

// One column for each way of writing a date or time type: with a precision, in several words,
// abbreviated, in either case. The gap matters as much as the types: g TIME holds no date and must
// stay out of the catalogue, yet it still takes up a position. Positions count from 1 over the
// whole definition, so h is 7 and not 6 in "t(a:1,b:2,c:3,e:4,f:5,h:7)". If skipped columns were
// not counted, the value of g, '10:00', would be read as the date of h. Any column added here
// needs a value in both INSERT rows below.
const std::string tableHorodatages =
    "CREATE TABLE t (a DATE, b TIMESTAMP(6), c DATETIME, e timestamp without time zone, f timestamptz, g TIME, "
    "h TIMESTAMP WITH TIME ZONE);\n";

// Builds the settings inside a function because a CasGabarit takes them as one expression in its
// initialiser, and a fresh object per call means that no case can alter the settings of another.
// The cases that do not call it run with the settings CasGabarit has by default, which is how
// sans_le_reglage_pas_des_dates checks the opposite behaviour on the same table.
ReglagesAnalyse AvecHorodatages() {
  ReglagesAnalyse r;
  // Widens the set of date columns rather than replacing it. On the table above, a DATE and c
  // DATETIME are fields with or without this setting; turning it on adds b, e, f and h, the
  // timestamp types, and g TIME stays out either way.
  r.horodatages = true;
  return r;
}

// The first two cases run nearly the same row without and with the setting, so the difference in
// fields comes from the setting alone. Where a timestamp is converted, just its date part moves:
// the time, the fraction and the offset are kept as written. Thus '2004-12-31 23:59:59+02' becomes
// '2005-01-01 23:59:59+02', and its interval is recorded as 2004-12-31, without the time. Type
// names may be quoted in any of the three styles, and the catalogue keeps column names with their
// quotes, as in \"a\":1,[b]:2,`c`:3. The last case checks that unquoted COPY values follow the
// same rule.
INSTANTIATE_TEST_SUITE_P(
    Horodatages, Formes,
    testing::Values(
        CasGabarit{.nom = "sans_le_reglage_pas_des_dates",
                   .gabarit = tableHorodatages +
                              "INSERT INTO t VALUES ({{'2004-01-31'|'2004-02-01'}}, '2004-01-31 10:00:00.123456', "
                              "{{'2004-01-31 10:00'|'2004-02-01 10:00'}}, '2004-01-31 10:00', '2004-01-31 10:00+02', "
                              "'10:00', '2004-01-31 10:00:00-05:00');",
                   .champs = {"t.a", "t.c"},
                   .catalogue = "t(a:1,c:3)"},
        CasGabarit{.nom = "avec_le_reglage_dans_l_ordre_de_la_definition",
                   .gabarit = tableHorodatages +
                              "INSERT INTO t VALUES ({{'2004-01-31'|'2004-02-01'}}, {{'2004-01-31 10:00:00.123456'|"
                              "'2004-02-01 10:00:00.123456'}}, {{'2004-01-31 10:00'|'2004-02-01 10:00'}}, "
                              "{{'2004-01-31 10:00'|'2004-02-01 10:00'}}, {{'2004-12-31 23:59:59+02'|"
                              "'2005-01-01 23:59:59+02'}}, '10:00', {{'2004-01-31 10:00:00-05:00'|"
                              "'2004-02-01 10:00:00-05:00'}});",
                   .champs = {"t.a", "t.b", "t.c", "t.e", "t.f", "t.h"},
                   .intervalles = {"2004-01-31 2004-01-31", "2004-01-31 2004-01-31", "2004-01-31 2004-01-31",
                                   "2004-01-31 2004-01-31", "2004-12-31 2004-12-31", "2004-01-31 2004-01-31"},
                   .datesValides = true,
                   .analyse = AvecHorodatages(),
                   .catalogue = "t(a:1,b:2,c:3,e:4,f:5,h:7)"},
        CasGabarit{
            .nom = "types_cites",
            .gabarit = "CREATE TABLE \"t\" (\"a\" \"timestamp\", [b] [datetime2], `c` `TIMESTAMP`, d \"time\");\n"
                       "INSERT INTO t VALUES ({{'2004-01-31 10:00'|'2004-02-01 10:00'}}, "
                       "{{'2004-01-31 10:00'|'2004-02-01 10:00'}}, {{'2004-01-31 10:00'|'2004-02-01 10:00'}}, "
                       "'10:00');",
            .analyse = AvecHorodatages(),
            .catalogue = "\"t\"(\"a\":1,[b]:2,`c`:3)"},
        CasGabarit{.nom = "en_minuscules_dans_un_bloc_copy",
                   .gabarit = "CREATE TABLE public.j (id integer, quand timestamp(3) without time zone);\n"
                              "COPY public.j (id, quand) FROM stdin;\n1\t{{2004-02-28 23:59:59.999|"
                              "2004-02-29 23:59:59.999}}\n\\.",
                   .champs = {"public.j.quand"},
                   .analyse = AvecHorodatages()}),
    test::NomDuCas());

// Noms qualifiés : une seule table du catalogue a cette dernière partie, le nom court ou un autre
// schéma la désignent ; avec plusieurs, le nom entier doit correspondre.
INSTANTIATE_TEST_SUITE_P(
    NomsQualifies, Formes,
    testing::Values(
        CasGabarit{.nom = "defini_qualifie_insere_court",
                   .gabarit = "CREATE TABLE public.t (d date);\nINSERT INTO t VALUES ({{'2004-01-31'|'2004-02-01'}});\n"
                              "INSERT INTO \"public\".\"t\" VALUES ({{'2004-01-31'|'2004-02-01'}});\n"
                              "INSERT INTO PUBLIC.T (D) VALUES ({{'2004-01-31'|'2004-02-01'}});",
                   .champs = {"public.t.d"}},
        CasGabarit{
            .nom = "defini_court_insere_qualifie",
            .gabarit = "CREATE TABLE `t` (`d` date);\nINSERT INTO `base`.`t` VALUES ({{'2004-01-31'|'2004-02-01'}});\n"
                       "INSERT INTO base.t VALUES ({{'2004-01-31'|'2004-02-01'}});",
            .champs = {"`t`.`d`"}},
        CasGabarit{.nom = "defini_cite_qualifie",
                   .gabarit = "CREATE TABLE \"public\".\"t\" (\"d\" date);\n"
                              "INSERT INTO t VALUES ({{'2004-01-31'|'2004-02-01'}});",
                   .champs = {"\"public\".\"t\".\"d\""}},
        CasGabarit{
            .nom = "autre_schema_seule_table_de_ce_nom",
            .gabarit = "CREATE TABLE public.t (d date);\nINSERT INTO autre.t VALUES ({{'2004-01-31'|'2004-02-01'}});"},
        CasGabarit{.nom = "deux_schemas_le_nom_entier_decide",
                   .gabarit = "CREATE TABLE a.t (d date);\nCREATE TABLE b.t (e date);\n"
                              "INSERT INTO t VALUES ('2004-01-31');\n"
                              "INSERT INTO b.t VALUES ({{'2004-01-31'|'2004-02-01'}});\n"
                              "INSERT INTO \"a\".\"t\" VALUES ({{'2004-03-31'|'2004-04-01'}});\n"
                              "INSERT INTO c.t VALUES ('2004-01-31');",
                   .champs = {"a.t.d", "b.t.e"},
                   .intervalles = {"2004-03-31 2004-03-31", "2004-01-31 2004-01-31"}},
        CasGabarit{.nom = "nom_court_et_nom_qualifie_definis",
                   .gabarit = "CREATE TABLE t (d date);\nCREATE TABLE public.t (e date);\n"
                              "INSERT INTO t VALUES ({{'2004-01-31'|'2004-02-01'}});\n"
                              "INSERT INTO public.t VALUES ({{'2004-03-31'|'2004-04-01'}});\n"
                              "INSERT INTO x.t VALUES ('2004-05-31');",
                   .intervalles = {"2004-01-31 2004-01-31", "2004-03-31 2004-03-31"}},
        CasGabarit{
            .nom = "crochets_qualifies",
            .gabarit = "CREATE TABLE [dbo].[Ventes] ([id] INT, [Date vente] DATETIME);\n"
                       "INSERT INTO [dbo].[Ventes] ([id], [Date vente]) VALUES (1, {{'2004-01-31'|'2004-02-01'}});\n"
                       "INSERT INTO dbo.Ventes VALUES (2, {{'2004-01-31'|'2004-02-01'}});\n"
                       "INSERT INTO Ventes VALUES (3, {{'2004-01-31'|'2004-02-01'}});",
            .champs = {"[dbo].[Ventes].[Date vente]"}},
        // Un point entre guillemets appartient au nom : « "a.b" » n'est pas la table b d'un schéma a.
        CasGabarit{.nom = "point_dans_un_nom_cite",
                   .gabarit = "CREATE TABLE \"a.b\" (d date);\nINSERT INTO b VALUES ('2004-01-31');\n"
                              "INSERT INTO \"a.b\" VALUES ({{'2004-01-31'|'2004-02-01'}});\n"
                              "INSERT INTO s.\"a.b\" VALUES ({{'2004-01-31'|'2004-02-01'}});",
                   .champs = {"\"a.b\".d"}}),
    test::NomDuCas());

}  // namespace
}  // namespace morvelle
