// Règles lexicales vues d'une passe entière : ce qui est lu est ce qui est écrit. Les chaînes sont
// des données dans toute instruction, les chaînes dollar de PostgreSQL sont opaques, un CR seul
// disparaît partout où les règles de lignes l'écartent, un commentaire n'est jamais une part de
// valeur, une rangée peut reprendre sur une ligne qui commence par une virgule, et un script qui
// s'arrête au milieu d'une instruction le dit.
#include <gtest/gtest.h>

#include <string>

#include "BancPasses.h"

namespace morvelle {
namespace {

using test::CasGabarit;

class ReglesLexicales : public testing::TestWithParam<CasGabarit> {};

TEST_P(ReglesLexicales, CeQuiEstLuEstCeQuiEstEcrit) { test::VerifierGabarit(GetParam()); }

const std::string tableT = "CREATE TABLE t (n TEXT, d DATE);\n";
const std::string insertT = "INSERT INTO t VALUES ('x', {{'2004-01-31'|'2004-02-01'}});";

// « ⏎ » : saut de ligne gardé tel quel dans la sortie.
INSTANTIATE_TEST_SUITE_P(
    ChainesDonnees, ReglesLexicales,
    testing::Values(
        CasGabarit{.nom = "comment_on", .gabarit = tableT + "COMMENT ON TABLE t IS 'deux⏎lignes';\n" + insertT},
        CasGabarit{.nom = "default_d_une_definition",
                   .gabarit = "CREATE TABLE t (n TEXT DEFAULT 'a⏎b', d DATE);\n" + insertT,
                   .catalogue = "t(d:2)"},
        CasGabarit{.nom = "update", .gabarit = tableT + "UPDATE t SET n = 'p⏎q' WHERE n = 'r\r⏎s';\n" + insertT},
        CasGabarit{.nom = "cr_seul_d_une_chaine_hors_insert", .gabarit = tableT + "SELECT 'a\rb';\n" + insertT},
        CasGabarit{.nom = "guillemets_doubles", .gabarit = tableT + "SELECT \"a⏎b\";\n" + insertT},
        // mydumper écrit les valeurs entre guillemets doubles, une quote échappée par « \ ».
        CasGabarit{.nom = "guillemet_echappe_d_une_valeur_entre_guillemets",
                   .gabarit = tableT + "INSERT INTO t VALUES (\"a\\\"),(b\", {{\"2004-01-31\"|\"2004-02-01\"}});"}),
    test::NomDuCas());

// Le corps d'une fonction entre dollars ne se lit pas : son INSERT n'est pas une rangée.
INSTANTIATE_TEST_SUITE_P(
    ChainesDollar, ReglesLexicales,
    testing::Values(
        CasGabarit{.nom = "corps_entre_doubles_dollars",
                   .gabarit = tableT +
                              "CREATE FUNCTION f() RETURNS trigger AS $$⏎BEGIN⏎  INSERT INTO t VALUES ('y', "
                              "'2000-01-01');⏎  RETURN NEW;⏎END;⏎$$ LANGUAGE plpgsql;\n" +
                              insertT,
                   .intervalles = {"2004-01-31 2004-01-31"},
                   .datesValides = true},
        CasGabarit{.nom = "etiquette_et_dollars_a_l_interieur",
                   .gabarit = tableT +
                              "DO $corps$ BEGIN PERFORM $$ ');⏎INSERT INTO t VALUES ('y', '2000-01-01');$$; "
                              "END $corps$;\n" +
                              insertT,
                   .intervalles = {"2004-01-31 2004-01-31"}},
        CasGabarit{.nom = "parametre_et_noms_avec_dollar",
                   .gabarit = "CREATE TABLE a$b (n TEXT, d DATE);\nSELECT $1, x$$ FROM a$b;\n"
                              "INSERT INTO a$b VALUES ('$$', {{'2004-01-31'|'2004-02-01'}});\n"
                              "INSERT INTO a$b VALUES ($2, {{'2004-02-01'|'2004-02-02'}});",
                   .catalogue = "a$b(d:2)"},
        // Une valeur sautée d'un coup que la fenêtre coupe au milieu d'un mot : le « $ » qui suit
        // continue le mot.
        CasGabarit{.nom = "dollars_dans_un_mot_saute",
                   .gabarit = tableT + "INSERT INTO t VALUES (abcdefghijk$$, {{'2004-01-31'|'2004-02-01'}}), ('$$', "
                                       "{{'2004-02-01'|'2004-02-02'}});",
                   .intervalles = {"2004-01-31 2004-02-01"}},
        CasGabarit{.nom = "dollar_sans_etiquette_valable",
                   .gabarit = tableT + "SELECT $1a$ , $ ;\n" + insertT,
                   .intervalles = {"2004-01-31 2004-01-31"}}),
    test::NomDuCas());

// Un CR seul sort écarté : le nom ou le mot se lit sans lui.
INSTANTIATE_TEST_SUITE_P(
    CrSeuls, ReglesLexicales,
    testing::Values(
        CasGabarit{.nom = "dans_un_nom_entre_accents_graves",
                   .gabarit = tableT + "INSERT INTO `t{{\r|}}` VALUES ('x', {{'2004-01-31'|'2004-02-01'}});",
                   .intervalles = {"2004-01-31 2004-01-31"}},
        CasGabarit{.nom = "dans_un_nom_entre_crochets",
                   .gabarit = tableT + "INSERT INTO [t{{\r|}}] VALUES ('x', {{'2004-01-31'|'2004-02-01'}});"},
        // Entre guillemets doubles (une chaîne en MySQL), le CR est une donnée : il reste, et le nom
        // n'est pas celui de t.
        CasGabarit{.nom = "garde_entre_guillemets_doubles",
                   .gabarit = tableT + "INSERT INTO \"t\r\" VALUES ('x', '2004-01-31');",
                   .intervalles = {"-"}},
        CasGabarit{.nom = "deux_dans_un_mot",
                   .gabarit = "CREATE TA{{\r\r|}}BLE t (n TEXT, d DA{{\r|}}TE);\n" + insertT,
                   .catalogue = "t(d:2)"},
        CasGabarit{.nom = "apres_la_derniere_fin_de_ligne", .gabarit = tableT + insertT + "\n{{\r|}}", .nbLignes = 2},
        CasGabarit{.nom = "plusieurs_apres_la_derniere_fin_de_ligne",
                   .gabarit = tableT + insertT + "\r\n{{\r\r|}}",
                   .nbLignes = 2}),
    test::NomDuCas());

// Un commentaire après ou avant la valeur n'en fait pas partie.
INSTANTIATE_TEST_SUITE_P(
    Commentaires, ReglesLexicales,
    testing::Values(
        CasGabarit{.nom = "bloc_apres_la_valeur",
                   .gabarit = tableT + "INSERT INTO t VALUES ('x', {{'2004-01-31'|'2004-02-01'}} /* livraison */);",
                   .datesValides = true},
        CasGabarit{.nom = "ligne_apres_la_valeur",
                   .gabarit = tableT + "INSERT INTO t VALUES ('x', {{'2004-01-31'|'2004-02-01'}} -- livraison\n);",
                   .datesValides = true},
        CasGabarit{.nom = "de_part_et_d_autre",
                   .gabarit = tableT +
                              "INSERT INTO t VALUES ('x', /* a */ {{'2004-01-31'|'2004-02-01'}}/* b */ /* c */),"
                              "('y', {{'2004-02-03'|'2004-02-04'}} /* d */);",
                   .datesValides = true}),
    test::NomDuCas());

// La virgule en tête de la ligne suivante, après des blancs et des commentaires, continue les rangées.
INSTANTIATE_TEST_SUITE_P(
    VirguleEnTete, ReglesLexicales,
    testing::Values(
        CasGabarit{.nom = "ligne_suivante",
                   .gabarit = tableT + "INSERT INTO t VALUES ('x', {{'2004-01-31'|'2004-02-01'}})\n"
                                       ", ('y', {{'2004-02-03'|'2004-02-04'}});",
                   .intervalles = {"2004-01-31 2004-02-03"}},
        CasGabarit{.nom = "apres_lignes_vides_et_commentaires",
                   .gabarit = tableT + "INSERT INTO t VALUES ('x', {{'2004-01-31'|'2004-02-01'}})\n\n-- suite\n"
                                       "  /* encore */ , ('y', {{'2004-02-03'|'2004-02-04'}})\r\n"
                                       "\t,('z', {{'2004-02-05'|'2004-02-06'}});",
                   .intervalles = {"2004-01-31 2004-02-05"}},
        CasGabarit{.nom = "autre_instruction_ensuite",
                   .gabarit = tableT + "INSERT INTO t VALUES ('x', {{'2004-01-31'|'2004-02-01'}})\n-- fin\n" + insertT,
                   .datesValides = true}),
    test::NomDuCas());

const std::string finAuMilieu = "\t(fin du script au milieu d'une instruction)";

// Un script coupé au milieu d'une instruction : la dernière ligne de la liste le dit.
INSTANTIATE_TEST_SUITE_P(
    FinAuMilieu, ReglesLexicales,
    testing::Values(
        CasGabarit{.nom = "dans_une_chaine",
                   .gabarit = tableT + insertT + "\nINSERT INTO t VALUES ('x', {{'2004-01-31'|'2004-02-01'}}, 'ab⏎c",
                   .datesValides = false,
                   .nonConverties = {"ligne 3" + finAuMilieu}},
        CasGabarit{.nom = "dans_une_rangee",
                   .gabarit = tableT + "INSERT INTO t VALUES ('x', {{'2004-01-31'|'2004-02-01'}}),\n('y', "
                                       "{{'2004-02-01'|'2004-02-02'}}",
                   .nonConverties = {"ligne 2" + finAuMilieu}},
        CasGabarit{.nom = "apres_une_virgule_entre_rangees",
                   .gabarit = tableT + "INSERT INTO t VALUES ('x', {{'2004-01-31'|'2004-02-01'}}),\n",
                   .nonConverties = {"ligne 2" + finAuMilieu}},
        CasGabarit{.nom = "avant_les_rangees", .gabarit = tableT + "INSERT INTO t VALUES", .datesValides = false},
        CasGabarit{.nom = "apres_une_valeur_non_convertie",
                   .gabarit = tableT + "INSERT INTO t VALUES ('x', 'pas une date'),\n('y', '2004-",
                   .nonConverties = {"ligne 2\tt.d\t'pas une date'", "ligne 3\tt.d\t'2004-", "ligne 3" + finAuMilieu}},
        CasGabarit{.nom = "dans_une_definition",
                   .gabarit = "CREATE TABLE t (n TEXT,\n d DATE",
                   .datesValides = false,
                   .catalogue = "t(d:2)"},
        CasGabarit{.nom = "dans_un_bloc_copy",
                   .gabarit = tableT + "COPY t (n, d) FROM stdin;\nx\t{{2004-01-31|2004-02-01}}\n",
                   .nonConverties = {"ligne 2" + finAuMilieu}},
        CasGabarit{.nom = "dans_une_chaine_dollar",
                   .gabarit = tableT + "CREATE FUNCTION f() AS $$⏎BEGIN\n",
                   .nonConverties = {"ligne 2" + finAuMilieu}},
        CasGabarit{.nom = "dans_un_commentaire",
                   .gabarit = tableT + insertT + "\n/* coupé",
                   .nonConverties = {"ligne 3" + finAuMilieu}},
        CasGabarit{.nom = "instructions_finies_sans_point_virgule",
                   .gabarit = tableT + "INSERT INTO t VALUES ('x', {{'2004-01-31'|'2004-02-01'}})\nCOMMIT",
                   .datesValides = true},
        CasGabarit{.nom = "bloc_copy_fini", .gabarit = tableT + "COPY t FROM stdin;\n\\.", .datesValides = true}),
    test::NomDuCas());

// Un jeton plus long que ce que la fenêtre retient reste un jeton : le champ qui suit un long
// champ bytea se relève et se décale, que le script soit lu par petits ou par grands blocs.
TEST(ReglesLexicales, LesChampsApresUnLongChampSeLisent) {
  const std::string longChamp = "\\\\x" + std::string(70000, 'a');
  const std::string longMot = "0x" + std::string(70000, 'b');
  const std::string script =
      "CREATE TABLE t (b BYTEA, d DATE, `c` TEXT, e DATE);\n"
      "COPY t FROM stdin;\n" +
      longChamp + "\t2004-01-31\t" + longChamp + "\t2004-02-29\n\\.\n" + "INSERT INTO t VALUES (" + longMot +
      ", '2004-03-31', [" + longMot + "], '2004-04-30');\n";
  test::BancPasses banc;
  banc.taillesBloc = {1, 600};
  const test::ResultatBanc r = banc.Executer(script);
  EXPECT_EQ(r.intervalles, (std::vector<std::string>{"2004-01-31 2004-03-31", "2004-02-29 2004-04-30"}));
  EXPECT_TRUE(r.rapport.datesValides);
  std::string attendue = script;
  for (const auto& [avant, apres] : {std::pair{"2004-01-31", "2004-02-01"}, std::pair{"2004-02-29", "2004-03-01"},
                                     std::pair{"2004-03-31", "2004-04-01"}, std::pair{"2004-04-30", "2004-05-01"}})
    attendue = test::Remplacer(attendue, avant, apres);
  EXPECT_EQ(r.sortie, test::Remplacer(attendue, "\n", "\r\n"));
}

}  // namespace
}  // namespace morvelle
