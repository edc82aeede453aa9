/*!40101 SET NAMES binary*/;
/*!40014 SET FOREIGN_KEY_CHECKS=0*/;
/*!40103 SET TIME_ZONE='+00:00' */;
INSERT INTO `journal` VALUES
("2004-01-31","ouverture"),
("2004-03-31","fin de mois");
