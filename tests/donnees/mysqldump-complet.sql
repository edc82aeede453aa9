/*M!999999\- enable the sandbox mode */ 
-- MariaDB dump 10.19  Distrib 10.11.19-MariaDB, for debian-linux-gnu (x86_64)
--
-- ------------------------------------------------------
-- Server version	10.11.19-MariaDB-0+deb12u1

/*!40101 SET @OLD_CHARACTER_SET_CLIENT=@@CHARACTER_SET_CLIENT */;
/*!40101 SET @OLD_CHARACTER_SET_RESULTS=@@CHARACTER_SET_RESULTS */;
/*!40101 SET @OLD_COLLATION_CONNECTION=@@COLLATION_CONNECTION */;
/*!40101 SET NAMES utf8mb4 */;
/*!40103 SET @OLD_TIME_ZONE=@@TIME_ZONE */;
/*!40103 SET TIME_ZONE='+00:00' */;
/*!40014 SET @OLD_UNIQUE_CHECKS=@@UNIQUE_CHECKS, UNIQUE_CHECKS=0 */;
/*!40014 SET @OLD_FOREIGN_KEY_CHECKS=@@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS=0 */;
/*!40101 SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_AUTO_VALUE_ON_ZERO' */;
/*!40111 SET @OLD_SQL_NOTES=@@SQL_NOTES, SQL_NOTES=0 */;

--
-- Table structure for table `commande`
--

DROP TABLE IF EXISTS `commande`;
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `commande` (
  `id` int(11) NOT NULL,
  `libelle` varchar(200) DEFAULT 'sans titre, (vide)' COMMENT 'texte libre : virgules, (parenthèses) ; etc.',
  `date_cde` date NOT NULL,
  `livraison` datetime DEFAULT NULL,
  `montant` decimal(10,2) DEFAULT NULL,
  `dateFin` date DEFAULT NULL,
  `maj` timestamp NULL DEFAULT NULL,
  `note` text DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `idx_cde` (`date_cde`,`id`),
  CONSTRAINT `chk_fin` CHECK (`dateFin` is null or `dateFin` > '1800-01-01')
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;

--
-- Dumping data for table `commande`
--

LOCK TABLES `commande` WRITE;
/*!40000 ALTER TABLE `commande` DISABLE KEYS */;
INSERT INTO `commande` (`id`, `libelle`, `date_cde`, `livraison`, `montant`, `dateFin`, `maj`, `note`) VALUES (1,'L\'apostrophe et \"guillemets\"','2004-02-29','2004-02-29 23:59:59',12.50,'2000-02-29','2004-02-29 12:00:00','bissextile'),
(2,'smiley :( sans fin','2004-01-31','2003-01-31 00:00:00',0.00,'2004-03-31',NULL,'fin de mois'),
(3,'C:\\ et fin\\','1999-12-31','2004-12-31 23:59:59',NULL,'2004-12-31','1999-12-31 23:59:59','fin d\'année'),
(4,'ligne 1\nligne 2\r\nligne 3,','2000-02-29',NULL,-1.50,NULL,NULL,NULL),
(5,'fin;','2003-01-31','2003-03-31 08:00:00',3.14,'2003-01-31',NULL,');'),
(6,'VALUES (1, \'2004-01-31\');','1850-06-01','2004-05-17 10:30:00',99.99,'1999-12-31',NULL,'livrée le 2004-01-31'),
(7,')(','2004-12-31','2000-01-31 12:34:56',1.00,'2004-02-29',NULL,'(((('),
(8,'été à Noël — ☃ 😀','2001-01-01','2001-01-01 00:00:00',2.00,'2100-12-31',NULL,'tab	ici'),
(9,'','2004-05-07','2004-05-07 07:07:07',NULL,'2004-05-07',NULL,''),
(10,'a, b; c (d) \'e\'','2024-01-31','2024-02-29 00:00:01',7.00,'2023-02-28',NULL,'INSERT INTO commande VALUES (0);'),
(101,'Commande n°1 (ouverte','2000-01-17','2000-02-29 00:16:37',1.25,'2000-02-29',NULL,'livrée le 2000-01-17'),
(102,'Commande n°2 :(','2000-02-03','2000-03-31 00:33:14',2.50,'2000-03-31',NULL,'livrée le 2000-02-03'),
(103,'Commande n°3, virgule; point-virgule','2000-02-20','2000-04-30 00:49:51',3.75,'2000-04-30',NULL,'livrée le 2000-02-20'),
(104,'Commande n°4 \\ barre','2000-03-08','2000-05-31 01:06:28',5.00,'2000-05-31',NULL,NULL);
/*!40000 ALTER TABLE `commande` ENABLE KEYS */;
UNLOCK TABLES;

--
-- Table structure for table `evenement`
--

DROP TABLE IF EXISTS `evenement`;
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `evenement` (
  `id` int(11) NOT NULL,
  `jour` date DEFAULT NULL,
  `debut` datetime(3) DEFAULT NULL,
  `titre` varchar(100) DEFAULT NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;

--
-- Dumping data for table `evenement`
--

LOCK TABLES `evenement` WRITE;
/*!40000 ALTER TABLE `evenement` DISABLE KEYS */;
INSERT INTO `evenement` (`id`, `jour`, `debut`, `titre`) VALUES (1,'0000-00-00','2004-02-29 23:59:59.999','date zéro'),
(2,'2004-01-31','0000-00-00 00:00:00.000','heure zéro'),
(3,NULL,NULL,NULL),
(4,'2000-02-29','2000-02-29 00:00:00.001','bissextile');
/*!40000 ALTER TABLE `evenement` ENABLE KEYS */;
UNLOCK TABLES;

--
-- Table structure for table `journal`
--

DROP TABLE IF EXISTS `journal`;
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `journal` (
  `id` int(11) NOT NULL,
  `message` text DEFAULT NULL,
  `instant` timestamp NULL DEFAULT NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;

--
-- Dumping data for table `journal`
--

LOCK TABLES `journal` WRITE;
/*!40000 ALTER TABLE `journal` DISABLE KEYS */;
INSERT INTO `journal` (`id`, `message`, `instant`) VALUES (1,'démarrage le 2004-02-29','2004-02-29 10:00:00'),
(2,'C:\\',NULL);
/*!40000 ALTER TABLE `journal` ENABLE KEYS */;
UNLOCK TABLES;
/*!40103 SET TIME_ZONE=@OLD_TIME_ZONE */;

/*!40101 SET SQL_MODE=@OLD_SQL_MODE */;
/*!40014 SET FOREIGN_KEY_CHECKS=@OLD_FOREIGN_KEY_CHECKS */;
/*!40014 SET UNIQUE_CHECKS=@OLD_UNIQUE_CHECKS */;
/*!40101 SET CHARACTER_SET_CLIENT=@OLD_CHARACTER_SET_CLIENT */;
/*!40101 SET CHARACTER_SET_RESULTS=@OLD_CHARACTER_SET_RESULTS */;
/*!40101 SET COLLATION_CONNECTION=@OLD_COLLATION_CONNECTION */;
/*!40111 SET SQL_NOTES=@OLD_SQL_NOTES */;

