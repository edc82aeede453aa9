// Dates écrites dans une enveloppe SQL (préfixe, littéral typé, conversion, CAST, CONVERT,
// TO_DATE) : seule la chaîne de la date est relevée et décalée, l'enveloppe sort telle qu'écrite.
// Toute autre expression reste signalée comme une valeur qui n'est pas une date.
#include <gtest/gtest.h>

#include <string>

#include "BancPasses.h"

namespace morvelle {
namespace {

using test::CasGabarit;

// Two lines of script, one DATE column per table. Insert puts its row on the third line, the
// "ligne 3" that Signale expects, so a line added here would shift that number. The column order,
// t.d and then SCOTT.EMP.HIREDATE, is also the order of the entries in intervalles; in the cases
// built with Insert the second stays at "-" because SCOTT.EMP receives no row.
const std::string definitions =
    "CREATE TABLE t (id INT, d DATE);\n"
    "CREATE TABLE SCOTT.EMP (EMPNO NUMBER(4), ENAME VARCHAR2(10), HIREDATE DATE);\n";

// Le même INSERT pour chaque forme : la date à la troisième ligne du script.
std::string Insert(const std::string& valeur) { return definitions + "INSERT INTO t VALUES (1, " + valeur + ");\n"; }

// Starts from the one-day shift and changes nothing but the order of the parts, so expected dates
// stay one day later. The cases that use it write the year first, as in 2004-01-31, against
// settings that put the day first: they pass when the style or the model in the envelope decides
// the reading.
ReglagesDates Jma() {
  ReglagesDates r = test::PlusUnJour();
  r.ordreAmj = false;
  return r;
}

// Holds no state; it carries the CasGabarit from the suites below to the single TEST_P. The plain
// TEST cases at the end of the file share the name but run under Enveloppes alone, while the
// parameterised ones carry their suite as a prefix, as in Prefixes/Enveloppes, which matters when
// filtering.
class Enveloppes : public testing::TestWithParam<CasGabarit> {};

// In a gabarit, {{2004-01-31|2004-02-01}} gives the text to read on the left and the text expected
// after the shift on the right. What stands outside the braces is the same in both scripts, so a
// lost prefix, a changed blank or a rewritten type name shows up as a difference.
TEST_P(Enveloppes, ReleveEtMiseAJourDeLaChaineSeule) { test::VerifierGabarit(GetParam()); }

// The interval holds the dates as read, before the shift: a single value gives the same first and
// last day, 2004-01-31, and not 2004-02-01. The "-" is for HIREDATE, which has no date in these
// scripts.
const std::vector<std::string> fin31Janvier = {"2004-01-31 2004-01-31", "-"};

// The prefix stands outside the braces, so its case and the blank after it must come out as
// written. The blank is accepted after a character set name such as _latin1 but not after N, which
// the Signalees suite covers. NomDuCas supplies the end of each test name, where GoogleTest takes
// letters, digits and underscores, hence the form of the names.
INSTANTIATE_TEST_SUITE_P(Prefixes, Enveloppes,
                         testing::Values(CasGabarit{.nom = "n_de_sql_server",
                                                    .gabarit = Insert("N'{{2004-01-31|2004-02-01}}'"),
                                                    .intervalles = fin31Janvier,
                                                    .datesValides = true},
                                         CasGabarit{.nom = "n_minuscule",
                                                    .gabarit = Insert("n'{{2004-01-31|2004-02-01}}'"),
                                                    .datesValides = true},
                                         CasGabarit{.nom = "e_de_postgresql",
                                                    .gabarit = Insert("E'{{2004-01-31|2004-02-01}}'"),
                                                    .intervalles = fin31Janvier,
                                                    .datesValides = true},
                                         CasGabarit{.nom = "jeu_de_caracteres_de_mysql",
                                                    .gabarit = Insert("_utf8mb4'{{2004-01-31|2004-02-01}}'"),
                                                    .intervalles = fin31Janvier,
                                                    .datesValides = true},
                                         CasGabarit{.nom = "jeu_de_caracteres_puis_un_blanc",
                                                    .gabarit = Insert("_latin1 '{{2004-01-31|2004-02-01}}'"),
                                                    .datesValides = true}),
                         test::NomDuCas());

// The type after :: or AS has to be read to its end, whether quoted, qualified, in brackets, with
// a precision or in several words; otherwise the remainder would look like a further expression
// and the value would be reported. Times stay put: 2004-01-31 23:59:59 becomes 2004-02-01
// 23:59:59, and T10:30:00.000 is kept after the day. With style 103, 31/01/2004 is read as 31
// January and written back in the same order as 01/02/2004, whereas style 23 reads the year first
// even under Jma.
INSTANTIATE_TEST_SUITE_P(
    LitterauxEtConversions, Enveloppes,
    testing::Values(CasGabarit{.nom = "litteral_date",
                               .gabarit = Insert("DATE '{{2004-01-31|2004-02-01}}'"),
                               .intervalles = fin31Janvier,
                               .datesValides = true},
                    CasGabarit{.nom = "litteral_timestamp_heure_gardee",
                               .gabarit = Insert("TIMESTAMP '{{2004-01-31|2004-02-01}} 23:59:59'"),
                               .intervalles = fin31Janvier,
                               .datesValides = true},
                    CasGabarit{.nom = "conversion_postgresql",
                               .gabarit = Insert("'{{2004-01-31|2004-02-01}}'::date"),
                               .intervalles = fin31Janvier,
                               .datesValides = true},
                    CasGabarit{.nom = "conversion_type_cite",
                               .gabarit = Insert("'{{2004-01-31|2004-02-01}}'::\"date\""),
                               .datesValides = true},
                    CasGabarit{.nom = "conversion_type_qualifie",
                               .gabarit = Insert("'{{2004-01-31|2004-02-01}}'::pg_catalog.date"),
                               .datesValides = true},
                    CasGabarit{
                        .nom = "conversion_type_en_plusieurs_mots",
                        .gabarit = Insert("'{{2004-01-31|2004-02-01}} 10:00:00'::timestamp(0) without time zone"),
                        .datesValides = true},
                    CasGabarit{.nom = "conversions_en_chaine",
                               .gabarit = Insert("'{{2004-01-31|2004-02-01}}'::date::timestamp"),
                               .datesValides = true},
                    CasGabarit{.nom = "cast",
                               .gabarit = Insert("CAST('{{2004-01-31|2004-02-01}}' AS date)"),
                               .intervalles = fin31Janvier,
                               .datesValides = true},
                    CasGabarit{.nom = "cast_de_sql_server_avec_heure_apres_t",
                               .gabarit = Insert("CAST(N'{{2004-02-15|2004-02-16}}T10:30:00.000' AS DateTime)"),
                               .intervalles = {"2004-02-15 2004-02-15", "-"},
                               .datesValides = true},
                    CasGabarit{.nom = "cast_type_entre_crochets_et_precision",
                               .gabarit = Insert("cast ( N'{{2004-01-31|2004-02-01}}' as [datetime2](7) )"),
                               .datesValides = true},
                    CasGabarit{.nom = "cast_puis_conversion",
                               .gabarit = Insert("CAST('{{2004-01-31|2004-02-01}}' AS date)::text"),
                               .datesValides = true},
                    CasGabarit{.nom = "convert_sans_style",
                               .gabarit = Insert("CONVERT(date, '{{2004-01-31|2004-02-01}}')"),
                               .intervalles = fin31Janvier,
                               .datesValides = true},
                    CasGabarit{.nom = "convert_style_iso",
                               .gabarit = Insert("CONVERT(datetime, '{{2004-01-31|2004-02-01}} 10:00:00', 120)"),
                               .datesValides = true},
                    // Le style dit l'ordre des parties, quel que soit celui des réglages.
                    CasGabarit{.nom = "convert_style_jour_en_tete_malgre_amj",
                               .gabarit = Insert("CONVERT(date, '{{31/01/2004|01/02/2004}}', 103)"),
                               .intervalles = fin31Janvier,
                               .datesValides = true},
                    CasGabarit{.nom = "convert_style_an_en_tete_malgre_jma",
                               .gabarit = Insert("CONVERT(date, '{{2004-01-31|2004-02-01}}', 23)"),
                               .intervalles = fin31Janvier,
                               .dates = Jma(),
                               .datesValides = true}),
    test::NomDuCas());

// The model decides both the reading and the writing. With RR, 04, 15 and 21 fall in the 2000s but
// 80 and 81 in the 1900s, so 17-DEC-80 enters the interval as 1980-12-17 and goes out as
// 18-DEC-80. The month name keeps its case: JAN gives FEB, Jan gives Feb. The fraction after the
// comma stays as written, and a comment between the arguments does not hide the model. The two
// export rows give one interval, from the earlier date to the later.
INSTANTIATE_TEST_SUITE_P(
    ModelesOracle, Enveloppes,
    testing::Values(CasGabarit{.nom = "to_date_mois_abrege_rr",
                               .gabarit = Insert("to_date('{{31-JAN-04|01-FEB-04}}','DD-MON-RR')"),
                               .intervalles = fin31Janvier,
                               .datesValides = true},
                    CasGabarit{.nom = "to_date_barres_rr",
                               .gabarit = Insert("to_date('{{01/01/21|02/01/21}}','DD/MM/RR')"),
                               .intervalles = {"2021-01-01 2021-01-01", "-"},
                               .datesValides = true},
                    CasGabarit{.nom = "to_timestamp_fraction",
                               .gabarit = Insert("to_timestamp('{{05/06/15|06/06/15}} 18:00:00,000000000','DD/MM/RR "
                                                 "HH24:MI:SSXFF')"),
                               .intervalles = {"2015-06-05 2015-06-05", "-"},
                               .datesValides = true},
                    // Le modèle passe avant l'ordre des parties des réglages.
                    CasGabarit{.nom = "to_date_modele_malgre_jma",
                               .gabarit = Insert("TO_DATE('{{2004-01-31|2004-02-01}}', 'YYYY-MM-DD')"),
                               .intervalles = fin31Janvier,
                               .dates = Jma(),
                               .datesValides = true},
                    CasGabarit{.nom = "to_date_blancs_et_commentaire",
                               .gabarit = Insert("TO_DATE ( '{{31-Jan-04|01-Feb-04}}' , /* modèle */ 'dd-mon-rr' )"),
                               .datesValides = true},
                    CasGabarit{.nom = "export_sql_developer",
                               .gabarit = definitions +
                                          "Insert into SCOTT.EMP (EMPNO,ENAME,HIREDATE) values "
                                          "('7369','SMITH',to_date('{{17-DEC-80|18-DEC-80}}','DD-MON-RR'));\n"
                                          "Insert into SCOTT.EMP (EMPNO,ENAME,HIREDATE) values "
                                          "('7499','ALLEN',to_date('{{20-FEB-81|21-FEB-81}}','DD-MON-RR'));\n",
                               .intervalles = {"-", "1980-12-17 1981-02-20"},
                               .datesValides = true}),
    test::NomDuCas());

// Bare and wrapped dates feed the same column interval: of the four rows, 2003-06-01 is the
// earliest and 2005-12-31 the latest, whatever their order. The new text may be longer than the
// old: 9/1/2004 becomes 10/1/2004, one character more, with the month still unpadded, so the rest
// of the line has to move along. In the last case choisis names HIREDATE alone, so the valid date
// in t.d has no braces and must come out unchanged.
INSTANTIATE_TEST_SUITE_P(
    MiseEnPage, Enveloppes,
    testing::Values(
        CasGabarit{.nom = "plusieurs_rangees",
                   .gabarit = definitions +
                              "INSERT INTO t VALUES (1, N'{{2004-01-31|2004-02-01}}'), "
                              "(2, CAST('{{2003-06-01|2003-06-02}}' AS date)),\n"
                              "(3, '{{2005-12-31|2006-01-01}}'), (4, '{{2004-03-01|2004-03-02}}'::date);\n",
                   .intervalles = {"2003-06-01 2005-12-31", "-"},
                   .datesValides = true},
        CasGabarit{.nom = "fin_de_ligne_dans_l_enveloppe",
                   .gabarit = Insert("CAST(\n'{{2004-01-31|2004-02-01}}'\nAS date)"),
                   .intervalles = fin31Janvier,
                   .datesValides = true},
        CasGabarit{.nom = "chaine_qui_grandit",
                   .gabarit = Insert("to_date('{{9/1/2004|10/1/2004}}', 'DD/MM/YYYY')"),
                   .datesValides = true},
        CasGabarit{
            .nom = "colonne_non_choisie_gardee",
            .gabarit = definitions +
                       "INSERT INTO t VALUES (1, N'2004-01-31');\n"
                       "Insert into SCOTT.EMP (HIREDATE) values (to_date('{{17-DEC-80|18-DEC-80}}','DD-MON-RR'));\n",
            .choisis = {"SCOTT.EMP.HIREDATE"},
            .datesValides = true}),
    test::NomDuCas());

// Ce qui n'est pas une enveloppe entière autour d'une date valide est signalé tel que le script
// l'écrit, et reste tel quel.
CasGabarit Signale(const char* nom, const std::string& valeur) {
  // The value carries no braces, so the script expected on output is the one given on input.
  // Neither column gets an interval, and the single report line holds the line number, the column
  // and the value, separated by tabs. The value is compared whole, envelope included, so
  // CAST('2004-02-30' AS date) must appear in full and not just its string.
  return CasGabarit{.nom = nom,
                    .gabarit = Insert(valeur),
                    .intervalles = {"-", "-"},
                    .datesValides = false,
                    .nonConverties = {"ligne 3\tt.d\t" + valeur}};
}

// Many of these are one step away from an accepted form: a + 1 after the conversion, a blank after
// N, a CAST without its type, a TO_DATE without its model or with a third argument. Several hold a
// string that would be a valid date on its own, and must still be left alone because the
// expression around it is not understood. Others have a known envelope but a bad content: 30
// February does not exist, and 31-JAN-2004 x has text beyond what its model describes. Style 101,
// month first, is reported like the unknown style 999.
INSTANTIATE_TEST_SUITE_P(
    Signalees, Enveloppes,
    testing::Values(Signale("expression_apres_la_conversion", "'2004-01-31'::date + 1"),
                    Signale("fonction_inconnue", "DATE_ADD('2004-01-31', INTERVAL 1 DAY)"),
                    Signale("mot_seul", "CURRENT_DATE"), Signale("chaine_hexadecimale", "X'2004'"),
                    Signale("prefixe_n_separe_de_sa_chaine", "N '2004-01-31'"),
                    Signale("deux_chaines", "N'2004-01-31' '2004-01-31'"),
                    Signale("cast_sans_type", "CAST('2004-01-31')"), Signale("cast_de_null", "CAST(NULL AS date)"),
                    Signale("date_invalide_dans_un_cast", "CAST('2004-02-30' AS date)"),
                    Signale("texte_dans_un_litteral_date", "DATE 'demain'"),
                    Signale("convert_style_mois_en_tete", "CONVERT(date, '01/31/2004', 101)"),
                    Signale("convert_style_inconnu", "CONVERT(date, '2004-01-31', 999)"),
                    Signale("to_date_sans_modele", "TO_DATE('2004-01-31')"),
                    Signale("to_date_avec_langue", "TO_DATE('31-JAN-04', 'DD-MON-RR', 'NLS_DATE_LANGUAGE = American')"),
                    Signale("to_date_modele_inconnu", "to_date('Sat 31-JAN-04', 'DY DD-MON-RR')"),
                    Signale("to_date_chaine_hors_modele", "to_date('31-JAN-2004 x', 'DD-MON-RR')"),
                    Signale("expression_apres_to_date", "to_date('1999-12-31', 'YYYY-MM-DD') + 1")),
    test::NomDuCas());

// Une année loin de son siècle, lue par un modèle ou dans une enveloppe : l'alerte de format
// comme pour une date ordinaire.
TEST(Enveloppes, AnneeDouteuseSignaleeCommeUneDateOrdinaire) {
  // The same day in two forms, once read through a model with the day first and once behind the N
  // prefix, so that the alert is checked on both paths.
  for (const std::string& valeur : {std::string("to_date('{{01-01-1850|02-01-1850}}', 'DD-MM-YYYY')"),
                                    std::string("N'{{1850-01-01|1850-01-02}}'")}) {
    // The case name is empty, so this trace is what tells which of the two values failed.
    SCOPED_TRACE(valeur);
    // The result is kept because the two flags are checked on the report itself; the gabarit
    // covers the output and the interval, which still contains the doubtful date.
    const test::ResultatBanc r = test::VerifierGabarit(
        CasGabarit{.nom = "", .gabarit = Insert(valeur), .intervalles = {"1850-01-01 1850-01-01", "-"}});
    // Valid and plausible are separate answers: 1850-01-01 is a real date and is shifted to
    // 1850-01-02, yet its year is enough to make the format doubtful.
    EXPECT_TRUE(r.rapport.datesValides);
    EXPECT_FALSE(r.rapport.formatPlausible);
  }
}

// Un décalage que le modèle ne peut écrire (YY hors du siècle 2000) : la valeur reste et se signale.
TEST(Enveloppes, DecalageQueLeModeleNePeutEcrire) {
  // YY reads 99 as 2099. One day after 2099-12-31 is 2100-01-01, whose year would be written 00
  // and read back as 2000, a century too early.
  const std::string valeur = "to_date('31/12/99', 'DD/MM/YY')";
  // The interval is taken from the dates as read, so 2099-12-31 appears in it even though the
  // shifted value cannot be written. Without braces in the value, the output must equal the input.
  const test::ResultatBanc r = test::VerifierGabarit(CasGabarit{.nom = "",
                                                                .gabarit = Insert(valeur),
                                                                .intervalles = {"2099-12-31 2099-12-31", "-"},
                                                                .datesValides = false,
                                                                .nonConverties = {"ligne 3\tt.d\t" + valeur}});
  // The date was read but not converted, and it is the only one in the script, so the report must
  // not claim to have seen a valid date.
  EXPECT_FALSE(r.rapport.dateValideVue);
}

}  // namespace
}  // namespace morvelle
