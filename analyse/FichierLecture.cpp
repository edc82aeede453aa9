#include "analyse/FichierLecture.h"

#include <cerrno>
#include <cstring>

#include "analyse/ErreurFichier.h"

namespace morvelle {

namespace {

constexpr std::size_t tailleTampon = 1 << 20;
constexpr char ctrlZ = 26;

}  // namespace

FichierLecture::~FichierLecture() { Fermer(); }

void FichierLecture::Lier(std::filesystem::path chemin) {
  Fermer();
  chemin_ = std::move(chemin);
}

void FichierLecture::Ouvrir() {
  Fermer();
  errno = 0;
  fichier_ = std::fopen(chemin_.c_str(), "rb");
  if (fichier_ == nullptr) throw ErreurFichier(errno != 0 ? errno : EIO, chemin_);
  // Le tampon est le nôtre : la bibliothèque C n'en ajoute pas un second.
  std::setvbuf(fichier_, nullptr, _IONBF, 0);
  tampon_.resize(tailleTampon);
  debut_ = fin_ = 0;
  finAtteinte_ = finMarquee_ = false;
  octetsLus_ = 0;
  std::error_code ec;
  auto taille = std::filesystem::file_size(chemin_, ec);
  taille_ = ec ? 0 : taille;
}

void FichierLecture::Fermer() {
  if (fichier_ != nullptr) {
    std::fclose(fichier_);
    fichier_ = nullptr;
  }
}

bool FichierLecture::Remplir() {
  if (finAtteinte_) return false;
  if (debut_ > 0) {
    std::memmove(tampon_.data(), tampon_.data() + debut_, fin_ - debut_);
    fin_ -= debut_;
    debut_ = 0;
  }
  if (fin_ == tampon_.size()) tampon_.resize(tampon_.size() * 2);
  errno = 0;
  std::size_t n = std::fread(tampon_.data() + fin_, 1, tampon_.size() - fin_, fichier_);
  if (n == 0) {
    if (std::ferror(fichier_)) throw ErreurFichier(errno != 0 ? errno : EIO, chemin_);
    finAtteinte_ = true;
    return false;
  }
  fin_ += n;
  return true;
}

bool FichierLecture::FinFichier() {
  if (finMarquee_) return true;
  if (debut_ == fin_ && !Remplir()) return true;
  if (tampon_[debut_] == ctrlZ) {
    finMarquee_ = true;
    return true;
  }
  return false;
}

std::string_view FichierLecture::LireLigne() {
  longueurBrute_ = 0;
  finParLF_ = false;
  if (FinFichier()) return {};
  // Cherche LF dans ce qui est en tampon ; à défaut, ajoute des octets (le tampon grandit pour
  // les lignes plus longues que lui).
  std::size_t depart = debut_;
  std::size_t cherche = debut_;
  const char* lf = nullptr;
  for (;;) {
    lf = static_cast<const char*>(std::memchr(tampon_.data() + cherche, '\n', fin_ - cherche));
    if (lf != nullptr) break;
    std::size_t dejaVu = fin_ - debut_;
    // Remplir() peut avoir ramené la ligne en tête du tampon, même quand il n'a plus rien lu.
    bool lu = Remplir();
    depart = debut_;
    cherche = debut_ + dejaVu;
    if (!lu) break;
  }
  std::size_t finLigne = lf != nullptr ? static_cast<std::size_t>(lf - tampon_.data()) : fin_;
  std::size_t suivant = lf != nullptr ? finLigne + 1 : fin_;
  octetsLus_ += suivant - depart;
  debut_ = suivant;
  debutBrut_ = depart;
  longueurBrute_ = finLigne - depart;
  finParLF_ = lf != nullptr;

  const char* texte = tampon_.data() + depart;
  std::size_t longueur = finLigne - depart;
  if (std::memchr(texte, '\r', longueur) == nullptr) return {texte, longueur};
  // Un CR devant LF termine la ligne, un CR isolé disparaît : dans les deux cas il n'en fait pas
  // partie.
  ligne_.clear();
  for (std::size_t i = 0; i < longueur; ++i)
    if (texte[i] != '\r') ligne_.push_back(texte[i]);
  return ligne_;
}

}  // namespace morvelle
