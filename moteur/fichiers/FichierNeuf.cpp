#include "moteur/fichiers/FichierNeuf.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>

#include "moteur/fichiers/ErreurFichier.h"

namespace morvelle {

namespace {

constexpr int nbEssaisNom = 100;

// Nom court, sans rapport avec celui de la cible : une cible au nom de 255 octets reste possible.
std::filesystem::path NomTemporaire(const std::filesystem::path& dossier) {
  static constexpr char chiffres[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  thread_local std::mt19937_64 alea(std::random_device{}());
  std::string nom = ".mv-";
  for (int i = 0; i < 6; ++i) nom.push_back(chiffres[alea() % 36]);
  return dossier / nom;
}

std::filesystem::path DossierDe(const std::filesystem::path& cible) {
  std::filesystem::path dossier = cible.parent_path();
  return dossier.empty() ? std::filesystem::path(".") : dossier;
}

// Ces numéros disent que le système de fichiers (ou le noyau) ne connaît pas O_TMPFILE.
bool SansFichierAnonyme(int numero) { return numero == EOPNOTSUPP || numero == EISDIR || numero == EINVAL; }

// Donne un nom au fichier sans nom ouvert en `fd`. /proc/self/fd sert à tout utilisateur ;
// AT_EMPTY_PATH, quand /proc manque, demande un droit que seul root a d'ordinaire.
bool Lier(int fd, const std::filesystem::path& nom) {
  char lien[32];
  std::snprintf(lien, sizeof lien, "/proc/self/fd/%d", fd);
  if (linkat(AT_FDCWD, lien, AT_FDCWD, nom.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno != ENOENT) return false;
  return linkat(fd, "", AT_FDCWD, nom.c_str(), AT_EMPTY_PATH) == 0;
}

}  // namespace

void FichierNeuf::Creer(const std::filesystem::path& cible, mode_t droits) {
  Supprimer();
  cible_ = cible;
  const std::filesystem::path dossier = DossierDe(cible);
  if (anonymeAutorise_) {
    fd_ = open(dossier.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, droits);
    if (fd_ >= 0) {
      anonyme_ = true;
      return;
    }
    if (!SansFichierAnonyme(errno)) throw ErreurFichier(errno, cible);
  }
  anonyme_ = false;
  for (int essai = 0; essai < nbEssaisNom; ++essai) {
    std::filesystem::path nom = NomTemporaire(dossier);
    fd_ = open(nom.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, droits);
    if (fd_ >= 0) {
      temporaire_ = std::move(nom);
      return;
    }
    if (errno != EEXIST) throw ErreurFichier(errno, cible);
  }
  throw ErreurFichier(EEXIST, cible);
}

void FichierNeuf::Nommer() {
  if (fd_ < 0) throw ErreurFichier(EBADF, cible_);
  if (anonyme_) {
    // Un lien direct sur la cible échouerait quand elle existe : le rename qui suit remplace
    // d'un coup.
    const std::filesystem::path dossier = DossierDe(cible_);
    for (int essai = 0;; ++essai) {
      std::filesystem::path nom = NomTemporaire(dossier);
      if (Lier(fd_, nom)) {
        temporaire_ = std::move(nom);
        break;
      }
      if (errno != EEXIST || essai + 1 == nbEssaisNom) Echouer(errno);
    }
  }
  // Fermé avant le rename : une erreur d'écriture que seul close() rapporte laisse la cible.
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0 && errno != EINTR) Echouer(errno);
  if (rename(temporaire_.c_str(), cible_.c_str()) != 0) Echouer(errno);
  temporaire_.clear();
}

void FichierNeuf::Supprimer() noexcept {
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
  if (!temporaire_.empty()) {
    unlink(temporaire_.c_str());
    temporaire_.clear();
  }
  anonyme_ = false;
}

void FichierNeuf::Echouer(int numero) {
  Supprimer();
  throw ErreurFichier(numero, cible_);
}

}  // namespace morvelle
