// Bornes des partitions sur une colonne date : décalées avec leurs rangées (PostgreSQL FOR VALUES
// FROM/TO/IN, DEFAULT, PARTITION OF et ATTACH PARTITION ; MariaDB RANGE|LIST COLUMNS, RANGE
// (to_days), écrits en clair ou dans un commentaire exécutable de MySQL), une borne sur une autre
// expression signalée, une rangée que le décalage sort de sa partition signalée. Le relevé n'y
// voit que les rangées. Chaque cas passe par toutes les voies du banc, blocs de 1 à 8 octets compris.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BancPasses.h"

namespace morvelle {
namespace {

using test::CasGabarit;

// One month further, then forward to the same day of the week. Monday 2005-01-10 first gives
// Thursday 2005-02-10, then Monday 2005-02-14; Saturday 2005-01-01 gives Tuesday 2005-02-01, then
// Saturday 2005-02-05. A date that already falls on the right day stays there: Monday 2005-01-31
// is brought back to the end of February, the 28th, also a Monday.
ReglagesDates PlusUnMoisMemeJour() {
  // Starts from the shared one-month settings, so that this case differs from its neighbours by a
  // single option. The change is made on a local object and the other cases keep the plain month.
  ReglagesDates r = test::PlusUnMois();
  // With this option the shift no longer keeps the order of dates, which is what the partition
  // case relies on. 2005-01-30 comes before 2005-01-31, but goes to 2005-03-06 while the other
  // goes to 2005-02-28. A row placed just under an upper bound can therefore end up above it.
  r.conserverJour = true;
  return r;
}

// Holds no state: what distinguishes one test from another is in its `CasGabarit`. Both suites
// below share this class, and their prefixes keep the test names apart, which is why
// "colonne_non_choisie" can appear in each. Within one suite GoogleTest wants unique names made of
// letters, digits and underscores, so a new `.nom` must respect that. The members of a case are
// named in the order of their declaration, as C++ requires of designated initialisers.
class Partitions : public testing::TestWithParam<CasGabarit> {};

// The template carries the input and the expected output together: in {{2004-01-31|2004-02-29}}
// the left side is read and the right side must be written. A date without braces is thus a check
// as well, that it doesn't move. A row reported as "hors de sa partition" is shifted all the same:
// the output has the new date and the report quotes the old one. "(partition non décalée)" on the
// other hand goes with bounds left as they were. Cases without `.choisis` shift the date columns
// of their tables.
TEST_P(Partitions, ReleveEtMiseAJour) { test::VerifierGabarit(GetParam()); }

const std::string mereMesure = "CREATE TABLE m (id int, le date) PARTITION BY RANGE (le);\n";

// FROM is included and TO is excluded, which decides whether a row is reported. With a bound of
// 2004-01-31 moved to 2004-02-29, a row of 2004-01-30 also lands on 2004-02-29, reaches the
// excluded bound and leaves; with a bound of 2004-02-01 moved to 2004-03-01, 2004-01-31 gives
// 2004-02-29 and stays. Rows and bounds are compared after the shift, each according to the choice
// of its own field: if only the parent is chosen, its row goes to 2004-02-15 while the partition
// still ends at 2004-02-01.
INSTANTIATE_TEST_SUITE_P(
    PostgreSQL, Partitions,
    testing::Values(
        // pg_dump : les partitions ont leur propre définition, rattachées avant leurs données.
        CasGabarit{.nom = "rattachees_comme_pg_dump",
                   .gabarit = "CREATE TABLE public.mesure (\n    id integer NOT NULL,\n    le date NOT NULL\n)\n"
                              "PARTITION BY RANGE (le);\n"
                              "CREATE TABLE public.m1 (\n    id integer NOT NULL,\n    le date NOT NULL\n);\n"
                              "CREATE TABLE public.autres (\n    id integer NOT NULL,\n    le date NOT NULL\n);\n"
                              "ALTER TABLE ONLY public.mesure ATTACH PARTITION public.m1 FOR VALUES FROM "
                              "('{{2004-01-01|2004-02-01}}') TO ('{{2004-02-01|2004-03-01}}');\n"
                              "ALTER TABLE ONLY public.mesure ATTACH PARTITION public.autres DEFAULT;\n"
                              "COPY public.m1 (id, le) FROM stdin;\n1\t{{2004-01-31|2004-02-29}}\n\\.\n"
                              "COPY public.autres (id, le) FROM stdin;\n2\t{{2003-12-31|2004-01-31}}\n"
                              "3\t{{2004-03-31|2004-04-30}}\n\\.\n",
                   .champs = {"public.mesure.le", "public.m1.le", "public.autres.le"},
                   .intervalles = {"-", "2004-01-31 2004-01-31", "2003-12-31 2004-03-31"},
                   .dates = test::PlusUnMois(),
                   .datesValides = true},
        // Les partitions créées PARTITION OF prennent les colonnes de leur mère ; MINVALUE et
        // MAXVALUE restent ; une rangée donnée à la mère va à la partition de sa valeur.
        CasGabarit{.nom = "partition_of_minvalue_maxvalue",
                   .gabarit = mereMesure +
                              "CREATE TABLE m_bas PARTITION OF m FOR VALUES FROM (MINVALUE) TO "
                              "('{{2004-01-01|2004-02-01}}');\n"
                              "CREATE TABLE m_01 PARTITION OF m\n  FOR VALUES FROM ('{{2004-01-01|2004-02-01}}') TO "
                              "('{{2004-02-01|2004-03-01}}');\n"
                              "CREATE TABLE m_haut PARTITION OF m FOR VALUES FROM ('{{2004-02-01|2004-03-01}}') TO "
                              "(MAXVALUE);\n"
                              "INSERT INTO m_01 VALUES (1, '{{2004-01-15|2004-02-15}}');\n"
                              "INSERT INTO m VALUES (2, '{{2003-12-31|2004-01-31}}');\n"
                              "COPY m_haut (le, id) FROM stdin;\n{{2004-02-29|2004-03-29}}\t3\n\\.\n",
                   .champs = {"m.le", "m_bas.le", "m_01.le", "m_haut.le"},
                   .intervalles = {"2003-12-31 2003-12-31", "-", "2004-01-15 2004-01-15", "2004-02-29 2004-02-29"},
                   .dates = test::PlusUnMois(),
                   .datesValides = true,
                   .catalogue = "m(le:2); m_bas(le:2); m_01(le:2); m_haut(le:2)"},
        // Bornes en date-heure et transtypées : seule la chaîne change.
        CasGabarit{.nom = "bornes_transtypees",
                   .gabarit = mereMesure +
                              "CREATE TABLE m1 PARTITION OF m FOR VALUES FROM ('{{2004-01-01|2004-02-01}}'::date) TO "
                              "(DATE '{{2004-02-01|2004-03-01}}');\n"
                              "INSERT INTO m1 VALUES (1, '{{2004-01-31|2004-02-29}}');\n",
                   .dates = test::PlusUnMois(),
                   .datesValides = true},
        // Liste : la rangée de la partition par défaut que le décalage envoie sur une valeur d'une
        // autre partition en sort.
        CasGabarit{.nom = "liste_et_defaut",
                   .gabarit = "CREATE TABLE f (le date, nom text) PARTITION BY LIST (le);\n"
                              "CREATE TABLE f_fin PARTITION OF f FOR VALUES IN ('{{2004-01-31|2004-02-29}}', "
                              "'{{2004-02-29|2004-03-29}}');\n"
                              "CREATE TABLE f_autres PARTITION OF f DEFAULT;\n"
                              "INSERT INTO f VALUES ('{{2004-01-31|2004-02-29}}', 'a'), ('{{2004-01-30|2004-02-29}}', "
                              "'b');\nINSERT INTO f_autres VALUES ('{{2004-01-29|2004-02-29}}', 'c');\n",
                   .dates = test::PlusUnMois(),
                   .datesValides = false,
                   .nonConverties = {"ligne 4\tf.le\t'2004-01-30'\t(hors de sa partition)",
                                     "ligne 5\tf_autres.le\t'2004-01-29'\t(hors de sa partition)"}},
        // Fin de mois : deux jours de janvier tombent sur la borne haute décalée.
        CasGabarit{
            .nom = "hors_de_sa_partition_fin_de_mois",
            .gabarit = mereMesure +
                       "CREATE TABLE m1 PARTITION OF m FOR VALUES FROM ('{{2004-01-01|2004-02-01}}') TO "
                       "('{{2004-01-31|2004-02-29}}');\n"
                       "INSERT INTO m1 VALUES (1, '{{2004-01-29|2004-02-29}}'), (2, '{{2004-01-30|2004-02-29}}'), "
                       "(3, '{{2004-01-15|2004-02-15}}');\n",
            .dates = test::PlusUnMois(),
            .datesValides = false,
            .nonConverties = {"ligne 3\tm1.le\t'2004-01-29'\t(hors de sa partition)",
                              "ligne 3\tm1.le\t'2004-01-30'\t(hors de sa partition)"}},
        // Même jour de la semaine : le 30 janvier 2005 (dimanche) passe au 6 mars, la borne du
        // 31 (lundi) au 28 février.
        CasGabarit{.nom = "hors_de_sa_partition_meme_jour",
                   .gabarit = mereMesure +
                              "CREATE TABLE m1 PARTITION OF m FOR VALUES FROM ('{{2005-01-01|2005-02-05}}') TO "
                              "('{{2005-01-31|2005-02-28}}');\n"
                              "INSERT INTO m1 VALUES (1, '{{2005-01-10|2005-02-14}}');\n"
                              "INSERT INTO m1 VALUES (2, '{{2005-01-30|2005-03-06}}');\n",
                   .dates = PlusUnMoisMemeJour(),
                   .datesValides = false,
                   .nonConverties = {"ligne 4\tm1.le\t'2005-01-30'\t(hors de sa partition)"}},
        // Données chargées puis rattachées : la rangée sortie est signalée au rattachement, à sa
        // place dans la liste.
        CasGabarit{
            .nom = "rattachee_apres_ses_donnees",
            .gabarit = mereMesure +
                       "CREATE TABLE m1 (id int, le date);\n"
                       "INSERT INTO m1 VALUES (1, '{{2004-01-15|2004-02-15}}');\n"
                       "INSERT INTO m1 VALUES (2, '{{2004-01-30|2004-02-29}}');\n"
                       "INSERT INTO m1 VALUES (3, 'demain');\n"
                       "ALTER TABLE m ATTACH PARTITION m1 FOR VALUES FROM ('{{2004-01-01|2004-02-01}}') TO "
                       "('{{2004-01-31|2004-02-29}}');\n",
            .dates = test::PlusUnMois(),
            .datesValides = false,
            .nonConverties = {"ligne 4\tm1.le\t'2004-01-30'\t(hors de sa partition)", "ligne 5\tm1.le\t'demain'"}},
        // Une clé sur une expression de la colonne, ou un hachage : rien ne se décale, c'est signalé.
        CasGabarit{
            .nom = "expression_et_hachage_signales",
            .gabarit = "CREATE TABLE m (id int, le date) PARTITION BY RANGE ((le + 0));\n"
                       "CREATE TABLE m1 PARTITION OF m FOR VALUES FROM ('2004-01-01') TO ('2004-02-01');\n"
                       "CREATE TABLE h (le date) PARTITION BY HASH (le);\n"
                       "CREATE TABLE h0 PARTITION OF h FOR VALUES WITH (MODULUS 2, REMAINDER 0);\n"
                       "INSERT INTO m1 VALUES (1, '{{2004-01-15|2004-02-15}}');\n",
            .dates = test::PlusUnMois(),
            .datesValides = false,
            .nonConverties = {"ligne 2\tm1.le\t(partition non décalée)", "ligne 4\th0.le\t(partition non décalée)"}},
        // Les bornes d'une partition suivent le choix de sa colonne.
        CasGabarit{.nom = "colonne_non_choisie",
                   .gabarit = mereMesure +
                              "CREATE TABLE m1 PARTITION OF m FOR VALUES FROM ('{{2004-01-01|2004-02-01}}') TO "
                              "('{{2004-02-01|2004-03-01}}');\n"
                              "CREATE TABLE m2 PARTITION OF m FOR VALUES FROM ('2004-02-01') TO ('2004-03-01');\n"
                              "INSERT INTO m1 VALUES (1, '{{2004-01-15|2004-02-15}}');\n"
                              "INSERT INTO m2 VALUES (2, '2004-02-15');\n",
                   .dates = test::PlusUnMois(),
                   .choisis = {"m1.le"},
                   .datesValides = true},
        // La mère seule choisie : ses rangées bougent, pas les bornes de ses partitions.
        CasGabarit{.nom = "mere_choisie_seule",
                   .gabarit = mereMesure +
                              "CREATE TABLE m1 PARTITION OF m FOR VALUES FROM ('2004-01-01') TO ('2004-02-01');\n"
                              "INSERT INTO m VALUES (1, '{{2004-01-15|2004-02-15}}');\n",
                   .dates = test::PlusUnMois(),
                   .choisis = {"m.le"},
                   .datesValides = false,
                   .nonConverties = {"ligne 3\tm.le\t'2004-01-15'\t(hors de sa partition)"}},
        // Une partition elle-même partitionnée : ses rangées restent dans les deux niveaux.
        CasGabarit{.nom = "sous_partitions",
                   .gabarit = mereMesure +
                              "CREATE TABLE m1 PARTITION OF m FOR VALUES FROM ('{{2004-01-01|2004-02-01}}') TO "
                              "('{{2004-02-01|2004-03-01}}') PARTITION BY LIST (le);\n"
                              "CREATE TABLE m1a PARTITION OF m1 FOR VALUES IN ('{{2004-01-31|2004-02-29}}');\n"
                              "CREATE TABLE m1b PARTITION OF m1 FOR VALUES IN ('{{2004-01-30|2004-02-29}}');\n"
                              "INSERT INTO m1a VALUES (1, '{{2004-01-31|2004-02-29}}');\n",
                   .champs = {"m.le", "m1.le", "m1a.le", "m1b.le"},
                   .dates = test::PlusUnMois(),
                   .datesValides = true},
        // Clé de plusieurs colonnes : chaque date se décale à sa place, le reste ne bouge pas.
        CasGabarit{.nom = "cle_a_plusieurs_colonnes",
                   .gabarit = "CREATE TABLE m (id int, le date) PARTITION BY RANGE (le, id);\n"
                              "CREATE TABLE m1 PARTITION OF m FOR VALUES FROM ('{{2004-01-01|2004-02-01}}', 1) TO "
                              "('{{2004-02-01|2004-03-01}}', MINVALUE);\n"
                              "INSERT INTO m1 VALUES (1, '{{2004-01-31|2004-02-29}}');\n",
                   .dates = test::PlusUnMois(),
                   .datesValides = true},
        // Une autre table porte le même nom court : la partition est bien la sienne.
        CasGabarit{.nom = "partition_de_meme_nom_court",
                   .gabarit = "CREATE TABLE a.m1 (id int, le date);\n" + mereMesure +
                              "CREATE TABLE b.m1 PARTITION OF m FOR VALUES FROM ('{{2004-01-01|2004-02-01}}') TO "
                              "('{{2004-02-01|2004-03-01}}');\n"
                              "INSERT INTO b.m1 VALUES (1, '{{2004-01-31|2004-02-29}}');\n",
                   .dates = test::PlusUnMois(),
                   .datesValides = true,
                   .catalogue = "a.m1(le:2); m(le:2); b.m1(le:2)"},
        CasGabarit{.nom = "cle_qui_n_est_pas_une_date",
                   .gabarit = "CREATE TABLE n (id int, le date) PARTITION BY RANGE (id);\n"
                              "CREATE TABLE n1 PARTITION OF n FOR VALUES FROM (1) TO (10);\n"
                              "INSERT INTO n1 VALUES (1, '{{2004-01-30|2004-02-29}}');\n",
                   .dates = test::PlusUnMois(),
                   .datesValides = true}),
    test::NomDuCas{});

// LESS THAN excludes its bound, and a partition starts where the previous one ends. In
// "range_columns_hors_de_sa_partition" both rows become 2004-02-29, the new bound: the one of
// 2004-01-30 came from `p0` and is reported, the one of 2004-01-31 was already in `p1` and isn't.
// With to_days the bound is a count of days: 731977 is 2004-02-01, and 732006, 29 days later, is
// 2004-03-01, as February 2004 has 29 days. A partition comment that doesn't follow a table
// definition stays opaque, and its date doesn't move.
INSTANTIATE_TEST_SUITE_P(
    MariaDB, Partitions,
    testing::Values(
        // mysqldump de MariaDB : la clause après la définition, en clair.
        CasGabarit{
            .nom = "range_columns",
            .gabarit = "CREATE TABLE `vente` (\n  `id` int(11) NOT NULL,\n  `d` date NOT NULL\n) "
                       "ENGINE=InnoDB\n PARTITION BY RANGE  COLUMNS(`d`)\n"
                       "(PARTITION `p0` VALUES LESS THAN ('{{2004-02-01|2004-03-01}}') ENGINE = InnoDB,\n"
                       " PARTITION `p1` VALUES LESS THAN ('{{2004-03-01|2004-04-01}}') ENGINE = InnoDB,\n"
                       " PARTITION `pmax` VALUES LESS THAN (MAXVALUE) ENGINE = InnoDB);\n"
                       "INSERT INTO `vente` VALUES (1,'{{2004-01-31|2004-02-29}}'),(2,'{{2004-02-29|2004-03-29}}'),"
                       "(3,'{{2005-01-31|2005-02-28}}');\n",
            .champs = {"`vente`.`d`"},
            .intervalles = {"2004-01-31 2005-01-31"},
            .dates = test::PlusUnMois(),
            .datesValides = true},
        CasGabarit{
            .nom = "range_columns_hors_de_sa_partition",
            .gabarit = "CREATE TABLE t (id int, d date) PARTITION BY RANGE COLUMNS(d) (PARTITION p0 VALUES LESS "
                       "THAN ('{{2004-01-31|2004-02-29}}'), PARTITION p1 VALUES LESS THAN (MAXVALUE));\n"
                       "INSERT INTO t VALUES (1, '{{2004-01-30|2004-02-29}}'), (2, '{{2004-01-31|2004-02-29}}');\n",
            .dates = test::PlusUnMois(),
            .datesValides = false,
            .nonConverties = {"ligne 2\tt.d\t'2004-01-30'\t(hors de sa partition)"}},
        // DATETIME : la borne et la rangée du même jour se comparent à l'heure.
        CasGabarit{.nom = "date_heure_comparee_a_l_heure",
                   .gabarit = "CREATE TABLE t (h datetime) PARTITION BY RANGE COLUMNS(h) (PARTITION p0 VALUES LESS "
                              "THAN ('{{2004-01-31 12:00:00|2004-02-29 12:00:00}}'), PARTITION p1 VALUES LESS THAN "
                              "(MAXVALUE));\n"
                              "INSERT INTO t VALUES ('{{2004-01-31 06:00:00|2004-02-29 06:00:00}}'), "
                              "('{{2004-01-30 13:00:00|2004-02-29 13:00:00}}');\n",
                   .dates = test::PlusUnMois(),
                   .datesValides = false,
                   .nonConverties = {"ligne 2\tt.h\t'2004-01-30 13:00:00'\t(hors de sa partition)"}},
        CasGabarit{
            .nom = "list_columns_et_defaut",
            .gabarit = "CREATE TABLE t (d date, n int)\nPARTITION BY LIST COLUMNS(d) (\n"
                       "  PARTITION p1 VALUES IN ('{{2004-01-31|2004-02-29}}', NULL),\n  PARTITION pd DEFAULT\n);\n"
                       "INSERT INTO t VALUES ('{{2004-01-31|2004-02-29}}', 1), ('{{2004-01-29|2004-02-29}}', 2),\n"
                       "  ('{{2004-03-15|2004-04-15}}', 3);\n",
            .dates = test::PlusUnMois(),
            .datesValides = false,
            .nonConverties = {"ligne 6\tt.d\t'2004-01-29'\t(hors de sa partition)"}},
        // RANGE (to_days(d)) : mysqldump écrit les bornes en nombres de jours depuis l'an 0.
        CasGabarit{
            .nom = "to_days",
            .gabarit = "CREATE TABLE `releve` (\n  `id` int(11) NOT NULL,\n  `d` date NOT NULL,\n"
                       "  PRIMARY KEY (`id`,`d`)\n) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4\n"
                       " PARTITION BY RANGE (to_days(`d`))\n"
                       "(PARTITION `p2004_01` VALUES LESS THAN ({{731977|732006}}) ENGINE = InnoDB,\n"
                       " PARTITION `p2004_02` VALUES LESS THAN (TO_DAYS('{{2004-03-01|2004-04-01}}')) ENGINE = "
                       "InnoDB,\n PARTITION `pmax` VALUES LESS THAN MAXVALUE ENGINE = InnoDB);\n"
                       "INSERT INTO `releve` VALUES (1,'{{2004-01-31|2004-02-29}}'),(2,'{{2004-02-01|2004-03-01}}');\n",
            .intervalles = {"2004-01-31 2004-02-01"},
            .dates = test::PlusUnMois(),
            .datesValides = true},
        // YEAR(d), UNIX_TIMESTAMP(h) : les bornes restent, chaque partition bornée est signalée.
        CasGabarit{.nom = "autres_expressions_signalees",
                   .gabarit = "CREATE TABLE t (id int, d date) PARTITION BY RANGE (YEAR(d)) (PARTITION p0 VALUES LESS "
                              "THAN (2005), PARTITION p1 VALUES LESS THAN MAXVALUE);\n"
                              "CREATE TABLE u (h datetime)\nPARTITION BY RANGE (UNIX_TIMESTAMP(h))\n"
                              "(PARTITION p0 VALUES LESS THAN (1075593600),\n PARTITION p1 VALUES LESS THAN "
                              "(1078099200));\n"
                              "INSERT INTO t VALUES (1, '{{2004-12-31|2005-01-31}}');\n",
                   .dates = test::PlusUnMois(),
                   .datesValides = false,
                   .nonConverties = {"ligne 1\tt.d\t(partition non décalée)", "ligne 4\tu.h\t(partition non décalée)",
                                     "ligne 5\tu.h\t(partition non décalée)"}},
        // mysqldump de MySQL : la clause dans un commentaire exécutable, sur plusieurs lignes ; les
        // autres commentaires restent opaques.
        CasGabarit{
            .nom = "commentaire_de_version",
            .gabarit = "CREATE TABLE `vente` (\n  `id` int NOT NULL,\n  `d` date NOT NULL\n) ENGINE=InnoDB\n"
                       "/*!50500 PARTITION BY RANGE  COLUMNS(d)\n"
                       "(PARTITION p0 VALUES LESS THAN ('{{2004-02-01|2004-03-01}}') ENGINE = InnoDB,\n"
                       " PARTITION pmax VALUES LESS THAN (MAXVALUE) ENGINE = InnoDB) */;\n"
                       "CREATE TABLE `releve` (\n  `id` int NOT NULL,\n  `d` date NOT NULL\n) ENGINE=InnoDB\n"
                       "/*!50100 PARTITION BY RANGE (to_days(`d`))\n"
                       "(PARTITION p0 VALUES LESS THAN ({{731977|732006}}) ENGINE = InnoDB,\n"
                       " PARTITION pmax VALUES LESS THAN MAXVALUE ENGINE = InnoDB) */;\n"
                       "/*!40000 ALTER TABLE `vente` DISABLE KEYS */;\n"
                       "/*!50100 PARTITION BY RANGE COLUMNS(d) (PARTITION p VALUES LESS THAN ('2004-01-01')) */;\n"
                       "INSERT INTO `vente` VALUES (1,'{{2004-01-31|2004-02-29}}');\n"
                       "INSERT INTO `releve` VALUES (1,'{{2004-01-31|2004-02-29}}');\n",
            .champs = {"`vente`.`d`", "`releve`.`d`"},
            .dates = test::PlusUnMois(),
            .datesValides = true},
        CasGabarit{.nom = "commentaire_de_version_en_cr_lf",
                   .gabarit = "CREATE TABLE v (\r\n  d date NOT NULL\r\n)\r\n"
                              "/*!50500 PARTITION BY LIST COLUMNS(d)\r\n"
                              "(PARTITION p0 VALUES IN ('{{2004-02-01|2004-03-01}}','{{2004-02-02|2004-03-02}}'),\r\n"
                              " PARTITION p1 VALUES IN ('{{2004-01-31|2004-02-29}}')) */;\r\n"
                              "INSERT INTO v VALUES ('{{2004-02-02|2004-03-02}}');\r\n",
                   .dates = test::PlusUnMois(),
                   .datesValides = true},
        CasGabarit{
            .nom = "sous_partitions_et_plusieurs_colonnes",
            .gabarit = "CREATE TABLE t (id int, d date) PARTITION BY RANGE COLUMNS(d, id) SUBPARTITION BY HASH "
                       "(id) SUBPARTITIONS 2 (\n"
                       "PARTITION p0 VALUES LESS THAN ('{{2004-02-01|2004-03-01}}', 10) (SUBPARTITION s0, "
                       "SUBPARTITION s1),\n"
                       "PARTITION p1 VALUES LESS THAN (MAXVALUE, MAXVALUE) (SUBPARTITION s2, SUBPARTITION s3));\n"
                       "CREATE TABLE u (d date, n int) PARTITION BY LIST COLUMNS(d, n) (PARTITION p0 VALUES IN "
                       "(('{{2004-01-31|2004-02-29}}', 1), ('{{2004-02-29|2004-03-29}}', 2)));\n"
                       "INSERT INTO t VALUES (1, '{{2004-01-31|2004-02-29}}');\n",
            .dates = test::PlusUnMois(),
            .datesValides = true},
        CasGabarit{
            .nom = "partition_ajoutee",
            .gabarit = "CREATE TABLE t (id int, d date) PARTITION BY RANGE COLUMNS(d) (PARTITION p0 VALUES LESS "
                       "THAN ('{{2004-02-01|2004-03-01}}'));\n"
                       "ALTER TABLE t ADD PARTITION (PARTITION p1 VALUES LESS THAN ('{{2004-03-01|2004-04-01}}'));\n"
                       "INSERT INTO t VALUES (1, '{{2004-02-15|2004-03-15}}');\n",
            .dates = test::PlusUnMois(),
            .datesValides = true},
        CasGabarit{.nom = "colonne_non_choisie",
                   .gabarit = "CREATE TABLE t (id int, d date, e date) PARTITION BY RANGE COLUMNS(d) (PARTITION p0 "
                              "VALUES LESS THAN ('2004-02-01'), PARTITION p1 VALUES LESS THAN (MAXVALUE));\n"
                              "INSERT INTO t VALUES (1, '2004-01-31', '{{2004-01-31|2004-02-29}}');\n",
                   .dates = test::PlusUnMois(),
                   .choisis = {"t.e"},
                   .datesValides = true}),
    test::NomDuCas{});

}  // namespace
}  // namespace morvelle
