// Exports écrits à la main dans la forme que documentent les outils dont le serveur n'est pas
// là : routines, déclencheurs et événements de mysqldump, isql de Firebird, fonctions de pg_dump,
// « Générer des scripts » de SQL Server. Le code qu'ils contiennent sort à l'octet près et ses
// dates (toutes de 1999) n'entrent pas au relevé ; les données changent d'un mois.
#include <gtest/gtest.h>

#include <string>

#include "BancPasses.h"

namespace morvelle {
namespace {

using test::CasGabarit;

// Holds no state: each case carries a whole export, its expected output and its expected
// intervals. The braces here take in the quotes, as in {{'2004-01-31'|'2004-02-29'}}, and mark the
// dates that must change. A date outside the braces, in a routine, a comment or a column left
// aside, is expected to come out as it went in, so a new case needs braces around the data dates
// alone.
class ExportsEcrits : public testing::TestWithParam<CasGabarit> {};

// The 1999 dates make a leak visible twice. If '1999-12-31' in a procedure were taken for data,
// the interval would start in 1999 instead of 2004-01-31, and the output would differ from the
// gabarit at that spot. The month shift stops at the last day of a shorter month: 31 January 2004
// gives 29 February, as 2004 is a leap year, and 31 March gives 30 April, while 29 February gives
// 29 March.
TEST_P(ExportsEcrits, CodeIntactDonneesDecalees) { test::VerifierGabarit(GetParam()); }

// Each dialect hides the end of its code in its own way: DELIMITER and versioned comments for
// MySQL, SET TERM for Firebird, a BEGIN ATOMIC body or a quoted one for PostgreSQL, GO for SQL
// Server. Semicolons inside these bodies do not end them, and the INSERT statements they hold look
// just like data. After the code, real rows must be recognised again. In the Firebird case
// LIVRAISON is a TIMESTAMP, absent from champs, so its date stays; in the SQL Server case the
// datetime column is listed, and T10:30:00.000 is kept while the day moves.
INSTANTIATE_TEST_SUITE_P(
    EcritsALaMain, ExportsEcrits,
    testing::Values(CasGabarit{.nom = "mysqldump_routines_declencheurs_evenements",
                               .gabarit = R"sql(-- MySQL dump 10.13  Distrib 8.0.36, for Linux (x86_64)
/*!40101 SET NAMES utf8mb4 */;
DROP TABLE IF EXISTS `journal`;
CREATE TABLE `journal` (
  `quand` date NOT NULL,
  `n` int DEFAULT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
LOCK TABLES `journal` WRITE;
INSERT INTO `journal` VALUES ({{'2004-01-31'|'2004-02-29'}},1),({{'2004-02-15'|'2004-03-15'}},2);
UNLOCK TABLES;
/*!50003 SET @saved_cs_client      = @@character_set_client */ ;
/*!50003 SET sql_mode              = 'ONLY_FULL_GROUP_BY,STRICT_TRANS_TABLES' */ ;
DELIMITER ;;
/*!50003 CREATE*/ /*!50017 DEFINER=`root`@`localhost`*/ /*!50003 TRIGGER `journal_avant` BEFORE INSERT ON `journal` FOR EACH ROW BEGIN
  IF NEW.quand IS NULL THEN
    SET NEW.quand = '1999-12-31';
  END IF;
END */;;
DELIMITER ;
/*!50003 SET sql_mode              = @saved_sql_mode */ ;
DELIMITER ;;
/*!50106 CREATE*/ /*!50117 DEFINER=`root`@`localhost`*/ /*!50106 EVENT `purge` ON SCHEDULE EVERY 1 DAY STARTS '1999-12-31 03:00:00' ON COMPLETION NOT PRESERVE ENABLE DO DELETE FROM journal WHERE quand < '1999-12-30' */ ;;
DELIMITER ;
/*!50003 DROP PROCEDURE IF EXISTS `archiver` */;
DELIMITER ;;
CREATE DEFINER=`root`@`localhost` PROCEDURE `archiver`(IN jusqua DATE)
BEGIN
  DECLARE fin DATE DEFAULT '1999-12-29';
  INSERT INTO journal VALUES ('1999-12-31', 1);
  CASE WHEN jusqua IS NULL THEN INSERT INTO journal VALUES ('1999-12-28', 2); ELSE BEGIN END; END CASE;
END ;;
DELIMITER ;
CREATE DEFINER=`root`@`localhost` FUNCTION `veille`(d DATE) RETURNS date
    DETERMINISTIC
RETURN d - INTERVAL 1 DAY ;
-- Dump completed on 2024-03-01 10:00:00)sql",
                               .intervalles = {"2004-01-31 2004-02-15"},
                               .dates = test::PlusUnMois(),
                               .datesValides = true},
                    CasGabarit{.nom = "isql_firebird",
                               .gabarit = R"sql(SET SQL DIALECT 3;

/* CREATE DATABASE 'localhost:boutique.fdb' PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8; */

COMMIT WORK;

/* Table: COMMANDE, Owner: SYSDBA */
CREATE TABLE COMMANDE (ID INTEGER NOT NULL,
        CLIENT VARCHAR(40),
        DATE_CDE DATE,
        LIVRAISON TIMESTAMP,
CONSTRAINT PK_COMMANDE PRIMARY KEY (ID));
COMMIT WORK;
SET TERM ^ ;

/* Stored procedures headers */
CREATE OR ALTER PROCEDURE ARCHIVER (JUSQUA DATE)
AS
BEGIN EXIT; END ^

SET TERM ; ^
COMMIT WORK;
SET TERM ^ ;

/* Stored procedures bodies */

ALTER PROCEDURE ARCHIVER (JUSQUA DATE)
AS
DECLARE VARIABLE D DATE;
BEGIN
  D = '1999-12-31';
  INSERT INTO COMMANDE (ID, DATE_CDE) VALUES (0, '1999-12-30');
  FOR SELECT DATE_CDE FROM COMMANDE INTO :D DO
  BEGIN
    UPDATE COMMANDE SET LIVRAISON = '1999-12-29 00:00:00' WHERE DATE_CDE = :D;
  END
END ^

/* Triggers only will work for SQL triggers */

CREATE TRIGGER COMMANDE_BI FOR COMMANDE
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.DATE_CDE IS NULL) THEN NEW.DATE_CDE = '1999-12-28';
END ^

SET TERM ; ^
COMMIT WORK;
INSERT INTO COMMANDE (ID, CLIENT, DATE_CDE, LIVRAISON) VALUES (1, 'Dupont', {{'2004-01-31'|'2004-02-29'}}, '2004-02-15 10:30:00');
INSERT INTO COMMANDE (ID, CLIENT, DATE_CDE, LIVRAISON) VALUES (2, 'l''Été', {{'2004-02-29'|'2004-03-29'}}, NULL);
COMMIT WORK;)sql",
                               .champs = {"COMMANDE.DATE_CDE"},
                               .intervalles = {"2004-01-31 2004-02-29"},
                               .dates = test::PlusUnMois(),
                               .datesValides = true},
                    CasGabarit{.nom = "pg_dump_fonctions_et_identifiants_cites",
                               .gabarit = R"sql(--
-- PostgreSQL database dump
--

SET standard_conforming_strings = on;
SELECT pg_catalog.set_config('search_path', '', false);
SET check_function_bodies = false;

--
-- Name: veille("date"); Type: FUNCTION; Schema: public; Owner: postgres
--

CREATE FUNCTION "public"."veille"("d" "date") RETURNS "date"
    LANGUAGE "sql" IMMUTABLE
    BEGIN ATOMIC
 INSERT INTO "public"."mesure" ("id", "le")
   VALUES (5000, '1999-12-31'::"date");
  SELECT ("d" - 1);
END;


ALTER FUNCTION "public"."veille"("d" "date") OWNER TO "postgres";

CREATE FUNCTION "public"."trace"() RETURNS "trigger"
    LANGUAGE "plpgsql"
    AS 'BEGIN INSERT INTO public.mesure VALUES (NEW.id, ''1999-12-30''); RETURN NEW; END;';

CREATE TABLE "public"."mesure" (
    "id" integer NOT NULL,
    "le" "date" NOT NULL,
    "note" "text"
);

CREATE RULE "garde" AS
    ON DELETE TO "public"."mesure" DO INSTEAD  INSERT INTO "public"."mesure" ("id", "le")
  VALUES ("old"."id", '1999-12-29'::"date");

INSERT INTO "public"."mesure" VALUES (1, {{'2004-01-31'|'2004-02-29'}}, 'a;b') ON CONFLICT DO NOTHING;
INSERT INTO "public"."mesure" ("id", "le", "note") VALUES (2, {{'2004-03-31'|'2004-04-30'}}, NULL) ON CONFLICT DO NOTHING;

CREATE TRIGGER "mesure_trace" AFTER INSERT ON "public"."mesure" FOR EACH ROW EXECUTE FUNCTION "public"."trace"();

--
-- PostgreSQL database dump complete
--)sql",
                               .champs = {"\"public\".\"mesure\".\"le\""},
                               .intervalles = {"2004-01-31 2004-03-31"},
                               .dates = test::PlusUnMois(),
                               .datesValides = true},
                    CasGabarit{.nom = "sql_server_generer_des_scripts",
                               .gabarit = R"sql(USE [boutique]
GO
/****** Object:  Table [dbo].[Commande]    Script Date: 01/03/2024 10:00:00 ******/
SET ANSI_NULLS ON
GO
SET QUOTED_IDENTIFIER ON
GO
CREATE TABLE [dbo].[Commande](
	[id] [int] IDENTITY(1,1) NOT NULL,
	[client] [nvarchar](40) NULL,
	[date_cde] [date] NOT NULL,
	[livraison] [datetime] NULL,
 CONSTRAINT [PK_Commande] PRIMARY KEY CLUSTERED 
(
	[id] ASC
)WITH (PAD_INDEX = OFF, STATISTICS_NORECOMPUTE = OFF, IGNORE_DUP_KEY = OFF) ON [PRIMARY]
) ON [PRIMARY]
GO
/****** Object:  StoredProcedure [dbo].[Archiver]    Script Date: 01/03/2024 10:00:00 ******/
SET ANSI_NULLS ON
GO
CREATE PROCEDURE [dbo].[Archiver]
	@jusqua date
AS
	SET NOCOUNT ON;
	INSERT [dbo].[Commande] ([client], [date_cde]) VALUES (N'archive', CAST(N'1999-12-31' AS Date))
	IF @jusqua IS NULL
	BEGIN
		INSERT [dbo].[Commande] ([client], [date_cde]) VALUES (N'archive', CAST(N'1999-12-30' AS Date))
	END
GO
SET IDENTITY_INSERT [dbo].[Commande] ON 

INSERT [dbo].[Commande] ([id], [client], [date_cde], [livraison]) VALUES (1, N'Dupont', CAST(N{{'2004-01-31'|'2004-02-29'}} AS Date), CAST(N{{'2004-02-15T10:30:00.000'|'2004-03-15T10:30:00.000'}} AS DateTime))
INSERT [dbo].[Commande] ([id], [client], [date_cde], [livraison]) VALUES (2, N'l''Été', CAST(N{{'2004-02-29'|'2004-03-29'}} AS Date), NULL)
SET IDENTITY_INSERT [dbo].[Commande] OFF
GO
)sql",
                               .champs = {"[dbo].[Commande].[date_cde]", "[dbo].[Commande].[livraison]"},
                               .intervalles = {"2004-01-31 2004-02-29", "2004-02-15 2004-02-15"},
                               .dates = test::PlusUnMois(),
                               .datesValides = true}),
    test::NomDuCas());

}  // namespace
}  // namespace morvelle
