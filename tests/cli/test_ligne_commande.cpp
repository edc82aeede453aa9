// morvelle-cli de bout en bout : sortie standard, sortie d'erreur, code de sortie et octets du
// script écrit.
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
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

struct Lancement {
  std::string entree = "/dev/null";  // entrée standard
  // En root, l'outil tourne en « nobody » (65534) : un refus d'accès se voit aussi en root.
  bool sansPrivileges = false;
};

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
  pid_t Demarrer(const std::vector<std::string>& args, const Lancement& l = {}) const {
    const fs::path sortie = dossier_ / ".sortie", erreur = dossier_ / ".erreur";
    std::string programme = MORVELLE_CLI;
    if (l.sansPrivileges && geteuid() == 0) {
      // Une copie dans le dossier du test : nobody n'a peut-être pas accès au dossier de construction.
      programme = (dossier_ / ".morvelle-cli").string();
      fs::copy_file(MORVELLE_CLI, programme, fs::copy_options::overwrite_existing);
      fs::permissions(dossier_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    }
    pid_t pid = fork();
    if (pid == 0) {
      int in = open(l.entree.c_str(), O_RDONLY);
      int out = open(sortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int err = open(erreur.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (in < 0 || out < 0 || err < 0) _exit(126);
      dup2(in, 0);
      dup2(out, 1);
      dup2(err, 2);
      const uid_t personne = 65534;
      if (l.sansPrivileges && geteuid() == 0 &&
          (setgroups(0, nullptr) != 0 || setresgid(personne, personne, personne) != 0 ||
           setresuid(personne, personne, personne) != 0))
        _exit(125);
      if (chdir(dossier_.c_str()) != 0) _exit(126);
      std::vector<char*> argv;
      argv.push_back(programme.data());
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(programme.c_str(), argv.data());
      _exit(127);
    }
    return pid;
  }

  // Attend la fin de l'outil, au plus `delai` : au-delà il est tué et le code vaut -1 (bloqué).
  Resultat Attendre(pid_t pid, std::chrono::seconds delai = std::chrono::seconds(60)) const {
    Resultat r;
    int etat = 0;
    const auto limite = std::chrono::steady_clock::now() + delai;
    pid_t fini = 0;
    while ((fini = waitpid(pid, &etat, WNOHANG)) == 0 && std::chrono::steady_clock::now() < limite)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (fini == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, &etat, 0);
      r.code = -1;
    } else {
      r.code = WIFEXITED(etat) ? WEXITSTATUS(etat) : 128 + WTERMSIG(etat);
    }
    const fs::path sortie = dossier_ / ".sortie", erreur = dossier_ / ".erreur";
    r.sortie = Lire(sortie);
    r.erreur = Lire(erreur);
    fs::remove(sortie);
    fs::remove(erreur);
    fs::remove(dossier_ / ".morvelle-cli");
    return r;
  }

  Resultat Lancer(const std::vector<std::string>& args, const Lancement& l = {}) const {
    return Attendre(Demarrer(args, l));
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
       datesInvalides + "ligne 2\tT.a\t'2004-02-30'\n",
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
       datesInvalides + "ligne 2\tT.a\t'x'\n",
       "INSERT INTO T VALUES ('1850-06-02'), ('x');"},
      {"analyse : avertissement sur le format", "('1850-06-01')", {}, 0, formatDouteux, ""},
      {"instruction qui ne se lit pas : code 3",
       "",
       {"-o", "out.sql", "--tous", "--decalage", "+1j"},
       3,
       datesInvalides + "ligne 2\tT\t(instruction non lue)\n",
       "INSERT INTO T VALUES ;"},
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
  EXPECT_EQ(r.erreur, datesInvalides + "ligne 2\tT.a\t'2004-05-17'\n");
}

TEST_F(LigneCommande, AuPlusVingtValeursNonConvertiesPuisLeCompteDesAutres) {
  std::string script = "CREATE TABLE T (id INTEGER, a DATE, b DATE);\n";
  for (int k = 1; k <= 12; ++k)
    script += "INSERT INTO T VALUES (" + std::to_string(k) + ", '2004-02-3" + std::to_string(k % 2) + "', 'b" +
              std::to_string(k) + "');\n";
  Resultat r = Lancer({Fichier("s.sql", script), "--tous", "-o", "out.sql", "--decalage", "+1j"});
  EXPECT_EQ(r.code, 3);
  // Ligne de l'entrée, champ et valeur telle qu'écrite, dans l'ordre du script : 24 valeurs.
  std::string attendu = datesInvalides;
  int n = 0;
  for (int k = 1; k <= 12; ++k) {
    const std::string ligne = "ligne " + std::to_string(k + 1);
    for (const std::string& champ :
         {"T.a\t'2004-02-3" + std::to_string(k % 2) + "'", "T.b\t'b" + std::to_string(k) + "'"})
      if (n++ < 20) attendu += ligne + "\t" + champ + "\n";
  }
  attendu += "\u2026 et 4 autres valeurs non converties\n";
  EXPECT_EQ(r.erreur, attendu);
}

TEST_F(LigneCommande, AideSurLaSortieStandard) {
  for (const char* option : {"-h", "--aide", "--help"}) {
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

// --- Version et horodatages ----------------------------------------------------------------------

TEST_F(LigneCommande, VersionSurLaSortieStandard) {
  Resultat r = Lancer({"--version", "--inconnue"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.sortie.rfind("morvelle-cli ", 0), 0u) << r.sortie;
  EXPECT_EQ(std::count(r.sortie.begin(), r.sortie.end(), '\n'), 1) << r.sortie;
  EXPECT_EQ(r.erreur, "");
}

TEST_F(LigneCommande, HorodatagesCommeColonnesDateSurDemande) {
  const std::string script = Fichier(
      "s.sql", "CREATE TABLE T (a TIMESTAMP, b DATE);\nINSERT INTO T VALUES ('2004-01-31 10:00:00', '2004-01-31');\n");
  struct {
    const char* nom;
    std::vector<std::string> options;
    std::string liste;
    std::string ligne;
  } cas[] = {
      {"sans --horodatages : seule la colonne DATE",
       {},
       "T.b\t2004-01-31\t2004-01-31\n",
       "INSERT INTO T VALUES ('2004-01-31 10:00:00', '2004-02-01');"},
      {"--horodatages : la colonne TIMESTAMP aussi",
       {"--horodatages"},
       "T.a\t2004-01-31\t2004-01-31\nT.b\t2004-01-31\t2004-01-31\n",
       "INSERT INTO T VALUES ('2004-02-01 10:00:00', '2004-02-01');"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    std::vector<std::string> args = c.options;
    args.push_back(script);
    Resultat liste = Lancer(args);
    EXPECT_EQ(liste.code, 0);
    EXPECT_EQ(liste.sortie, c.liste);
    args.insert(args.end(), {"--tous", "--decalage", "+1j", "-o", "out.sql"});
    Resultat maj = Lancer(args);
    EXPECT_EQ(maj.code, 0);
    EXPECT_EQ(Lire(Chemin("out.sql")), Crlf({"CREATE TABLE T (a TIMESTAMP, b DATE);", c.ligne}));
  }
}

// --- Tubes, entrée standard, fichiers compressés ------------------------------------------------

const std::string commandesPlus1j =
    Crlf({"CREATE TABLE Commande (id INTEGER, dateCde DATE, montant NUMERIC(10,2), livraison DATETIME);",
          "INSERT INTO Commande VALUES (1, '2004-02-01', 12.5, '2004-02-16');",
          "insert into Commande (livraison, id) values ('2004-03-02',", "2);"});
const std::string commandesListe =
    "Commande.dateCde\t2004-01-31\t2004-01-31\nCommande.livraison\t2004-02-15\t2004-03-01\n";

// Écrit `texte` dans le tube nommé `chemin` depuis un autre fil, puis le ferme. Un lecteur qui ne
// vient jamais ne bloque pas le test : l'ouverture attend sans bloquer, au plus le délai donné.
std::thread EcrireTube(const fs::path& chemin, std::string texte) {
  return std::thread([chemin, texte = std::move(texte)] {
    int fd = -1;
    for (int essai = 0; essai < 30000 && fd < 0; ++essai) {
      fd = open(chemin.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (fd < 0) return;
    fcntl(fd, F_SETFL, 0);
    std::string_view reste = texte;
    while (!reste.empty()) {
      const ssize_t n = write(fd, reste.data(), reste.size());
      if (n <= 0) break;
      reste.remove_prefix(static_cast<std::size_t>(n));
    }
    close(fd);
  });
}

TEST_F(LigneCommande, TubeCommeScriptUniqueLuUneSeuleFois) {
  // Un écrivain qui ne passe qu'une fois : une seconde lecture du tube resterait bloquée.
  signal(SIGPIPE, SIG_IGN);
  const fs::path tube = Chemin("script.fifo");
  ASSERT_EQ(mkfifo(tube.c_str(), 0600), 0);
  struct {
    const char* nom;
    std::vector<std::string> args;
    std::string sortie;
  } cas[] = {
      {"liste des intervalles", {tube.string()}, commandesListe},
      {"mise à jour", {tube.string(), "--tous", "--decalage", "+1j", "-o", "out.sql"}, ""},
      {"mise à jour, même tube nommé deux fois",
       {tube.string(), tube.string(), "--tous", "--decalage", "+1j", "-o", "out.sql"},
       ""},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    std::thread ecrivain = EcrireTube(tube, commandes);
    Resultat r = Attendre(Demarrer(c.args), std::chrono::seconds(30));
    ecrivain.join();
    EXPECT_EQ(r.code, 0) << "-1 : l'outil est resté bloqué";
    EXPECT_EQ(r.erreur, "");
    EXPECT_EQ(r.sortie, c.sortie);
    if (c.sortie.empty()) {
      EXPECT_EQ(Lire(Chemin("out.sql")), commandesPlus1j);
    }
    fs::remove(Chemin("out.sql"));
  }
}

TEST_F(LigneCommande, TiretPourLEntreeStandard) {
  const std::string script = Fichier("script.sql", commandes);
  Resultat liste = Lancer({"-"}, {.entree = script});
  EXPECT_EQ(liste.code, 0);
  EXPECT_EQ(liste.sortie, commandesListe);
  Resultat maj = Lancer({"-", "--tous", "--decalage", "+1j", "-o", "out.sql"}, {.entree = script});
  EXPECT_EQ(maj.code, 0);
  EXPECT_EQ(maj.erreur, "");
  EXPECT_EQ(Lire(Chemin("out.sql")), commandesPlus1j);
}

TEST_F(LigneCommande, TubeNommeEnSortieEcritSurPlace) {
  signal(SIGPIPE, SIG_IGN);
  const fs::path tube = Chemin("sortie.fifo");
  ASSERT_EQ(mkfifo(tube.c_str(), 0600), 0);
  std::string lu;
  std::thread lecteur([&] {
    const int fd = open(tube.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    char tampon[4096];
    ssize_t n;
    while ((n = read(fd, tampon, sizeof tampon)) > 0) lu.append(tampon, static_cast<std::size_t>(n));
    close(fd);
  });
  Resultat r =
      Attendre(Demarrer({Fichier("script.sql", commandes), "--tous", "--decalage", "+1j", "-o", tube.string()}),
               std::chrono::seconds(30));
  if (r.code == -1) {
    // L'outil n'a jamais ouvert le tube : le lecteur attend encore, on le libère.
    const int fd = open(tube.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) close(fd);
  }
  lecteur.join();
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(lu, commandesPlus1j);
  struct stat st {};
  ASSERT_EQ(lstat(tube.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "le tube a été remplacé";
}

std::string CompresserGzip(const std::string& texte) {
  z_stream flux{};
  if (deflateInit2(&flux, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("zlib");
  std::string sortie(deflateBound(&flux, texte.size()), '\0');
  flux.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(texte.data()));
  flux.avail_in = static_cast<uInt>(texte.size());
  flux.next_out = reinterpret_cast<Bytef*>(sortie.data());
  flux.avail_out = static_cast<uInt>(sortie.size());
  if (deflate(&flux, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("zlib");
  sortie.resize(flux.total_out);
  deflateEnd(&flux);
  return sortie;
}

// Tout le texte d'un fichier gzip ; vide s'il est abîmé.
std::string DecompresserGzip(const std::string& octets) {
  z_stream flux{};
  if (inflateInit2(&flux, 15 + 16) != Z_OK) throw std::runtime_error("zlib");
  flux.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(octets.data()));
  flux.avail_in = static_cast<uInt>(octets.size());
  std::string texte;
  char tampon[4096];
  int resultat = Z_OK;
  while (resultat == Z_OK) {
    flux.next_out = reinterpret_cast<Bytef*>(tampon);
    flux.avail_out = sizeof tampon;
    resultat = inflate(&flux, Z_NO_FLUSH);
    texte.append(tampon, sizeof tampon - flux.avail_out);
  }
  inflateEnd(&flux);
  return resultat == Z_STREAM_END ? texte : std::string();
}

std::string CompresserZstd(const std::string& texte) {
  std::string sortie(ZSTD_compressBound(texte.size()), '\0');
  const std::size_t n = ZSTD_compress(sortie.data(), sortie.size(), texte.data(), texte.size(), 3);
  if (ZSTD_isError(n)) throw std::runtime_error("zstd");
  sortie.resize(n);
  return sortie;
}

std::string DecompresserZstd(const std::string& octets) {
  ZSTD_DCtx* dctx = ZSTD_createDCtx();
  ZSTD_inBuffer in{octets.data(), octets.size(), 0};
  std::string texte;
  char tampon[4096];
  std::size_t resultat = 1;
  while (in.pos < in.size) {
    ZSTD_outBuffer out{tampon, sizeof tampon, 0};
    resultat = ZSTD_decompressStream(dctx, &out, &in);
    if (ZSTD_isError(resultat)) break;
    texte.append(tampon, out.pos);
  }
  ZSTD_freeDCtx(dctx);
  return !ZSTD_isError(resultat) && resultat == 0 ? texte : std::string();
}

TEST_F(LigneCommande, ScriptsCompressesLusEtEcrits) {
  struct {
    const char* nom;
    std::string entree;
    std::string octetsEntree;
    std::string sortie;
    std::string (*relire)(const std::string&);
  } cas[] = {
      {".gz lu, .zst écrit", "s.sql.gz", CompresserGzip(commandes), "out.sql.zst", DecompresserZstd},
      {".zst lu, .gz écrit", "s.sql.zst", CompresserZstd(commandes), "out.sql.gz", DecompresserGzip},
      {".GZ en majuscules lu, texte écrit", "s.sql.GZ", CompresserGzip(commandes), "out.sql",
       [](const std::string& t) { return t; }},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    Resultat liste = Lancer({Fichier(c.entree, c.octetsEntree)});
    EXPECT_EQ(liste.code, 0);
    EXPECT_EQ(liste.sortie, commandesListe);
    Resultat r = Lancer({Chemin(c.entree).string(), "--tous", "--decalage", "+1j", "-o", c.sortie});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.erreur, "");
    EXPECT_EQ(c.relire(Lire(Chemin(c.sortie))), commandesPlus1j);
  }
}

// --- Cible de la sortie ------------------------------------------------------------------------

TEST_F(LigneCommande, FormesDeLaCible) {
  const std::string script = Fichier("script.sql", commandes);
  const std::string nomLong = std::string(251, 'n') + ".sql";
  ASSERT_EQ(nomLong.size(), 255u);

  SCOPED_TRACE("nom de 255 octets");
  Resultat r = Lancer({script, "--tous", "--decalage", "+1j", "-o", nomLong});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.erreur, "");
  EXPECT_EQ(Lire(Chemin(nomLong)), commandesPlus1j);
  EXPECT_EQ(Contenu(), (std::vector<std::string>{nomLong, "script.sql"}));
}

TEST_F(LigneCommande, CibleExistanteGardeSesDroits) {
  const std::string script = Fichier("script.sql", commandes);
  for (fs::perms droits : {fs::perms::owner_read | fs::perms::owner_write,
                           fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(droits)));
    Fichier("out.sql", "ancien\n");
    fs::permissions(Chemin("out.sql"), droits);
    Resultat r = Lancer({script, "--tous", "--decalage", "+1j", "-o", "out.sql"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(Lire(Chemin("out.sql")), commandesPlus1j);
    EXPECT_EQ(fs::status(Chemin("out.sql")).permissions(), droits);
  }
}

TEST_F(LigneCommande, LienSymboliqueEnSortieSuivi) {
  const std::string script = Fichier("script.sql", commandes);
  struct {
    const char* nom;
    bool cibleExiste;
  } cas[] = {{"lien vers un fichier existant", true}, {"lien pendant", false}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    fs::create_directory(Chemin("vrai"));
    if (c.cibleExiste) Fichier("vrai/cible.sql", "ancien\n");
    fs::create_symlink("vrai/cible.sql", Chemin("lien.sql"));
    Resultat r = Lancer({script, "--tous", "--decalage", "+1j", "-o", "lien.sql"});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(fs::is_symlink(Chemin("lien.sql")));
    EXPECT_EQ(fs::read_symlink(Chemin("lien.sql")), "vrai/cible.sql");
    EXPECT_EQ(Lire(Chemin("vrai/cible.sql")), commandesPlus1j);
    fs::remove(Chemin("lien.sql"));
    fs::remove_all(Chemin("vrai"));
  }
}

// --- Interruption ------------------------------------------------------------------------------

TEST_F(LigneCommande, SignalPendantLaPasseLaisseLaCibleIntacte) {
  // Un gros script (64 Mio) : la passe dure assez pour que le signal tombe en plein milieu.
  std::string bloc;
  for (int k = 0; bloc.size() < (1 << 16); ++k)
    bloc +=
        "INSERT INTO T VALUES (" + std::to_string(k) + ", '2004-01-31', 'texte de la ligne', '2004-02-29 10:00:00');\n";
  {
    std::ofstream f(Chemin("gros.sql"), std::ios::binary);
    f << "CREATE TABLE T (id INTEGER, a DATE, s TEXT, b DATETIME);\n";
    for (std::size_t n = 0; n < (std::size_t{64} << 20); n += bloc.size()) f << bloc;
  }
  fs::create_directory(Chemin("sortie"));
  const std::string ancien = "ancien contenu\n";
  Fichier("sortie/cible.sql", ancien);
  struct {
    const char* nom;
    int numero;
    int code;
  } cas[] = {{"SIGTERM", SIGTERM, 143}, {"SIGINT", SIGINT, 130}, {"SIGHUP", SIGHUP, 129}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const pid_t pid = Demarrer({"gros.sql", "--tous", "--decalage", "+1m", "--progres", "-o", "sortie/cible.sql"});
    // La première ligne d'avancement vient après le premier bloc lu : la passe est en cours.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (Lire(Chemin(".erreur")).find("Traitement ligne") == std::string::npos &&
           std::chrono::steady_clock::now() < limite)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    kill(pid, c.numero);
    Resultat r = Attendre(pid);
    EXPECT_EQ(r.code, c.code) << r.erreur;
    EXPECT_NE(r.erreur.find("Traitement interrompu\n"), std::string::npos) << r.erreur;
    EXPECT_EQ(Lire(Chemin("sortie/cible.sql")), ancien);
    std::vector<std::string> restes;
    for (const auto& e : fs::directory_iterator(Chemin("sortie"))) restes.push_back(e.path().filename().string());
    EXPECT_EQ(restes, std::vector<std::string>{"cible.sql"});
  }
}

// --- Refus d'accès, aussi en root ----------------------------------------------------------------

TEST_F(LigneCommande, ScriptOuSortieInaccessiblesDonnentLeCode1) {
  const std::string script = Fichier("script.sql", commandes);
  Fichier("illisible.sql", commandes);
  fs::permissions(Chemin("illisible.sql"), fs::perms::none);
  Fichier("lecture-seule.sql", "ancien\n");
  fs::permissions(Chemin("lecture-seule.sql"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::create_directory(Chemin("protege"));
  fs::permissions(Chemin("protege"), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  fs::create_directory(Chemin("dossier.sql"));
  struct {
    const char* nom;
    std::vector<std::string> args;
    bool sansPrivileges;
    std::string erreur;  // vide : seul le code compte
  } cas[] = {
      {"script illisible", {"illisible.sql"}, true, "Accès au fichier refusé.\n"},
      {"sortie dans un dossier protégé",
       {script, "--tous", "-o", "protege/out.sql"},
       true,
       "Accès au fichier refusé.\n"},
      {"sortie en lecture seule", {script, "--tous", "-o", "lecture-seule.sql"}, true, "Accès au fichier refusé.\n"},
      {"script sous un fichier", {"script.sql/x.sql"}, false, "Nom de fichier incorrect.\n"},
      {"sortie sous un fichier", {script, "--tous", "-o", "script.sql/out.sql"}, false, "Nom de fichier incorrect.\n"},
      {"script qui est un dossier", {"dossier.sql"}, false, ""},
      {"sortie qui est un dossier", {script, "--tous", "-o", "dossier.sql"}, false, ""},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    Resultat r = Lancer(c.args, {.sansPrivileges = c.sansPrivileges});
    EXPECT_EQ(r.code, 1) << r.erreur;
    EXPECT_EQ(r.sortie, "");
    if (c.erreur.empty())
      EXPECT_FALSE(r.erreur.empty());
    else
      EXPECT_EQ(r.erreur, c.erreur);
    EXPECT_EQ(Lire(Chemin("lecture-seule.sql")), "ancien\n");
    EXPECT_TRUE(fs::is_empty(Chemin("protege")));
    EXPECT_TRUE(fs::is_empty(Chemin("dossier.sql")));
    EXPECT_EQ(Lire(script), commandes);
  }
}

}  // namespace
