// Défauts de l'ancien moteur corrigés par le nouveau : chacun a son test, qui échouait avec
// l'ancienne lecture ligne à ligne.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BancPasses.h"

namespace morvelle {
namespace {

using test::CasGabarit;

void VerifierTous(const std::vector<CasGabarit>& cas) {
  for (const CasGabarit& c : cas) {
    SCOPED_TRACE(c.nom);
    test::VerifierGabarit(c);
  }
}

// Un CR écarté en tête de ligne ne compte pas : « \r » puis Ctrl-Z termine le texte comme
// Ctrl-Z seul (l'ancien moteur gardait le Ctrl-Z et lisait la suite).
TEST(Corrections, CtrlZApresUnCrEnTeteDeLigneFinitLeTexte) {
  VerifierTous({
      CasGabarit{.nom = "cr_puis_ctrl_z",
                 .gabarit = "CREATE TABLE t (d DATE);\nINSERT INTO t VALUES ({{'2004-01-01'|'2004-01-02'}});\n"
                            "{{\r\x1aINSERT INTO t VALUES ('2004-01-05');\n|}}",
                 .intervalles = {"2004-01-01 2004-01-01"},
                 .nbLignes = 2},
      CasGabarit{.nom = "cr_lf_puis_cr_cr_ctrl_z",
                 .gabarit = "CREATE TABLE t (d DATE);\r\nINSERT INTO t VALUES ({{'2004-01-01'|'2004-01-02'}});\r\n"
                            "{{\r\r\x1a|}}",
                 .intervalles = {"2004-01-01 2004-01-01"},
                 .nbLignes = 2},
  });
}

// Une instruction commence à son premier mot hors chaîne et commentaire, aussi après un « ; »
// sur la même ligne : les dates des deux INSERT d'une ligne changent.
TEST(Corrections, InstructionsApresUnPointVirguleOuUnCommentaire) {
  const std::string table = "CREATE TABLE t (d DATE);\n";
  VerifierTous({
      CasGabarit{.nom = "deux_insert_sur_une_ligne",
                 .gabarit = table + "INSERT INTO t VALUES ({{'2004-01-01'|'2004-01-02'}}); INSERT INTO t VALUES "
                                    "({{'2004-01-05'|'2004-01-06'}});",
                 .intervalles = {"2004-01-01 2004-01-05"}},
      CasGabarit{.nom = "trois_insert_sans_blanc",
                 .gabarit = table +
                            "INSERT INTO t VALUES ({{'2004-01-01'|'2004-01-02'}});INSERT INTO t VALUES "
                            "({{'2004-01-05'|'2004-01-06'}});insert into t values ({{'2004-01-07'|'2004-01-08'}})"},
      CasGabarit{.nom = "insert_apres_un_reglage",
                 .gabarit = table + "SET NAMES utf8; INSERT INTO t VALUES ({{'2004-01-01'|'2004-01-02'}});"},
      CasGabarit{.nom = "insert_apres_un_commentaire_de_bloc",
                 .gabarit = table + "/* lot 1 */ INSERT INTO t VALUES ({{'2004-01-01'|'2004-01-02'}});"},
      CasGabarit{.nom = "insert_apres_un_commentaire_mysql",
                 .gabarit = table + "/*!40000 ALTER TABLE t DISABLE KEYS */; INSERT INTO t VALUES "
                                    "({{'2004-01-01'|'2004-01-02'}});"},
  });
}

// Une ligne qui commence par INSERT ou CREATE TABLE dans la chaîne sur plusieurs lignes d'une
// autre instruction n'est pas une instruction : ni fausse date invalide, ni champ fantôme, et
// les lignes de la chaîne sortent comme toute ligne ordinaire.
TEST(Corrections, InsertOuCreateDansLaChaineDUneAutreInstruction) {
  VerifierTous({
      CasGabarit{.nom = "comment_on",
                 .gabarit =
                     "CREATE TABLE t (d DATE);\nCOMMENT ON TABLE t IS 'Notes :⏎INSERT INTO t VALUES (pas une "
                     "date);⏎CREATE TABLE u (e DATE);⏎fin';\nINSERT INTO t VALUES ({{'2004-01-01'|'2004-01-02'}});",
                 .champs = {"t.d"},
                 .intervalles = {"2004-01-01 2004-01-01"},
                 .datesValides = true},
      CasGabarit{.nom = "cr_lf_dans_la_chaine",
                 .gabarit = "CREATE TABLE t (d DATE);\r\nSELECT 'a\r\nINSERT INTO t VALUES (1);\r\n';\r\n"
                            "INSERT INTO t VALUES ({{'2004-01-01'|'2004-01-02'}});",
                 .champs = {"t.d"},
                 .datesValides = true},
  });
}

// Les commentaires d'une définition, avec leurs virgules et apostrophes, ne déplacent plus les
// colonnes.
TEST(Corrections, CommentairesDansUneDefinition) {
  VerifierTous({
      CasGabarit{.nom = "virgule_et_apostrophe",
                 .gabarit = "CREATE TABLE t (a INT, -- l'identifiant, unique\n  b VARCHAR(9), /* c'est, ici */ d DATE, "
                            "e /* date */ DATE);\nINSERT INTO t VALUES (1, 'x', {{'2004-01-01'|'2004-01-02'}}, "
                            "{{'2004-01-05'|'2004-01-06'}});",
                 .champs = {"t.d", "t.e"},
                 .catalogue = "t(d:3,e:4)"},
      CasGabarit{.nom = "parenthese_dans_un_commentaire",
                 .gabarit = "CREATE TABLE t (\n  a INT, -- (voir plus bas\n  d DATE\n);\nCREATE TABLE u (e DATE);",
                 .catalogue = "t(d:2); u(e:1)"},
  });
}

// Un saut de ligne entre le nom d'une colonne et son type les sépare (l'ancien moteur joignait
// « A » et « DATE » en « ADATE »).
TEST(Corrections, SautDeLigneEntreNomEtType) {
  VerifierTous({
      CasGabarit{.nom = "lf",
                 .gabarit = "CREATE TABLE t (a\nDATE, b DATE);\nINSERT INTO t VALUES ({{'2004-01-01'|'2004-01-02'}}, "
                            "{{'2004-01-05'|'2004-01-06'}});",
                 .champs = {"t.a", "t.b"}},
      CasGabarit{.nom = "cr_lf", .gabarit = "CREATE TABLE t (a\r\nDATE)", .catalogue = "t(a:1)"},
  });
}

// Un CR ou un LF dans une valeur : ce n'est pas une date, elle reste telle qu'écrite et se
// trouve au compte rendu (l'ancien moteur perdait ou ajoutait une ligne de sortie).
TEST(Corrections, SautDeLigneDansUneValeur) {
  const test::ResultatBanc r = test::VerifierGabarit(CasGabarit{
      .nom = "lf_et_cr",
      .gabarit =
          "CREATE TABLE t (d DATE);\nINSERT INTO t VALUES ('2004-01⏎31');\nINSERT INTO t VALUES ('20⏎04-01-31');\n"
          "INSERT INTO t VALUES ('2004-01-3\r1'), ({{'2004-01-31'|'2004-02-01'}});",
      .datesValides = false,
      // Dans le compte rendu, une ligne par valeur : ses sauts de ligne et CR s'y écrivent \n et \r.
      .nonConverties = {"ligne 2\tt.d\t'2004-01\\n31'", "ligne 4\tt.d\t'20\\n04-01-31'",
                        "ligne 6\tt.d\t'2004-01-3\\r1'"}});
  EXPECT_EQ(r.rapport.nbNonConverties, 3u);
}

// La fin du texte après une virgule n'est pas une valeur : seule la fin au milieu de l'instruction
// est dite.
TEST(Corrections, FinDuTexteApresUneVirgule) {
  VerifierTous({
      CasGabarit{.nom = "virgule_finale",
                 .gabarit = "CREATE TABLE t (a DATE, b DATE);\nINSERT INTO t VALUES ({{'2004-01-01'|'2004-01-02'}},",
                 .nonConverties = {"ligne 2\t(fin du script au milieu d'une instruction)"}},
      CasGabarit{.nom = "virgule_et_fin_de_ligne",
                 .gabarit = "CREATE TABLE t (a DATE, b DATE);\nINSERT INTO t VALUES ({{'2004-01-01'|'2004-01-02'}},\n",
                 .nonConverties = {"ligne 2\t(fin du script au milieu d'une instruction)"}},
  });
}

// insertTrouve : seulement pour une vraie instruction INSERT, REPLACE ou COPY … FROM stdin (un
// GRANT INSERT ou un commentaire qui parle d'INSERT ne dispensent plus de demander le script des
// insertions).
TEST(Corrections, InsertTrouveSeulementPourUneVraieInstruction) {
  const std::string table = "CREATE TABLE t (d DATE);\n";
  VerifierTous({
      CasGabarit{.nom = "grant_insert", .gabarit = table + "GRANT INSERT ON t TO u;", .insertTrouve = false},
      CasGabarit{
          .nom = "revoke_insert", .gabarit = table + "REVOKE INSERT, UPDATE ON t FROM u;", .insertTrouve = false},
      CasGabarit{.nom = "commentaire_de_ligne", .gabarit = "-- Insertions plus tard\n" + table, .insertTrouve = false},
      CasGabarit{
          .nom = "commentaire_de_bloc", .gabarit = table + "/* INSERT INTO t VALUES (1); */", .insertTrouve = false},
      CasGabarit{.nom = "chaine", .gabarit = table + "SELECT 'INSERT';", .insertTrouve = false},
      CasGabarit{
          .nom = "copy_depuis_un_fichier", .gabarit = table + "COPY t FROM '/tmp/t.txt';", .insertTrouve = false},
      CasGabarit{.nom = "copy_vers_la_sortie", .gabarit = table + "COPY t TO stdout;", .insertTrouve = false},
      CasGabarit{.nom = "insert", .gabarit = table + "INSERT INTO t VALUES (NULL);", .insertTrouve = true},
      CasGabarit{.nom = "insert_colle", .gabarit = table + "INSERTINTO t VALUES (NULL);", .insertTrouve = true},
      CasGabarit{.nom = "replace", .gabarit = table + "REPLACE INTO t VALUES (NULL);", .insertTrouve = true},
      CasGabarit{.nom = "copy_depuis_stdin", .gabarit = table + "COPY t FROM stdin;\n\\N\n\\.", .insertTrouve = true},
  });
}

}  // namespace
}  // namespace morvelle
