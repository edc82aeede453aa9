// Analyse d'une instruction INSERT : quelle valeur appartient à quelle colonne date, lecture des
// valeurs (chaînes, fonctions, rangées multiples), noms cités. Mise à jour de +1 jour : chaque
// valeur traitée se voit dans le texte.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "FenetreTest.h"
#include "Gabarit.h"
#include "InstructionTest.h"
#include "analyse/AnalyseCreate.h"
#include "analyse/Catalogue.h"
#include "analyse/Dialecte.h"
#include "analyse/LectureInstruction.h"
#include "analyse/Texte.h"
#include "insertions/AnalyseInsert.h"
#include "insertions/Calendrier.h"
#include "insertions/ConversionDate.h"
#include "insertions/RemplacementValeur.h"

namespace morvelle {
namespace {

using namespace std::chrono;
using namespace std::string_view_literals;
using test::FenetreTest;

// Schema that the cases rely on by position. In Commande the date columns hold ranks 2 and 4, so
// an INSERT without a column list must have its second and fourth values converted; moving a
// column here breaks those cases. Other tables bring their own difficulty: valuesx hides the word
// VALUES in its name, some quoted or bracketed names contain blanks, commas or parentheses, and
// Sans has no date column.
constexpr std::string_view definitions[] = {
    "CREATE TABLE Commande (id INTEGER, dateCde DATE, montant NUMERIC(10,2), livraison DATETIME)",
    "CREATE TABLE valuesx (d DATE)",
    "CREATE TABLE \"Ma Table\" (\"a,b\" INT, \"date (cde)\" DATE, d DATE)",
    "CREATE TABLE [Ventes (2004)] ([id] INT, [Date, livraison] DATE)",
    "CREATE TABLE \"Livre\" (\"parution\" DATE)",
    "CREATE TABLE t (d DATE)",
    "CREATE TABLE Sans (a INT, b VARCHAR(10))",
};

// Parses the definitions in order, each from the position of its TABLE keyword. Each test builds
// its own catalogue, because Choisir changes the selection flags and an analysis pass writes date
// ranges into the columns.
Catalogue Construire() {
  Catalogue catalogue;
  for (std::string_view d : definitions) AnalyserDefinition(d, ChercherMot(d, "TABLE"), true, catalogue);
  // Done once all the tables are parsed, and before Choisir, which reaches the columns through the
  // catalogue's links.
  catalogue.ConstruireLiens();
  return catalogue;
}

// Choisit les entrées nommées, ou toutes quand la liste est vide.
void Choisir(Catalogue& catalogue, const std::vector<std::string>& choisis) {
  // Row k has a label such as Commande.dateCde, and lienCh[k] leads to the column behind it. The
  // flag is assigned for each row, so a column missing from the list is switched off rather than
  // left as it was.
  for (std::size_t k = 0; k < catalogue.nbLignesCh(); ++k) {
    // With an empty list this starts at true and the inner loop does not run, so the row is
    // selected. With names, one exact match is needed; a label that matches no row, such as
    // "aucune", deselects all the columns.
    bool choisi = choisis.empty();
    for (const std::string& nom : choisis) choisi = choisi || catalogue.EntreeChamp(k) == nom;
    catalogue.Champ(catalogue.lienCh[k]).champChoisi = choisi;
  }
}

using test::Assembler;

// Offset of the first non-blank byte of the instruction. The subtraction is meaningful only if
// RognerGauche returns a view into the same buffer; a trimmed copy would make the two pointers
// unrelated. The templates passed through here begin with INSERT, so the result is 0.
std::size_t PosInsert(const Instruction& instruction) {
  return static_cast<std::size_t>(RognerGauche(instruction.instr).data() - instruction.instr.data());
}

// Lines of an instruction are joined with nothing between them, so the rewritten text holds no
// line break. The expected text must lose its own breaks before the two can be compared.
std::string SansCoupures(std::string texte) {
  std::erase(texte, '\n');
  return texte;
}

// One template and the settings it runs under. A mark {{a|b}} stands for a in the input and b in
// the expected output; text outside the marks must come back unchanged, so an unmarked date is
// also a check. Cases fill the fields by position, hence the {} and true that some write just to
// reach a later field.
struct CasInsert {
  const char* nom;
  std::string_view gabarit;  // « \n » sépare les lignes de l'instruction
  std::vector<std::string> choisis = {};
  // When true, a backslash inside a string escapes the next character; when false it is an
  // ordinary character and a quote after it closes the string.
  bool antislash = true;
  std::optional<bool> datesValides = true;  // vide : sans importance ici
};

// Nom du cas dans les messages d'échec, au lieu de ses octets.
void PrintTo(const CasInsert& cas, std::ostream* os) { *os << cas.nom; }

class MiseAJourInsert : public testing::TestWithParam<CasInsert> {};

// Shared body of the parameterised suites below. The template gives both the input and the
// expected text, the analyser finds which values belong to selected date columns, the converter
// shifts them by a day, and the rewriter collects the result.
TEST_P(MiseAJourInsert, ConvertitLesValeursDesColonnesChoisies) {
  const CasInsert& c = GetParam();
  Catalogue catalogue = Construire();
  Choisir(catalogue, c.choisis);
  FenetreTest fenetre;
  fenetre.nombre = "1";
  fenetre.param.unite = Unite::parJour;
  // Passing false selects the update pass, where dates are shifted; true would only record them.
  // The count and unit are set beforehand because they are read once per pass.
  ConvertisseurDate convertisseur(fenetre, false);
  Reecriture reecriture;
  const Dialecte dialecte{c.antislash};
  AnalyseurInsert analyseur(catalogue, convertisseur, &reecriture, dialecte);
  const Instruction instruction = Assembler(test::Lignes(test::Entree(c.gabarit)));
  // The rewriter must hold the instruction before the analysis starts, since replacements apply to
  // it. It also supplies the unchanged text expected when the analyser gives up, as with an
  // unknown table or a missing VALUES.
  reecriture.Commencer(instruction);
  analyseur.AnalyserInsert(instruction, PosInsert(instruction));
  // The comparison covers the whole text, so it catches a date that was missed, a date converted
  // in the wrong column, and damage to blanks or punctuation around a value.
  EXPECT_EQ(reecriture.Texte(), SansCoupures(test::Sortie(c.gabarit)));
  // There must still be one line end per source line after replacement, even when the replaced
  // date itself ran across two lines, as in date_sur_deux_lignes.
  EXPECT_EQ(reecriture.FinLigne().size(), instruction.nbLignes());
  // This tests whether the optional is set, not the value it holds:
  // valeur_invalide_gardee_telle_quelle carries false and is still checked. Only an empty optional
  // skips the check.
  if (c.datesValides) {
    EXPECT_EQ(convertisseur.datesValides, *c.datesValides);
  }
}

// Matching of values to columns. Without a list the rank comes from the table definition; with
// (livraison, id, dateCde) it comes from the list, so values 1 and 3 are dates and value 2 is not.
// A column named twice is converted at both places, and an unknown one such as date_values still
// occupies its rank. Names ignore case, and VALUES counts only as a whole word. A blank kept at
// the end of the first line is enough to separate INTO from a table name on the next.
INSTANTIATE_TEST_SUITE_P(
    Colonnes, MiseAJourInsert,
    testing::Values(
        CasInsert{
            "sans_liste_par_rang",
            "INSERT INTO Commande VALUES (1, {{'2004-01-31'|'2004-02-01'}}, 12.5, {{'2004-02-15'|'2004-02-16'}});"},
        CasInsert{
            "minuscules_et_casse_du_nom",
            "insert into COMMANDE values (1, {{'2004-01-31'|'2004-02-01'}}, 12.5, {{'2004-02-15'|'2004-02-16'}});"},
        CasInsert{"liste_dans_un_autre_ordre",
                  "INSERT INTO Commande (livraison, id, dateCde) VALUES ({{'2004-03-01'|'2004-03-02'}}, 2, "
                  "{{'2004-01-01'|'2004-01-02'}});"},
        CasInsert{"liste_sans_une_colonne_date",
                  "INSERT INTO Commande (id, livraison) VALUES ('2004-01-31', {{'2004-03-01'|'2004-03-02'}});"},
        CasInsert{"liste_avec_colonne_non_choisie",
                  "INSERT INTO Commande (dateCde, livraison) VALUES ({{'2004-01-01'|'2004-01-02'}}, '2004-03-01');",
                  {"Commande.dateCde"}},
        CasInsert{"sans_liste_colonne_non_choisie",
                  "INSERT INTO Commande VALUES (1, '2004-01-31', 12.5, {{'2004-02-15'|'2004-02-16'}});",
                  {"Commande.livraison"}},
        CasInsert{
            "aucune_colonne_choisie", "INSERT INTO Commande VALUES (1, '2004-01-31', 12.5, '2004-02-15');", {"aucune"}},
        CasInsert{"noms_de_colonnes_blancs_et_casse",
                  "INSERT INTO Commande ( LIVRAISON ,\tid ) VALUES ({{'2004-03-01'|'2004-03-02'}}, '2004-01-01');"},
        CasInsert{"colonne_nommee_deux_fois",
                  "INSERT INTO Commande (dateCde, dateCde) VALUES ({{'2004-03-01'|'2004-03-02'}}, "
                  "{{'2004-01-01'|'2004-01-02'}});"},
        CasInsert{"table_sans_colonne_date", "INSERT INTO Sans VALUES (1, '2004-01-31');"},
        CasInsert{"table_inconnue", "INSERT INTO Inconnue VALUES (1, '2004-01-31', 12.5, '2004-02-15');"},
        CasInsert{"sans_values", "INSERT INTO Commande SELECT 1, '2004-01-31', 12.5, '2004-02-15';"},
        CasInsert{"mots_entre_insert_et_table",
                  "INSERT IGNORE INTO Commande VALUES (1, {{'2004-01-31'|'2004-02-01'}}, 12.5, "
                  "{{'2004-02-15'|'2004-02-16'}});"},
        CasInsert{"values_dans_un_nom_de_colonne",
                  "INSERT INTO Commande (date_values, dateCde) VALUES ('2004-01-01', {{'2004-01-01'|'2004-01-02'}});"},
        CasInsert{"values_dans_un_nom_de_table", "INSERT INTO valuesx VALUES ({{'2004-01-01'|'2004-01-02'}});"},
        CasInsert{"tabulations_et_controles_comme_blancs",
                  "INSERT\tINTO\tCommande\tVALUES\t(1,\t{{'2004-01-31'|'2004-02-01'}}\t,\x0b"
                  "12.5,\r"
                  "{{'2004-02-15'|'2004-02-16'}})"},
        // Les deux lignes jointes collent INTO et le nom : la table n'est pas trouvée.
        CasInsert{"nom_en_tete_de_ligne_de_suite",
                  "INSERT INTO\nCommande VALUES (1, '2004-01-31', 12.5, '2004-02-15');"},
        CasInsert{
            "nom_en_tete_de_ligne_de_suite_apres_un_blanc",
            "INSERT INTO \nCommande VALUES (1, {{'2004-01-31'|'2004-02-01'}}, 12.5, {{'2004-02-15'|'2004-02-16'}});"},
        CasInsert{"liste_seule_en_premiere_ligne",
                  "INSERT INTO Commande (id, livraison)\nVALUES (1, {{'2004-03-01'|'2004-03-02'}});"}),
    [](const auto& info) { return std::string(info.param.nom); });

// Splitting of rows into values. Ranks restart at each opening row, an empty value still uses a
// rank, and commas inside a call or string do not count: replace('1,2', ',', '') is value 1. Dates
// after the last row, in ON DUPLICATE KEY UPDATE, stay as they are. In antislash_ordinaire the SQL
// text is 'C:\', which closes at its second quote only because escapes are off; with escapes on,
// the string would run on into the next date. An invalid value does not stop later ones from being
// converted.
INSTANTIATE_TEST_SUITE_P(
    Valeurs, MiseAJourInsert,
    testing::Values(
        CasInsert{"plusieurs_rangees_sans_liste",
                  "INSERT INTO Commande VALUES (1,{{'2004-01-31'|'2004-02-01'}},1,{{'2004-02-15'|'2004-02-16'}}),"
                  "(2,{{'2004-03-01'|'2004-03-02'}},2,{{'2004-04-01'|'2004-04-02'}});"},
        CasInsert{"plusieurs_rangees_avec_liste",
                  "INSERT INTO Commande (livraison,id) VALUES ({{'2004-01-31'|'2004-02-01'}},1), "
                  "({{'2004-02-15'|'2004-02-16'}},2) ,\n({{'2004-03-01'|'2004-03-02'}},3);"},
        CasInsert{"rangee_par_ligne",
                  "INSERT INTO Commande VALUES\n(1,{{'2004-01-31'|'2004-02-01'}},1,NULL),\n"
                  "(2,{{'2004-03-01'|'2004-03-02'}},2,{{'2004-04-01'|'2004-04-02'}});"},
        CasInsert{"on_duplicate_key_update",
                  "INSERT INTO Commande (id, dateCde) VALUES (1, {{'2004-01-01'|'2004-01-02'}}) ON DUPLICATE KEY "
                  "UPDATE dateCde = '2004-05-05', livraison = '2004-05-05';"},
        CasInsert{"on_duplicate_key_update_sans_liste",
                  "INSERT INTO Commande VALUES (1,{{'2004-01-31'|'2004-02-01'}},1,{{'2004-02-15'|'2004-02-16'}}) ON "
                  "DUPLICATE KEY UPDATE dateCde=VALUES(dateCde), livraison='2004-05-05';"},
        CasInsert{"returning",
                  "INSERT INTO Commande VALUES (1, {{'2004-01-31'|'2004-02-01'}}, 12.5, {{'2004-02-15'|'2004-02-16'}}) "
                  "RETURNING id, dateCde, montant, livraison;"},
        CasInsert{"valeurs_vides_prennent_leur_rang",
                  "INSERT INTO Commande VALUES (,{{'2004-01-31'|'2004-02-01'}},,{{'2004-02-15'|'2004-02-16'}});"},
        CasInsert{
            "blancs_autour_des_valeurs_restent",
            "INSERT INTO Commande VALUES ( 1 ,  {{'2004-01-31'|'2004-02-01'}}  , 12.5,{{'2004-02-15'|'2004-02-16'}} "
            ");"},
        CasInsert{"null_garde_tel_quel", "insert into Commande values (1, null, 12.5, Null);"},
        CasInsert{"valeur_invalide_gardee_telle_quelle",
                  "insert into Commande values (1, 'pas une date', 12.5, {{'2004-02-15'|'2004-02-16'}});",
                  {},
                  true,
                  false},
        CasInsert{
            "appels_de_fonction_d_un_seul_tenant",
            "INSERT INTO Commande VALUES (replace('1,2', ',', ''), {{'2004-01-31'|'2004-02-01'}}, ROUND(12.5, 1), "
            "{{'2004-02-15'|'2004-02-16'}});"},
        CasInsert{"fonction_dans_une_colonne_date",
                  "INSERT INTO Commande VALUES (1, CAST('2004-01-31' AS DATE), 12.5, {{'2004-02-15'|'2004-02-16'}});",
                  {},
                  true,
                  std::nullopt},
        CasInsert{"virgule_et_parenthese_dans_une_chaine",
                  "INSERT INTO Commande VALUES ('a,b)', {{'2004-01-31'|'2004-02-01'}}, 'x''y,(', "
                  "{{'2004-02-15'|'2004-02-16'}});"},
        CasInsert{"double_antislash_en_fin_de_chaine",
                  "INSERT INTO Commande VALUES (1, {{'2004-01-31'|'2004-02-01'}}, 'C:\\\\', "
                  "{{'2004-02-15'|'2004-02-16'}});"},
        CasInsert{"quote_echappee_par_antislash",
                  "INSERT INTO Commande VALUES (1, {{'2004-01-31'|'2004-02-01'}}, 'l\\'été, (', "
                  "{{'2004-02-15'|'2004-02-16'}});"},
        CasInsert{
            "antislash_ordinaire",
            "INSERT INTO Commande VALUES (1, {{'2004-01-31'|'2004-02-01'}}, 'C:\\', {{'2004-02-15'|'2004-02-16'}});",
            {},
            false},
        CasInsert{
            "date_sur_deux_lignes",
            "INSERT INTO Commande VALUES (1, {{'2004-01-31'|'2004-02-01'}}, 12.5, {{'2004-\n02-15'|'2004-02-16'}});"},
        CasInsert{"chaine_sur_deux_lignes_avant_une_date",
                  "INSERT INTO Commande VALUES (1, {{'2004-01-31'|'2004-02-01'}}, 'un,\ndeux)',\n"
                  "{{'2004-02-15'|'2004-02-16'}});"}),
    [](const auto& info) { return std::string(info.param.nom); });

// Names in backquotes, double quotes or brackets. Delimiters are not part of the name, so Livre,
// defined in quotes, is found unquoted and in lower case. Commas and parentheses inside them do
// not separate anything: [Ventes (2004)] is one table name, not a table followed by a list, and
// [Date, livraison] is a single column.
INSTANTIATE_TEST_SUITE_P(
    NomsCites, MiseAJourInsert,
    testing::Values(
        CasInsert{"accents_graves",
                  "INSERT INTO `Commande` (`id`, `dateCde`) VALUES (1,{{'2004-01-31'|'2004-02-01'}});"},
        CasInsert{"guillemets", "INSERT INTO \"Commande\" (\"livraison\") VALUES ({{'2004-01-31'|'2004-02-01'}});"},
        CasInsert{"crochets", "INSERT INTO [Commande] ([dateCde], [id]) VALUES ({{'2004-01-31'|'2004-02-01'}}, 1);"},
        CasInsert{
            "defini_cite_insere_nu",
            "INSERT INTO Livre (parution) VALUES ({{'2004-01-31'|'2004-02-01'}}), ({{'2004-12-31'|'2005-01-01'}});"},
        CasInsert{"defini_cite_insere_nu_sans_liste", "INSERT INTO livre VALUES ({{'2004-01-31'|'2004-02-01'}});"},
        CasInsert{"guillemets_avec_blanc_virgule_et_parenthese",
                  "INSERT INTO \"Ma Table\" (\"a,b\", \"date (cde)\", d) VALUES (1, {{'2004-01-01'|'2004-01-02'}}, "
                  "{{'2004-01-05'|'2004-01-06'}});"},
        CasInsert{"guillemets_avec_blanc_sans_liste",
                  "INSERT INTO \"Ma Table\" VALUES (1, {{'2004-01-01'|'2004-01-02'}}, {{'2004-01-05'|'2004-01-06'}});"},
        CasInsert{"crochets_avec_virgule_dans_la_liste",
                  "INSERT INTO [Ventes (2004)] ([Date, livraison], [id]) VALUES ({{'2004-01-31'|'2004-02-01'}}, 1);"},
        CasInsert{"crochets_avec_parenthese_dans_le_nom_de_table",
                  "INSERT INTO [Ventes (2004)] VALUES (1, {{'2004-01-31'|'2004-02-01'}});"}),
    [](const auto& info) { return std::string(info.param.nom); });

// Ce qui ne s'analyse pas reste tel quel, sans faire tomber l'analyse.
INSTANTIATE_TEST_SUITE_P(
    Tronquees, MiseAJourInsert,
    testing::Values(CasInsert{"insert_seul", "INSERT", {}, true, std::nullopt},
                    CasInsert{"sans_nom", "INSERT INTO", {}, true, std::nullopt},
                    CasInsert{"values_en_fin", "INSERT INTO Commande VALUES", {}, true, std::nullopt},
                    CasInsert{"parenthese_en_fin", "INSERT INTO Commande VALUES (", {}, true, std::nullopt},
                    CasInsert{
                        "chaine_non_fermee", "INSERT INTO Commande VALUES (1, '2004-01-31", {}, true, std::nullopt},
                    CasInsert{"liste_non_fermee", "INSERT INTO Commande (id, dateCde", {}, true, std::nullopt},
                    CasInsert{"values_dans_une_liste_non_fermee",
                              "INSERT INTO Commande (dateCde VALUES ('2004-01-31')",
                              {},
                              true,
                              std::nullopt},
                    CasInsert{"octets_nuls", "INSERT INTO Commande VALUES (\0, \0')"sv, {}, true, std::nullopt}),
    [](const auto& info) { return std::string(info.param.nom); });

// Names the same date column 30 times in one list and expects the value at each of the 30
// positions to be shifted, so that storage for column links cannot be given a small fixed size.
TEST(AnalyseInsert, PasDeLimiteAuNombreDeLiens) {
  std::string colonnes, avant, apres;
  for (int i = 0; i < 30; ++i) {
    colonnes += i == 0 ? "d" : ", d";
    avant += i == 0 ? "'2004-01-31'" : ", '2004-01-31'";
    apres += i == 0 ? "'2004-02-01'" : ", '2004-02-01'";
  }
  // One mark encloses the whole run of values with its separators, because both sides have the
  // same structure and only the dates differ.
  const std::string gabarit = "INSERT INTO t (" + colonnes + ") VALUES ({{" + avant + "|" + apres + "}});";
  Catalogue catalogue = Construire();
  Choisir(catalogue, {});
  FenetreTest fenetre;
  fenetre.nombre = "1";
  ConvertisseurDate convertisseur(fenetre, false);
  Reecriture reecriture;
  const Dialecte dialecte;
  AnalyseurInsert analyseur(catalogue, convertisseur, &reecriture, dialecte);
  const Instruction instruction = Assembler({test::Entree(gabarit)});
  reecriture.Commencer(instruction);
  // The template starts directly with INSERT, so the position is 0 without calling PosInsert.
  analyseur.AnalyserInsert(instruction, 0);
  EXPECT_EQ(reecriture.Texte(), test::Sortie(gabarit));
}

// Parcours d'analyse : toutes les colonnes date prennent part, choisies ou non, et chaque date
// élargit l'intervalle de sa colonne ; rien n'est remplacé.
TEST(AnalyseInsert, ReleveToutesLesColonnesDate) {
  // No column is selected here, so ranges found further down show that the analysis pass ignores
  // champChoisi.
  Catalogue catalogue = Construire();
  Choisir(catalogue, {"aucune"});
  FenetreTest fenetre;
  ConvertisseurDate convertisseur(fenetre, true);
  const Dialecte dialecte;
  // No rewriter is passed, since an analysis pass replaces nothing. The same analyser and
  // converter serve the three instructions, and the ranges accumulate in the catalogue.
  AnalyseurInsert analyseur(catalogue, convertisseur, nullptr, dialecte);
  for (const char* instr :
       {"INSERT INTO Commande VALUES (1, '2004-01-31', 1, '2004-02-15'), (2, '2003-12-01', 2, NULL);",
        "INSERT INTO Commande (livraison, dateCde) VALUES ('2005-06-30', '2004-03-01');",
        "INSERT INTO Commande (livraison) VALUES ('2004-02-20');"}) {
    const Instruction instruction = Assembler({instr});
    analyseur.AnalyserInsert(instruction, 0);
  }
  const TableDate* commande = catalogue.ChercherTable("COMMANDE");
  ASSERT_NE(commande, nullptr);
  // The index counts date columns only: dateCde is the second column of Commande but its first
  // date column, and livraison follows as number 1.
  const ChampDate& dateCde = commande->champs[0];
  const ChampDate& livraison = commande->champs[1];
  // Checked first because dateMin and dateMax describe a range only once a date has been recorded.
  ASSERT_TRUE(dateCde.dateRelevee);
  // The dates seen for dateCde are 2004-01-31, 2003-12-01 and 2004-03-01. The minimum comes from
  // the second row of the first instruction, so later rows must count too.
  EXPECT_EQ(VersJourCivil(dateCde.dateMin), 2003y / December / 1);
  EXPECT_EQ(VersJourCivil(dateCde.dateMax), 2004y / March / 1);
  ASSERT_TRUE(livraison.dateRelevee);
  // Here the dates are 2004-02-15, 2005-06-30 and 2004-02-20; the NULL adds nothing and the last
  // one falls inside the range.
  EXPECT_EQ(VersJourCivil(livraison.dateMin), 2004y / February / 15);
  EXPECT_EQ(VersJourCivil(livraison.dateMax), 2005y / June / 30);
  // None of the instructions names this table, so its column must stay without a range.
  EXPECT_FALSE(catalogue.ChercherTable("VALUESX")->champs[0].dateRelevee);
  // NULL in a date column is not an invalid date and leaves the flag true.
  EXPECT_TRUE(convertisseur.datesValides);
}

}  // namespace
}  // namespace morvelle
