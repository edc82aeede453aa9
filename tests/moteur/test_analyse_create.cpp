// Lecture des définitions de tables : nom de la table, éléments, colonnes date et leur rang ;
// reconnaissance des définitions dans le script, INSERT repéré, liste des champs.
#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "DossierTemporaire.h"
#include "FenetreTest.h"
#include "analyse/AnalyseCreate.h"
#include "analyse/Catalogue.h"
#include "analyse/ErreurFichier.h"
#include "analyse/FichierLecture.h"
#include "analyse/Texte.h"

namespace morvelle {
namespace {

using test::DossierTemporaire;
using test::FenetreTest;

// « Table(colonne:rang,…); Table2(…) », dans l'ordre du catalogue.
std::string Decrire(const Catalogue& catalogue) {
  // Flattens the catalogue into one string, so a single comparison covers the tables, their
  // columns, the ranks and the order. An empty catalogue gives an empty string, which is what the
  // rows without a date column expect.
  std::string texte;
  for (const TableDate& table : catalogue.tables) {
    if (!texte.empty()) texte += "; ";
    texte += table.nomTable + "(";
    for (std::size_t c = 0; c < table.champs.size(); ++c) {
      if (c > 0) texte += ",";
      texte += table.champs[c].nomChamp + ":" + std::to_string(table.champs[c].rangChamp);
    }
    texte += ")";
  }
  return texte;
}

// Runs one definition through AnalyserDefinition with a fresh catalogue, so nothing carries over
// between rows.
std::string Definir(std::string_view instr, bool antislash = true) {
  Catalogue catalogue;
  // AnalyserDefinition takes the offset of the word TABLE within the same text. The whole-word
  // search keeps a longer word such as TABLESPACE from being taken for it.
  std::size_t posTable = ChercherMot(instr, "TABLE");
  EXPECT_NE(posTable, std::string_view::npos) << instr;
  AnalyserDefinition(instr, posTable, antislash, catalogue);
  return Decrire(catalogue);
}

// ---------------------------------------------------------------------------------------------
// Une définition assemblée

struct CasDefinition {
  const char* nom;
  std::string_view instr;
  std::string_view catalogue;
  // True means that a backslash escapes the quote after it. With 'C:\' as default value, false
  // closes the string and gives T(B:2). True leaves the string open to the end, so the comma
  // before B no longer separates anything and no date column is found.
  bool antislash = true;
};

// Nom du cas dans les messages d'échec, au lieu de ses octets.
void PrintTo(const CasDefinition& cas, std::ostream* os) { *os << cas.nom; }

class Definition : public testing::TestWithParam<CasDefinition> {};

TEST_P(Definition, EnregistreLesColonnesDate) {
  EXPECT_EQ(Definir(GetParam().instr, GetParam().antislash), GetParam().catalogue);
}

// Ranks start at 1 and count the elements of the list, dates or not; commas inside parentheses,
// strings or quoted names don't separate. In exemple_commande, id is 1, dateCde 2, montant 3 in
// spite of the comma in NUMERIC(10,2), and livraison 4. The word after the name only has to begin
// with DATE: DATEX is kept, SMALLDATETIME isn't, and CONSTRAINT DATE_CHK is recorded as a column
// named CONSTRAINT. Names keep their quoting marks. A table without a date column isn't recorded
// at all.
INSTANTIATE_TEST_SUITE_P(
    AnalyseCreate, Definition,
    testing::Values(
        CasDefinition{"exemple_commande",
                      "CREATE TABLE Commande (id INTEGER, dateCde DATE, montant NUMERIC(10,2), livraison DATETIME, "
                      "PRIMARY KEY (id))",
                      "Commande(dateCde:2,livraison:4)"},
        CasDefinition{"client_sur_sept_lignes_jointes",
                      "create table Client(  id integer not null,  nom varchar(40),  naissance date,  creation "
                      "DateTime);",
                      "Client(naissance:3,creation:4)"},
        // « … (A » puis « DATE, B DATE) » : les deux lignes jointes collent le nom et le type.
        CasDefinition{"nom_et_type_colles_par_la_jointure", "CREATE TABLE T (ADATE, B DATE)", ""},
        CasDefinition{"tabulation_entre_nom_et_type", "CREATE TABLE T (A\tDATE, B DATE, C DATE)", "T(A:1,B:2,C:3)"},
        CasDefinition{"tabulation_en_tete_de_colonne", "CREATE TABLE T (\tA DATE,\tB DATE)", "T(A:1,B:2)"},
        CasDefinition{"autres_octets_de_controle",
                      "CREATE TABLE\tT\x0b(\x01"
                      "A\x1f"
                      "DATE,\rB\tDATE)",
                      "T(A:1,B:2)"},
        CasDefinition{"if_not_exists", "CREATE TABLE IF NOT EXISTS T (A DATE)", "T(A:1)"},
        CasDefinition{"if_not_exists_nom_cite", "CREATE TABLE IF NOT EXISTS \"T\"(\"A\" DATE)", "\"T\"(\"A\":1)"},
        CasDefinition{"contrainte_nommee_date", "CREATE TABLE T (A DATE, CONSTRAINT DATE_CHK CHECK (A > 0), B DATE)",
                      "T(A:1,CONSTRAINT:2,B:3)"},
        CasDefinition{"virgule_dans_une_chaine", "CREATE TABLE T (A VARCHAR(10) DEFAULT 'x,y', B DATE)", "T(B:2)"},
        CasDefinition{"parentheses_dans_des_commentaires",
                      "CREATE TABLE T (A INT COMMENT 'voir (note', B DATE COMMENT 'fin)', C DATE)", "T(B:2,C:3)"},
        CasDefinition{"quote_doublee_dans_une_chaine", "CREATE TABLE T (A VARCHAR(9) DEFAULT 'l''a,b', B DATE)",
                      "T(B:2)"},
        CasDefinition{"antislash_echappe_la_quote", "CREATE TABLE T (A VARCHAR(9) DEFAULT 'l\\'a,b', B DATE)",
                      "T(B:2)"},
        CasDefinition{"antislash_ordinaire", "CREATE TABLE T (A VARCHAR(5) DEFAULT 'C:\\', B DATE)", "T(B:2)", false},
        CasDefinition{"antislash_final_echappe_la_quote", "CREATE TABLE T (A VARCHAR(5) DEFAULT 'C:\\', B DATE)", "",
                      true},
        CasDefinition{"parenthese_collee_au_nom", "CREATE TABLE T(A DATE)", "T(A:1)"},
        CasDefinition{"noms_entre_guillemets_gardes",
                      "CREATE TABLE \"Ma Table\" (\"date cde\" DATE, \"a,b\" INT, \"x (y)\" DATETIME)",
                      "\"Ma Table\"(\"date cde\":1,\"x (y)\":3)"},
        CasDefinition{"noms_entre_accents_graves", "CREATE TABLE `ma table` (`id` int(11), `date cde` date NOT NULL)",
                      "`ma table`(`date cde`:2)"},
        CasDefinition{"noms_entre_crochets",
                      "CREATE TABLE [dbo].[Ventes (2004)] ([id] INT, [Date, livraison] DATETIME, [a] DATE)",
                      "[dbo].[Ventes (2004)]([Date, livraison]:2,[a]:3)"},
        CasDefinition{"nom_avec_schema", "CREATE TABLE public.commande (id integer NOT NULL, date_cde date)",
                      "public.commande(date_cde:2)"},
        CasDefinition{"types_qui_commencent_par_date",
                      "CREATE TABLE T (a date, b DateTime, c DATETIME2, d DATEX, e TIMESTAMP, f TIME, g "
                      "SMALLDATETIME, h DAT)",
                      "T(a:1,b:2,c:3,d:4)"},
        CasDefinition{"cles_comptees_comme_elements",
                      "CREATE TABLE T (a INT, PRIMARY KEY (a, b), FOREIGN KEY (c) REFERENCES U(c), d DATE)", "T(d:4)"},
        CasDefinition{"options_apres_la_liste", "CREATE TABLE T (a DATE) ENGINE=MyISAM, COMMENT 'b DATE';", "T(a:1)"},
        CasDefinition{"colonne_nommee_deux_fois", "CREATE TABLE T (a DATE, a DATE)", "T(a:1,a:2)"},
        CasDefinition{"sans_colonne_date", "CREATE TABLE T (a INT, b VARCHAR(10))", ""}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(AnalyseCreate, PasDeLimiteAuNombreDeColonnesDate) {
  std::string instr = "CREATE TABLE T (id INT";
  // The id column holds rank 1, so d1 gets rank 2 and d30 gets rank 31.
  for (int i = 1; i <= 30; ++i) instr += ", d" + std::to_string(i) + " DATE";
  instr += ")";
  Catalogue catalogue;
  AnalyserDefinition(instr, ChercherMot(instr, "TABLE"), true, catalogue);
  // The two ASSERT lines stop the test before tables[0] and champs[29] are read from vectors that
  // may be too short.
  ASSERT_EQ(catalogue.nbTables(), 1u);
  ASSERT_EQ(catalogue.tables[0].champs.size(), 30u);
  EXPECT_EQ(catalogue.tables[0].champs[29].nomChamp, "d30");
  EXPECT_EQ(catalogue.tables[0].champs[29].rangChamp, 31);
}

// ---------------------------------------------------------------------------------------------
// Le script entier

struct Scan {
  // Stands in for the window during the analysis; the tests then read back the fields listed in
  // champs, the messages in etats and the latest one in etat.
  FenetreTest fenetre;
  // Belongs to the caller's Scan and not to a single run, so a test can analyse twice into the
  // same catalogue and see what the second run replaces.
  Catalogue catalogue;
  ResultatCreate resultat;
};

// Goes through a real file, so the splitting into lines is tested along with the analysis. The
// results land in scan, which the caller may reuse.
void Analyser(DossierTemporaire& dossier, std::string_view script, Scan& scan) {
  FichierLecture fScript(dossier.Ecrire("creation.sql", script));
  scan.resultat = AnalyserCreate(fScript, scan.catalogue, scan.fenetre);
  // AnalyserCreate closes the script itself. The check sits here, so it holds for the scripts of
  // the tests that call this helper.
  EXPECT_FALSE(fScript.EstOuvert());
}

TEST(AnalyseCreate, ExemplesCommandeEtClientDansUnScript) {
  DossierTemporaire dossier;
  Scan scan;
  // The first definition fits on one line and the second spans seven, with CRLF line ends: the
  // expected names and types must show no trace of the CR or of the joins.
  Analyser(dossier,
           "CREATE TABLE Commande (id INTEGER, dateCde DATE, montant NUMERIC(10,2), livraison DATETIME, PRIMARY KEY "
           "(id))\r\n"
           "create table Client\r\n(\r\n  id integer not null,\r\n  nom varchar(40),\r\n  naissance date,\r\n"
           "  creation DateTime\r\n);\r\n",
           scan);
  EXPECT_EQ(Decrire(scan.catalogue), "Commande(dateCde:2,livraison:4); Client(naissance:3,creation:4)");
  EXPECT_EQ(scan.fenetre.champs, (std::vector<std::string>{"Commande.dateCde", "Commande.livraison", "Client.naissance",
                                                           "Client.creation"}));
  // Checked with ASSERT because the loop below indexes lienCh up to 3.
  ASSERT_EQ(scan.catalogue.nbLignesCh(), 4u);
  // Each entry of lienCh leads from a line of the field list to a table index t and a column index
  // c, both from 0, unlike the rank. Entry 2 is {1, 0}: table Client, first date column naissance,
  // whose rank in the definition is 3.
  const std::vector<std::pair<int, int>> liens = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  for (std::size_t k = 0; k < liens.size(); ++k) {
    EXPECT_EQ(scan.catalogue.lienCh[k].t, liens[k].first) << "entrée " << k;
    EXPECT_EQ(scan.catalogue.lienCh[k].c, liens[k].second) << "entrée " << k;
  }
  // The messages are compared as a full sequence: one at the start, one at the end, and none in
  // between.
  EXPECT_EQ(scan.fenetre.etats, (std::vector<std::string>{"Analyse des 'Create'", "Fin d'analyse du script"}));
  EXPECT_FALSE(scan.resultat.insertTrouve);
}

struct CasScript {
  const char* nom;
  std::string_view script;
  std::string_view catalogue;
  // Rows that leave this out also check that no INSERT is reported.
  bool insertTrouve = false;
};

// Nom du cas dans les messages d'échec, au lieu de ses octets.
void PrintTo(const CasScript& cas, std::ostream* os) { *os << cas.nom; }

class ScriptCreation : public testing::TestWithParam<CasScript> {};

TEST_P(ScriptCreation, DefinitionsEtInsertTrouve) {
  DossierTemporaire dossier;
  Scan scan;
  Analyser(dossier, GetParam().script, scan);
  EXPECT_EQ(Decrire(scan.catalogue), GetParam().catalogue);
  EXPECT_EQ(scan.resultat.insertTrouve, GetParam().insertTrouve);
}

// CREATE and TABLE must be on the same line to open a definition. The following lines are then
// gathered until it ends, and an INSERT among them isn't reported: without a semicolon after AS
// SELECT, the next INSERT line is swallowed. Outside a definition the letters INSERT are enough,
// even in a GRANT or in the word Insertions of a comment. A definition cut off by the end of the
// script is still analysed. The backslash rule follows the script: standard_conforming_strings =
// on makes it ordinary for t, off makes it an escape again, so u yields nothing.
INSTANTIATE_TEST_SUITE_P(
    AnalyseCreate, ScriptCreation,
    testing::Values(
        CasScript{"tablespace_puis_definition", "CREATE TABLESPACE TS1 DATAFILE x;\nCREATE TABLE T (a DATE);\n",
                  "T(a:1)"},
        CasScript{"vue_puis_definition", "CREATE VIEW V AS SELECT A FROM MYTABLE;\nCREATE TABLE T (a DATE);\n",
                  "T(a:1)"},
        CasScript{"as_select_puis_definition", "CREATE TABLE T2 AS SELECT A FROM T;\nCREATE TABLE T3 (b DATE);\n",
                  "T3(b:1)"},
        CasScript{"like_puis_definition", "CREATE TABLE t2 LIKE t1;\nCREATE TABLE t3 (b DATE);\n", "t3(b:1)"},
        CasScript{"create_seul_sur_sa_ligne", "CREATE\nTABLE T (a DATE);\n", ""},
        CasScript{"create_temporary_et_or_replace",
                  "CREATE TEMPORARY TABLE t (d DATE);\nCREATE OR REPLACE TABLE u (e DATE);\n", "t(d:1); u(e:1)"},
        CasScript{"create_apres_des_blancs", "  \tcreate table T (a DATE);\n", "T(a:1)"},
        CasScript{"create_et_table_separes_par_tabulation", "CREATE\tTABLE\tT\t(a\tDATE);\n", "T(a:1)"},
        CasScript{"create_index_puis_definition", "CREATE INDEX IX1 ON T (A);\nCREATE TABLE T (a DATE);\n", "T(a:1)"},
        CasScript{"definition_inachevee_en_fin_de_script", "CREATE TABLE T (a DATE,\n b DATE", "T(a:1,b:2)"},
        CasScript{"homonymes", "CREATE TABLE T (a DATE);\nCREATE TABLE t (b DATE);\n", "T(a:1); t(b:1)"},
        // sqlite3 et pg_dump : 'C:\' est une chaîne complète après PRAGMA ou standard_conforming_strings.
        CasScript{"pragma_antislash_ordinaire",
                  "PRAGMA foreign_keys=OFF;\nCREATE TABLE t(id INTEGER, chemin TEXT DEFAULT 'C:\\', d DATE);\n",
                  "t(d:3)"},
        CasScript{"sans_pragma_antislash_echappe", "CREATE TABLE t(id INTEGER, chemin TEXT DEFAULT 'C:\\', d DATE);\n",
                  ""},
        CasScript{"standard_conforming_strings",
                  "SET standard_conforming_strings = on;\nCREATE TABLE t (chemin text DEFAULT 'C:\\', d date);\n"
                  "SET standard_conforming_strings = off;\nCREATE TABLE u (chemin text DEFAULT 'C:\\', d date);\n",
                  "t(d:2)"},
        CasScript{"instruction_insert", "CREATE TABLE T (a DATE);\nINSERT INTO T VALUES ('2004-01-01');\n", "T(a:1)",
                  true},
        CasScript{"insert_en_minuscules_indente", "CREATE TABLE T (a DATE);\n\t insert into T values ('2004-01-01');\n",
                  "T(a:1)", true},
        CasScript{"grant_insert", "CREATE TABLE T (a DATE);\nGRANT INSERT ON T TO U;\n", "T(a:1)", true},
        CasScript{"insert_dans_un_commentaire", "-- Insertions plus tard\nCREATE TABLE T (a DATE);\n", "T(a:1)", true},
        CasScript{"insert_dans_une_definition", "CREATE TABLE T (a DATE,\n b VARCHAR(9) DEFAULT 'INSERT')\n", "T(a:1)",
                  false},
        CasScript{"insert_sur_la_ligne_create", "CREATE TABLE T (a DATE); -- INSERT\n", "T(a:1)", false},
        CasScript{"insert_apres_une_definition_finie_par_point_virgule",
                  "CREATE TABLE T2 AS SELECT a FROM T;\nINSERT INTO T2 VALUES (1);\n", "", true},
        CasScript{"insert_pris_dans_une_definition_inachevee",
                  "CREATE TABLE T2 AS SELECT a FROM T\nINSERT INTO T2 VALUES (1);\n", "", false}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(AnalyseCreate, HomonymesLaRechercheTrouveLePremier) {
  DossierTemporaire dossier;
  Scan scan;
  Analyser(dossier, "CREATE TABLE \"Commande\" (a DATE);\nCREATE TABLE commande (b DATE, c DATE);\n", scan);
  // Both tables stay in the catalogue and in the field list, although their names give the same
  // key.
  EXPECT_EQ(scan.fenetre.champs, (std::vector<std::string>{"\"Commande\".a", "commande.b", "commande.c"}));
  for (std::string_view nom : {"Commande", "COMMANDE", "`commande`", "[Commande]"}) {
    // ChercherTable expects a key, so the written name goes through CleNom first. The four
    // spellings reduce to COMMANDE.
    const TableDate* table = scan.catalogue.ChercherTable(CleNom(nom));
    ASSERT_NE(table, nullptr) << nom;
    // Addresses are compared because the key can't tell the two tables apart. The first one
    // defined has to be returned.
    EXPECT_EQ(table, &scan.catalogue.tables[0]) << nom;
  }
}

TEST(AnalyseCreate, ScriptSansColonneDate) {
  DossierTemporaire dossier;
  Scan scan;
  Analyser(dossier, "CREATE TABLE T (a INT, b VARCHAR(10));\nINSERT INTO T VALUES (1, 'x');\n", scan);
  EXPECT_EQ(scan.catalogue.nbTables(), 0u);
  EXPECT_EQ(scan.catalogue.nbLignesCh(), 0u);
  EXPECT_TRUE(scan.fenetre.champs.empty());
  // With no date column found, this message takes the place of the usual end message.
  EXPECT_EQ(scan.fenetre.etat, "Ce script ne contient pas de champ de type \"date\"...");
  // The search for INSERT doesn't depend on date columns: it is reported even when the catalogue
  // stays empty.
  EXPECT_TRUE(scan.resultat.insertTrouve);
}

TEST(AnalyseCreate, UneNouvelleAnalyseRemplaceLaPrecedente) {
  DossierTemporaire dossier;
  Scan scan;
  Analyser(dossier, "CREATE TABLE A (x DATE, y DATE);\nCREATE TABLE B (z DATE);\n", scan);
  // Empties the test's own list, so that the comparison below concerns the second run. The
  // catalogue is left filled on purpose: AnalyserCreate has to replace its content.
  scan.fenetre.champs.clear();
  Analyser(dossier, "CREATE TABLE C (w DATE);\n", scan);
  EXPECT_EQ(Decrire(scan.catalogue), "C(w:1)");
  EXPECT_EQ(scan.catalogue.nbLignesCh(), 1u);
  EXPECT_EQ(scan.fenetre.champs, std::vector<std::string>{"C.w"});
  // The old table must also be gone from the lookup, not just from the list. A is already in key
  // form, so CleNom isn't needed.
  EXPECT_EQ(scan.catalogue.ChercherTable("A"), nullptr);
}

TEST(AnalyseCreate, PasDeLimiteAuNombreDeTables) {
  DossierTemporaire dossier;
  std::string script;
  for (int t = 0; t < 60; ++t) {
    script += "CREATE TABLE T" + std::to_string(t) + " (\n  id INT,\n";
    // id comes first in each table, so column d0 has rank 2 and d24 has rank 26, while their
    // indexes in champs are 0 and 24.
    for (int c = 0; c < 25; ++c) script += "  d" + std::to_string(c) + " DATE,\n";
    script += "  PRIMARY KEY (id)\n);\n";
  }
  Scan scan;
  Analyser(dossier, script, scan);
  ASSERT_EQ(scan.catalogue.nbTables(), 60u);
  // 60 tables of 25 date columns make 1500 entries; the last one is column 24 of table 59.
  ASSERT_EQ(scan.fenetre.champs.size(), 1500u);
  EXPECT_EQ(scan.fenetre.champs.back(), "T59.d24");
  EXPECT_EQ(scan.catalogue.lienCh.back().t, 59);
  EXPECT_EQ(scan.catalogue.lienCh.back().c, 24);
  EXPECT_EQ(scan.catalogue.tables[59].champs[24].rangChamp, 26);
}

TEST(AnalyseCreate, ScriptIntrouvableNeToucheAPasAuCatalogue) {
  DossierTemporaire dossier;
  Scan scan;
  // A first successful run fills the catalogue, otherwise the final check couldn't tell an
  // untouched catalogue from an emptied one.
  Analyser(dossier, "CREATE TABLE T (a DATE);\n", scan);
  FichierLecture absent(dossier.Chemin("absent.sql"));
  try {
    AnalyserCreate(absent, scan.catalogue, scan.fenetre);
    // Reached only if no exception was thrown. The explicit try block, in place of EXPECT_THROW,
    // gives access to the message of the exception.
    ADD_FAILURE() << "aucune erreur levée";
  } catch (const ErreurFichier& e) {
    EXPECT_STREQ(e.what(), "Fichier introuvable.");
  }
  // The start message is shown before the script is opened, and the failure leaves it in place:
  // the exception carries the error to the caller, and no end message follows.
  EXPECT_EQ(scan.fenetre.etat, "Analyse des 'Create'");
  // The old content survives, so the catalogue must not be cleared until the script has been
  // opened.
  EXPECT_EQ(Decrire(scan.catalogue), "T(a:1)");
}

TEST(AnalyseCreate, EchecDeLectureFermeLeScript) {
  DossierTemporaire dossier;
  // A directory under the script's name produces a read error instead of a missing file: on Linux
  // it can be opened for reading, but reading from it fails with EISDIR.
  std::filesystem::create_directory(dossier.Chemin("dossier.sql"));
  FichierLecture fScript(dossier.Chemin("dossier.sql"));
  Scan scan;
  try {
    AnalyserCreate(fScript, scan.catalogue, scan.fenetre);
    ADD_FAILURE() << "aucune erreur levée";
  } catch (const ErreurFichier& e) {
    // The expected text is built from the EISDIR constant, since the message carries the system
    // error number.
    EXPECT_EQ(std::string(e.what()), "Erreur E/S " + std::to_string(EISDIR) + ".");
  }
  // The file has to be closed on the exception path too, not just after a complete read.
  EXPECT_FALSE(fScript.EstOuvert());
  EXPECT_TRUE(scan.fenetre.champs.empty());
}

}  // namespace
}  // namespace morvelle
