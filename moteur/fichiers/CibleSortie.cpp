#include "moteur/fichiers/CibleSortie.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <vector>

#include "moteur/fichiers/ErreurFichier.h"
#include "moteur/fichiers/SignauxArret.h"
#include "moteur/texte/Messages.h"

namespace morvelle {

namespace {

constexpr int maxLiens = 40;  // comme le noyau
// Une FIFO sans lecteur ne s'ouvre pas en écriture sans attendre : on réessaie à ce rythme.
constexpr std::chrono::milliseconds attenteLecteur{10};

// Dossier (O_PATH) d'un chemin : « . » quand il n'en nomme pas.
int OuvrirDossier(int depuis, const std::filesystem::path& dossier, const std::filesystem::path& chemin) {
  const std::filesystem::path nom = dossier.empty() ? std::filesystem::path(".") : dossier;
  const int fd = openat(depuis, nom.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) return fd;
  if (errno == ENOENT) throw ErreurFichier(ErreurFichier::nomIncorrect, ENOENT);
  throw ErreurFichier(errno, chemin);
}

bool SurProc(int dossier) {
  struct statfs fs {};
  return fstatfs(dossier, &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

bool MemeDossier(const struct stat& st, const char* chemin) {
  struct stat autre {};
  return stat(chemin, &autre) == 0 && autre.st_dev == st.st_dev && autre.st_ino == st.st_ino;
}

// Le nom « 12 » d'un descripteur, sinon -1.
int NumeroDescripteur(const std::string& nom) {
  int n = -1;
  const auto [fin, erreur] = std::from_chars(nom.data(), nom.data() + nom.size(), n);
  return erreur == std::errc() && fin == nom.data() + nom.size() && n >= 0 ? n : -1;
}

std::string LireLien(int dossier, const std::string& nom, const std::filesystem::path& chemin) {
  std::vector<char> texte(256);
  for (;;) {
    const ssize_t n = readlinkat(dossier, nom.c_str(), texte.data(), texte.size());
    if (n < 0) throw ErreurFichier(errno, chemin);
    if (static_cast<std::size_t>(n) < texte.size()) return std::string(texte.data(), static_cast<std::size_t>(n));
    texte.resize(texte.size() * 2);
  }
}

}  // namespace

CibleSortie::~CibleSortie() { Fermer(); }

void CibleSortie::Fermer() noexcept {
  if (possede_ && fd_ >= 0) close(fd_);
  if (dossier_ >= 0) close(dossier_);
  fd_ = dossier_ = -1;
  possede_ = attendre_ = false;
  nom_.clear();
  existante_.reset();
  identite_.reset();
}

void CibleSortie::Resoudre(const std::filesystem::path& chemin) {
  Fermer();
  try {
    if (chemin == "-")
      PrendreDescripteur(STDOUT_FILENO, "/proc/self/fd/1", AT_FDCWD, chemin);
    else
      ResoudreChemin(chemin);
  } catch (...) {
    Fermer();
    throw;
  }
}

void CibleSortie::ResoudreChemin(const std::filesystem::path& chemin) {
  nom_ = chemin.filename().string();
  if (nom_.empty() || nom_ == "." || nom_ == "..") {
    // « dossier/ », « . » : rien d'autre qu'un dossier ne s'écrit ainsi.
    struct stat st {};
    if (stat(chemin.c_str(), &st) != 0) throw ErreurFichier(errno, chemin);
    throw ErreurFichier(S_ISDIR(st.st_mode) ? EISDIR : ENOTDIR, chemin);
  }
  dossier_ = OuvrirDossier(AT_FDCWD, chemin.parent_path(), chemin);
  for (int liens = 0;; ++liens) {
    struct stat st {};
    if (fstatat(dossier_, nom_.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) throw ErreurFichier(errno, chemin);
      // /dev/fd/7 quand 7 n'est pas ouvert : rien ne se crée dans /proc.
      if (SurProc(dossier_) && NumeroDescripteur(nom_) >= 0) throw ErreurFichier(EBADF, chemin);
      PreparerRemplacement(nullptr, chemin);
      return;
    }
    if (!S_ISLNK(st.st_mode)) {
      if (S_ISREG(st.st_mode))
        PreparerRemplacement(&st, chemin);
      else
        OuvrirEnPlace(st, chemin);
      return;
    }
    if (SurProc(dossier_)) {
      ResoudreLienProc(chemin);
      return;
    }
    // Un lien ordinaire : c'est le fichier qu'il nomme qui est remplacé, le lien reste un lien.
    if (liens == maxLiens) throw ErreurFichier(ELOOP, chemin);
    const std::filesystem::path lien = LireLien(dossier_, nom_, chemin);
    std::string nom = lien.filename().string();
    if (nom.empty() || nom == "." || nom == "..") throw ErreurFichier(EISDIR, chemin);
    const int suivant = OuvrirDossier(lien.is_absolute() ? AT_FDCWD : dossier_, lien.parent_path(), chemin);
    close(dossier_);
    dossier_ = suivant;
    nom_ = std::move(nom);
  }
}

void CibleSortie::ResoudreLienProc(const std::filesystem::path& chemin) {
  struct stat dossier {};
  struct stat nomme {};
  if (fstat(dossier_, &dossier) != 0 || fstatat(dossier_, nom_.c_str(), &nomme, 0) != 0)
    throw ErreurFichier(errno, chemin);
  const int n = NumeroDescripteur(nom_);
  struct stat ouvert {};
  if (n >= 0 && (MemeDossier(dossier, "/proc/self/fd") || MemeDossier(dossier, "/proc/thread-self/fd")) &&
      fstat(n, &ouvert) == 0 && ouvert.st_dev == nomme.st_dev && ouvert.st_ino == nomme.st_ino) {
    PrendreDescripteur(n, nom_.c_str(), dossier_, chemin);
    return;
  }
  // Un lien de /proc qui n'est pas l'un de nos descripteurs (celui d'un autre processus…) : un
  // tube ou un périphérique s'y ouvre, un fichier ordinaire n'y a pas de nom où le remplacer.
  if (S_ISREG(nomme.st_mode)) throw ErreurFichier(messages::sortieLienProc);
  OuvrirEnPlace(nomme, chemin);
}

void CibleSortie::PrendreDescripteur(int fd, const char* lien, int dossierLien, const std::filesystem::path& chemin) {
  struct stat st {};
  if (fstat(fd, &st) != 0) throw ErreurFichier(errno, chemin);
  if (S_ISDIR(st.st_mode)) throw ErreurFichier(EISDIR, chemin);
  if (S_ISBLK(st.st_mode)) throw ErreurFichier(messages::sortieSocketOuBloc);
  identite_ = EmpreinteFichier::De(st);
  genre_ = Genre::descripteur;
  fd_ = fd;
  attendre_ = !S_ISREG(st.st_mode);
  if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)) {
    // Une description à soi, non bloquante, du même tube ou terminal : une écriture qui attend
    // le lecteur se laisse interrompre, et celle du shell reste telle qu'elle était.
    const int propre = openat(dossierLien, lien, O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat verifie {};
    if (propre >= 0 && fstat(propre, &verifie) == 0 && verifie.st_dev == st.st_dev && verifie.st_ino == st.st_ino) {
      genre_ = Genre::enPlace;
      fd_ = propre;
      possede_ = true;
    } else if (propre >= 0) {
      close(propre);
    }
  }
  if (dossier_ >= 0) close(dossier_);
  dossier_ = -1;
}

void CibleSortie::OuvrirEnPlace(const struct stat& st, const std::filesystem::path& chemin) {
  if (S_ISDIR(st.st_mode)) throw ErreurFichier(EISDIR, chemin);
  // Une socket se connecterait à un service ; un périphérique bloc n'est pas un script.
  if (!S_ISFIFO(st.st_mode) && !S_ISCHR(st.st_mode)) throw ErreurFichier(messages::sortieSocketOuBloc);
  for (;;) {
    fd_ = openat(dossier_, nom_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd_ >= 0) break;
    // ENXIO : une FIFO qui n'a pas encore de lecteur.
    if (errno != ENXIO || !S_ISFIFO(st.st_mode)) throw ErreurFichier(errno, chemin);
    SignauxArret::Patienter(attenteLecteur, chemin);
  }
  possede_ = true;
  struct stat ouvert {};
  if (fstat(fd_, &ouvert) != 0) throw ErreurFichier(errno, chemin);
  if (!S_ISFIFO(ouvert.st_mode) && !S_ISCHR(ouvert.st_mode)) throw ErreurFichier(messages::sortieSocketOuBloc);
  identite_ = EmpreinteFichier::De(ouvert);
  genre_ = Genre::enPlace;
  attendre_ = true;
  close(dossier_);
  dossier_ = -1;
}

void CibleSortie::PreparerRemplacement(const struct stat* st, const std::filesystem::path& chemin) {
  genre_ = Genre::remplacement;
  if (st == nullptr) return;
  existante_ = identite_ = EmpreinteFichier::De(*st);
  // Une cible qu'on ne pourrait pas écraser directement ne se laisse pas remplacer non plus ;
  // mieux vaut le dire avant de tout lire.
  if (faccessat(dossier_, nom_.c_str(), W_OK, AT_EACCESS) != 0) throw ErreurFichier(errno, chemin);
  // Dans un dossier à sticky bit (/tmp), seul le propriétaire du fichier ou du dossier le remplace.
  struct stat dossier {};
  if (fstat(dossier_, &dossier) != 0) throw ErreurFichier(errno, chemin);
  const uid_t moi = geteuid();
  if ((dossier.st_mode & S_ISVTX) != 0 && moi != 0 && st->st_uid != moi && dossier.st_uid != moi)
    throw ErreurFichier(EPERM, chemin);
}

void CibleSortie::VerifierAvantRemplacement() const {
  if (genre_ != Genre::remplacement) return;
  struct stat st {};
  if (fstatat(dossier_, nom_.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT && !existante_) return;
    if (errno != ENOENT) throw ErreurFichier(errno, nom_);
    throw ErreurFichier(messages::cibleModifiee);
  }
  if (!existante_ || !EmpreinteFichier::De(st).Inchangee(*existante_)) throw ErreurFichier(messages::cibleModifiee);
}

}  // namespace morvelle
