PRAGMA foreign_keys=OFF;
BEGIN TRANSACTION;
CREATE TABLE commande (
  id INTEGER PRIMARY KEY,
  libelle TEXT DEFAULT 'sans titre, (vide)',
  date_cde DATE NOT NULL,
  livraison DATETIME,
  montant NUMERIC(10,2),
  "dateFin" DATE,
  maj TIMESTAMP,
  note TEXT
);
INSERT INTO commande VALUES(1,'L''apostrophe et "guillemets"','2004-02-29','2004-02-29 23:59:59',12.5,'2000-02-29','2004-02-29 12:00:00','bissextile');
INSERT INTO commande VALUES(2,'smiley :( sans fin','2004-01-31','2003-01-31 00:00:00',0,'2004-03-31',NULL,'fin de mois');
INSERT INTO commande VALUES(3,'C:\','1999-12-31','2004-12-31 23:59:59',NULL,'2004-12-31','1999-12-31 23:59:59','fin d''année');
INSERT INTO commande VALUES(4,replace(replace('ligne 1\nligne 2\r\nligne 3,','\r',char(13)),'\n',char(10)),'2000-02-29',NULL,-1.5,NULL,NULL,NULL);
INSERT INTO commande VALUES(5,'fin;','2003-01-31','2003-03-31 08:00:00',3.1400000000000001243,'2003-01-31',NULL,');');
INSERT INTO commande VALUES(6,'VALUES (1, ''2004-01-31'');','1850-06-01','2004-05-17 10:30:00',99.989999999999994882,'1999-12-31',NULL,'livrée le 2004-01-31');
INSERT INTO commande VALUES(7,')(','2004-12-31','2000-01-31 12:34:56',1,'2004-02-29',NULL,'((((');
INSERT INTO commande VALUES(8,'été à Noël — ☃ 😀','2001-01-01','2001-01-01 00:00:00',2,'2100-12-31',NULL,'tab	ici');
INSERT INTO commande VALUES(9,'','2004-05-07','2004-05-07 07:07:07',NULL,'2004-05-07',NULL,'');
INSERT INTO commande VALUES(10,'a, b; c (d) ''e''','2024-01-31','2024-02-29 00:00:01',7,'2023-02-28',NULL,'INSERT INTO commande VALUES (0);');
INSERT INTO commande VALUES(101,'Commande n°1 (ouverte','2000-01-17','2000-02-29 00:16:37',1.25,'2000-02-29',NULL,'livrée le 2000-01-17');
INSERT INTO commande VALUES(102,'Commande n°2 :(','2000-02-03','2000-03-31 00:33:14',2.5,'2000-03-31',NULL,'livrée le 2000-02-03');
INSERT INTO commande VALUES(103,'Commande n°3, virgule; point-virgule','2000-02-20','2000-04-30 00:49:51',3.75,'2000-04-30',NULL,'livrée le 2000-02-20');
INSERT INTO commande VALUES(104,'Commande n°4 \ barre','2000-03-08','2000-05-31 01:06:28',5,'2000-05-31',NULL,NULL);
CREATE TABLE evenement (
  id INTEGER PRIMARY KEY,
  jour DATE,
  debut DATETIME,
  titre VARCHAR(100)
);
INSERT INTO evenement VALUES(2,'2004-01-31','2004-01-31 23:59:59.999','fin de janvier');
INSERT INTO evenement VALUES(3,NULL,NULL,NULL);
INSERT INTO evenement VALUES(4,'2000-02-29','2000-02-29 00:00:00','bissextile');
CREATE TABLE journal (
  id INTEGER PRIMARY KEY,
  message TEXT,
  instant TIMESTAMP
);
INSERT INTO journal VALUES(1,'démarrage le 2004-02-29','2004-02-29 10:00:00');
INSERT INTO journal VALUES(2,'C:\',NULL);
COMMIT;
