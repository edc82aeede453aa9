// Assemblage d'une instruction : où elle finit, ce que deviennent ses lignes et leurs marques.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "DossierTemporaire.h"
#include "FenetreTest.h"
#include "analyse/Dialecte.h"
#include "analyse/FichierLecture.h"
#include "analyse/LectureInstruction.h"

namespace morvelle {
namespace {

using test::DossierTemporaire;
using test::FenetreTest;

// Chooses which of the two assembly functions a case runs, so that both share one table type and
// one test body.
enum class Mode { create, insert };

struct CasInstruction {
  const char* nom;
  Mode mode;
  std::vector<std::string> lignes;  // le script, la première ligne commence l'instruction
  std::size_t nbPrises;             // lignes qui forment l'instruction
  // With true, a backslash before a quote keeps the string open; with false, it is an ordinary
  // character and the quote closes the string. The antislash cases use the same lines with both
  // values and expect different ends.
  bool antislash = true;
  // Lignes (à partir de 0) qui finissent dans une chaîne : leur LF reste dans le texte, sans marque.
  std::vector<std::size_t> finDansChaine = {};
};

// Nom du cas dans les messages d'échec, au lieu de ses octets.
void PrintTo(const CasInstruction& cas, std::ostream* os) { *os << cas.nom; }

class FinInstruction : public testing::TestWithParam<CasInstruction> {};

// L'instruction est faite des nbPrises premières lignes jointes sans rien entre elles, une marque
// par ligne, et le script reprend à la ligne qui suit.
TEST_P(FinInstruction, PrendLesLignesJusquALaFin) {
  const CasInstruction& c = GetParam();
  DossierTemporaire dossier;
  std::string script;
  for (const std::string& l : c.lignes) script += l + "\n";
  FichierLecture fScript(dossier.Ecrire("script.sql", script));
  fScript.Ouvrir();
  // Both functions expect the first line to have been read already. The create one receives it as
  // an argument, while the insert one is given only the reader, so it must be called right after
  // this read.
  std::string premiere(fScript.LireLigne());
  Dialecte dialecte;
  dialecte.antislashEchappe = c.antislash;
  Instruction instruction;
  FenetreTest fenetre;
  // The first line is already counted; LireInstructionInsert adds one for each further line it
  // takes.
  long numLigne = 1;
  if (c.mode == Mode::create)
    LireInstructionCreate(fScript, premiere, dialecte, instruction);
  else
    LireInstructionInsert(fScript, dialecte, instruction, numLigne, fenetre);

  // Rebuilds the expected text and marks from the table, in parallel with what the function should
  // have done.
  std::string attendu;
  std::vector<std::size_t> marques;
  for (std::size_t i = 0; i < c.nbPrises; ++i) {
    attendu += c.lignes[i];
    const bool dansChaine = std::find(c.finDansChaine.begin(), c.finDansChaine.end(), i) != c.finDansChaine.end();
    if (dansChaine && i + 1 < c.lignes.size())
      attendu += "\n";
    else
      marques.push_back(attendu.size());
  }
  EXPECT_EQ(instruction.instr, attendu);
  EXPECT_EQ(instruction.finLigne, marques);
  if (c.mode == Mode::insert) {
    // Starting from 1, the counter must end at the number of lines taken: three lines mean two
    // increments.
    EXPECT_EQ(numLigne, static_cast<long>(c.nbPrises));
  }
  // Checks that the function did not read ahead: the line after the instruction must still be
  // available for the next one. If the instruction took all the lines, the reader must be at its
  // end.
  if (c.nbPrises < c.lignes.size()) {
    ASSERT_FALSE(fScript.FinFichier());
    EXPECT_EQ(fScript.LireLigne(), c.lignes[c.nbPrises]);
  } else {
    EXPECT_TRUE(fScript.FinFichier());
  }
}

const std::vector<std::string> client = {
    "create table Client", "(", "  id integer not null,", "  nom varchar(40),", "  naissance date,",
    "  creation DateTime", ");"};

// Takes the vector by value, so adding the following line leaves the shared client list unchanged.
std::vector<std::string> Avec(std::vector<std::string> lignes, const std::string& suite) {
  lignes.push_back(suite);
  return lignes;
}

// A CREATE ends on the first line where the parentheses opened so far are all closed, provided
// there was at least one, or on a semicolon, even with one still open. Characters inside strings
// do not count. With "(A NUMERIC(10,2)," two are open and one is closed, so the next line is
// needed. Without parentheses or a semicolon, reading goes on to the end of the script. In
// antislash_echappe_la_quote the string never closes, so "suite" is swallowed too.
INSTANTIATE_TEST_SUITE_P(
    Create, FinInstruction,
    testing::Values(
        CasInstruction{"une_ligne_equilibree", Mode::create, {"CREATE TABLE T (A DATE)", "suite"}, 1},
        CasInstruction{
            "deux_ouvrantes_une_fermante", Mode::create, {"CREATE TABLE T (A NUMERIC(10,2),", "B DATE)", "x"}, 2},
        CasInstruction{"client_sur_sept_lignes", Mode::create, Avec(client, "CREATE TABLE U (d DATE);"), 7},
        CasInstruction{"sans_parenthese_derniere_ligne", Mode::create, {"CREATE TABLE T2 AS SELECT A FROM T"}, 1},
        CasInstruction{"sans_parenthese_jusqu_a_l_equilibre",
                       Mode::create,
                       {"CREATE TABLE T2 AS SELECT A FROM T", "WHERE B IN (1, 2)", "suite"},
                       2},
        CasInstruction{"as_select_finit_au_point_virgule",
                       Mode::create,
                       {"CREATE TABLE T2 AS SELECT A FROM T;", "CREATE TABLE T3 (B DATE);"},
                       1},
        CasInstruction{
            "like_finit_au_point_virgule", Mode::create, {"CREATE TABLE t2 LIKE t1;", "CREATE TABLE t3 (d DATE);"}, 1},
        CasInstruction{"point_virgule_apres_parenthese_ouverte",
                       Mode::create,
                       {"CREATE TABLE T (A DATE,", "B DATE;", "C DATE)"},
                       2},
        CasInstruction{"parenthese_dans_une_chaine",
                       Mode::create,
                       {"CREATE TABLE T (A VARCHAR(5) DEFAULT ')',", "B DATE)", "suite"},
                       2},
        CasInstruction{"point_virgule_dans_une_chaine",
                       Mode::create,
                       {"CREATE TABLE T (A VARCHAR(5) COMMENT 'x;", "y', B DATE);", "suite"},
                       2},
        CasInstruction{"options_mysql_apres_la_liste",
                       Mode::create,
                       {"CREATE TABLE `t` (", "  `id` int(11) NOT NULL,", "  PRIMARY KEY (`id`)",
                        ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;", "suite"},
                       4},
        CasInstruction{"antislash_ordinaire",
                       Mode::create,
                       {"CREATE TABLE T (A VARCHAR(5) DEFAULT 'C:\\',", "B DATE)", "suite"},
                       2,
                       false},
        CasInstruction{"antislash_echappe_la_quote",
                       Mode::create,
                       {"CREATE TABLE T (A VARCHAR(5) DEFAULT 'C:\\',", "B DATE)", "suite"},
                       3,
                       true},
        CasInstruction{"fin_du_texte", Mode::create, {"CREATE TABLE T (A DATE,", "B DATE"}, 2}),
    [](const auto& info) { return std::string(info.param.nom); });

// Balanced parentheses end an INSERT only after the word VALUES and when the line does not finish
// with a comma. So a column list alone continues, as does "(1,'a'),". VALUES must be a whole word:
// valuesx and t_values do not count. A semicolon outside a string ends it even with a parenthesis
// open, and is the only end, apart from that of the script, when VALUES is missing. A doubled
// quote leaves the string open: 'a'' continues on the next line.
INSTANTIATE_TEST_SUITE_P(
    Insert, FinInstruction,
    testing::Values(
        CasInstruction{"une_ligne",
                       Mode::insert,
                       {"INSERT INTO t VALUES (1, '2004-01-01');", "INSERT INTO t VALUES (2, '2004-01-02');"},
                       1},
        CasInstruction{"une_ligne_sans_point_virgule",
                       Mode::insert,
                       {"INSERT INTO t VALUES (1, '2004-01-01')", "INSERT INTO t VALUES (2, '2004-01-02')"},
                       1},
        CasInstruction{"exemple_sur_deux_lignes",
                       Mode::insert,
                       {"insert into Commande (livraison, id) values ('2004-03-01',", "2);", "suite"},
                       2},
        CasInstruction{
            "mariadb_une_rangee_par_ligne",
            Mode::insert,
            {"INSERT INTO `t` VALUES", "(1,'2004-01-01'),", "(2,'2004-01-02'),", "(3,'2004-01-03');", "UNLOCK TABLES;"},
            4},
        CasInstruction{"liste_de_colonnes_seule_en_premiere_ligne",
                       Mode::insert,
                       {"INSERT INTO t (a, b)", "VALUES (1, '2004-01-01')", "INSERT INTO t (a, b) VALUES (2, 'x')"},
                       2},
        CasInstruction{"virgule_en_fin_de_ligne", Mode::insert, {"INSERT INTO t VALUES (1,'a'),", "(2,'b')", "x"}, 2},
        CasInstruction{"sourire_dans_une_chaine",
                       Mode::insert,
                       {"INSERT INTO t VALUES (1, 'triste :(')", "INSERT INTO t VALUES (2, 'x')"},
                       1},
        CasInstruction{"sourire_et_point_virgule",
                       Mode::insert,
                       {"INSERT INTO t VALUES (1, 'triste :(');", "INSERT INTO t VALUES (2, 'x');"},
                       1},
        CasInstruction{"fermantes_dans_une_chaine", Mode::insert, {"INSERT INTO t VALUES ('))', 1", "  , 2)", "x"}, 2},
        CasInstruction{"chaine_sur_plusieurs_lignes",
                       Mode::insert,
                       {"INSERT INTO t VALUES (1, 'ligne un", "deux);", "trois', '2004-01-01');", "suite"},
                       3,
                       true,
                       {0, 1}},
        CasInstruction{
            "point_virgule_dans_une_chaine", Mode::insert, {"INSERT INTO t VALUES (1, 'a;", "b');", "suite"}, 2, true, {0}},
        CasInstruction{
            "guillemet_double_en_fin_de_ligne", Mode::insert, {"INSERT INTO t VALUES ('a''", "b')", "suite"}, 2, true, {0}},
        CasInstruction{
            "quote_echappee_par_antislash", Mode::insert, {"INSERT INTO t VALUES ('l\\'ami (', 1)", "suite"}, 1},
        CasInstruction{"double_antislash_final",
                       Mode::insert,
                       {"INSERT INTO t VALUES (1, 'C:\\\\');", "INSERT INTO t VALUES (2, 'x');"},
                       1},
        CasInstruction{
            "antislash_ordinaire",
            Mode::insert,
            {"INSERT INTO t VALUES (1, 'C:\\');", "INSERT INTO t VALUES (2, 'x');", "INSERT INTO t VALUES (3, 'y');"},
            1,
            false},
        CasInstruction{
            "antislash_echappe_la_quote",
            Mode::insert,
            {"INSERT INTO t VALUES (1, 'C:\\');", "INSERT INTO t VALUES (2, 'x');", "INSERT INTO t VALUES (3, 'y');"},
            3,
            true,
            {0, 1, 2}},
        CasInstruction{"blancs_apres_le_point_virgule", Mode::insert, {"INSERT INTO t VALUES (1) ; \t", "suite"}, 1},
        CasInstruction{"point_virgule_avec_parenthese_ouverte", Mode::insert, {"INSERT INTO t VALUES (1, (2;", "x"}, 1},
        CasInstruction{"sans_values_jusqu_au_point_virgule",
                       Mode::insert,
                       {"INSERT INTO t (a)", "SELECT a FROM u", "WHERE b = (1);", "suite"},
                       3},
        CasInstruction{"values_en_tete_de_ligne_apres_le_nom",
                       Mode::insert,
                       {"INSERT INTO t", "VALUES (1, 'a')", "INSERT INTO t VALUES (2, 'b')"},
                       2},
        CasInstruction{"values_suffixe_d_un_nom_de_table",
                       Mode::insert,
                       {"INSERT INTO valuesx (a, b)", "VALUES (1, 2)", "INSERT INTO valuesx (a, b) VALUES (3, 4)"},
                       2},
        CasInstruction{
            "values_prefixe_d_un_nom_de_table", Mode::insert, {"INSERT INTO t_values (a)", "VALUES (1)", "suite"}, 2},
        CasInstruction{
            "parenthese_dans_un_identifiant_cite", Mode::insert, {"INSERT INTO \"t(\" VALUES (1)", "suite"}, 1},
        CasInstruction{"appels_de_fonction", Mode::insert, {"INSERT INTO t VALUES (f(1), g(2,", "3))", "suite"}, 2},
        CasInstruction{"ligne_vide_dans_l_instruction",
                       Mode::insert,
                       {"INSERT INTO t VALUES (1,", "", "'2004-01-01')", "suite"},
                       3},
        CasInstruction{"fin_du_texte_dans_l_instruction", Mode::insert, {"INSERT INTO t VALUES (1,", "2"}, 2},
        CasInstruction{
            "chaine_jamais_fermee", Mode::insert, {"INSERT INTO t VALUES ('ouvert", "a);", "b", "c"}, 4, true, {0, 1, 2, 3}},
        CasInstruction{"seule_ligne_du_script", Mode::insert, {"INSERT INTO t VALUES"}, 1}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(LireInstructionInsert, CompteEtAnnonceChaqueLigneEnPlus) {
  DossierTemporaire dossier;
  FichierLecture fScript(
      dossier.Ecrire("script.sql", "INSERT INTO t VALUES\r\n(1),\r\n(2);\r\nINSERT INTO t VALUES (3);\r\n"));
  fScript.Ouvrir();
  fScript.LireLigne();
  Instruction instruction;
  FenetreTest fenetre;
  long numLigne = 7;
  LireInstructionInsert(fScript, Dialecte{}, instruction, numLigne, fenetre);
  EXPECT_EQ(numLigne, 9);
  EXPECT_EQ(fenetre.lignes, (std::vector<long>{8, 9}));
  EXPECT_EQ(fenetre.etat, "Traitement ligne 9");
  EXPECT_EQ(instruction.instr, "INSERT INTO t VALUES(1),(2);");
  ASSERT_EQ(instruction.nbLignes(), 3u);
  EXPECT_EQ(instruction.Ligne(1), "(1),");
}

// Une même Instruction sert à toutes les instructions d'un parcours : rien ne reste de la
// précédente.
TEST(LireInstructionInsert, RienNeResteDeLInstructionPrecedente) {
  DossierTemporaire dossier;
  FichierLecture fScript(dossier.Ecrire("script.sql", "INSERT INTO t VALUES (1,\n2);\nINSERT INTO t VALUES (3);\n"));
  fScript.Ouvrir();
  Instruction instruction;
  FenetreTest fenetre;
  long numLigne = 1;
  fScript.LireLigne();
  LireInstructionInsert(fScript, Dialecte{}, instruction, numLigne, fenetre);
  // The caller reads the first line of each instruction itself; without this read, the second call
  // would work from the wrong line.
  fScript.LireLigne();
  LireInstructionInsert(fScript, Dialecte{}, instruction, numLigne, fenetre);
  EXPECT_EQ(instruction.instr, "INSERT INTO t VALUES (3);");
  // A single mark at 25, the length of the second instruction. Marks kept from the first one, 24
  // and 27, would make the vector longer.
  EXPECT_EQ(instruction.finLigne, std::vector<std::size_t>{25});
}

}  // namespace
}  // namespace morvelle
