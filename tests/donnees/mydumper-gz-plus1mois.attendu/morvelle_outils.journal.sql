/*!40101 SET NAMES binary*/;
/*!40014 SET FOREIGN_KEY_CHECKS=0*/;
/*!40103 SET TIME_ZONE='+00:00' */;
INSERT INTO `journal` VALUES
("2004-02-29","ouverture"),
("2004-04-30","fin de mois");
