/*!40101 SET NAMES binary*/;
/*!40014 SET FOREIGN_KEY_CHECKS=0*/;
/*!40103 SET TIME_ZONE='+00:00' */;
INSERT INTO `commande` VALUES
(1,"l\'été (bis","2004-02-29","2004-03-15 10:30:00","2004-02-29 12:00:00"),
(2,"deux\nlignes;","2004-03-29",NULL,NULL);
