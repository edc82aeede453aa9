#include "moteur/fichiers/DossierNeuf.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <random>
#include <vector>

#include "moteur/fichiers/ErreurFichier.h"
#include "moteur/fichiers/FichierNeuf.h"
#include "moteur/texte/Messages.h"

namespace morvelle {

namespace {

constexpr int nbEssaisNom = 100;
// Le nom caché reprend le début de celui de la cible : il reste sous la limite de 255 octets.
constexpr std::size_t longueurNomGardee = 64;
constexpr std::size_t tailleCopie = std::size_t{1} << 20;
// Entre deux morceaux, la copie peut s'arrêter : un gros fichier ne fait pas attendre un arrêt.
constexpr std::size_t morceauCopie = std::size_t{8} << 20;

bool MemeObjet(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// « .NOM.mv-XXXXXX » à côté de `cible`, XXXXXX tiré au hasard à chaque essai.
std::filesystem::path NomCache(const std::filesystem::path& cible) {
  static constexpr char chiffres[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  thread_local std::mt19937_64 alea(std::random_device{}());
  std::string nom(1, '.');
  nom.append(cible.filename().string(), 0, longueurNomGardee);
  nom.append(".mv-");
  for (int i = 0; i < 6; ++i) nom.push_back(chiffres[alea() % 36]);
  return cible.parent_path() / nom;
}

void Synchroniser(const std::filesystem::path& chemin, int drapeaux) {
  const int fd = open(chemin.c_str(), O_RDONLY | O_CLOEXEC | drapeaux);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Comme pour un fichier : un dossier neuf ne va pas sur le disque avant d'être nommé, mais celui
// qui remplace une cible y va, contenus et noms, pour qu'une coupure de courant laisse l'ancienne
// cible ou la nouvelle entière.
void SynchroniserContenu(const std::filesystem::path& dossier) {
  std::error_code ec;
  for (const auto& entree : std::filesystem::directory_iterator(dossier, ec)) Synchroniser(entree.path(), O_NOFOLLOW);
  Synchroniser(dossier, O_DIRECTORY);
}

// Copie du noyau quand il sait la faire, sinon par un tampon ; rend le nombre d'octets copiés,
// ou rien quand `arreter` l'a interrompue.
std::optional<std::uint64_t> CopierOctets(int de, int vers, const std::filesystem::path& source,
                                          const std::function<bool()>& arreter) {
  std::uint64_t copies = 0;
  for (;;) {
    if (arreter && arreter()) return std::nullopt;
    const ssize_t n = copy_file_range(de, nullptr, vers, nullptr, morceauCopie, 0);
    if (n == 0) return copies;
    if (n > 0) {
      copies += static_cast<std::uint64_t>(n);
      continue;
    }
    if (errno == EINTR) continue;
    if (copies == 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) break;
    throw ErreurFichier(errno, source);
  }
  std::vector<char> tampon(tailleCopie);
  for (std::size_t depuisQuestion = 0;; depuisQuestion += tampon.size()) {
    if (depuisQuestion >= morceauCopie) {
      if (arreter && arreter()) return std::nullopt;
      depuisQuestion = 0;
    }
    const ssize_t lus = read(de, tampon.data(), tampon.size());
    if (lus < 0) {
      if (errno == EINTR) continue;
      throw ErreurFichier(errno, source);
    }
    if (lus == 0) return copies;
    for (ssize_t ecrits = 0; ecrits < lus;) {
      const ssize_t n = write(vers, tampon.data() + ecrits, static_cast<std::size_t>(lus - ecrits));
      if (n < 0) {
        if (errno == EINTR) continue;
        throw ErreurFichier(errno, source);
      }
      ecrits += n;
    }
    copies += static_cast<std::uint64_t>(lus);
  }
}

}  // namespace

void DossierNeuf::Creer(const std::filesystem::path& cible, const std::filesystem::path& lu) {
  Supprimer();
  std::error_code ec;
  std::filesystem::path reelle = std::filesystem::weakly_canonical(std::filesystem::absolute(cible, ec), ec);
  if (ec) throw ErreurFichier(ec.value(), cible);
  if (reelle.filename().empty()) reelle = reelle.parent_path();  // « sortie/ »

  struct stat stLu {};
  if (stat(lu.c_str(), &stLu) != 0) throw ErreurFichier(errno, lu);
  struct stat stCible {};
  const bool existe = stat(reelle.c_str(), &stCible) == 0;
  if (!existe && errno != ENOENT) throw ErreurFichier(errno, cible);
  if (existe && !S_ISDIR(stCible.st_mode)) throw ErreurFichier(messages::sortieDossierEstUnFichier);
  // Par l'identité des dossiers (st_dev, st_ino), que des liens ou un autre chemin ne trompent pas.
  for (std::filesystem::path p = reelle;; p = p.parent_path()) {
    struct stat st {};
    if (stat(p.c_str(), &st) == 0 && MemeObjet(st, stLu))
      throw ErreurFichier(p == reelle ? messages::sortieEstLeDossierLu : messages::sortieDansLeDossierLu);
    if (p == p.parent_path()) break;
  }
  if (existe) {
    const std::filesystem::path reelLu = std::filesystem::weakly_canonical(std::filesystem::absolute(lu, ec), ec);
    if (ec) throw ErreurFichier(ec.value(), lu);
    for (std::filesystem::path p = reelLu;; p = p.parent_path()) {
      struct stat st {};
      if (stat(p.c_str(), &st) == 0 && MemeObjet(st, stCible)) throw ErreurFichier(messages::sortieContientLeDossierLu);
      if (p == p.parent_path()) break;
    }
  }

  for (int essai = 0;; ++essai) {
    std::filesystem::path nom = NomCache(reelle);
    // Droits d'un nouveau dossier : l'umask s'applique à 0777.
    if (mkdir(nom.c_str(), 0777) == 0) {
      temporaire_ = std::move(nom);
      break;
    }
    if (errno != EEXIST || essai + 1 == nbEssaisNom) throw ErreurFichier(errno, cible);
  }
  cible_ = std::move(reelle);
  remplace_ = existe;
}

bool DossierNeuf::Copier(const std::filesystem::path& source, const std::string& nom,
                         const std::function<bool()>& arreter) const {
  const int de = open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (de < 0) throw ErreurFichier(errno, source);
  struct Fermer {
    int fd;
    ~Fermer() { close(fd); }
  } fermer{de};
  struct stat st {};
  if (fstat(de, &st) != 0) throw ErreurFichier(errno, source);
  FichierNeuf neuf;
  neuf.Creer(Chemin(nom), st.st_mode & 0777);
  // Un fichier qui change pendant la copie en donnerait une autre que lui.
  const std::optional<std::uint64_t> copies = CopierOctets(de, neuf.fd(), source, arreter);
  if (!copies) return false;
  if (*copies != static_cast<std::uint64_t>(st.st_size)) throw ErreurFichier(messages::scriptModifie);
  neuf.Nommer();
  return true;
}

void DossierNeuf::Nommer() {
  if (temporaire_.empty()) throw ErreurFichier(EBADF, cible_);
  if (remplace_) SynchroniserContenu(temporaire_);
  std::filesystem::path ancien;
  struct stat st {};
  if (remplace_ && stat(cible_.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    chmod(temporaire_.c_str(), st.st_mode & 07777);
    if (renameat2(AT_FDCWD, temporaire_.c_str(), AT_FDCWD, cible_.c_str(), RENAME_EXCHANGE) == 0) {
      ancien = temporaire_;
    } else if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
      // Système de fichiers sans échange : l'ancienne cible s'écarte, la nouvelle prend sa place,
      // et l'ancienne revient si ce second pas échoue.
      for (int essai = 0; ancien.empty(); ++essai) {
        std::filesystem::path nom = NomCache(cible_);
        struct stat libre {};
        if (lstat(nom.c_str(), &libre) == 0) {
          if (essai + 1 == nbEssaisNom) throw ErreurFichier(EEXIST, cible_);
          continue;
        }
        if (rename(cible_.c_str(), nom.c_str()) != 0) {
          const int numero = errno;
          Supprimer();
          throw ErreurFichier(numero, cible_);
        }
        ancien = std::move(nom);
      }
      if (rename(temporaire_.c_str(), cible_.c_str()) != 0) {
        const int numero = errno;
        rename(ancien.c_str(), cible_.c_str());
        Supprimer();
        throw ErreurFichier(numero, cible_);
      }
    } else {
      const int numero = errno;
      Supprimer();
      throw ErreurFichier(numero, cible_);
    }
  } else if (renameat2(AT_FDCWD, temporaire_.c_str(), AT_FDCWD, cible_.c_str(), RENAME_NOREPLACE) != 0) {
    // Sans RENAME_NOREPLACE, rename ne remplacerait qu'un dossier vide apparu entre-temps.
    const bool sansOption = errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP;
    if (!sansOption || rename(temporaire_.c_str(), cible_.c_str()) != 0) {
      const int numero = errno;
      Supprimer();
      throw ErreurFichier(numero, cible_);
    }
  }
  temporaire_.clear();
  if (remplace_) Synchroniser(cible_.parent_path(), O_DIRECTORY);
  if (!ancien.empty()) {
    // La mise à jour a réussi : l'ancien contenu qui ne se laisserait pas supprimer n'y change rien.
    std::error_code ec;
    std::filesystem::remove_all(ancien, ec);
  }
}

void DossierNeuf::Supprimer() noexcept {
  if (temporaire_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(temporaire_, ec);
  temporaire_.clear();
}

}  // namespace morvelle
