// Le code n'est pas des données : rien d'une routine (fonction, procédure, déclencheur,
// événement, règle, paquet, corps de type) n'est lu comme une rangée ni changé, et aucune de ses
// dates n'entre au relevé. Chaque routine finit où son client la finit : un terminateur de
// DELIMITER ou de SET TERM, une ligne GO ou « / », ou le « ; » qui suit la fin de ses blocs.
// Dans chaque cas, les dates de 1999 sont dans le code ; seules celles de 2004 changent.
#include <gtest/gtest.h>

#include <string>

#include "BancPasses.h"

namespace morvelle {
namespace {

using test::CasGabarit;

// Runs SQL scripts that mix stored code with plain rows through a date shift and checks which
// dates move. Each table below supplies named script templates for one dialect or for client
// command lines. The test body completes a template with this table and a default list of expected
// intervals, then hands it to the shared checker. A template is literal text in which a pair such
// as {{'2004-01-31'|'2004-02-01'}} gives a date before and after the shift; a date outside such a
// pair must come out unchanged. The cases share only constant strings, so their order is free.
const std::string tableT = "CREATE TABLE t (id INT, d DATE);\n";

// No state of its own: the class exists so that several instantiations, one per dialect plus one
// for client commands, can feed the same body. GoogleTest builds each test name from the
// instantiation prefix and the case name, so a new case needs a name unique within its table and
// made of ASCII letters, digits and underscores.
class Routine : public testing::TestWithParam<CasGabarit> {};

// Two opposite errors are caught here. If a routine is ended too early, the rest of its body reads
// as ordinary statements and a 1999 date inserted into t would shift and widen the interval. If it
// is ended too late, it swallows the row that follows, whose 2004 date would then stay put and go
// missing from the interval.
TEST_P(Routine, CodeIntactDonneesDecalees) {
  // A copy is needed because GetParam returns a const reference and the template and intervals are
  // changed below.
  CasGabarit c = GetParam();
  // The declaration must come first: it is what tells that the second value of a row of t is a
  // date. Cases can therefore insert into t without declaring it, and must not declare it again.
  c.gabarit = tableT + c.gabarit;
  c.datesValides = true;
  // The expected list has one entry per DATE column of the tables the script creates, in order of
  // creation, written as earliest and latest date before the shift. The default covers t.d alone.
  // A case that creates another table with a date must give the whole list: corps_entre_dollars
  // adds audit.le, whose only date sits in a function body, hence "-" in second place, while
  // delimiter_dans_une_definition adds u.e and so repeats the interval.
  if (c.intervalles.empty()) c.intervalles = {"2004-01-31 2004-01-31"};
  test::VerifierGabarit(c);
}

// Ordinary row placed after the code under test to prove that reading resumes there. The leading
// newline matters: templates often stop right on "DELIMITER ;", "/" or "GO", and these count as
// commands only on a line of their own. Being a std::string, it can also be joined with + to the
// run of adjacent literals before it, which two plain literals would not allow. The case
// routine_jusqu_a_la_fin_du_texte leaves it out, since there the routine runs to the end of the
// text.
const std::string apres = "\nINSERT INTO t VALUES (9, {{'2004-01-31'|'2004-02-01'}});";

// With a DELIMITER in force, a ";" inside a body ends nothing. Without one, blocks must be
// counted, which is what mydumper_declencheur_sans_delimiter exercises. "END IF", "END CASE", "END
// LOOP", "END WHILE" and "END REPEAT" close their own construct, but the CASE expression in "SET
// NEW.id = CASE ... ELSE 2 END;" closes with a bare END, which must not be taken for the end of
// the trigger's BEGIN. "ELSE BEGIN END;" and "END bloc;" each close an inner BEGIN. Bodies of a
// single statement have no block, so their first ";" ends them.
INSTANTIATE_TEST_SUITE_P(
    Mysql, Routine,
    testing::Values(
        CasGabarit{.nom = "mysqldump_routines",
                   .gabarit = "DELIMITER ;;\n"
                              "CREATE DEFINER=`root`@`localhost` PROCEDURE `p`(IN x DATE)\n"
                              "BEGIN\n"
                              "  INSERT INTO journal VALUES ('1999-12-31', 1);\n"
                              "  INSERT INTO t VALUES (1, '1999-12-30');\n"
                              "  IF x IS NULL THEN INSERT INTO t VALUES (2, '1999-12-29'); END IF;\n"
                              "END ;;\n"
                              "DELIMITER ;" +
                              apres},
        // Le terminateur coupe un mot (« END$$ ») ; un INSERT finit à lui, ses lignes comprises.
        CasGabarit{.nom = "delimiter_dollars",
                   .gabarit = "DELIMITER $$\n"
                              "CREATE FUNCTION f() RETURNS DATE DETERMINISTIC\nBEGIN\n"
                              "  RETURN '1999-12-31';\nEND$$\n"
                              "INSERT INTO t VALUES (8,\n{{'2004-01-31'|'2004-02-01'}})$$\n"
                              "DELIMITER ;" +
                              apres},
        CasGabarit{.nom = "delimiter_double_barre",
                   .gabarit = "delimiter //\n"
                              "CREATE PROCEDURE p() BEGIN INSERT INTO t VALUES (1, '1999-12-31'); END //\n"
                              "delimiter ;" +
                              apres},
        CasGabarit{.nom = "mysqldump_declencheur_et_evenement_en_commentaires_de_version",
                   .gabarit = "DELIMITER ;;\n"
                              "/*!50003 CREATE*/ /*!50017 DEFINER=`root`@`localhost`*/ /*!50003 TRIGGER `trg` "
                              "BEFORE INSERT ON `t` FOR EACH ROW BEGIN\n"
                              "  INSERT INTO t VALUES (1, '1999-12-31');\n"
                              "END */;;\n"
                              "/*!50106 CREATE*/ /*!50117 DEFINER=`root`@`localhost`*/ /*!50106 EVENT `e` ON "
                              "SCHEDULE AT '1999-12-31 00:00:00' DO INSERT INTO t VALUES (2, '1999-12-30') */ ;;\n"
                              "DELIMITER ;" +
                              apres},
        // Sans DELIMITER (mydumper), le « ; » qui suit la fin du BEGIN le plus extérieur.
        CasGabarit{.nom = "mydumper_declencheur_sans_delimiter",
                   .gabarit = "CREATE DEFINER=`root`@`localhost` TRIGGER trg BEFORE UPDATE ON t FOR EACH ROW BEGIN\n"
                              "  IF NEW.d IS NULL THEN\n"
                              "    SET NEW.d = '1999-12-31';\n"
                              "  END IF;\n"
                              "  CASE NEW.id WHEN 1 THEN INSERT INTO t VALUES (1, '1999-12-30'); ELSE BEGIN END; "
                              "END CASE;\n"
                              "  SET NEW.id = CASE WHEN NEW.id > 0 THEN 1 ELSE 2 END;\n"
                              "  boucle: LOOP\n    INSERT INTO t VALUES (2, '1999-12-29');\n    LEAVE boucle;\n"
                              "  END LOOP boucle;\n"
                              "  WHILE 0 DO INSERT INTO t VALUES (3, '1999-12-28'); END WHILE;\n"
                              "  REPEAT INSERT INTO t VALUES (4, '1999-12-27'); UNTIL 1 END REPEAT;\n"
                              "  bloc: BEGIN INSERT INTO t VALUES (5, '1999-12-26'); END bloc;\n"
                              "END;" +
                              apres},
        CasGabarit{.nom = "corps_d_une_seule_instruction",
                   .gabarit = "CREATE PROCEDURE p() INSERT INTO t VALUES (1, '1999-12-31');\n"
                              "CREATE PROCEDURE q() SELECT d AS x FROM t WHERE d > '1999-12-30';\n"
                              "CREATE EVENT e ON SCHEDULE EVERY 1 DAY STARTS '1999-12-29' DO\n"
                              "  INSERT INTO t VALUES (2, '1999-12-28');" +
                              apres},
        CasGabarit{.nom = "definer_ecrit_autrement",
                   .gabarit = "CREATE DEFINER='u'@'%' FUNCTION f() RETURNS DATE RETURN '1999-12-31';\n"
                              "CREATE DEFINER = CURRENT_USER() PROCEDURE p() BEGIN INSERT INTO t VALUES (1, "
                              "'1999-12-30'); END;\n"
                              "CREATE OR REPLACE DEFINER=u@localhost AGGREGATE FUNCTION g(x DATE) RETURNS DATE "
                              "BEGIN RETURN '1999-12-29'; END;" +
                              apres}),
    test::NomDuCas());

// The ";" that ends a routine depends on how its body is written. BEGIN ATOMIC is bare code, so
// the ";" after each inner statement must be passed over until END. In a dollar-quoted body only
// the same tag closes: inside $corps$, the "$$" pair and the stray "');" are mere text. In a
// single-quoted body, ''1999-12-31'' is a doubled quote and does not close the string. The rule
// holds two INSERTs in parentheses, so the ";" between them is not its end. The triggers have no
// body and stop at their own ";".
INSTANTIATE_TEST_SUITE_P(
    Postgresql, Routine,
    testing::Values(
        CasGabarit{.nom = "begin_atomic",
                   .gabarit = "CREATE FUNCTION public.f() RETURNS integer\n"
                              "    LANGUAGE sql\n"
                              "    BEGIN ATOMIC\n"
                              " INSERT INTO public.t (id, d)\n"
                              "   VALUES (5000, '1999-12-31'::date);\n"
                              "  SELECT 1;\n"
                              "END;\n"
                              "CREATE PROCEDURE public.p()\n    LANGUAGE sql\n    BEGIN ATOMIC\n"
                              " INSERT INTO t VALUES (1, '1999-12-30');\nEND;" +
                              apres},
        // Le corps entre dollars est une chaîne : la routine finit au « ; » qui la suit, son texte
        // intact, ses fins de ligne comprises, et ses dates hors du relevé.
        CasGabarit{.nom = "corps_entre_dollars",
                   .gabarit = "CREATE TABLE audit (id INT, le DATE);\n"
                              "CREATE FUNCTION public.trace() RETURNS trigger\n"
                              "    LANGUAGE plpgsql\n"
                              "    AS $$⏎BEGIN⏎"
                              "  INSERT INTO audit VALUES (NEW.id, '2000-01-01');⏎"
                              "  INSERT INTO t VALUES (NEW.id, '1999-12-31');⏎"
                              "  RETURN NEW;⏎END;⏎$$;\n"
                              "CREATE OR REPLACE FUNCTION public.g(d date) RETURNS date AS $corps$\r\n"
                              "BEGIN\r\n  PERFORM $$ '); INSERT INTO t VALUES (1, '1999-12-30'); $$;\r\n"
                              "  RETURN DATE '1999-12-29';\r\nEND;\r\n$corps$ LANGUAGE plpgsql;\n"
                              "DO $$BEGIN INSERT INTO t VALUES (2, '1999-12-28'); END$$;" +
                              apres,
                   .intervalles = {"2004-01-31 2004-01-31", "-"}},
        CasGabarit{.nom = "corps_entre_quotes",
                   .gabarit = "CREATE FUNCTION public.g() RETURNS trigger\n"
                              "    LANGUAGE plpgsql\n"
                              "    AS 'BEGIN INSERT INTO t VALUES (NEW.id, ''1999-12-31''); RETURN NEW; END;';\n"
                              "CREATE OR REPLACE FUNCTION public.h(x date) RETURNS date\n"
                              "    LANGUAGE sql IMMUTABLE\n    RETURN '1999-12-30'::date;" +
                              apres},
        CasGabarit{.nom = "regle_et_declencheur",
                   .gabarit = "CREATE RULE r AS ON INSERT TO public.t DO ALSO (INSERT INTO t VALUES (1, "
                              "'1999-12-31'); INSERT INTO t VALUES (2, '1999-12-30'));\n"
                              "CREATE TRIGGER trg AFTER INSERT ON public.t REFERENCING NEW TABLE AS nouv\n"
                              "    FOR EACH STATEMENT EXECUTE FUNCTION public.g();\n"
                              "CREATE CONSTRAINT TRIGGER trg2 AFTER INSERT ON public.t FOR EACH ROW EXECUTE "
                              "FUNCTION public.g();" +
                              apres}),
    test::NomDuCas());

// SET TERM names the new terminator first and the current one last, so "SET TERM ^ ;" installs "^"
// and "SET TERM ; ^" brings ";" back. Procedure Q shows why the terminator must win over block
// counting: "DECLARE VARIABLE X DATE;" has a ";" before any BEGIN is open. EXECUTE BLOCK is code
// too, although no CREATE introduces it. The second case uses a terminator of two characters,
// stuck to END and, in "SET TERM ;!!", to the new one.
INSTANTIATE_TEST_SUITE_P(
    Firebird, Routine,
    testing::Values(CasGabarit{.nom = "isql_set_term",
                               .gabarit = "SET TERM ^ ;\n"
                                          "CREATE PROCEDURE P AS BEGIN INSERT INTO T VALUES (0, '1999-12-31'); END^\n"
                                          "CREATE OR ALTER PROCEDURE Q\nAS\nDECLARE VARIABLE X DATE;\nBEGIN\n"
                                          "  X = '1999-12-30';\n  INSERT INTO T VALUES (1, '1999-12-29');\nEND^\n"
                                          "EXECUTE BLOCK AS\nBEGIN\n  INSERT INTO T VALUES (2, '1999-12-28');\nEND^\n"
                                          "SET TERM ; ^" +
                                          apres},
                    CasGabarit{
                        .nom = "set_term_colle_et_alter",
                        .gabarit = "set term !! ;\n"
                                   "ALTER PROCEDURE P AS BEGIN INSERT INTO T VALUES (0, '1999-12-31'); END!!\n"
                                   "RECREATE TRIGGER TRG FOR T BEFORE INSERT AS BEGIN NEW.D = '1999-12-30'; END!!\n"
                                   "SET TERM ;!!" +
                                   apres}),
    test::NomDuCas());

// Here the end is a line holding only "/", even after a blank line. A ";" cannot serve:
// declarations such as "v DATE := '1999-12-31';" come before BEGIN, and a package specification
// has no BEGIN at all. In the package body, "END a;" and "END b;" bring the block depth back to
// zero while the initialisation block, with its 1999-12-29, is still to come. The object type tq
// has a DATE attribute but is not a table, so the default single interval still holds.
INSTANTIATE_TEST_SUITE_P(
    Oracle, Routine,
    testing::Values(CasGabarit{.nom = "procedure_avec_declarations",
                               .gabarit = "  CREATE OR REPLACE EDITIONABLE PROCEDURE \"SCOTT\".\"P\" IS\n"
                                          "  v DATE := '1999-12-31';\n"
                                          "  CURSOR c IS SELECT d FROM t;\n"
                                          "BEGIN\n"
                                          "  INSERT INTO t VALUES (1, '1999-12-30');\n"
                                          "END;\n"
                                          "\n/" +
                                          apres},
                    CasGabarit{.nom = "paquet_et_corps",
                               .gabarit = "CREATE OR REPLACE PACKAGE pk AS\n"
                                          "  PROCEDURE a;\n  FUNCTION b(x DATE) RETURN DATE;\n"
                                          "END pk;\n/\n"
                                          "CREATE OR REPLACE PACKAGE BODY pk AS\n"
                                          "  PROCEDURE a IS BEGIN INSERT INTO t VALUES (1, '1999-12-31'); END a;\n"
                                          "  FUNCTION b(x DATE) RETURN DATE IS\n    y DATE;\n  BEGIN\n"
                                          "    INSERT INTO t VALUES (2, '1999-12-30');\n    RETURN y;\n  END b;\n"
                                          "BEGIN\n  INSERT INTO t VALUES (3, '1999-12-29');\n"
                                          "END pk;\n/" +
                                          apres},
                    CasGabarit{.nom = "declencheur_et_corps_de_type",
                               .gabarit = "CREATE OR REPLACE TRIGGER trg BEFORE INSERT OR UPDATE ON t FOR EACH ROW\n"
                                          "DECLARE\n  x DATE;\nBEGIN\n"
                                          "  INSERT INTO t VALUES (1, '1999-12-31');\nEND;\n/\n"
                                          "CREATE OR REPLACE TYPE BODY tp AS\n"
                                          "  MEMBER FUNCTION f RETURN DATE IS\n  BEGIN\n    INSERT INTO t VALUES (2, "
                                          "'1999-12-30');\n    RETURN NULL;\n  END;\nEND;\n/\n"
                                          "CREATE TYPE tq AS OBJECT (d DATE);\n/" +
                                          apres}),
    test::NomDuCas());

// A T-SQL body needs no BEGIN and END and may hold several statements, so it runs to the GO line:
// in q, 1999-12-28 comes after the first ";" and is still code. BEGIN TRANSACTION opens no block,
// so waiting for a matching END would overrun. The last statement before GO may lack its ";". GO
// is recognised in lower case, with a count ("go 2") and with blanks around it. In "WITH EXECUTE
// AS OWNER AS", only the second AS introduces the body.
INSTANTIATE_TEST_SUITE_P(
    SqlServer, Routine,
    testing::Values(
        CasGabarit{.nom = "procedure_jusqu_a_go",
                   .gabarit = "CREATE PROCEDURE [dbo].[p] @x DATE AS\n"
                              "SET NOCOUNT ON;\n"
                              "INSERT [dbo].[t] ([id], [d]) VALUES (1, '1999-12-31');\n"
                              "BEGIN TRANSACTION\nINSERT INTO t VALUES (2, '1999-12-30')\n"
                              "GO\n"
                              "CREATE PROC q WITH EXECUTE AS OWNER AS INSERT INTO t VALUES (3, '1999-12-29');\n"
                              "INSERT INTO t VALUES (4, '1999-12-28');\n"
                              "go 2" +
                              apres},
        CasGabarit{.nom = "declencheur_et_fonction",
                   .gabarit = "CREATE TRIGGER [dbo].[trg] ON [dbo].[t] AFTER INSERT, UPDATE AS\n"
                              "SET NOCOUNT ON;\nINSERT INTO t VALUES (1, '1999-12-31');\n"
                              "GO\n"
                              "CREATE OR ALTER FUNCTION dbo.f(@d DATE) RETURNS TABLE AS RETURN (SELECT '1999-12-30' AS "
                              "d)\n  GO  \n"
                              "CREATE FUNCTION dbo.g() RETURNS DATE AS\nBEGIN\n  RETURN '1999-12-29'\nEND\nGO" +
                              apres}),
    test::NomDuCas());

// Les lignes de commande du client et ce qui n'en est pas.
INSTANTIATE_TEST_SUITE_P(
    Commandes, Routine,
    testing::Values(
        // GO finit toute instruction : la définition ouverte ne prend pas l'INSERT qui suit.
        CasGabarit{.nom = "go_finit_une_instruction_ouverte",
                   .gabarit = "CREATE TABLE u (a INT\nGO" + apres +
                              "\nCREATE PROCEDURE p AS BEGIN\n"
                              "INSERT INTO t VALUES (1, '1999-12-31')\n/" +
                              apres,
                   .intervalles = {"2004-01-31 2004-01-31"}},
        // Les valeurs d'une rangée ouverte passent d'un coup jusqu'à sa fin de ligne ; la ligne GO
        // reste une commande, même quand la lecture s'arrête dans ses blancs de tête.
        CasGabarit{.nom = "go_dans_une_rangee_ouverte", .gabarit = "INSERT INTO t VALUES (5, NULL,\n  GO" + apres},
        CasGabarit{.nom = "go_et_barre_dans_une_chaine_ou_une_ligne",
                   .gabarit = "INSERT INTO t VALUES ('a⏎GO⏎/⏎', {{'2004-01-31'|'2004-02-01'}});\n"
                              "INSERT INTO t VALUES (1, {{'2004-01-31'|'2004-02-01'}}) -- GO\n"
                              "GOTO x;\n/ 2;" +
                              apres},
        // Dans une instruction, une ligne DELIMITER en fait partie (une colonne de ce nom).
        CasGabarit{.nom = "delimiter_dans_une_definition",
                   .gabarit = "CREATE TABLE u (\ndelimiter VARCHAR(1),\ne DATE);\n"
                              "INSERT INTO u VALUES (';', {{'2004-01-31'|'2004-02-01'}});" +
                              apres,
                   .intervalles = {"2004-01-31 2004-01-31", "2004-01-31 2004-01-31"}},
        CasGabarit{.nom = "alter_table_n_est_pas_du_code",
                   .gabarit = "ALTER TABLE ONLY public.t DISABLE TRIGGER ALL;\nALTER TABLE t\n"
                              "  ADD CONSTRAINT c CHECK (d > '1999-12-31');" +
                              apres},
        CasGabarit{.nom = "routine_jusqu_a_la_fin_du_texte",
                   .gabarit = "INSERT INTO t VALUES (1, {{'2004-01-31'|'2004-02-01'}});\n"
                              "CREATE PROCEDURE p() BEGIN\n  INSERT INTO t VALUES (1, '1999-12-31');\n"}),
    test::NomDuCas());

}  // namespace
}  // namespace morvelle
