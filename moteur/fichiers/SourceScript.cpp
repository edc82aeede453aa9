#include "moteur/fichiers/SourceScript.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>
#include <zstd.h>
#include <zstd_errors.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string>
#include <vector>

#include "moteur/fichiers/EmpreinteFichier.h"
#include "moteur/fichiers/ErreurFichier.h"
#include "moteur/fichiers/FormatCompression.h"
#include "moteur/fichiers/SignauxArret.h"
#include "moteur/texte/Messages.h"

namespace morvelle {

namespace {

constexpr std::size_t tailleEntree = 512 * 1024;
// Une seule lecture ne dépasse pas ce que read(2) accepte d'un coup.
constexpr std::size_t lectureMax = std::size_t{1} << 30;
constexpr const char* compresseIllisible = "Fichier compressé illisible ou tronqué";
// Fenêtre zstd la plus grande acceptée, 128 Mio (ce que zstd décode sans --long) : la mémoire du
// décodeur reste bornée.
constexpr int fenetreZstdMaxLog = 27;
constexpr std::size_t enteteZstdMax = 18;

// Fenêtre que demande la trame zstd qui commence en `p` (format de trame zstd : descripteur, puis
// fenêtre ou taille du contenu) ; 0 quand l'en-tête n'est pas celui d'une trame de données.
std::uint64_t FenetreTrameZstd(const unsigned char* p, std::size_t n) {
  if (n < 6 || p[0] != 0x28 || p[1] != 0xb5 || p[2] != 0x2f || p[3] != 0xfd) return 0;
  const unsigned descripteur = p[4];
  const bool segmentUnique = (descripteur & 0x20) != 0;
  if (!segmentUnique) {
    const unsigned octet = p[5];
    const std::uint64_t base = std::uint64_t{1} << (10 + (octet >> 3));
    return base + (base / 8) * (octet & 7);
  }
  // Segment unique : la fenêtre est la taille du contenu, après l'identifiant de dictionnaire.
  static constexpr std::size_t tailleDict[] = {0, 1, 2, 4};
  static constexpr std::size_t tailleContenu[] = {1, 2, 4, 8};
  const std::size_t debut = 5 + tailleDict[descripteur & 3];
  const std::size_t longueur = tailleContenu[descripteur >> 6];
  if (n < debut + longueur) return 0;
  std::uint64_t taille = 0;
  for (std::size_t i = 0; i < longueur; ++i) taille |= std::uint64_t{p[debut + i]} << (8 * i);
  return longueur == 2 ? taille + 256 : taille;
}

}  // namespace

struct SourceScript::Etat {
  int fd = -1;
  bool possede = false;  // l'entrée standard reste ouverte après Fermer()
  bool reguliere = false;
  bool relisible = false;
  bool attendre = false;  // tube, FIFO, terminal : chaque lecture attend d'abord (poll) ce qui vient
  std::uint64_t taille = 0;
  EmpreinteFichier empreinte;
  std::uint64_t octetsLus = 0;
  FormatCompression format = FormatCompression::aucun;
  // Source en mémoire : les octets pas encore rendus.
  const char* memoire = nullptr;
  std::size_t resteMemoire = 0;

  bool Ouverte() const { return fd >= 0 || memoire != nullptr; }

  // Octets compressés lus et pas encore décompressés.
  std::vector<char> entree;
  std::size_t debut = 0;
  std::size_t fin = 0;
  bool finFichier = false;

  z_stream flux{};
  bool fluxPret = false;
  bool membreFini = false;  // dernier membre gzip complet : la suite peut en ouvrir un autre
  ZSTD_DStream* zstd = nullptr;
  bool trameFinie = false;    // dernière trame zstd complète
  bool debutTrame = true;     // la prochaine entrée commence une trame zstd
  std::uint64_t fenetre = 0;  // fenêtre demandée par la trame en cours

  ~Etat() { Liberer(); }

  // Ferme le fichier et rend la mémoire ; les comptes restent pour l'avancement final.
  void Liberer() noexcept {
    if (fluxPret) inflateEnd(&flux);
    fluxPret = false;
    ZSTD_freeDStream(zstd);
    zstd = nullptr;
    if (possede && fd >= 0) close(fd);
    fd = -1;
    memoire = nullptr;
    std::vector<char>().swap(entree);
  }

  std::size_t LireFichier(char* dest, std::size_t n, const std::filesystem::path& chemin) {
    for (;;) {
      // Un tube muet n'empêche pas l'arrêt : l'attente se fait avec le tube de réveil.
      if (attendre) SignauxArret::AttendrePret(fd, POLLIN, chemin);
      ssize_t lu = read(fd, dest, std::min(n, lectureMax));
      if (lu >= 0) {
        octetsLus += static_cast<std::uint64_t>(lu);
        return static_cast<std::size_t>(lu);
      }
      if (errno == EINTR || errno == EAGAIN)
        SignauxArret::VerifierArret(chemin);
      else
        throw ErreurFichier(errno, chemin);
    }
  }

  // Faux quand le fichier n'a plus d'octets ; les octets restants sont ramenés en tête.
  bool Remplir(const std::filesystem::path& chemin) {
    if (finFichier) return false;
    if (debut > 0) {
      std::copy(entree.begin() + static_cast<std::ptrdiff_t>(debut), entree.begin() + static_cast<std::ptrdiff_t>(fin),
                entree.begin());
      fin -= debut;
      debut = 0;
    }
    std::size_t lu = LireFichier(entree.data() + fin, entree.size() - fin, chemin);
    if (lu == 0) finFichier = true;
    fin += lu;
    return lu > 0;
  }

  std::size_t LireGzip(char* dest, std::size_t n, const std::filesystem::path& chemin) {
    n = std::min<std::size_t>(n, UINT_MAX);
    for (;;) {
      if (debut == fin) Remplir(chemin);
      if (membreFini) {
        // Des membres gzip mis bout à bout forment un seul texte.
        if (debut == fin) return 0;
        if (inflateReset(&flux) != Z_OK) throw ErreurFichier(compresseIllisible);
        membreFini = false;
      }
      flux.next_in = reinterpret_cast<Bytef*>(entree.data() + debut);
      flux.avail_in = static_cast<uInt>(fin - debut);
      flux.next_out = reinterpret_cast<Bytef*>(dest);
      flux.avail_out = static_cast<uInt>(n);
      int resultat = inflate(&flux, Z_NO_FLUSH);
      debut = fin - flux.avail_in;
      const std::size_t produits = n - flux.avail_out;
      if (resultat == Z_STREAM_END)
        membreFini = true;
      else if (resultat != Z_OK && resultat != Z_BUF_ERROR)
        throw ErreurFichier(compresseIllisible);
      if (produits > 0) return produits;
      if (!membreFini && debut == fin && finFichier) throw ErreurFichier(compresseIllisible);
    }
  }

  std::size_t LireZstd(char* dest, std::size_t n, const std::filesystem::path& chemin) {
    for (;;) {
      if (debut == fin) Remplir(chemin);
      if (debut == fin && finFichier && trameFinie) return 0;
      if (debutTrame) {
        // L'en-tête entier en main : sa fenêtre sert au message d'une fenêtre refusée.
        while (fin - debut < enteteZstdMax && Remplir(chemin)) {
        }
        fenetre = FenetreTrameZstd(reinterpret_cast<const unsigned char*>(entree.data() + debut), fin - debut);
      }
      ZSTD_inBuffer in{entree.data() + debut, fin - debut, 0};
      ZSTD_outBuffer out{dest, n, 0};
      const std::size_t resultat = ZSTD_decompressStream(zstd, &out, &in);
      debut += in.pos;
      if (ZSTD_isError(resultat)) {
        if (ZSTD_getErrorCode(resultat) == ZSTD_error_frameParameter_windowTooLarge)
          throw ErreurFichier(messages::TexteFenetreTropGrande((fenetre + (1 << 20) - 1) >> 20));
        throw ErreurFichier(compresseIllisible);
      }
      // 0 : la trame est finie et tout son texte rendu ; une trame suivante repart d'elle-même.
      if (in.pos > 0 || out.pos > 0) {
        trameFinie = resultat == 0;
        debutTrame = trameFinie;
      }
      if (out.pos > 0) return out.pos;
      if (debut == fin && finFichier && !trameFinie) throw ErreurFichier(compresseIllisible);
    }
  }
};

SourceScript::SourceScript() = default;

SourceScript::SourceScript(std::filesystem::path chemin) : chemin_(std::move(chemin)) {}

SourceScript::SourceScript(EnMemoire memoire) : memoire_(memoire.texte.data()), tailleMemoire_(memoire.texte.size()) {
  // Une adresse non nulle distingue la source en mémoire, même pour un texte vide.
  if (memoire_ == nullptr) memoire_ = "";
}

SourceScript::~SourceScript() = default;

void SourceScript::Ouvrir() {
  Fermer();
  auto etat = std::make_unique<Etat>();
  if (memoire_ != nullptr) {
    etat->memoire = memoire_;
    etat->resteMemoire = tailleMemoire_;
    etat->relisible = true;
    etat->taille = tailleMemoire_;
    etat_ = std::move(etat);
    return;
  }
  const bool entreeStandard = chemin_ == "-";
  if (entreeStandard) {
    etat->fd = STDIN_FILENO;
  } else {
    // Non bloquant : une FIFO s'ouvre sans attendre son écrivain, que la lecture attend ensuite
    // avec le tube de réveil.
    etat->fd = open(chemin_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (etat->fd < 0) throw ErreurFichier(errno, chemin_);
    etat->possede = true;
  }
  struct stat st {};
  if (fstat(etat->fd, &st) != 0) throw ErreurFichier(errno, chemin_);
  // Un dossier s'ouvre mais ne se lit pas : autant le dire avant le premier octet.
  if (S_ISDIR(st.st_mode)) throw ErreurFichier(EISDIR, chemin_);
  etat->reguliere = S_ISREG(st.st_mode) && !entreeStandard;
  etat->relisible = etat->reguliere;
  etat->attendre = !S_ISREG(st.st_mode) && !S_ISBLK(st.st_mode);
  etat->empreinte = EmpreinteFichier::De(st);
  if (etat->reguliere) {
    // Relu par le même objet (seconde lecture) : ce doit être le même fichier, inchangé.
    if (premiere_ && !premiere_->Inchangee(etat->empreinte)) throw ErreurFichier(messages::scriptModifie);
    premiere_ = etat->empreinte;
  }
  if (S_ISREG(st.st_mode)) {
    // L'entrée standard redirigée depuis un fichier peut déjà être avancée.
    off_t depart = entreeStandard ? lseek(etat->fd, 0, SEEK_CUR) : 0;
    if (depart < 0 || depart > st.st_size) depart = 0;
    etat->taille = static_cast<std::uint64_t>(st.st_size - depart);
    posix_fadvise(etat->fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  }
  etat->format = entreeStandard ? FormatCompression::aucun : FormatSelonNom(chemin_);
  if (etat->format == FormatCompression::gzip) {
    // 15 + 32 : fenêtre maximale, en-tête gzip (ou zlib) reconnu de lui-même.
    if (inflateInit2(&etat->flux, 15 + 32) != Z_OK) throw ErreurFichier(ENOMEM, chemin_);
    etat->fluxPret = true;
  } else if (etat->format == FormatCompression::zstd) {
    etat->zstd = ZSTD_createDStream();
    if (etat->zstd == nullptr) throw ErreurFichier(ENOMEM, chemin_);
    ZSTD_DCtx_setParameter(etat->zstd, ZSTD_d_windowLogMax, fenetreZstdMaxLog);
  }
  if (etat->format != FormatCompression::aucun) etat->entree.resize(tailleEntree);
  etat_ = std::move(etat);
}

std::size_t SourceScript::Lire(char* dest, std::size_t n) {
  if (!etat_ || !etat_->Ouverte()) throw ErreurFichier(EBADF, chemin_);
  if (n == 0) return 0;
  Etat& e = *etat_;
  if (e.memoire != nullptr) {
    const std::size_t lu = std::min(n, e.resteMemoire);
    std::copy(e.memoire, e.memoire + lu, dest);
    e.memoire += lu;
    e.resteMemoire -= lu;
    e.octetsLus += lu;
    return lu;
  }
  switch (e.format) {
    case FormatCompression::gzip:
      return e.LireGzip(dest, n, chemin_);
    case FormatCompression::zstd:
      return e.LireZstd(dest, n, chemin_);
    case FormatCompression::aucun:
      break;
  }
  std::size_t lu = e.LireFichier(dest, n, chemin_);
  // Un fichier raccourci pendant la lecture finit avant sa taille.
  if (lu == 0 && e.reguliere && e.octetsLus < e.taille) throw ErreurFichier(messages::scriptModifie);
  return lu;
}

void SourceScript::VerifierInchange() const {
  if (!etat_ || !etat_->reguliere || etat_->fd < 0) return;
  struct stat st {};
  if (fstat(etat_->fd, &st) != 0) throw ErreurFichier(errno, chemin_);
  if (!EmpreinteFichier::De(st).Inchangee(etat_->empreinte)) throw ErreurFichier(messages::scriptModifie);
  // Un autre fichier mis à sa place (une nouvelle version enregistrée par renommage) laisse
  // intact celui qui est lu : seul son nom le montre.
  struct stat nomme {};
  if (stat(chemin_.c_str(), &nomme) != 0 || !EmpreinteFichier::De(nomme).MemeFichier(etat_->empreinte))
    throw ErreurFichier(messages::scriptModifie);
}

void SourceScript::Fermer() noexcept {
  if (etat_) etat_->Liberer();
}

bool SourceScript::Relisible() const {
  if (etat_) return etat_->relisible;
  if (memoire_ != nullptr) return true;
  if (chemin_ == "-") return false;
  struct stat st {};
  return stat(chemin_.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::uint64_t SourceScript::OctetsLus() const { return etat_ ? etat_->octetsLus : 0; }

std::uint64_t SourceScript::Taille() const { return etat_ ? etat_->taille : 0; }

}  // namespace morvelle
