-- Petit exemple : des commandes et leurs livraisons.
CREATE TABLE Commande (id INTEGER, dateCde DATE, montant NUMERIC(10,2), livraison DATETIME);
INSERT INTO Commande VALUES (1, '2004-01-31', 12.5, '2004-02-15');
insert into Commande (livraison, id) values ('2004-03-01',
2);
INSERT INTO Commande VALUES (3, '2004-02-29', 8.75, NULL);
INSERT INTO Commande (id, dateCde, montant, livraison) VALUES
(4, '2004-05-17', 30.0, '2004-05-18 10:30:00'),
(5, '2004-12-31', 4.2, '2005-01-03 08:00:00');
