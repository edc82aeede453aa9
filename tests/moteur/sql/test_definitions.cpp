// Lecture des définitions de tables : nom de la table, éléments, colonnes date et leur rang ;
// reconnaissance des définitions dans le script, INSERT repéré, liste des champs.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "BancPasses.h"

namespace morvelle {
namespace {

using test::CasGabarit;

// The fixture holds no state. It exists so that the two instantiations below, UneDefinition for
// single definitions and Script for whole scripts, run through the same test body while their
// results stay apart by prefix. GoogleTest needs the names generated within one instantiation to
// be unique and made of ASCII letters, digits and underscores, so a new case must take a name that
// its own table does not use yet.
class Definition : public testing::TestWithParam<CasGabarit> {};

// A case is pure data: the body hands it whole to VerifierGabarit, so a new behaviour is covered
// by adding a CasGabarit and not by writing code. The expected catalogue is written
// table(column:rank,...), with tables joined by "; ". Ranks start at 1 and count every element of
// the parenthesised list, keys and constraints included: in cles_comptees_comme_elements, a is 1,
// PRIMARY KEY 2, FOREIGN KEY 3, so d is expected as d:4. An empty catalogue means that no date
// column is expected at all.
TEST_P(Definition, EnregistreLesColonnesDate) { test::VerifierGabarit(GetParam()); }

// Le gabarit est la définition seule ; `catalogue` ce qu'elle donne.
INSTANTIATE_TEST_SUITE_P(
    UneDefinition, Definition,
    testing::Values(
        CasGabarit{.nom = "exemple_commande",
                   .gabarit = "CREATE TABLE Commande (id INTEGER, dateCde DATE, montant NUMERIC(10,2), livraison "
                              "DATETIME, PRIMARY KEY (id))",
                   .champs = {"Commande.dateCde", "Commande.livraison"},
                   .catalogue = "Commande(dateCde:2,livraison:4)"},
        CasGabarit{.nom = "tabulation_entre_nom_et_type",
                   .gabarit = "CREATE TABLE T (A\tDATE, B DATE, C DATE)",
                   .catalogue = "T(A:1,B:2,C:3)"},
        CasGabarit{.nom = "tabulation_en_tete_de_colonne",
                   .gabarit = "CREATE TABLE T (\tA DATE,\tB DATE)",
                   .catalogue = "T(A:1,B:2)"},
        CasGabarit{.nom = "autres_octets_de_controle",
                   .gabarit = "CREATE TABLE\tT\x0b(\x01"
                              "A\x1f"
                              "DATE,{{\r|}}B\tDATE)",
                   .catalogue = "T(A:1,B:2)"},
        CasGabarit{.nom = "if_not_exists", .gabarit = "CREATE TABLE IF NOT EXISTS T (A DATE)", .catalogue = "T(A:1)"},
        CasGabarit{.nom = "if_not_exists_nom_cite",
                   .gabarit = "CREATE TABLE IF NOT EXISTS \"T\"(\"A\" DATE)",
                   .catalogue = "\"T\"(\"A\":1)"},
        CasGabarit{.nom = "contrainte_nommee_date",
                   .gabarit = "CREATE TABLE T (A DATE, CONSTRAINT DATE_CHK CHECK (A > 0), B DATE)",
                   .catalogue = "T(A:1,CONSTRAINT:2,B:3)"},
        CasGabarit{.nom = "virgule_dans_une_chaine",
                   .gabarit = "CREATE TABLE T (A VARCHAR(10) DEFAULT 'x,y', B DATE)",
                   .catalogue = "T(B:2)"},
        CasGabarit{.nom = "parentheses_dans_des_chaines",
                   .gabarit = "CREATE TABLE T (A INT COMMENT 'voir (note', B DATE COMMENT 'fin)', C DATE)",
                   .catalogue = "T(B:2,C:3)"},
        CasGabarit{.nom = "quote_doublee_dans_une_chaine",
                   .gabarit = "CREATE TABLE T (A VARCHAR(9) DEFAULT 'l''a,b', B DATE)",
                   .catalogue = "T(B:2)"},
        CasGabarit{.nom = "antislash_echappe_la_quote",
                   .gabarit = "CREATE TABLE T (A VARCHAR(9) DEFAULT 'l\\'a,b', B DATE)",
                   .catalogue = "T(B:2)"},
        CasGabarit{.nom = "antislash_ordinaire_apres_pragma",
                   .gabarit = "PRAGMA foreign_keys=OFF;\nCREATE TABLE T (A VARCHAR(5) DEFAULT 'C:\\', B DATE)",
                   .catalogue = "T(B:2)"},
        CasGabarit{.nom = "antislash_final_echappe_la_quote",
                   .gabarit = "CREATE TABLE T (A VARCHAR(5) DEFAULT 'C:\\', B DATE)",
                   .catalogue = ""},
        CasGabarit{.nom = "parenthese_collee_au_nom", .gabarit = "CREATE TABLE T(A DATE)", .catalogue = "T(A:1)"},
        CasGabarit{.nom = "noms_entre_guillemets_gardes",
                   .gabarit = "CREATE TABLE \"Ma Table\" (\"date cde\" DATE, \"a,b\" INT, \"x (y)\" DATETIME)",
                   .champs = {"\"Ma Table\".\"date cde\"", "\"Ma Table\".\"x (y)\""},
                   .catalogue = "\"Ma Table\"(\"date cde\":1,\"x (y)\":3)"},
        CasGabarit{.nom = "noms_entre_accents_graves",
                   .gabarit = "CREATE TABLE `ma table` (`id` int(11), `date cde` date NOT NULL)",
                   .catalogue = "`ma table`(`date cde`:2)"},
        CasGabarit{.nom = "noms_entre_crochets",
                   .gabarit = "CREATE TABLE [dbo].[Ventes (2004)] ([id] INT, [Date, livraison] DATETIME, [a] DATE)",
                   .catalogue = "[dbo].[Ventes (2004)]([Date, livraison]:2,[a]:3)"},
        CasGabarit{.nom = "nom_avec_schema",
                   .gabarit = "CREATE TABLE public.commande (id integer NOT NULL, date_cde date)",
                   .champs = {"public.commande.date_cde"},
                   .catalogue = "public.commande(date_cde:2)"},
        CasGabarit{.nom = "nom_cite_avec_schema_cite",
                   .gabarit = "CREATE TABLE \"public\".\"Commande\" (\"id\" integer, \"date\" date)",
                   .catalogue = "\"public\".\"Commande\"(\"date\":2)"},
        // pg_dump --quote-all-identifiers, SQL Server, MySQL : le type se lit sans ses guillemets.
        CasGabarit{.nom = "types_cites",
                   .gabarit = "CREATE TABLE \"public\".\"t\" (\"a\" \"date\", \"b\" \"timestamp\", `c` `datetime`, "
                              "[e] [date], [f] [datetime2], [g] [smalldatetime], h \"DATE_X\", i \"da te\")",
                   .catalogue = "\"public\".\"t\"(\"a\":1,`c`:3,[e]:4,[f]:5,h:7)"},
        CasGabarit{.nom = "types_qui_commencent_par_date",
                   .gabarit = "CREATE TABLE T (a date, b DateTime, c DATETIME2, d DATEX, e TIMESTAMP, f TIME, g "
                              "SMALLDATETIME, h DAT)",
                   .catalogue = "T(a:1,b:2,c:3,d:4)"},
        CasGabarit{.nom = "cles_comptees_comme_elements",
                   .gabarit = "CREATE TABLE T (a INT, PRIMARY KEY (a, b), FOREIGN KEY (c) REFERENCES U(c), d DATE)",
                   .catalogue = "T(d:4)"},
        CasGabarit{.nom = "options_apres_la_liste",
                   .gabarit = "CREATE TABLE T (a DATE) ENGINE=MyISAM, COMMENT 'b DATE';",
                   .catalogue = "T(a:1)"},
        CasGabarit{.nom = "colonne_nommee_deux_fois",
                   .gabarit = "CREATE TABLE T (a DATE, a DATE)",
                   .champs = {"T.a", "T.a"},
                   .catalogue = "T(a:1,a:2)"},
        CasGabarit{.nom = "sans_colonne_date", .gabarit = "CREATE TABLE T (a INT, b VARCHAR(10))", .catalogue = ""},
        CasGabarit{.nom = "trente_colonnes_date",
                   .gabarit =
                       [] {
                         // The non-date id column comes first on purpose: it takes rank 1 and
                         // shifts every date column by one, so a rank can't be mistaken for the
                         // position among the date columns. The list is left open here and closed
                         // on return.
                         std::string instr = "CREATE TABLE T (id INT";
                         // Each column brings its own leading comma, which is correct from the
                         // first pass because id is already in the list. The loop yields d1 at
                         // rank 2 up to d30 at rank 31.
                         for (int i = 1; i <= 30; ++i) instr.append(", d").append(std::to_string(i)).append(" DATE");
                         return instr + ")";
                       }(),
                   .catalogue =
                       [] {
                         // The expected text is computed with the same bounds as the SQL above, so
                         // both lambdas must change together. The id column is left out because
                         // the catalogue text lists date columns only.
                         std::string texte = "T(";
                         for (int i = 1; i <= 30; ++i) {
                           // Unlike the SQL list, nothing stands before d1 here, so the comma is
                           // skipped on the first pass; otherwise the text would start with "T(,".
                           if (i > 1) texte += ",";
                           // The rank is i + 1 because id occupies rank 1: i = 1 gives "d1:2" and
                           // i = 30 gives "d30:31".
                           texte.append("d").append(std::to_string(i)).append(":").append(std::to_string(i + 1));
                         }
                         // The finished text reads T(d1:2,d2:3, and so on up to d30:31).
                         return texte + ")";
                       }()}),
    test::NomDuCas());

// Le script entier : quelles instructions sont des définitions, et si un INSERT y est.
INSTANTIATE_TEST_SUITE_P(
    Script, Definition,
    testing::Values(
        CasGabarit{.nom = "commande_et_client",
                   .gabarit = "CREATE TABLE Commande (id INTEGER, dateCde DATE, montant NUMERIC(10,2), livraison "
                              "DATETIME, PRIMARY KEY (id))\r\ncreate table Client\r\n(\r\n  id integer not null,\r\n"
                              "  nom varchar(40),\r\n  naissance date,\r\n  creation DateTime\r\n);\r\n",
                   .champs = {"Commande.dateCde", "Commande.livraison", "Client.naissance", "Client.creation"},
                   .intervalles = {"-", "-", "-", "-"},
                   .insertTrouve = false,
                   .catalogue = "Commande(dateCde:2,livraison:4); Client(naissance:3,creation:4)"},
        CasGabarit{.nom = "tablespace_puis_definition",
                   .gabarit = "CREATE TABLESPACE TS1 DATAFILE x;\nCREATE TABLE T (a DATE);\n",
                   .catalogue = "T(a:1)"},
        CasGabarit{.nom = "vue_puis_definition",
                   .gabarit = "CREATE VIEW V AS SELECT A FROM MYTABLE;\nCREATE TABLE T (a DATE);\n",
                   .catalogue = "T(a:1)"},
        CasGabarit{.nom = "as_select_puis_definition",
                   .gabarit = "CREATE TABLE T2 AS SELECT A FROM T;\nCREATE TABLE T3 (b DATE);\n",
                   .catalogue = "T3(b:1)"},
        CasGabarit{.nom = "like_puis_definition",
                   .gabarit = "CREATE TABLE t2 LIKE t1;\nCREATE TABLE t3 (b DATE);\n",
                   .catalogue = "t3(b:1)"},
        CasGabarit{.nom = "create_seul_sur_sa_ligne", .gabarit = "CREATE\nTABLE T (a DATE);\n", .catalogue = ""},
        // CREATE n'a pas à être un mot entier ; TABLE, si.
        CasGabarit{.nom = "create_en_debut_de_mot",
                   .gabarit = "CREATEX TABLE T (a DATE);\nCREATE TABLEX U (b DATE);\n",
                   .catalogue = "T(a:1)"},
        CasGabarit{.nom = "recreate_et_alter",
                   .gabarit = "RECREATE TABLE T (a DATE);\nALTER TABLE T ADD b DATE;\nALTER TABLE U (c DATE);\n",
                   .catalogue = "T(a:1)"},
        CasGabarit{.nom = "create_temporary_et_or_replace",
                   .gabarit = "CREATE TEMPORARY TABLE t (d DATE);\nCREATE OR REPLACE TABLE u (e DATE);\n",
                   .catalogue = "t(d:1); u(e:1)"},
        CasGabarit{
            .nom = "create_apres_des_blancs", .gabarit = "  \tcreate table T (a DATE);\n", .catalogue = "T(a:1)"},
        CasGabarit{.nom = "create_et_table_separes_par_tabulation",
                   .gabarit = "CREATE\tTABLE\tT\t(a\tDATE);\n",
                   .catalogue = "T(a:1)"},
        CasGabarit{.nom = "create_index_puis_definition",
                   .gabarit = "CREATE INDEX IX1 ON T (A);\nCREATE TABLE T (a DATE);\n",
                   .catalogue = "T(a:1)"},
        CasGabarit{.nom = "definition_inachevee_en_fin_de_script",
                   .gabarit = "CREATE TABLE T (a DATE,\n b DATE",
                   .catalogue = "T(a:1,b:2)"},
        CasGabarit{.nom = "homonymes",
                   .gabarit = "CREATE TABLE T (a DATE);\nCREATE TABLE t (b DATE);\n",
                   .champs = {"T.a", "t.b"},
                   .catalogue = "T(a:1); t(b:1)"},
        CasGabarit{.nom = "pragma_antislash_ordinaire",
                   .gabarit = "PRAGMA foreign_keys=OFF;\nCREATE TABLE t(id INTEGER, chemin TEXT DEFAULT 'C:\\', d "
                              "DATE);\n",
                   .catalogue = "t(d:3)"},
        CasGabarit{.nom = "sans_pragma_antislash_echappe",
                   .gabarit = "CREATE TABLE t(id INTEGER, chemin TEXT DEFAULT 'C:\\', d DATE);\n",
                   .catalogue = ""},
        CasGabarit{.nom = "standard_conforming_strings",
                   .gabarit = "SET standard_conforming_strings = on;\nCREATE TABLE t (chemin text DEFAULT 'C:\\', d "
                              "date);\nSET standard_conforming_strings = off;\nCREATE TABLE u (chemin text DEFAULT "
                              "'C:\\', d date);\n",
                   .catalogue = "t(d:2)"},
        CasGabarit{.nom = "instruction_insert",
                   .gabarit = "CREATE TABLE T (a DATE);\nINSERT INTO T VALUES ({{'2004-01-01'|'2004-01-02'}});\n",
                   .intervalles = {"2004-01-01 2004-01-01"},
                   .insertTrouve = true,
                   .catalogue = "T(a:1)"},
        CasGabarit{.nom = "insert_en_minuscules_indente",
                   .gabarit = "CREATE TABLE T (a DATE);\n\t insert into T values ({{'2004-01-01'|'2004-01-02'}});\n",
                   .insertTrouve = true,
                   .catalogue = "T(a:1)"},
        CasGabarit{.nom = "insert_dans_une_definition",
                   .gabarit = "CREATE TABLE T (a DATE,\n b VARCHAR(9) DEFAULT 'INSERT')\n",
                   .insertTrouve = false,
                   .catalogue = "T(a:1)"},
        CasGabarit{.nom = "insert_sur_la_ligne_create",
                   .gabarit = "CREATE TABLE T (a DATE); -- INSERT\n",
                   .insertTrouve = false,
                   .catalogue = "T(a:1)"},
        CasGabarit{.nom = "insert_apres_une_definition_finie_par_point_virgule",
                   .gabarit = "CREATE TABLE T2 AS SELECT a FROM T;\nINSERT INTO T2 VALUES (1);\n",
                   .insertTrouve = true,
                   .catalogue = ""},
        CasGabarit{.nom = "insert_pris_dans_une_definition_inachevee",
                   .gabarit = "CREATE TABLE T2 AS SELECT a FROM T\nINSERT INTO T2 VALUES (1);\n",
                   .insertTrouve = false,
                   .catalogue = ""},
        CasGabarit{.nom = "sans_colonne_date_avec_insert",
                   .gabarit = "CREATE TABLE T (a INT, b VARCHAR(10));\nINSERT INTO T VALUES (1, 'x');\n",
                   .insertTrouve = true,
                   .catalogue = ""}),
    test::NomDuCas());

// Volume test on a generated script: 60 tables of 25 date columns make 1500 fields. It checks that
// the numbering of the field list carries on from one table to the next over a long script, and it
// looks at the last column because an entry lost or counted twice on the way would shift its
// number. It reads the analysis result directly instead of going through a CasGabarit.
TEST(Definitions, SoixanteTablesDeVingtCinqColonnesDate) {
  std::string script;
  // Tables are named T0 to T59, so a table's number is also its expected index in the catalogue.
  for (int t = 0; t < 60; ++t) {
    // CREATE and TABLE stay on one line because the case create_seul_sur_sa_ligne expects no
    // definition when they are split. The rest of the list may span several lines, and id takes
    // rank 1.
    script.append("CREATE TABLE T").append(std::to_string(t)).append(" (\n  id INT,\n");
    // Columns d0 to d24 each end with a comma, the last one too, because the primary key always
    // follows. Column number c therefore sits at rank c + 2.
    for (int c = 0; c < 25; ++c) script.append("  d").append(std::to_string(c)).append(" DATE,\n");
    // The key is element 27 of the list and adds no date column. The semicolon ends the definition
    // before the next CREATE: the case insert_pris_dans_une_definition_inachevee shows that
    // without it the following line is taken as part of the definition.
    script += "  PRIMARY KEY (id)\n);\n";
  }
  // Declared before the analysis so that the folder is still in scope while the script written
  // into it is being read.
  test::DossierTemporaire dossier;
  test::ObservateurTest obs;
  // The engine is a temporary destroyed at the end of this statement, so everything checked below
  // is read from the result alone. The script goes through a real file, creation.sql, and not
  // through a string in memory.
  const ResultatAnalyse lu =
      Moteur().AnalyserCreate(dossier.Ecrire("creation.sql", script), {}, test::PlusUnJour(), obs);
  // ASSERT and not EXPECT: the test must stop here if tables are missing, since tables[59] is
  // indexed further down without any bounds check.
  ASSERT_EQ(lu.catalogue.nbTables(), 60u);
  // 60 × 25 = 1500. This also has to be an ASSERT, because back() on an empty list is undefined
  // behaviour.
  ASSERT_EQ(lu.champs().size(), 1500u);
  // Fields are listed in script order as table.column, with names spelled as in the script, so the
  // last one belongs to the last table.
  EXPECT_EQ(lu.champs().back(), "T59.d24");
  // Both indexes start at 0, and champs holds date columns only: index 24 is d24, although id
  // stands before it in the definition. The reference points into the result and is valid only as
  // long as that lives.
  const ChampDate& dernier = lu.catalogue.tables[59].champs[24];
  // The rank counts from 1 over all elements of the definition: id is 1, d0 is 2, so d24 is 24 + 2
  // = 26.
  EXPECT_EQ(dernier.rangChamp, 26);
  // The entry number counts from 0 across all tables: 59 full tables of 25 fields come first, then
  // 24 fields of this one, so 59 × 25 + 24 = 1499, the last index of the field list.
  EXPECT_EQ(dernier.entree, 1499u);
  // There is one interval per field even though this script has no INSERT and so no date was read;
  // the case commande_et_client shows such intervals written as "-".
  EXPECT_EQ(lu.intervalles().size(), 1500u);
}

}  // namespace
}  // namespace morvelle
