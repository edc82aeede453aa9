// morvelle-cli de bout en bout : sortie standard, sortie d'erreur, code de sortie et octets du
// script écrit.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

struct Resultat {
  int code = -1;
  std::string sortie;
  std::string erreur;
};

std::string Lire(const fs::path& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void Ecrire(const fs::path& chemin, const std::string& contenu) {
  std::ofstream f(chemin, std::ios::binary);
  f << contenu;
}

// Lignes du script de sortie : chacune finit par CR LF.
std::string Crlf(std::initializer_list<std::string> lignes) {
  std::string texte;
  for (const std::string& l : lignes) texte += l + "\r\n";
  return texte;
}

const std::string aucunChampDate = "Ce script ne contient pas de champ de type \"date\"...\n";
const std::string datesInvalides = "Mauvais format de date ou date invalide : des mises à jour n'ont pas été faites\n";
const std::string formatDouteux = "Attention, le format date choisi n'est peut-être pas le bon\n";

// L'exemple d'une exécution complète : définitions et insertions dans le même script, une
// instruction sur deux lignes.
const std::string commandes =
    "CREATE TABLE Commande (id INTEGER, dateCde DATE, montant NUMERIC(10,2), livraison DATETIME);\n"
    "INSERT INTO Commande VALUES (1, '2004-01-31', 12.5, '2004-02-15');\n"
    "insert into Commande (livraison, id) values ('2004-03-01',\n"
    "2);\n";

class LigneCommande : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string modele = (fs::temp_directory_path() / "morvelle-cli-XXXXXX").string();
    ASSERT_NE(mkdtemp(modele.data()), nullptr);
    dossier_ = modele;
  }
  void TearDown() override { fs::remove_all(dossier_); }

  fs::path Chemin(const std::string& nom) const { return dossier_ / nom; }
  std::string Fichier(const std::string& nom, const std::string& contenu) const {
    Ecrire(Chemin(nom), contenu);
    return Chemin(nom).string();
  }

  // Lance l'outil dans le dossier du test, sortie et erreur vers des fichiers (donc pas un
  // terminal : l'avancement est éteint par défaut).
  Resultat Lancer(const std::vector<std::string>& args) const {
    fs::path sortie = dossier_ / ".sortie", erreur = dossier_ / ".erreur";
    pid_t pid = fork();
    if (pid == 0) {
      if (chdir(dossier_.c_str()) != 0) _exit(126);
      int in = open("/dev/null", O_RDONLY);
      int out = open(sortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int err = open(erreur.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(in, 0);
      dup2(out, 1);
      dup2(err, 2);
      std::vector<char*> argv;
      argv.push_back(const_cast<char*>(MORVELLE_CLI));
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(MORVELLE_CLI, argv.data());
      _exit(127);
    }
    Resultat r;
    int etat = 0;
    waitpid(pid, &etat, 0);
    r.code = WIFEXITED(etat) ? WEXITSTATUS(etat) : 128 + WTERMSIG(etat);
    r.sortie = Lire(sortie);
    r.erreur = Lire(erreur);
    fs::remove(sortie);
    fs::remove(erreur);
    return r;
  }

  // Noms des fichiers du dossier, pour voir qu'aucun temporaire ne traîne.
  std::vector<std::string> Contenu() const {
    std::vector<std::string> noms;
    for (const auto& e : fs::directory_iterator(dossier_)) noms.push_back(e.path().filename().string());
    std::sort(noms.begin(), noms.end());
    return noms;
  }

  fs::path dossier_;
};

// --- Liste des intervalles -------------------------------------------------------------------

struct CasListe {
  const char* nom;
  std::string creation;
  std::optional<std::string> inserts;  // second script, sinon le script de création est relu
  std::vector<std::string> options;
  std::string attendu;
  std::string erreur = "";
};

TEST_F(LigneCommande, ListeLesIntervallesDansLOrdreDesChamps) {
  const CasListe cas[] = {
      {"exemple complet",
       commandes,
       std::nullopt,
       {},
       "Commande.dateCde\t2004-01-31\t2004-01-31\nCommande.livraison\t2004-02-15\t2004-03-01\n"},
      {"champ sans date relevée",
       "CREATE TABLE T (a DATE, b DATE);\nINSERT INTO T VALUES ('2001-02-03', NULL);\n",
       std::nullopt,
       {},
       "T.a\t2001-02-03\t2001-02-03\nT.b\t-\t-\n"},
      {"script sans INSERT", "CREATE TABLE T (a DATE);\n", std::nullopt, {}, "T.a\t-\t-\n"},
      {"noms cités tels qu'écrits",
       "CREATE TABLE `clients` (`id` int, `date_naissance` date);\n"
       "INSERT INTO `clients` VALUES (1,'1970-05-04'),(2,'1965-11-30');\n",
       std::nullopt,
       {},
       "`clients`.`date_naissance`\t1965-11-30\t1970-05-04\n"},
      {"années hors 1900-2100 et sur un chiffre",
       "CREATE TABLE T (a DATE);\nINSERT INTO T VALUES ('0005-01-02');\nINSERT INTO T VALUES ('9999-12-31');\n",
       std::nullopt,
       {},
       "T.a\t0005-01-02\t9999-12-31\n",
       formatDouteux},
      {"deux scripts",
       "CREATE TABLE T (a DATE);\n",
       "INSERT INTO T VALUES ('2010-10-10');\nINSERT INTO T VALUES ('2009-09-09');\n",
       {},
       "T.a\t2009-09-09\t2010-10-10\n"},
      {"ordre jma",
       "CREATE TABLE T (a DATE);\nINSERT INTO T VALUES ('17/05/2004'), ('1/2/2003');\n",
       std::nullopt,
       {"--ordre", "jma"},
       "T.a\t2003-02-01\t2004-05-17\n"},
      {"millésime implicite",
       "CREATE TABLE T (a DATE);\nINSERT INTO T VALUES ('04-05-07');\n",
       std::nullopt,
       {"--millesime"},
       "T.a\t2004-05-07\t2004-05-07\n"},
  };
  for (const CasListe& c : cas) {
    SCOPED_TRACE(c.nom);
    std::vector<std::string> args = c.options;
    args.push_back(Fichier("creation.sql", c.creation));
    if (c.inserts) args.push_back(Fichier("inserts.sql", *c.inserts));
    Resultat r = Lancer(args);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.sortie, c.attendu);
    EXPECT_EQ(r.erreur, c.erreur);
  }
}

TEST_F(LigneCommande, ScriptSansColonneDateNeDonneQueLeTexteDEtat) {
  std::string script =
      Fichier("c.sql", "CREATE TABLE T (id INTEGER, nom VARCHAR(10));\nINSERT INTO T VALUES (1, 'a');\n");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{script}, std::vector<std::string>{script, "-o", "out.sql", "--tous"}}) {
    SCOPED_TRACE(args.size());
    Resultat r = Lancer(args);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.sortie, "");
    EXPECT_EQ(r.erreur, aucunChampDate);
    EXPECT_FALSE(fs::exists(Chemin("out.sql")));
  }
}

// --- Mise à jour ----------------------------------------------------------------------------

struct CasMiseAJour {
  const char* nom;
  std::string script;
  std::vector<std::string> options;
  std::string attendu;
};

const std::string deuxTables =
    "CREATE TABLE \"Client\" (id INTEGER, naissance DATE);\n"
    "CREATE TABLE Commande (id INTEGER, dateCde DATE, livraison DATE);\n"
    "INSERT INTO \"Client\" VALUES (1, '1970-01-31');\n"
    "INSERT INTO Commande VALUES (1, '2004-01-31', '2004-02-15');\n";

TEST_F(LigneCommande, MetAJourLesChampsChoisis) {
  const std::string creationClient = "CREATE TABLE \"Client\" (id INTEGER, naissance DATE);";
  const std::string creationCommande = "CREATE TABLE Commande (id INTEGER, dateCde DATE, livraison DATE);";
  const CasMiseAJour cas[] = {
      {"exemple complet, +1 mois, --tous",
       commandes,
       {"--tous", "--decalage", "+1m"},
       Crlf({"CREATE TABLE Commande (id INTEGER, dateCde DATE, montant NUMERIC(10,2), livraison DATETIME);",
             "INSERT INTO Commande VALUES (1, '2004-02-29', 12.5, '2004-03-15');",
             "insert into Commande (livraison, id) values ('2004-04-01',", "2);"})},
      {"sans décalage rien ne change",
       commandes,
       {"--tous"},
       Crlf({"CREATE TABLE Commande (id INTEGER, dateCde DATE, montant NUMERIC(10,2), livraison DATETIME);",
             "INSERT INTO Commande VALUES (1, '2004-01-31', 12.5, '2004-02-15');",
             "insert into Commande (livraison, id) values ('2004-03-01',", "2);"})},
      {"--champ sans casse ni guillemets",
       deuxTables,
       {"--champ", "commande.LIVRAISON", "--decalage", "-1j"},
       Crlf({creationClient, creationCommande, "INSERT INTO \"Client\" VALUES (1, '1970-01-31');",
             "INSERT INTO Commande VALUES (1, '2004-01-31', '2004-02-14');"})},
      {"--champ cité d'une table citée",
       deuxTables,
       {"--champ", "`client`.\"NAISSANCE\"", "--decalage", "+1a"},
       Crlf({creationClient, creationCommande, "INSERT INTO \"Client\" VALUES (1, '1971-01-31');",
             "INSERT INTO Commande VALUES (1, '2004-01-31', '2004-02-15');"})},
      {"--champ répété et forme --champ=",
       deuxTables,
       {"--champ=Client.naissance", "--champ", "Commande.dateCde", "--decalage=+2j"},
       Crlf({creationClient, creationCommande, "INSERT INTO \"Client\" VALUES (1, '1970-02-02');",
             "INSERT INTO Commande VALUES (1, '2004-02-02', '2004-02-15');"})},
      {"--conserver-jour après un an (17 mai 2004 est un lundi)",
       "CREATE TABLE T (a DATE);\nINSERT INTO T VALUES ('2004-05-17');\n",
       {"--tous", "--decalage", "1a", "--conserver-jour"},
       Crlf({"CREATE TABLE T (a DATE);", "INSERT INTO T VALUES ('2005-05-23');"})},
      {"ordre jma et millésime",
       "CREATE TABLE T (a DATE);\nINSERT INTO T VALUES ('17/05/04'), (NULL);\n",
       {"--tous", "--ordre", "jma", "--millesime", "--decalage", "+10j"},
       Crlf({"CREATE TABLE T (a DATE);", "INSERT INTO T VALUES ('27/05/2004'), (NULL);"})},
      {"fins de ligne CR LF, LF et dernière ligne sans fin",
       "CREATE TABLE T (a DATE);\r\n-- rien\n\nINSERT INTO T VALUES ('2004-12-31');",
       {"--tous", "--decalage", "+1j"},
       Crlf({"CREATE TABLE T (a DATE);", "-- rien", "", "INSERT INTO T VALUES ('2005-01-01');"})},
  };
  for (const CasMiseAJour& c : cas) {
    SCOPED_TRACE(c.nom);
    std::vector<std::string> args = c.options;
    args.push_back(Fichier("script.sql", c.script));
    args.push_back("-o");
    args.push_back("sortie.sql");
    Resultat r = Lancer(args);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.sortie, "");
    EXPECT_EQ(r.erreur, "");
    EXPECT_EQ(Lire(Chemin("sortie.sql")), c.attendu);
  }
}

TEST_F(LigneCommande, FormesDeLaSortie) {
  std::string script = Fichier("script.sql", commandes);
  const std::string attendu =
      Crlf({"CREATE TABLE Commande (id INTEGER, dateCde DATE, montant NUMERIC(10,2), livraison DATETIME);",
            "INSERT INTO Commande VALUES (1, '2004-01-30', 12.5, '2004-02-14');",
            "insert into Commande (livraison, id) values ('2004-02-29',", "2);"});
  struct {
    const char* nom;
    std::vector<std::string> args;
  } cas[] = {
      {"-o F", {"-o", "f.sql", "--tous", "--decalage", "-1j", script}},
      {"-oF", {"-of.sql", "--tous", "--decalage", "-1j", script}},
      {"--sortie F", {"--sortie", "f.sql", "--tous", "--decalage", "-1j", script}},
      {"--sortie=F", {"--sortie=f.sql", "--tous", "--decalage", "-1j", script}},
      {"options après les noms", {script, "--tous", "-o", "f.sql", "--decalage", "-1j"}},
      {"options entre les noms", {script, "--tous", script, "--decalage", "-1j", "-o", "f.sql"}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    Resultat r = Lancer(c.args);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.erreur, "");
    EXPECT_EQ(Lire(Chemin("f.sql")), attendu);
    fs::remove(Chemin("f.sql"));
  }

  SCOPED_TRACE("-o - : le script sur la sortie standard");
  Resultat r = Lancer({script, "-o", "-", "--tous", "--decalage", "-1j"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.erreur, "");
  EXPECT_EQ(r.sortie, attendu);
}

TEST_F(LigneCommande, DoubleTiretTermineLesOptions) {
  Fichier("-t.sql", "CREATE TABLE T (a DATE);\nINSERT INTO T VALUES ('2004-05-17');\n");
  Resultat r = Lancer({"--", "-t.sql"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.sortie, "T.a\t2004-05-17\t2004-05-17\n");
}

TEST_F(LigneCommande, SortieSurLeScriptLuLeMetAJourSansRienPerdre) {
  std::string script = Fichier("script.sql", commandes);
  Resultat r = Lancer({script, "-o", script, "--champ", "Commande.dateCde", "--decalage", "+1j"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(Lire(script),
            Crlf({"CREATE TABLE Commande (id INTEGER, dateCde DATE, montant NUMERIC(10,2), livraison DATETIME);",
                  "INSERT INTO Commande VALUES (1, '2004-02-01', 12.5, '2004-02-15');",
                  "insert into Commande (livraison, id) values ('2004-03-01',", "2);"}));
  EXPECT_EQ(Contenu(), std::vector<std::string>{"script.sql"});
}

// --- Compte rendu de fin -----------------------------------------------------------------------

TEST_F(LigneCommande, CompteRenduDesDatesDouteusesOuInvalides) {
  struct {
    const char* nom;
    std::string valeurs;
    std::vector<std::string> options;
    int code;
    std::string erreur;
    std::string sortie;  // ligne INSERT écrite, ou liste des intervalles
  } cas[] = {
      {"date invalide gardée telle quelle : code 3",
       "('2004-02-30'), ('2004-05-17')",
       {"-o", "out.sql", "--tous", "--decalage", "+1j"},
       3,
       datesInvalides,
       "INSERT INTO T VALUES ('2004-02-30'), ('2004-05-18');"},
      {"année hors 1900-2100 : avertissement, code 0",
       "('1850-06-01')",
       {"-o", "out.sql", "--tous", "--decalage", "+1j"},
       0,
       formatDouteux,
       "INSERT INTO T VALUES ('1850-06-02');"},
      {"les deux : seule l'invalidité est dite",
       "('1850-06-01'), ('x')",
       {"-o", "out.sql", "--tous", "--decalage", "+1j"},
       3,
       datesInvalides,
       "INSERT INTO T VALUES ('1850-06-02'), ('x');"},
      {"analyse : avertissement sur le format", "('1850-06-01')", {}, 0, formatDouteux, ""},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    std::vector<std::string> args = c.options;
    args.push_back(Fichier("s.sql", "CREATE TABLE T (a DATE);\nINSERT INTO T VALUES " + c.valeurs + ";\n"));
    Resultat r = Lancer(args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.erreur, c.erreur);
    if (c.options.empty())
      EXPECT_EQ(r.sortie, "T.a\t1850-06-01\t1850-06-01\n");
    else
      EXPECT_EQ(Lire(Chemin("out.sql")), Crlf({"CREATE TABLE T (a DATE);", c.sortie}));
  }
}

// --- Erreurs --------------------------------------------------------------------------------

TEST_F(LigneCommande, MauvaiseUtilisationDonneLeCode2) {
  std::string script = Fichier("script.sql", commandes);
  struct {
    const char* nom;
    std::vector<std::string> args;
    std::string message;  // partie attendue du message
  } cas[] = {
      {"option inconnue", {script, "--inconnue"}, "option inconnue « --inconnue »"},
      {"option courte inconnue", {"-x", script}, "option inconnue « -x »"},
      {"option sans sa valeur", {script, "--ordre"}, "l'option « --ordre » demande une valeur"},
      {"-o sans valeur en dernier", {script, "-o"}, "l'option « -o » demande une valeur"},
      {"valeur donnée à un drapeau",
       {script, "--tous=oui", "-o", "out.sql"},
       "l'option « --tous » ne prend pas de valeur"},
      {"aucun script", {"--tous", "-o", "out.sql"}, "script de création manquant"},
      {"trois scripts", {script, script, script}, "trop de scripts"},
      {"-o sans --champ ni --tous", {script, "-o", "out.sql"}, "--sortie demande --champ ou --tous"},
      {"--champ sans -o", {script, "--champ", "Commande.dateCde"}, "--champ et --tous demandent --sortie"},
      {"ordre inconnu", {script, "--ordre", "mja"}, "ordre inconnu « mja »"},
      {"décalage sans unité", {script, "--tous", "-o", "out.sql", "--decalage", "3"}, "décalage invalide « 3 »"},
      {"unité inconnue", {script, "--tous", "-o", "out.sql", "--decalage", "+3s"}, "décalage invalide « +3s »"},
      {"décalage sans nombre", {script, "--tous", "-o", "out.sql", "--decalage", "-j"}, "décalage invalide « -j »"},
      {"deux signes", {script, "--tous", "-o", "out.sql", "--decalage", "+-3j"}, "décalage invalide « +-3j »"},
      {"nombre au-delà de 32 bits",
       {script, "--tous", "-o", "out.sql", "--decalage", "2147483648j"},
       "décalage trop grand « 2147483648j »"},
      {"champ inconnu, les champs listés",
       {script, "-o", "out.sql", "--champ", "Commande.id"},
       "champ inconnu « Commande.id » ; champs du script :\n  Commande.dateCde\n  Commande.livraison\n"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    Resultat r = Lancer(c.args);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.sortie, "");
    EXPECT_NE(r.erreur.find("morvelle-cli : " + c.message), std::string::npos) << r.erreur;
    EXPECT_NE(r.erreur.find("morvelle-cli --aide"), std::string::npos);
    EXPECT_FALSE(fs::exists(Chemin("out.sql")));
  }
}

TEST_F(LigneCommande, LePlusGrandDecalageAdmisPasse) {
  std::string script = Fichier("script.sql", "CREATE TABLE T (a DATE);\nINSERT INTO T VALUES ('2004-05-17');\n");
  Resultat r = Lancer({script, "--tous", "-o", "out.sql", "--decalage", "-2147483647j"});
  // Le décalage sort du calendrier : la valeur reste, mais l'option était bonne.
  EXPECT_EQ(r.code, 3);
  EXPECT_EQ(r.erreur, datesInvalides);
}

TEST_F(LigneCommande, AideSurLaSortieStandard) {
  for (const char* option : {"-h", "--aide"}) {
    SCOPED_TRACE(option);
    Resultat r = Lancer({option, "--inconnue"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.sortie.rfind("Usage : morvelle-cli [OPTIONS] CREATION [INSERTS]\n", 0), 0u);
    EXPECT_EQ(r.erreur, "");
  }
}

TEST_F(LigneCommande, EchecDeFichierDonneLeCode1EtLaisseLaSortieIntacte) {
  std::string script = Fichier("script.sql", commandes);
  Fichier("ancienne.sql", "ancien contenu\n");
  struct {
    const char* nom;
    std::vector<std::string> args;
    std::string erreur;
  } cas[] = {
      {"script de création manquant", {"absent.sql"}, "Fichier introuvable.\n"},
      {"script des insertions manquant", {script, "absent.sql"}, "Fichier introuvable.\n"},
      {"insertions manquantes, sortie existante",
       {script, "absent.sql", "-o", "ancienne.sql", "--tous"},
       "Fichier introuvable.\n"},
      {"dossier de la sortie manquant", {script, "-o", "nulle-part/out.sql", "--tous"}, "Nom de fichier incorrect.\n"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    Resultat r = Lancer(c.args);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.sortie, "");
    EXPECT_EQ(r.erreur, c.erreur);
    EXPECT_EQ(Lire(Chemin("ancienne.sql")), "ancien contenu\n");
    EXPECT_EQ(Contenu(), (std::vector<std::string>{"ancienne.sql", "script.sql"}));
  }
}

// --- Avancement -----------------------------------------------------------------------------

TEST_F(LigneCommande, AvancementSurDemandeSeulement) {
  std::string script = Fichier("script.sql", commandes);
  struct {
    const char* nom;
    std::vector<std::string> args;
    bool progres;
  } cas[] = {
      {"hors terminal : éteint", {script}, false},
      {"--progres en analyse", {script, "--progres"}, true},
      {"--progres en mise à jour", {"--progres", script, "-o", "out.sql", "--tous"}, true},
      {"--sans-progres l'emporte en dernier", {script, "--progres", "--sans-progres"}, false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    Resultat r = Lancer(c.args);
    EXPECT_EQ(r.code, 0);
    if (c.progres) {
      // La dernière ligne montrée est la dernière lue, suivie d'une fin de ligne.
      ASSERT_GE(r.erreur.size(), 2u);
      EXPECT_EQ(r.erreur.front(), '\r');
      EXPECT_TRUE(r.erreur.ends_with("\rTraitement ligne 4 (100 %)\n")) << r.erreur;
    } else {
      EXPECT_EQ(r.erreur, "");
    }
  }
}

}  // namespace
