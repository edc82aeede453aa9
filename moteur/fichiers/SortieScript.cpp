#include "moteur/fichiers/SortieScript.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "moteur/fichiers/ErreurFichier.h"
#include "moteur/fichiers/FichierNeuf.h"
#include "moteur/fichiers/FormatCompression.h"

namespace morvelle {

namespace {

constexpr std::size_t tailleSortieCompressee = 512 * 1024;
constexpr int niveauGzip = 6;
constexpr int niveauZstd = 3;
constexpr int maxLiens = 40;  // comme le noyau

// Fichier que nomme `chemin` au bout de sa chaîne de liens symboliques, même quand le dernier
// lien pend : c'est lui qui est remplacé, le lien reste un lien.
std::filesystem::path SuivreLiens(const std::filesystem::path& chemin) {
  std::filesystem::path courant = chemin;
  for (int i = 0; i < maxLiens; ++i) {
    struct stat st {};
    if (lstat(courant.c_str(), &st) != 0) {
      if (errno == ENOENT) return courant;
      throw ErreurFichier(errno, chemin);
    }
    if (!S_ISLNK(st.st_mode)) return courant;
    std::error_code ec;
    std::filesystem::path lien = std::filesystem::read_symlink(courant, ec);
    if (ec) throw ErreurFichier(ec.value(), chemin);
    courant = lien.is_absolute() ? lien : courant.parent_path() / lien;
  }
  throw ErreurFichier(ELOOP, chemin);
}

// Une socket ne s'ouvre pas comme un fichier : on s'y connecte.
int ConnecterSocket(const std::filesystem::path& chemin) {
  sockaddr_un adresse{};
  adresse.sun_family = AF_UNIX;
  const std::string& nom = chemin.native();
  if (nom.size() >= sizeof adresse.sun_path) {
    errno = ENAMETOOLONG;
    return -1;
  }
  std::memcpy(adresse.sun_path, nom.c_str(), nom.size() + 1);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) != 0) {
    const int numero = errno;
    close(fd);
    errno = numero;
    return -1;
  }
  return fd;
}

}  // namespace

namespace {

// « - », /dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N : le descripteur N, sinon -1.
int DescripteurNomme(const std::filesystem::path& cible) {
  const std::string nom = cible.string();
  if (nom == "-" || nom == "/dev/stdout") return STDOUT_FILENO;
  if (nom == "/dev/stderr") return STDERR_FILENO;
  for (const char* prefixe : {"/dev/fd/", "/proc/self/fd/"}) {
    const std::string_view p = prefixe;
    if (nom.size() <= p.size() || nom.compare(0, p.size(), p) != 0) continue;
    int fd = 0;
    for (std::size_t i = p.size(); i < nom.size(); ++i) {
      if (nom[i] < '0' || nom[i] > '9' || fd > 100000) return -1;
      fd = fd * 10 + (nom[i] - '0');
    }
    return fd;
  }
  return -1;
}

}  // namespace

struct SortieScript::Etat {
  enum class Mode { sortieStandard, enPlace, remplacement, memoire };

  explicit Etat(const std::filesystem::path& c) : cible(c) {}

  ~Etat() {
    if (fluxPret) deflateEnd(&flux);
    ZSTD_freeCCtx(zstd);
    if (mode == Mode::enPlace && fd >= 0) close(fd);
  }

  const std::filesystem::path& cible;
  Mode mode = Mode::remplacement;
  int fd = -1;
  FichierNeuf neuf;  // disparaît avec l'état quand il n'a pas été nommé
  FormatCompression format = FormatCompression::aucun;

  z_stream flux{};
  bool fluxPret = false;
  ZSTD_CCtx* zstd = nullptr;
  std::vector<char> sortie;  // texte compressé en attente d'écriture
  std::size_t plein = 0;
  std::string* destination = nullptr;  // sortie en mémoire : ce qui est écrit attend Valider()
  std::string texte;

  void EcrireTout(const char* octets, std::size_t n) {
    if (mode == Mode::memoire) {
      texte.append(octets, n);
      return;
    }
    while (n > 0) {
      ssize_t ecrits = write(fd, octets, n);
      if (ecrits < 0) {
        if (errno == EINTR) continue;
        throw ErreurFichier(errno, cible);
      }
      if (ecrits == 0) throw ErreurFichier(EIO, cible);
      octets += ecrits;
      n -= static_cast<std::size_t>(ecrits);
    }
  }

  void ViderSiPlein() {
    if (plein < sortie.size()) return;
    EcrireTout(sortie.data(), plein);
    plein = 0;
  }

  void PreparerCompression() {
    if (format == FormatCompression::gzip) {
      // 15 + 16 : fenêtre maximale, en-tête et fin gzip ; ce que gzip -d relit.
      if (deflateInit2(&flux, niveauGzip, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw ErreurFichier(ENOMEM, cible);
      fluxPret = true;
    } else if (format == FormatCompression::zstd) {
      zstd = ZSTD_createCCtx();
      if (zstd == nullptr) throw ErreurFichier(ENOMEM, cible);
      // La somme de contrôle, comme zstd la met par défaut, fait voir un fichier abîmé.
      ZSTD_CCtx_setParameter(zstd, ZSTD_c_compressionLevel, niveauZstd);
      ZSTD_CCtx_setParameter(zstd, ZSTD_c_checksumFlag, 1);
    }
    if (format != FormatCompression::aucun) sortie.resize(tailleSortieCompressee);
  }

  // `finir` vrai : termine le flux (n peut valoir 0) ; sinon compresse les octets donnés.
  void Deflater(const char* octets, std::size_t n, bool finir) {
    do {
      const std::size_t morceau = std::min<std::size_t>(n, UINT_MAX);
      flux.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(octets));
      flux.avail_in = static_cast<uInt>(morceau);
      const bool dernier = finir && morceau == n;
      for (;;) {
        flux.next_out = reinterpret_cast<Bytef*>(sortie.data() + plein);
        flux.avail_out = static_cast<uInt>(sortie.size() - plein);
        const int resultat = deflate(&flux, dernier ? Z_FINISH : Z_NO_FLUSH);
        plein = sortie.size() - flux.avail_out;
        if (resultat == Z_STREAM_ERROR) throw ErreurFichier(EIO, cible);
        if (dernier ? resultat == Z_STREAM_END : flux.avail_in == 0 && flux.avail_out > 0) break;
        ViderSiPlein();
      }
      octets += morceau;
      n -= morceau;
    } while (n > 0);
  }

  void CompresserZstd(const char* octets, std::size_t n, bool finir) {
    ZSTD_inBuffer in{octets, n, 0};
    for (;;) {
      ZSTD_outBuffer out{sortie.data(), sortie.size(), plein};
      const std::size_t resultat = ZSTD_compressStream2(zstd, &out, &in, finir ? ZSTD_e_end : ZSTD_e_continue);
      plein = out.pos;
      if (ZSTD_isError(resultat)) throw ErreurFichier(EIO, cible);
      // En fin de flux, 0 dit que tout est sorti ; sinon il suffit que l'entrée soit prise.
      if (finir ? resultat == 0 : in.pos == in.size && out.pos < out.size) break;
      ViderSiPlein();
    }
  }

  void Ecrire(const char* octets, std::size_t n) {
    switch (format) {
      case FormatCompression::gzip:
        Deflater(octets, n, false);
        break;
      case FormatCompression::zstd:
        CompresserZstd(octets, n, false);
        break;
      case FormatCompression::aucun:
        EcrireTout(octets, n);
        break;
    }
  }

  void Terminer() {
    if (format == FormatCompression::gzip) Deflater(nullptr, 0, true);
    if (format == FormatCompression::zstd) CompresserZstd(nullptr, 0, true);
    if (plein > 0) EcrireTout(sortie.data(), plein);
    plein = 0;
    switch (mode) {
      case Mode::sortieStandard:
        break;
      case Mode::enPlace: {
        const int f = fd;
        fd = -1;
        if (close(f) != 0 && errno != EINTR) throw ErreurFichier(errno, cible);
        break;
      }
      case Mode::remplacement:
        neuf.Nommer();
        break;
      case Mode::memoire:
        destination->swap(texte);
        break;
    }
  }

  // Une cible qui n'est pas un fichier ordinaire (périphérique, tube nommé, socket) s'écrit
  // telle quelle : on ne la remplace jamais.
  void OuvrirEnPlace(const struct stat& st) {
    mode = Mode::enPlace;
    fd = S_ISSOCK(st.st_mode) ? ConnecterSocket(cible) : open(cible.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) throw ErreurFichier(errno, cible);
  }

  void OuvrirRemplacement(const struct stat* existante) {
    mode = Mode::remplacement;
    const std::filesystem::path vraie = SuivreLiens(cible);
    if (existante == nullptr) {
      // Droits ordinaires d'un nouveau fichier : l'umask s'applique à 0666.
      neuf.Creer(vraie, 0666);
      fd = neuf.fd();
      return;
    }
    // Une cible qu'on ne pourrait pas écraser directement ne se laisse pas remplacer non plus.
    const int essai = open(cible.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (essai < 0) throw ErreurFichier(errno, cible);
    close(essai);
    // Créé privé, puis aux droits de la cible : un fichier en 600 n'est jamais lisible par
    // d'autres, même le temps de l'écrire.
    neuf.Creer(vraie, 0600);
    fd = neuf.fd();
    // Changer de propriétaire efface setuid et setgid : fchown vient avant fchmod. Sans le droit
    // de donner le fichier, on garde au moins le groupe quand c'est permis.
    if (fchown(fd, existante->st_uid, existante->st_gid) != 0 && errno == EPERM)
      (void)!fchown(fd, static_cast<uid_t>(-1), existante->st_gid);
    fchmod(fd, existante->st_mode & 07777);
  }
};

SortieScript::SortieScript() = default;

SortieScript::SortieScript(std::filesystem::path cible) : cible_(std::move(cible)) {}

SortieScript::SortieScript(VersMemoire memoire) : memoire_(memoire.texte) {}

SortieScript::~SortieScript() { Abandonner(); }

void SortieScript::Ouvrir() {
  Abandonner();
  auto etat = std::make_unique<Etat>(cible_);
  if (memoire_ != nullptr) {
    etat->mode = Etat::Mode::memoire;
    etat->destination = memoire_;
    etat_ = std::move(etat);
    return;
  }
  if (const int fd = DescripteurNomme(cible_); fd >= 0) {
    // La sortie standard s'écrit directement, jamais compressée ; /dev/stdout et les chemins
    // d'un descripteur ouvert (/dev/fd/N, /proc/self/fd/N) aussi : les suivre jusqu'au fichier
    // qu'ils désignent le remplacerait au lieu d'écrire où la redirection du shell l'attend.
    etat->mode = Etat::Mode::sortieStandard;
    etat->fd = fd;
    etat_ = std::move(etat);
    return;
  }
  struct stat st {};
  if (stat(cible_.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) throw ErreurFichier(EISDIR, cible_);
    if (S_ISREG(st.st_mode))
      etat->OuvrirRemplacement(&st);
    else
      etat->OuvrirEnPlace(st);
  } else if (errno == ENOENT) {
    etat->OuvrirRemplacement(nullptr);
  } else {
    throw ErreurFichier(errno, cible_);
  }
  etat->format = FormatSelonNom(cible_);
  etat->PreparerCompression();
  etat_ = std::move(etat);
}

void SortieScript::Ecrire(const char* octets, std::size_t n) {
  if (!etat_) throw ErreurFichier(EBADF, cible_);
  if (n == 0) return;
  try {
    etat_->Ecrire(octets, n);
  } catch (...) {
    Abandonner();
    throw;
  }
}

void SortieScript::Valider() {
  if (!etat_) return;
  try {
    etat_->Terminer();
  } catch (...) {
    Abandonner();
    throw;
  }
  etat_.reset();
}

void SortieScript::Abandonner() noexcept { etat_.reset(); }

bool SortieScript::Abandonnable() const {
  return etat_ && (etat_->mode == Etat::Mode::remplacement || etat_->mode == Etat::Mode::memoire);
}

}  // namespace morvelle
