// Mise à jour des valeurs d'un INSERT : quelle valeur appartient à quelle colonne date, lecture
// des valeurs (chaînes, fonctions, rangées multiples), noms cités, textes tronqués. Décalage de
// +1 jour : chaque valeur traitée se voit dans la sortie.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "BancPasses.h"

namespace morvelle {
namespace {

using namespace std::string_literals;
using test::CasGabarit;

const std::string definitions =
    "CREATE TABLE Commande (id INTEGER, dateCde DATE, montant NUMERIC(10,2), livraison DATETIME);\n"
    "CREATE TABLE valuesx (d DATE);\n"
    "CREATE TABLE \"Ma Table\" (\"a,b\" INT, \"date (cde)\" DATE, d DATE);\n"
    "CREATE TABLE [Ventes (2004)] ([id] INT, [Date, livraison] DATE);\n"
    "CREATE TABLE \"Livre\" (\"parution\" DATE);\n"
    "CREATE TABLE t (d DATE);\n"
    "CREATE TABLE Sans (a INT, b VARCHAR(10));\n";

// Holds no state of its own: a case is fully described by its CasGabarit, and the five suites
// below share the same test body. In a template, {{a|b}} stands for a in the script read and b in
// the output expected; the text around it is expected on both sides.
class ValeursInsert : public testing::TestWithParam<CasGabarit> {};

// A date left without markers is as much a check as a marked one: '2004-01-31' given to id must
// come out unchanged, because the column decides, not the look of the value.
TEST_P(ValeursInsert, ConvertitLesValeursDesColonnesChoisies) {
  // A copy is needed, since GetParam() returns a const reference and the template is changed just
  // below.
  CasGabarit c = GetParam();
  // The definitions must come before the INSERT: the ranks of the date columns are taken from them
  // when the statement has no column list. Cases therefore give their statements alone and must
  // not define these tables again.
  c.gabarit = definitions + c.gabarit;
  test::VerifierGabarit(c);
}

// Which value goes with which column. Without a list, the rank in the definition decides: in (1,
// '2004-01-31', 12.5, '2004-02-15') values 2 and 4 fall under dateCde and livraison. With the list
// (livraison, id, dateCde) it is values 1 and 3 instead. The entries of "choisis" are written
// table.colonne and match whatever the case, as "commande.LIVRAISON" shows; a date column left out
// of them keeps its values. An INSERT into an undefined table is left alone and does not make the
// dates invalid.
INSTANTIATE_TEST_SUITE_P(
    Colonnes, ValeursInsert,
    testing::Values(
        CasGabarit{.nom = "sans_liste_par_rang",
                   .gabarit = "INSERT INTO Commande VALUES (1, {{'2004-01-31'|'2004-02-01'}}, 12.5, "
                              "{{'2004-02-15'|'2004-02-16'}});",
                   .datesValides = true},
        CasGabarit{.nom = "minuscules_et_casse_du_nom",
                   .gabarit = "insert into COMMANDE values (1, {{'2004-01-31'|'2004-02-01'}}, 12.5, "
                              "{{'2004-02-15'|'2004-02-16'}});"},
        CasGabarit{.nom = "liste_dans_un_autre_ordre",
                   .gabarit = "INSERT INTO Commande (livraison, id, dateCde) VALUES ({{'2004-03-01'|'2004-03-02'}}, "
                              "2, {{'2004-01-01'|'2004-01-02'}});"},
        CasGabarit{.nom = "liste_sans_une_colonne_date",
                   .gabarit = "INSERT INTO Commande (id, livraison) VALUES ('2004-01-31', "
                              "{{'2004-03-01'|'2004-03-02'}});"},
        CasGabarit{.nom = "liste_avec_colonne_non_choisie",
                   .gabarit = "INSERT INTO Commande (dateCde, livraison) VALUES ({{'2004-01-01'|'2004-01-02'}}, "
                              "'2004-03-01');",
                   .choisis = {"Commande.dateCde"}},
        CasGabarit{.nom = "sans_liste_colonne_non_choisie",
                   .gabarit = "INSERT INTO Commande VALUES (1, '2004-01-31', 12.5, {{'2004-02-15'|'2004-02-16'}});",
                   .choisis = {"commande.LIVRAISON"}},
        CasGabarit{.nom = "aucune_colonne_choisie",
                   .gabarit = "INSERT INTO Commande VALUES (1, '2004-01-31', 12.5, '2004-02-15');",
                   .choisis = {"aucune"}},
        CasGabarit{.nom = "noms_de_colonnes_blancs_et_casse",
                   .gabarit = "INSERT INTO Commande ( LIVRAISON ,\tid ) VALUES ({{'2004-03-01'|'2004-03-02'}}, "
                              "'2004-01-01');"},
        CasGabarit{.nom = "colonne_nommee_deux_fois",
                   .gabarit = "INSERT INTO Commande (dateCde, dateCde) VALUES ({{'2004-03-01'|'2004-03-02'}}, "
                              "{{'2004-01-01'|'2004-01-02'}});"},
        CasGabarit{.nom = "table_sans_colonne_date", .gabarit = "INSERT INTO Sans VALUES (1, '2004-01-31');"},
        CasGabarit{.nom = "table_inconnue",
                   .gabarit = "INSERT INTO Inconnue VALUES (1, '2004-01-31', 12.5, '2004-02-15');",
                   .datesValides = true},
        CasGabarit{.nom = "sans_values", .gabarit = "INSERT INTO Commande SELECT 1, '2004-01-31', 12.5, '2004-02-15';"},
        CasGabarit{.nom = "mots_entre_insert_et_table",
                   .gabarit = "INSERT IGNORE INTO Commande VALUES (1, {{'2004-01-31'|'2004-02-01'}}, 12.5, "
                              "{{'2004-02-15'|'2004-02-16'}});"},
        CasGabarit{.nom = "values_dans_un_nom_de_colonne",
                   .gabarit = "INSERT INTO Commande (date_values, dateCde) VALUES ('2004-01-01', "
                              "{{'2004-01-01'|'2004-01-02'}});"},
        CasGabarit{.nom = "values_dans_un_nom_de_table",
                   .gabarit = "INSERT INTO valuesx VALUES ({{'2004-01-01'|'2004-01-02'}});"},
        // Le CR hors chaîne disparaît de la sortie ; les autres octets de contrôle restent.
        CasGabarit{.nom = "tabulations_et_controles_comme_blancs",
                   .gabarit = "INSERT\tINTO\tCommande\tVALUES\t(1,\t{{'2004-01-31'|'2004-02-01'}}\t,\x0b"
                              "12.5,{{\r|}}{{'2004-02-15'|'2004-02-16'}})"},
        // Un saut de ligne sépare les mots : le nom en tête de la ligne suivante est celui de la table.
        CasGabarit{.nom = "nom_en_tete_de_ligne_de_suite",
                   .gabarit = "INSERT INTO\nCommande VALUES (1, {{'2004-01-31'|'2004-02-01'}}, 12.5, "
                              "{{'2004-02-15'|'2004-02-16'}});"},
        CasGabarit{.nom = "nom_en_tete_de_ligne_de_suite_apres_un_blanc",
                   .gabarit = "INSERT INTO \nCommande VALUES (1, {{'2004-01-31'|'2004-02-01'}}, 12.5, "
                              "{{'2004-02-15'|'2004-02-16'}});"},
        CasGabarit{.nom = "liste_seule_en_premiere_ligne",
                   .gabarit = "INSERT INTO Commande (id, livraison)\nVALUES (1, {{'2004-03-01'|'2004-03-02'}});"},
        CasGabarit{.nom = "trente_valeurs_pour_une_colonne",
                   .gabarit =
                       [] {
                         // Built by a lambda called on the spot, so that the list and the row are
                         // sure to have the same length. The column d is named thirty times and
                         // all thirty values must move, which a limit on the date ranks kept per
                         // statement would break.
                         std::string colonnes, valeurs;
                         for (int i = 0; i < 30; ++i) {
                           // The separator goes before the name except for the first, so the list
                           // neither starts nor ends with a comma; a stray one would add an empty
                           // name and upset the ranks.
                           colonnes += i == 0 ? "d" : ", d";
                           // The s suffix is required: the conditional gives a const char*, and
                           // two C strings cannot be added with +.
                           valeurs += (i == 0 ? "" : ", ") + "{{'2004-01-31'|'2004-02-01'}}"s;
                         }
                         return "INSERT INTO t (" + colonnes + ") VALUES (" + valeurs + ");";
                       }()}),
    test::NomDuCas());

INSTANTIATE_TEST_SUITE_P(
    Valeurs, ValeursInsert,
    testing::Values(
        CasGabarit{.nom = "plusieurs_rangees_sans_liste",
                   .gabarit = "INSERT INTO Commande VALUES (1,{{'2004-01-31'|'2004-02-01'}},1,"
                              "{{'2004-02-15'|'2004-02-16'}}),(2,{{'2004-03-01'|'2004-03-02'}},2,"
                              "{{'2004-04-01'|'2004-04-02'}});"},
        CasGabarit{.nom = "plusieurs_rangees_avec_liste",
                   .gabarit = "INSERT INTO Commande (livraison,id) VALUES ({{'2004-01-31'|'2004-02-01'}},1), "
                              "({{'2004-02-15'|'2004-02-16'}},2) ,\n({{'2004-03-01'|'2004-03-02'}},3);"},
        CasGabarit{.nom = "rangee_par_ligne",
                   .gabarit = "INSERT INTO Commande VALUES\n(1,{{'2004-01-31'|'2004-02-01'}},1,NULL),\n"
                              "(2,{{'2004-03-01'|'2004-03-02'}},2,{{'2004-04-01'|'2004-04-02'}});"},
        CasGabarit{.nom = "on_duplicate_key_update",
                   .gabarit = "INSERT INTO Commande (id, dateCde) VALUES (1, {{'2004-01-01'|'2004-01-02'}}) ON "
                              "DUPLICATE KEY UPDATE dateCde = '2004-05-05', livraison = '2004-05-05';"},
        CasGabarit{.nom = "on_duplicate_key_update_sans_liste",
                   .gabarit = "INSERT INTO Commande VALUES (1,{{'2004-01-31'|'2004-02-01'}},1,"
                              "{{'2004-02-15'|'2004-02-16'}}) ON DUPLICATE KEY UPDATE dateCde=VALUES(dateCde), "
                              "livraison='2004-05-05';"},
        CasGabarit{.nom = "returning",
                   .gabarit = "INSERT INTO Commande VALUES (1, {{'2004-01-31'|'2004-02-01'}}, 12.5, "
                              "{{'2004-02-15'|'2004-02-16'}}) RETURNING id, dateCde, montant, livraison;"},
        CasGabarit{.nom = "valeurs_vides_prennent_leur_rang",
                   .gabarit = "INSERT INTO Commande VALUES (,{{'2004-01-31'|'2004-02-01'}},,"
                              "{{'2004-02-15'|'2004-02-16'}});"},
        // Une valeur vide d'une colonne date n'est pas une date.
        CasGabarit{.nom = "valeur_vide_d_une_colonne_date",
                   .gabarit = "INSERT INTO Commande VALUES (1,,2,{{'2004-02-15'|'2004-02-16'}});",
                   .datesValides = false,
                   .nonConverties = {"ligne 8\tCommande.dateCde\t"}},
        CasGabarit{.nom = "blancs_autour_des_valeurs_restent",
                   .gabarit = "INSERT INTO Commande VALUES ( 1 ,  {{'2004-01-31'|'2004-02-01'}}  , "
                              "12.5,{{'2004-02-15'|'2004-02-16'}} );"},
        CasGabarit{.nom = "null_garde_tel_quel",
                   .gabarit = "insert into Commande values (1, null, 12.5, Null);",
                   .datesValides = true},
        CasGabarit{.nom = "valeur_invalide_gardee_telle_quelle",
                   .gabarit = "insert into Commande values (1, 'pas une date', 12.5, {{'2004-02-15'|'2004-02-16'}});",
                   .datesValides = false,
                   .nonConverties = {"ligne 8\tCommande.dateCde\t'pas une date'"}},
        CasGabarit{.nom = "appels_de_fonction_d_un_seul_tenant",
                   .gabarit = "INSERT INTO Commande VALUES (replace('1,2', ',', ''), {{'2004-01-31'|'2004-02-01'}}, "
                              "ROUND(12.5, 1), {{'2004-02-15'|'2004-02-16'}});"},
        CasGabarit{.nom = "fonction_dans_une_colonne_date",
                   .gabarit = "INSERT INTO Commande VALUES (1, DATE_ADD('2004-01-31', INTERVAL 1 DAY), 12.5, "
                              "{{'2004-02-15'|'2004-02-16'}});"},
        CasGabarit{.nom = "virgule_et_parenthese_dans_une_chaine",
                   .gabarit = "INSERT INTO Commande VALUES ('a,b)', {{'2004-01-31'|'2004-02-01'}}, 'x''y,(', "
                              "{{'2004-02-15'|'2004-02-16'}});"},
        CasGabarit{.nom = "double_antislash_en_fin_de_chaine",
                   .gabarit = "INSERT INTO Commande VALUES (1, {{'2004-01-31'|'2004-02-01'}}, 'C:\\\\', "
                              "{{'2004-02-15'|'2004-02-16'}});"},
        CasGabarit{.nom = "quote_echappee_par_antislash",
                   .gabarit = "INSERT INTO Commande VALUES (1, {{'2004-01-31'|'2004-02-01'}}, 'l\\'été, (', "
                              "{{'2004-02-15'|'2004-02-16'}});"},
        CasGabarit{
            .nom = "antislash_ordinaire_apres_pragma",
            .gabarit = "PRAGMA foreign_keys=OFF;\nINSERT INTO Commande VALUES (1, {{'2004-01-31'|'2004-02-01'}}, "
                       "'C:\\', {{'2004-02-15'|'2004-02-16'}});"},
        CasGabarit{.nom = "chaine_sur_deux_lignes_avant_une_date",
                   .gabarit = "INSERT INTO Commande VALUES (1, {{'2004-01-31'|'2004-02-01'}}, 'un,⏎deux)',\n"
                              "{{'2004-02-15'|'2004-02-16'}});"}),
    test::NomDuCas());

// A name is the same whether bare or quoted, and whichever quotes are used: "Livre" is defined
// with quotes and filled as Livre or livre. The parenthesis in [Ventes (2004)] must not be taken
// for the start of a column list, and [Date, livraison] counts as one name, so its date is value 1
// of the row and [id] takes value 2.
INSTANTIATE_TEST_SUITE_P(
    NomsCites, ValeursInsert,
    testing::Values(
        CasGabarit{.nom = "accents_graves",
                   .gabarit = "INSERT INTO `Commande` (`id`, `dateCde`) VALUES (1,{{'2004-01-31'|'2004-02-01'}});"},
        CasGabarit{.nom = "guillemets",
                   .gabarit = "INSERT INTO \"Commande\" (\"livraison\") VALUES ({{'2004-01-31'|'2004-02-01'}});"},
        CasGabarit{.nom = "crochets",
                   .gabarit = "INSERT INTO [Commande] ([dateCde], [id]) VALUES ({{'2004-01-31'|'2004-02-01'}}, 1);"},
        CasGabarit{.nom = "defini_cite_insere_nu",
                   .gabarit = "INSERT INTO Livre (parution) VALUES ({{'2004-01-31'|'2004-02-01'}}), "
                              "({{'2004-12-31'|'2005-01-01'}});"},
        CasGabarit{.nom = "defini_cite_insere_nu_sans_liste",
                   .gabarit = "INSERT INTO livre VALUES ({{'2004-01-31'|'2004-02-01'}});"},
        CasGabarit{.nom = "guillemets_avec_blanc_virgule_et_parenthese",
                   .gabarit = "INSERT INTO \"Ma Table\" (\"a,b\", \"date (cde)\", d) VALUES (1, "
                              "{{'2004-01-01'|'2004-01-02'}}, {{'2004-01-05'|'2004-01-06'}});"},
        CasGabarit{.nom = "guillemets_avec_blanc_sans_liste",
                   .gabarit = "INSERT INTO \"Ma Table\" VALUES (1, {{'2004-01-01'|'2004-01-02'}}, "
                              "{{'2004-01-05'|'2004-01-06'}});"},
        CasGabarit{.nom = "crochets_avec_virgule_dans_la_liste",
                   .gabarit = "INSERT INTO [Ventes (2004)] ([Date, livraison], [id]) VALUES "
                              "({{'2004-01-31'|'2004-02-01'}}, 1);"},
        CasGabarit{.nom = "crochets_avec_parenthese_dans_le_nom_de_table",
                   .gabarit = "INSERT INTO [Ventes (2004)] VALUES (1, {{'2004-01-31'|'2004-02-01'}});"}),
    test::NomDuCas());

// Ce qui ne s'analyse pas reste tel quel, sans faire tomber le parcours.
INSTANTIATE_TEST_SUITE_P(
    Tronquees, ValeursInsert,
    testing::Values(CasGabarit{.nom = "insert_seul", .gabarit = "INSERT"},
                    CasGabarit{.nom = "sans_nom", .gabarit = "INSERT INTO"},
                    CasGabarit{.nom = "values_en_fin", .gabarit = "INSERT INTO Commande VALUES"},
                    CasGabarit{
                        .nom = "parenthese_en_fin", .gabarit = "INSERT INTO Commande VALUES (", .datesValides = false},
                    CasGabarit{.nom = "chaine_non_fermee",
                               .gabarit = "INSERT INTO Commande VALUES (1, '2004-01-31",
                               .datesValides = false,
                               .nonConverties = {"ligne 8\tCommande.dateCde\t'2004-01-31",
                                                 "ligne 8\t(fin du script au milieu d'une instruction)"}},
                    CasGabarit{.nom = "liste_non_fermee", .gabarit = "INSERT INTO Commande (id, dateCde"},
                    CasGabarit{.nom = "values_dans_une_liste_non_fermee",
                               .gabarit = "INSERT INTO Commande (dateCde VALUES ('2004-01-31')"},
                    CasGabarit{.nom = "octets_nuls", .gabarit = "INSERT INTO Commande VALUES (\0, \0')"s}),
    test::NomDuCas());

// Remplacements de longueurs différentes : ce qui suit sur la ligne se décale, les fins de ligne
// restent où elles étaient. Avec le millésime implicite, « '4-1-31' » grandit en
// « '2004-2-01' ».
ReglagesDates Millesime() {
  // Starts from the shift of one day used by the other cases, so the implicit year is the one
  // setting that differs.
  ReglagesDates r = test::PlusUnJour();
  // Needed to get an output longer than its input. '4-1-31' is read as 31 January 2004 and becomes
  // '2004-2-01': the month keeps its one digit, the day its two, and the text goes from 8 to 11
  // characters, quotes included. With four-digit years the lengths stay equal and a wrong offset
  // would go unseen.
  r.millesimeImplicite = true;
  return r;
}

// Each short year adds three characters. With '4-1-1', '4-1-2' and '4-1-3' on one line, the second
// value is written 3 characters further than it was read and the third 6, so positions in the
// input cannot serve for the output. Other cases put a line break right before or after a changed
// value, or leave an empty line in between: the shift must neither move the break nor carry over
// to the next line. A date that ends the text without a closing parenthesis is converted too.
INSTANTIATE_TEST_SUITE_P(
    Remplacements, ValeursInsert,
    testing::Values(
        CasGabarit{.nom = "deux_valeurs_sur_deux_lignes",
                   .gabarit = "INSERT INTO \"Ma Table\" VALUES (1, {{'2004-01-31'|'2004-02-01'}}, \n "
                              "{{'2004-02-15'|'2004-02-16'}})"},
        CasGabarit{.nom = "valeur_qui_grandit",
                   .gabarit = "INSERT INTO t VALUES ({{'4-1-31'|'2004-2-01'}})\nINSERT INTO Sans VALUES (1, 2)",
                   .dates = Millesime()},
        CasGabarit{.nom = "plusieurs_valeurs_sur_une_ligne",
                   .gabarit = "INSERT INTO t (d, d, d) VALUES ({{'4-1-1'|'2004-1-2'}}, {{'4-1-2'|'2004-1-3'}}, "
                              "{{'4-1-3'|'2004-1-4'}})",
                   .dates = Millesime()},
        CasGabarit{.nom = "valeur_sur_une_ligne_de_suite",
                   .gabarit = "INSERT INTO \"Ma Table\" VALUES (1,\n{{'4-1-31'|'2004-2-01'}}, NULL)",
                   .dates = Millesime()},
        CasGabarit{.nom = "valeur_en_tete_de_ligne_apres_un_changement",
                   .gabarit = "INSERT INTO \"Ma Table\" VALUES (1, {{'4-1-1'|'2004-1-2'}},\n"
                              "{{'2004-01-31'|'2004-02-01'}})",
                   .dates = Millesime()},
        CasGabarit{.nom = "valeur_en_fin_de_ligne_qui_grandit",
                   .gabarit = "INSERT INTO \"Ma Table\" VALUES (1, {{'4-1-1'|'2004-1-2'}}\n, 2)",
                   .dates = Millesime()},
        CasGabarit{.nom = "valeur_jusqu_a_la_fin_du_texte",
                   .gabarit = "INSERT INTO t VALUES ({{'2004-01-31'|'2004-02-01'}}"},
        CasGabarit{.nom = "ligne_vide_dans_l_instruction",
                   .gabarit = "INSERT INTO \"Ma Table\" VALUES (1, {{'4-1-1'|'2004-1-2'}},\n\n"
                              "{{'2004-01-31'|'2004-02-01'}})\n",
                   .dates = Millesime()}),
    test::NomDuCas());

}  // namespace
}  // namespace morvelle

namespace morvelle {
namespace {

// Têtes d'INSERT reconnues sans être relues : plus de têtes différentes que le cache n'en garde,
// revenues dans un autre ordre, longues (une liste de milliers de colonnes), mises en page
// autrement ; chacune doit donner ce que la lecture jeton par jeton donne.
TEST(TetesConnues, UneTeteRevenueSeLitCommeLaPremiereFois) {
  // In the definition d comes first, while the heads below put it last: a rank taken from the
  // definition instead of the list would give wrong results as soon as k is 1.
  std::string gabarit = "CREATE TABLE t (d DATE, n INT);\n";
  // La tête k : k fois la colonne n puis d, une seule date par rangée.
  const auto tete = [](int k, std::string_view blanc) {
    // With k = 2 and a single blank this gives "INSERT INTO t (n, n, d) VALUES (". The blank
    // parameter changes the layout but never the columns.
    std::string s = "INSERT INTO t (";
    // The string_view is turned into a std::string because + does not join it to a C string.
    for (int i = 0; i < k; ++i) s += "n," + std::string(blanc);
    // Stops just after the opening parenthesis; the row has to follow directly to close the
    // statement.
    return s + "d)" + std::string(blanc) + "VALUES" + std::string(blanc) + "(";
  };
  // Completes the head made with the same k: k values for the n columns, then the date at rank k +
  // 1, under d. With another k the date would fall under n or under no column at all. For k = 2
  // the script gets "1,1,'2004-01-31');".
  const auto rangee = [](int k) {
    std::string s;
    for (int i = 0; i < k; ++i) s += "1,";
    return s + "{{'2004-01-31'|'2004-02-01'}});\n";
  };
  // The numbers of n columns, one per distinct head: 302 in all, counting the two long ones.
  std::vector<int> nombres;
  for (int k = 0; k < 300; ++k) nombres.push_back(k);
  nombres.push_back(2000);  // plus de 4 Kio
  // At three bytes per "n, ", this head exceeds 9000 bytes, so it cannot fit in two blocks of
  // 4096.
  nombres.push_back(3000);
  // The first round shows the heads for the first time, and the next two bring them back once many
  // others have gone by. Everything goes into one script, since the heads have to return within
  // the same run.
  for (int tour = 0; tour < 3; ++tour) {
    for (std::size_t i = 0; i < nombres.size(); ++i) {
      // Au deuxième tour en ordre inverse, au troisième une rangée sur trois mise en page autrement.
      const int k = tour == 1 ? nombres[nombres.size() - 1 - i] : nombres[i];
      // A head laid out with "\n  " has the same columns but other bytes than the one already
      // seen, and must lead to the same rank for d.
      gabarit += tete(k, tour == 2 && i % 3 == 0 ? "\n  " : " ") + rangee(k);
      // An immediate return, with no other head in between. In the third round, when i is a
      // multiple of 21, the pair differs in layout: the head spread over several lines comes
      // first, then the one-line form.
      if (i % 7 == 0) gabarit += tete(k, " ") + rangee(k);  // la même deux fois de suite
    }
  }
  test::BancPasses banc;
  // To be set before Executer. A one-line head takes 26 + 3k bytes, so from k = 12 on it is longer
  // than a block of 61 and has to be recognised across a block boundary. With 4096, many short
  // heads share a block and the two long ones still overflow it.
  banc.taillesBloc = {61, 4096};
  const test::ResultatBanc r = banc.Executer(test::Entree(gabarit));
  // The whole output is compared, so a date missed, a date moved twice or a damaged head shows up
  // wherever it is in the script.
  EXPECT_EQ(r.sortie, test::SortieCrLf(gabarit));
  // Catches a wrong rank from another side: a 1 taken for the value of d is not a date and would
  // make this false.
  EXPECT_TRUE(r.rapport.datesValides);
}

}  // namespace
}  // namespace morvelle
