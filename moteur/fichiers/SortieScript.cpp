#include "moteur/fichiers/SortieScript.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "moteur/fichiers/CibleSortie.h"
#include "moteur/fichiers/ErreurFichier.h"
#include "moteur/fichiers/FichierNeuf.h"
#include "moteur/fichiers/FormatCompression.h"
#include "moteur/fichiers/SignauxArret.h"
#include "moteur/texte/Messages.h"

namespace morvelle {

namespace {

constexpr std::size_t tailleSortieCompressee = 512 * 1024;
constexpr int niveauGzip = 6;
constexpr int niveauZstd = 3;

}  // namespace

struct SortieScript::Etat {
  enum class Mode { enPlace, remplacement, memoire };

  explicit Etat(const std::filesystem::path& c) : cible(c) {}

  ~Etat() {
    if (fluxPret) deflateEnd(&flux);
    ZSTD_freeCCtx(zstd);
  }

  const std::filesystem::path& cible;
  Mode mode = Mode::remplacement;
  int fd = -1;
  bool attendre = false;  // tube, FIFO, terminal : chaque écriture attend d'abord (poll) la place
  CibleSortie ou;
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
      // Un lecteur qui ne lit plus n'empêche pas l'arrêt : l'attente se fait avec le tube de réveil.
      if (attendre) SignauxArret::AttendrePret(fd, POLLOUT, cible);
      ssize_t ecrits = write(fd, octets, n);
      if (ecrits < 0) {
        if (errno != EINTR && errno != EAGAIN) throw ErreurFichier(errno, cible);
        SignauxArret::VerifierArret(cible);
        continue;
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
      case Mode::enPlace:
        break;
      case Mode::remplacement:
        DonnerDroits();
        neuf.Nommer([this] { ou.VerifierAvantRemplacement(); });
        break;
      case Mode::memoire:
        destination->swap(texte);
        break;
    }
  }

  void Ouvrir() {
    ou.Resoudre(cible);
    if (ou.genre() != CibleSortie::Genre::remplacement) {
      // Descripteur, tube, périphérique : écrits tels quels, au fil de l'eau ; jamais remplacés.
      mode = Mode::enPlace;
      fd = ou.fd();
      attendre = ou.attendre();
      // La sortie standard s'écrit toujours en clair.
      if (cible != "-") format = FormatSelonNom(cible);
      return;
    }
    mode = Mode::remplacement;
    // Créé privé : un fichier en 600 n'est jamais lisible par d'autres, même le temps de l'écrire.
    // Un nouveau fichier a les droits ordinaires, 0666 moins l'umask.
    neuf.Creer(ou.dossier(), ou.nom(), ou.existante() ? 0600 : 0666, ou.existante().has_value());
    fd = neuf.fd();
    format = FormatSelonNom(cible);
  }

  // Les droits et le propriétaire de la cible remplacée, donnés une fois tout écrit : une écriture
  // par un autre que root efface setuid et setgid, et changer de propriétaire aussi, d'où
  // fchown avant fchmod. Sans le droit de donner le fichier, on garde au moins le groupe quand
  // c'est permis ; setgid ne reste que pour un groupe du propriétaire, comme chmod le veut.
  void DonnerDroits() {
    const std::optional<EmpreinteFichier>& existante = ou.existante();
    if (!existante) return;
    if (fchown(fd, existante->proprietaire, existante->groupe) != 0 && errno == EPERM)
      (void)!fchown(fd, static_cast<uid_t>(-1), existante->groupe);
    fchmod(fd, existante->mode & 07777);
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
  etat->Ouvrir();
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

void SortieScript::VerifierDistincte(const std::filesystem::path& lu, const std::filesystem::path& creation) const {
  if (!etat_ || etat_->mode == Etat::Mode::memoire) return;
  const std::optional<EmpreinteFichier>& sortie = etat_->ou.identite();
  if (!sortie) return;
  const std::optional<EmpreinteFichier> script = EmpreinteFichier::DuScript(lu);
  const bool estLeScript = script && script->MemeFichier(*sortie);
  if (!creation.empty() && !estLeScript) {
    const std::optional<EmpreinteFichier> definitions = EmpreinteFichier::DuScript(creation);
    if (definitions && definitions->MemeFichier(*sortie)) throw ErreurFichier(messages::sortieEstLaCreation);
  }
  // Un terminal ou /dev/null lus et écrits ne se relisent pas : seul ce qui garde les octets
  // écrits (fichier, tube) ferait lire sa propre sortie.
  if (estLeScript && etat_->mode == Etat::Mode::enPlace && !S_ISCHR(sortie->mode))
    throw ErreurFichier(messages::sortieEstLeScript);
}

bool SortieScript::Abandonnable() const {
  return etat_ && (etat_->mode == Etat::Mode::remplacement || etat_->mode == Etat::Mode::memoire);
}

}  // namespace morvelle
