#include "moteur/fichiers/FichierNeuf.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "moteur/fichiers/ErreurFichier.h"
#include "moteur/texte/Messages.h"

namespace morvelle {

namespace {

constexpr int nbEssaisNom = 100;

// Nom court, sans rapport avec celui de la cible : une cible au nom de 255 octets reste possible.
std::string NomTemporaire() {
  static constexpr char chiffres[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  thread_local std::mt19937_64 alea(std::random_device{}());
  std::string nom = ".mv-";
  for (int i = 0; i < 6; ++i) nom.push_back(chiffres[alea() % 36]);
  return nom;
}

// Ces numéros disent que le système de fichiers (ou le noyau) ne connaît pas O_TMPFILE.
bool SansFichierAnonyme(int numero) { return numero == EOPNOTSUPP || numero == EISDIR || numero == EINVAL; }

// Donne le nom `nom` de `dossier` au fichier sans nom ouvert en `fd` ; échoue (EEXIST) quand le
// nom est pris. /proc/self/fd sert à tout utilisateur ; AT_EMPTY_PATH, quand /proc manque,
// demande un droit que seul root a d'ordinaire.
bool Lier(int fd, int dossier, const std::string& nom) {
  char lien[32];
  std::snprintf(lien, sizeof lien, "/proc/self/fd/%d", fd);
  if (linkat(AT_FDCWD, lien, dossier, nom.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno != ENOENT) return false;
  return linkat(fd, "", dossier, nom.c_str(), AT_EMPTY_PATH) == 0;
}

// Le dossier sur le disque après un rename : sans cela, une coupure peut rendre l'ancien nom.
// Un dossier qui ne s'ouvre pas en lecture (droits -wx) garde ce que le système en fait.
void SynchroniserDossier(int dossier) {
  const int fd = openat(dossier, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)fsync(fd);
  close(fd);
}

}  // namespace

void FichierNeuf::Creer(const std::filesystem::path& cible, mode_t droits) {
  const std::filesystem::path parent = cible.parent_path();
  const int dossier = open(parent.empty() ? "." : parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dossier < 0) throw ErreurFichier(errno, cible);
  struct stat st {};
  const bool existe = fstatat(dossier, cible.filename().c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
  try {
    Creer(dossier, cible.filename().string(), droits, existe);
  } catch (...) {
    close(dossier);
    throw;
  }
  close(dossier);
}

void FichierNeuf::Creer(int dossier, const std::string& nom, mode_t droits, bool remplace) {
  Supprimer();
  dossier_ = fcntl(dossier, F_DUPFD_CLOEXEC, 0);
  if (dossier_ < 0) throw ErreurFichier(errno, nom);
  nom_ = nom;
  remplace_ = remplace;
  if (anonymeAutorise_) {
    fd_ = openat(dossier_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, droits);
    if (fd_ >= 0) {
      anonyme_ = true;
      return;
    }
    if (!SansFichierAnonyme(errno)) Echouer(errno);
  }
  anonyme_ = false;
  for (int essai = 0; essai < nbEssaisNom; ++essai) {
    std::string temporaire = NomTemporaire();
    fd_ = openat(dossier_, temporaire.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, droits);
    if (fd_ >= 0) {
      temporaire_ = std::move(temporaire);
      return;
    }
    if (errno != EEXIST) Echouer(errno);
  }
  Echouer(EEXIST);
}

void FichierNeuf::Nommer(const std::function<void()>& avantRemplacement) {
  if (fd_ < 0) throw ErreurFichier(EBADF, nom_);
  // Une cible remplacée doit survivre à une coupure de courant, entière, ancienne ou nouvelle.
  // Un nouveau fichier n'a rien à perdre : le mettre sur le disque coûterait autant que le
  // parcours lui-même (voir le banc).
  if (remplace_ && fsync(fd_) != 0) Echouer(errno);
  try {
    if (anonyme_ && !remplace_) {
      // Un nom libre se prend d'un coup, et seulement s'il l'est encore.
      if (avantRemplacement) avantRemplacement();
      if (!Lier(fd_, dossier_, nom_)) {
        if (errno == EEXIST) EchouerCibleModifiee();
        Echouer(errno);
      }
      Fermer();
    } else {
      // Un lien direct sur une cible qui existe échouerait : le rename qui suit remplace d'un coup.
      if (anonyme_) temporaire_ = LierATemporaire();
      Fermer();
      if (avantRemplacement) avantRemplacement();
      Renommer();
    }
  } catch (...) {
    Supprimer();
    throw;
  }
  if (remplace_) SynchroniserDossier(dossier_);
  close(dossier_);
  dossier_ = -1;
}

std::string FichierNeuf::LierATemporaire() {
  for (int essai = 0;; ++essai) {
    std::string nom = NomTemporaire();
    if (Lier(fd_, dossier_, nom)) return nom;
    if (errno != EEXIST || essai + 1 == nbEssaisNom) Echouer(errno);
  }
}

// Fermé avant le rename : une erreur d'écriture que seul close() rapporte laisse la cible.
void FichierNeuf::Fermer() {
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0 && errno != EINTR) Echouer(errno);
}

void FichierNeuf::Renommer() {
  if (remplace_) {
    if (renameat(dossier_, temporaire_.c_str(), dossier_, nom_.c_str()) != 0) Echouer(errno);
  } else if (renameat2(dossier_, temporaire_.c_str(), dossier_, nom_.c_str(), RENAME_NOREPLACE) != 0) {
    if (errno == EEXIST) EchouerCibleModifiee();
    if (errno != EINVAL && errno != ENOSYS) Echouer(errno);
    // Sans RENAME_NOREPLACE, un lien échoue de même sur un nom pris.
    if (linkat(dossier_, temporaire_.c_str(), dossier_, nom_.c_str(), 0) != 0) {
      if (errno == EEXIST) EchouerCibleModifiee();
      Echouer(errno);
    }
    unlinkat(dossier_, temporaire_.c_str(), 0);
  }
  temporaire_.clear();
}

void FichierNeuf::Supprimer() noexcept {
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
  if (!temporaire_.empty()) {
    unlinkat(dossier_, temporaire_.c_str(), 0);
    temporaire_.clear();
  }
  if (dossier_ >= 0) close(dossier_);
  dossier_ = -1;
  anonyme_ = false;
}

void FichierNeuf::Echouer(int numero) {
  Supprimer();
  throw ErreurFichier(numero, nom_);
}

void FichierNeuf::EchouerCibleModifiee() {
  Supprimer();
  throw ErreurFichier(messages::cibleModifiee);
}

}  // namespace morvelle
