// Mémoire de morvelle-cli sur des scripts hors normes : des blancs, un commentaire ou une chaîne
// immenses dans une tête d'INSERT, des noms démesurés, des fins de ligne sans fin dans une rangée.
// Le script arrive par un tube depuis un fil qui l'engendre par morceaux (le test ne le tient pas
// en mémoire) ; le pic de l'outil est lu par wait4.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr std::uint64_t Mio = std::uint64_t{1} << 20;
// La mémoire de l'outil tout entier, quel que soit le script.
constexpr long picMaxKo = 64 * 1024;

// Un script : un début, un motif répété jusqu'à `taille` octets, une fin.
struct Script {
  const char* nom;
  std::string debut;
  std::string motif;
  std::uint64_t taille;
  std::string fin;
  std::string finSortie;  // ce par quoi finit le script écrit
  std::string erreur;     // attendu dans la sortie d'erreur
};

void EcrireTout(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t k = write(fd, p, n);
    if (k <= 0) return;  // l'outil a fermé son entrée
    p += k;
    n -= static_cast<std::size_t>(k);
  }
}

void Engendrer(int fd, const Script& s) {
  EcrireTout(fd, s.debut.data(), s.debut.size());
  std::string bloc;
  while (bloc.size() < Mio) bloc += s.motif;
  for (std::uint64_t n = 0; n < s.taille;) {
    const std::size_t part = static_cast<std::size_t>(std::min<std::uint64_t>(bloc.size(), s.taille - n));
    EcrireTout(fd, bloc.data(), part);
    n += part;
  }
  EcrireTout(fd, s.fin.data(), s.fin.size());
  close(fd);
}

struct Mesure {
  int code = -1;
  long picKo = 0;
  std::string finSortie;  // les derniers octets écrits
  std::string erreur;
};

std::string LireTout(int fd, std::size_t garder) {
  std::string texte;
  char tampon[1 << 16];
  for (;;) {
    const ssize_t k = read(fd, tampon, sizeof tampon);
    if (k <= 0) break;
    texte.append(tampon, static_cast<std::size_t>(k));
    if (texte.size() > 2 * garder) texte.erase(0, texte.size() - garder);
  }
  close(fd);
  if (texte.size() > garder) texte.erase(0, texte.size() - garder);
  return texte;
}

Mesure Lancer(const Script& s, const std::vector<std::string>& options) {
  int entree[2], sortie[2], erreur[2];
  if (pipe2(entree, O_CLOEXEC) != 0 || pipe2(sortie, O_CLOEXEC) != 0 || pipe2(erreur, O_CLOEXEC) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(entree[0], 0);
    dup2(sortie[1], 1);
    dup2(erreur[1], 2);
    std::vector<std::string> mots = {MORVELLE_CLI};
    mots.insert(mots.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& m : mots) argv.push_back(m.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(entree[0]);
  close(sortie[1]);
  close(erreur[1]);
  Mesure m;
  std::thread ecrivain(Engendrer, entree[1], std::cref(s));
  std::string err;
  std::thread lecteurErreur([&] { err = LireTout(erreur[0], 4096); });
  m.finSortie = LireTout(sortie[0], 256);
  ecrivain.join();
  lecteurErreur.join();
  m.erreur = err;
  int etat = 0;
  rusage usage{};
  if (wait4(pid, &etat, 0, &usage) != pid) return m;
  m.code = WIFEXITED(etat) ? WEXITSTATUS(etat) : 128 + WTERMSIG(etat);
  m.picKo = usage.ru_maxrss;
  return m;
}

const std::string creation = "CREATE TABLE t (id INTEGER, d DATE);\n";
const std::string derniere = "INSERT INTO t VALUES (2,'2004-02-01');\n";
const std::string derniereEcrite = "INSERT INTO t VALUES (2,'2004-02-02');\r\n";
const std::string nonLue = "ligne 2\tTable?\t(instruction non lue : en-tête trop long)";

TEST(MemoireBornee, LePicResteSousSoixanteQuatreMoQuelQueSoitLeScript) {
  // Les tailles dépassent de loin la borne : retenu, le texte la franchirait.
  const Script scripts[] = {
      {"blancs avant VALUES", creation + "INSERT INTO t", " ", 96 * Mio, " VALUES (1,'2004-01-31');\n" + derniere,
       "'2004-02-01');\r\n" + derniereEcrite, ""},
      {"commentaire avant VALUES", creation + "INSERT INTO t /*", "commentaire ", 96 * Mio,
       "*/ VALUES (1,'2004-01-31');\n" + derniere, "'2004-02-01');\r\n" + derniereEcrite, ""},
      {"INSERT … SELECT d'une chaîne", creation + "INSERT INTO t SELECT 1, '", "x", 96 * Mio, "';\n" + derniere,
       "';\r\n" + derniereEcrite, ""},
      {"nom de table", creation + "INSERT INTO t", "x", 96 * Mio, " VALUES (1,'2004-01-31');\n" + derniere,
       "'2004-01-31');\r\n" + derniereEcrite, nonLue},
      {"nom de colonne", creation + "INSERT INTO t (id, d", "x", 96 * Mio, ") VALUES (1,'2004-01-31');\n" + derniere,
       "'2004-01-31');\r\n" + derniereEcrite, nonLue},
      {"liste de noms", creation + "INSERT INTO t (id", ",d", 64 * Mio, ") VALUES (1,'2004-01-31');\n" + derniere,
       "'2004-01-31');\r\n" + derniereEcrite, nonLue},
      {"fins de ligne avant une date", creation + "INSERT INTO t VALUES (1,", "\n", 8 * Mio,
       "'2004-01-31');\n" + derniere, "\r\n'2004-02-01');\r\n" + derniereEcrite, ""},
      {"nom de colonne fait de mots collés", "CREATE TABLE t (id INTEGER, ", "a.", 64 * Mio,
       "a DATE, d DATE);\nINSERT INTO t VALUES (1,2,'2004-01-31');\n", "INSERT INTO t VALUES (1,2,'2004-02-01');\r\n",
       ""},
      {"CR LF avant une date", creation + "INSERT INTO t VALUES (1,", "\r\n", 8 * Mio, "'2004-01-31');\n" + derniere,
       "\r\n'2004-02-01');\r\n" + derniereEcrite, ""},
  };
  std::signal(SIGPIPE, SIG_IGN);  // l'outil peut fermer son entrée avant la fin
  for (const Script& s : scripts) {
    SCOPED_TRACE(s.nom);
    const Mesure m = Lancer(s, {"--tous", "--decalage", "+1j", "-o", "-", "-"});
    EXPECT_EQ(m.code, s.erreur.empty() ? 0 : 3) << m.erreur;
    EXPECT_NE(m.erreur.find(s.erreur), std::string::npos) << m.erreur;
    ASSERT_GE(m.finSortie.size(), s.finSortie.size());
    EXPECT_EQ(m.finSortie.substr(m.finSortie.size() - s.finSortie.size()), s.finSortie);
    EXPECT_LE(m.picKo, picMaxKo);
  }
}

}  // namespace
