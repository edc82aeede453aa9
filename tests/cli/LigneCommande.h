// Banc des tests de bout en bout de morvelle-cli : le vrai binaire lancé dans un dossier jetable,
// sa sortie standard, sa sortie d'erreur et son code de sortie relevés.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace morvelle::test {

namespace fs = std::filesystem;

struct Resultat {
  int code = -1;
  std::string sortie;
  std::string erreur;
};

inline std::string Lire(const fs::path& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

inline void Ecrire(const fs::path& chemin, const std::string& contenu) {
  std::ofstream f(chemin, std::ios::binary);
  f << contenu;
}

// Lignes du script de sortie : chacune finit par CR LF.
inline std::string Crlf(std::initializer_list<std::string> lignes) {
  std::string texte;
  for (const std::string& l : lignes) texte += l + "\r\n";
  return texte;
}

inline const std::string aucunChampDate = "Ce script ne contient pas de champ de type \"date\"...\n";
inline const std::string datesInvalides =
    "Mauvais format de date ou date invalide : des mises à jour n'ont pas été faites\n";
inline const std::string formatDouteux = "Attention, le format date choisi n'est peut-être pas le bon\n";

inline std::string CompresserGzip(const std::string& texte) {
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
inline std::string DecompresserGzip(const std::string& octets) {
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

// Un descripteur de plus ouvert pour l'outil (après l'entrée et les sorties standard, qu'il
// peut remplacer) : `n` ouvert sur `chemin` avec les drapeaux d'open donnés.
struct Redirection {
  int n;
  std::string chemin;
  int drapeaux;
};

struct Lancement {
  std::string entree = "/dev/null";  // entrée standard
  // En root, l'outil tourne en « nobody » (65534) : un refus d'accès se voit aussi en root.
  bool sansPrivileges = false;
  std::vector<Redirection> redirections = {};
  // Taille des fichiers que l'outil écrit au plus (ulimit -f) : un outil qui lirait sa propre
  // sortie s'arrête là.
  rlim_t limiteFichiers = RLIM_INFINITY;
  // Programme qui lance l'outil (strace…), avec ses options.
  std::vector<std::string> enveloppe = {};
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
      for (const Redirection& r : l.redirections) {
        const int fd = open(r.chemin.c_str(), r.drapeaux | O_CLOEXEC, 0644);
        if (fd < 0 || dup2(fd, r.n) < 0) _exit(126);
        close(fd);
      }
      const rlimit limite{l.limiteFichiers, l.limiteFichiers};
      if (setrlimit(RLIMIT_FSIZE, &limite) != 0) _exit(126);
      const uid_t personne = 65534;
      if (l.sansPrivileges && geteuid() == 0 &&
          (setgroups(0, nullptr) != 0 || setresgid(personne, personne, personne) != 0 ||
           setresuid(personne, personne, personne) != 0))
        _exit(125);
      if (chdir(dossier_.c_str()) != 0) _exit(126);
      if (!l.enveloppe.empty()) {
        // Sous ptrace (strace), LeakSanitizer ne peut pas travailler : la construction sous
        // les sanitizers s'arrêterait là.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string options = std::string(asan != nullptr ? asan : "") + ":detect_leaks=0";
        setenv("ASAN_OPTIONS", options.c_str(), 1);
      }
      // « PID » dans un argument : le numéro de l'outil, que exec garde.
      std::vector<std::string> mots = l.enveloppe;
      mots.push_back(programme);
      for (std::string a : args) {
        if (const std::size_t p = a.find("PID"); p != std::string::npos) a.replace(p, 3, std::to_string(getpid()));
        mots.push_back(std::move(a));
      }
      std::vector<char*> argv;
      for (std::string& m : mots) argv.push_back(m.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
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

  // Un gros script (64 Mio) : la passe dure assez pour qu'un geste du test tombe en plein milieu.
  void EcrireGrosScript(const std::string& nom) const {
    std::string bloc;
    for (int k = 0; bloc.size() < (1 << 16); ++k)
      bloc += "INSERT INTO T VALUES (" + std::to_string(k) +
              ", '2004-01-31', 'texte de la ligne', '2004-02-29 10:00:00');\n";
    std::ofstream f(Chemin(nom), std::ios::binary);
    f << "CREATE TABLE T (id INTEGER, a DATE, s TEXT, b DATETIME);\n";
    for (std::size_t n = 0; n < (std::size_t{64} << 20); n += bloc.size()) f << bloc;
  }

  // Attend que l'outil lancé en `pid` ait commencé sa passe : sa première ligne d'avancement
  // (--progres) vient après le premier bloc lu.
  void AttendrePasse() const {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (Lire(Chemin(".erreur")).find("Traitement ligne") == std::string::npos &&
           std::chrono::steady_clock::now() < limite)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  fs::path dossier_;
};

}  // namespace morvelle::test
