// morvelle-cli sur un dossier d'export : liste des intervalles du dossier, dossier de sortie,
// compte rendu qui nomme les fichiers, codes de sortie, refus et arrêt.
#include <sys/types.h>

#include <csignal>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LigneCommande.h"

namespace {

using namespace morvelle::test;

// Each test starts from a fresh dump folder with two dated tables, one data script being gzipped.
// The definitions, triggers, procedure and metadata around them let the tests check that a run
// over the folder leaves such files as they were.
class Dossier : public LigneCommande {
 protected:
  // Un export à la manière de mydumper, dans « db » ; un sous-dossier qui n'en fait pas partie.
  void SetUp() override {
    // Must come first: it creates the throwaway folder that Chemin and Fichier build on.
    LigneCommande::SetUp();
    fs::create_directories(Chemin("db/sous"));
    Fichier("db/db-schema-create.sql", "CREATE DATABASE `db`;\n");
    Fichier("db/db.t-schema.sql",
            "/*!40101 SET NAMES binary*/;\nCREATE TABLE `t` (\n  `id` int(11) NOT NULL,\n  `d` date NOT NULL,\n"
            "  `x` varchar(20) DEFAULT NULL\n) ENGINE=InnoDB;\n");
    Fichier("db/db.v-schema.sql", "CREATE TABLE `v` (`id` int, `quand` datetime);\n");
    Fichier("db/db.t.00000.sql", "INSERT INTO `t` VALUES\n(1,\"2004-01-31\",\"a\"),\n(2,\"2004-02-29\",\"b\");\n");
    // 2004-02-30 does not exist. It is the one value that cannot be shifted, and the reason why
    // runs that shift `t`.`d` expect code 3.
    Fichier("db/db.t.00001.sql.gz",
            CompresserGzip("INSERT INTO `t` VALUES\n(3,\"2003-06-15\",\"c\"),\n(4,\"2004-02-30\",\"d\");\n"));
    Fichier("db/db.v.00000.sql", "INSERT INTO `v` VALUES (1,\"2010-05-05 12:00:00\");\n");
    Fichier("db/db.t-schema-triggers.sql",
            "CREATE TRIGGER `t_ai` AFTER INSERT ON `t` FOR EACH ROW\nBEGIN\n  SET @n = @n + 1;\nEND;\n");
    Fichier("db/db-schema-post.sql", "CREATE PROCEDURE `p`()\nBEGIN\n  SELECT 1;\nEND;\n");
    Fichier("db/metadata", "Started dump at: 2026-01-01 10:00:00\n");
    // A bait: if subfolders were read, 1990-01-01 would become the lower bound of `t`.`d`.
    Fichier("db/sous/db.t.00002.sql", "INSERT INTO `t` VALUES (9,\"1990-01-01\",\"z\");\n");
  }

  // Maps each name to its raw bytes, so two folders compare with a single ==. A subfolder gets a
  // marker and is not entered.
  std::map<std::string, std::string> Fichiers(const std::string& nom) const {
    std::map<std::string, std::string> fichiers;
    for (const auto& e : fs::directory_iterator(Chemin(nom)))
      fichiers[e.path().filename().string()] = e.is_directory() ? "<dossier>" : Lire(e.path());
    return fichiers;
  }
};

// The upper bound of `t`.`d` is 2004-02-29, as the invalid 2004-02-30 does not count; the lower
// one comes from the gzipped script.
const std::string intervalles = "`t`.`d`\t2003-06-15\t2004-02-29\n`v`.`quand`\t2010-05-05\t2010-05-05\n";

TEST_F(Dossier, ListeDesIntervallesDuDossier) {
  // The listing must not depend on the number of threads: default, one or three.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"db"}, {"-j", "1", "db"}, {"--fils=3", "db"}}) {
    const Resultat r = Lancer(args);
    EXPECT_EQ(r.code, 0) << r.erreur;
    EXPECT_EQ(r.sortie, intervalles);
    EXPECT_EQ(r.erreur, "");
  }
}

// L'aperçu et --jusqua prennent les dates relevées dans tout le dossier.
TEST_F(Dossier, ApercuEtJusquaSurToutesLesDates) {
  Resultat r = Lancer({"db", "--champ", "t.d", "--apercu", "--decalage", "+1m"});
  EXPECT_EQ(r.code, 0) << r.erreur;
  // Only t.d is chosen, so the last two columns for `v`.`quand` repeat its present bounds.
  EXPECT_EQ(r.sortie,
            "`t`.`d`\t2003-06-15\t2004-02-29\t2003-07-15\t2004-03-29\n"
            "`v`.`quand`\t2010-05-05\t2010-05-05\t2010-05-05\t2010-05-05\n");
  // The latest date in the folder, 2004-02-29, has to land on 2004-03-30, which is 30 days later.
  // The same shift takes 2004-01-31 to 2004-03-01, February having 29 days that year.
  r = Lancer({"db", "--champ", "t.d", "--jusqua", "2004-03-30", "-o", "sortie"});
  EXPECT_EQ(r.code, 3);
  EXPECT_EQ(r.erreur.substr(0, std::string("Décalage choisi : +30j\n").size()), "Décalage choisi : +30j\n");
  EXPECT_EQ(Lire(Chemin("sortie/db.t.00000.sql")),
            "INSERT INTO `t` VALUES\r\n(1,\"2004-03-01\",\"a\"),\r\n(2,\"2004-03-30\",\"b\");\r\n");
}

TEST_F(Dossier, MiseAJourVersUnDossier) {
  // La référence : chaque script de données mis à jour seul, avec les définitions du dossier.
  Fichier("creation.sql", Lire(Chemin("db/db.t-schema.sql")) + Lire(Chemin("db/db.v-schema.sql")));
  // Files not redone alone below are expected byte for byte. That includes db.v.00000.sql, whose
  // field is not chosen and whose line ends stay plain LF.
  std::map<std::string, std::string> attendus = Fichiers("db");
  attendus.erase("sous");
  for (const std::string nom : {"db.t.00000.sql", "db.t.00001.sql.gz"}) {
    const Resultat r =
        Lancer({"creation.sql", "db/" + nom, "--champ", "t.d", "--decalage", "+1m", "-o", "seul-" + nom});
    // Admits 0 for the script whose dates are all valid as well as 3 for the one holding
    // 2004-02-30.
    ASSERT_LE(r.code, 3) << r.erreur;
    attendus[nom] = Lire(Chemin("seul-" + nom));
  }
  EXPECT_EQ(DecompresserGzip(attendus["db.t.00001.sql.gz"]),
            "INSERT INTO `t` VALUES\r\n(3,\"2003-07-15\",\"c\"),\r\n(4,\"2004-02-30\",\"d\");\r\n");
  // The second round writes over the folder left by the first, so replacing an existing output is
  // covered too.
  for (const std::string j : {"1", "4"}) {
    SCOPED_TRACE("-j " + j);
    const Resultat r = Lancer({"db", "--champ", "t.d", "--decalage", "+1m", "-j", j, "-o", "sortie"});
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.erreur, datesInvalides + "`t`.`d` : 3 dates décalées, 1 valeur non convertie\n" +
                            "db.t.00001.sql.gz:ligne 3\t`t`.`d`\t\"2004-02-30\"\n");
    // Gzipped scripts are compared in compressed form, so compression must also give the same
    // bytes whatever the thread count.
    EXPECT_EQ(Fichiers("sortie"), attendus);
  }
  // Ni fichier ni dossier temporaire laissé à côté.
  EXPECT_EQ(Contenu(), (std::vector<std::string>{"creation.sql", "db", "seul-db.t.00000.sql", "seul-db.t.00001.sql.gz",
                                                 "sortie"}));
}

TEST_F(Dossier, MauvaisesUtilisationsEtRefus) {
  // Code 2 goes with a bad command line, code 1 with an output place that is refused.
  const struct {
    std::vector<std::string> args;
    int code;
    std::string erreur;
  } cas[] = {
      {{"db", "--tous", "-o", "-"},
       2,
       "morvelle-cli : la sortie d'un dossier est un dossier, pas la sortie standard\n"},
      {{"db", "autre.sql"}, 2, "morvelle-cli : un dossier se lit seul, sans second script : « autre.sql »\n"},
      {{"-j", "0", "db"}, 2, "morvelle-cli : l'option « -j » demande un nombre de fils de 1 à 256 : « 0 »\n"},
      {{"--fils", "x", "db"}, 2, "morvelle-cli : l'option « --fils » demande un nombre de fils de 1 à 256 : « x »\n"},
      {{"db", "--champ", "t.zz", "-o", "sortie"},
       2,
       "morvelle-cli : champ inconnu « t.zz » ; champs du script :\n  `t`.`d`\n  `v`.`quand`\n"},
      {{"db", "--tous", "-o", "db"}, 1, "Le dossier de sortie est le dossier lu : choisir un autre dossier.\n"},
      {{"db", "--tous", "-o", "db/neuf"},
       1,
       "Le dossier de sortie est dans le dossier lu : choisir un dossier ailleurs.\n"},
      {{"db", "--tous", "-o", "."}, 1, "Le dossier de sortie contient le dossier lu : choisir un autre dossier.\n"},
      {{"db", "--tous", "-o", "db/metadata"},
       1,
       "La sortie d'un dossier est un dossier : ce nom est celui d'un fichier.\n"},
  };
  const std::map<std::string, std::string> avant = Fichiers("db");
  for (const auto& c : cas) {
    SCOPED_TRACE(c.args[c.args.size() - 1]);
    const Resultat r = Lancer(c.args);
    EXPECT_EQ(r.code, c.code);
    // Only the start is compared, which leaves room for further text after the expected message.
    EXPECT_EQ(r.erreur.substr(0, c.erreur.size()), c.erreur);
    EXPECT_EQ(r.sortie, "");
  }
  // Would also show a "neuf" folder created inside the source before the refusal.
  EXPECT_EQ(Fichiers("db"), avant);
  EXPECT_EQ(Contenu(), std::vector<std::string>{"db"});
}

TEST_F(Dossier, ScriptCoupeAuMilieuDUneInstructionNomme) {
  // The text stops inside a date on its third line, the line the report must name.
  Fichier("db/db.t.00002.sql", "INSERT INTO `t` VALUES\n(5,\"2004-05-05\",\"e\"),\n(6,\"2004-06");
  const Resultat r = Lancer({"db", "--champ", "t.d", "--decalage", "+1j", "-o", "sortie"});
  EXPECT_EQ(r.code, 3);
  // The leading line break in the searched text requires the report to start its own line.
  EXPECT_NE(r.erreur.find("\ndb.t.00002.sql:ligne 3\t(fin du script au milieu d'une instruction)\n"), std::string::npos)
      << r.erreur;
}

TEST_F(Dossier, SansColonneDateRienNEstEcrit) {
  fs::create_directory(Chemin("sans"));
  Fichier("sans/t-schema.sql", "CREATE TABLE t (id INT);\n");
  Fichier("sans/t.sql", "INSERT INTO t VALUES (1);\n");
  const Resultat r = Lancer({"sans", "--tous", "-o", "sortie"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.erreur, aucunChampDate);
  EXPECT_FALSE(fs::exists(Chemin("sortie")));
}

TEST_F(Dossier, DossierOuScriptIllisiblesDonnentLeCode1) {
  // With one script closed, the message names it; with the whole folder closed further down, there
  // is no file to name.
  fs::permissions(Chemin("db/db.v.00000.sql"), fs::perms::none);
  Resultat r = Lancer({"db"}, {.sansPrivileges = true});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.erreur, "db.v.00000.sql : Accès au fichier refusé.\n");
  fs::permissions(Chemin("db"), fs::perms::none);
  r = Lancer({"db", "--tous", "-o", "sortie"}, {.sansPrivileges = true});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.erreur, "Accès au fichier refusé.\n");
  // Gives the rights back, otherwise TearDown could not empty the folder when the tests run
  // without root.
  fs::permissions(Chemin("db"), fs::perms::owner_all);
  EXPECT_EQ(Contenu(), std::vector<std::string>{"db"});
}

TEST_F(Dossier, SignalPendantLeTraitementLaisseLaCibleIntacte) {
  // Un gros morceau de données : le signal tombe pendant qu'il se lit.
  std::string bloc;
  for (int k = 0; bloc.size() < (1 << 16); ++k)
    bloc += "INSERT INTO `t` VALUES (" + std::to_string(k) + ",\"2004-01-31\",\"texte de la ligne\");\n";
  {
    // The inner block closes the stream, so all 64 MiB are handed over before the tool starts.
    std::ofstream f(Chemin("db/db.t.00002.sql"), std::ios::binary);
    for (std::size_t n = 0; n < (std::size_t{64} << 20); n += bloc.size()) f << bloc;
  }
  fs::create_directory(Chemin("sortie"));
  // An earlier output that the interrupted run must leave as it is.
  Fichier("sortie/ancien.sql", "ancien\n");
  // --progres is needed here: the loop below watches the error file for the first progress line
  // before sending the signal.
  const pid_t pid = Demarrer({"db", "--tous", "--decalage", "+1m", "--progres", "-o", "sortie"});
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (Lire(Chemin(".erreur")).find("Traitement ligne") == std::string::npos &&
         std::chrono::steady_clock::now() < limite)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  kill(pid, SIGINT);
  const Resultat r = Attendre(pid);
  // 130 is 128 + 2, SIGINT. Attendre gives the same number for a tool killed by the signal, so the
  // message checked next is what shows an orderly stop.
  EXPECT_EQ(r.code, 130) << r.erreur;
  EXPECT_NE(r.erreur.find("Traitement interrompu\n"), std::string::npos) << r.erreur;
  EXPECT_EQ(Fichiers("sortie"), (std::map<std::string, std::string>{{"ancien.sql", "ancien\n"}}));
  // No temporary folder may remain beside the target.
  EXPECT_EQ(Contenu(), (std::vector<std::string>{"db", "sortie"}));
}

}  // namespace
