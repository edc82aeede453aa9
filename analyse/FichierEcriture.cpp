/*
 * Collects lines in a memory buffer, sends them to a temporary file and renames that file over the
 * target once everything is written. The calls go Ouvrir, EcrireLigne, Valider; a failed write
 * passes through Abandonner, which removes the temporary file, before ErreurFichier is thrown with
 * the target's path. Standard output has no temporary file, so what has been written there cannot
 * be taken back.
 */
#include "analyse/FichierEcriture.h"

#include <cerrno>
#include <random>
#include <system_error>

#include "analyse/ErreurFichier.h"

namespace morvelle {

namespace {

constexpr std::size_t tailleTampon = 1 << 20;

// For out.sql the name is .out.sql.morvelle- plus 8 random characters; staying in the same folder
// lets rename replace the target without copying.
std::filesystem::path NomTemporaire(const std::filesystem::path& cible, std::mt19937_64& alea) {
  static constexpr char chiffres[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string suffixe;
  for (int i = 0; i < 8; ++i) suffixe.push_back(chiffres[alea() % 36]);
  std::string nomFichier = ".";
  nomFichier.append(cible.filename().string()).append(".morvelle-").append(suffixe);
  std::filesystem::path nom = cible;
  nom.replace_filename(nomFichier);
  return nom;
}

}  // namespace

FichierEcriture::~FichierEcriture() { Abandonner(); }

void FichierEcriture::Lier(std::filesystem::path cible) {
  Abandonner();
  cible_ = std::move(cible);
}

void FichierEcriture::Ouvrir() {
  Abandonner();
  tampon_.clear();
  tampon_.reserve(tailleTampon);
  if (VersSortieStandard()) {
    fichier_ = stdout;
    return;
  }
  // Une cible existante qu'on ne pourrait pas ouvrir en écriture reste protégée, comme si on
  // l'écrasait directement.
  std::error_code ec;
  if (std::filesystem::exists(cible_, ec)) {
    errno = 0;
    // r+b asks for write access without truncating the existing content.
    std::FILE* essai = std::fopen(cible_.c_str(), "r+b");
    if (essai == nullptr) throw ErreurFichier(errno != 0 ? errno : EIO, cible_);
    std::fclose(essai);
  }
  // « x » : création exclusive, avec les droits ordinaires d'un nouveau fichier (umask).
  std::mt19937_64 alea(std::random_device{}());
  for (int essai = 0; essai < 100; ++essai) {
    temporaire_ = NomTemporaire(cible_, alea);
    errno = 0;
    fichier_ = std::fopen(temporaire_.c_str(), "wbx");
    if (fichier_ != nullptr) break;
    if (errno != EEXIST) {
      int numero = errno != 0 ? errno : EIO;
      temporaire_.clear();
      throw ErreurFichier(numero, cible_);
    }
  }
  if (fichier_ == nullptr) {
    // The last name drawn belongs to a file that already existed: forgetting it keeps Abandonner
    // from deleting that file.
    temporaire_.clear();
    throw ErreurFichier(EEXIST, cible_);
  }
  std::setvbuf(fichier_, nullptr, _IONBF, 0);
}

void FichierEcriture::Ecrire(const char* octets, std::size_t n) {
  if (n == 0) return;
  errno = 0;
  if (std::fwrite(octets, 1, n, fichier_) != n) Echec(errno != 0 ? errno : EIO);
}

void FichierEcriture::EcrireLigne(std::string_view ligne) {
  // The 2 is for CR LF. Emptying the buffer first keeps the order when an oversized line is then
  // written directly.
  if (tampon_.size() + ligne.size() + 2 > tailleTampon) {
    Ecrire(tampon_.data(), tampon_.size());
    tampon_.clear();
    if (ligne.size() + 2 > tailleTampon) {
      Ecrire(ligne.data(), ligne.size());
      Ecrire("\r\n", 2);
      return;
    }
  }
  tampon_.append(ligne);
  tampon_.append("\r\n", 2);
}

void FichierEcriture::Valider() {
  if (fichier_ == nullptr) return;
  Ecrire(tampon_.data(), tampon_.size());
  tampon_.clear();
  if (VersSortieStandard()) {
    errno = 0;
    if (std::fflush(fichier_) != 0) Echec(errno != 0 ? errno : EIO);
    fichier_ = nullptr;
    return;
  }
  std::FILE* f = fichier_;
  // Cleared before fclose, which ends the stream even when it fails; Abandonner must not close it
  // again.
  fichier_ = nullptr;
  errno = 0;
  if (std::fclose(f) != 0) {
    int numero = errno != 0 ? errno : EIO;
    Abandonner();
    throw ErreurFichier(numero, cible_);
  }
  std::error_code ec;
  std::filesystem::rename(temporaire_, cible_, ec);
  if (ec) {
    Abandonner();
    throw ErreurFichier(ec.value(), cible_);
  }
  temporaire_.clear();
}

// Callers read errno before the call, since closing and removing may change it.
void FichierEcriture::Echec(int numero) {
  Abandonner();
  throw ErreurFichier(numero, cible_);
}

void FichierEcriture::Abandonner() {
  if (fichier_ != nullptr && fichier_ != stdout) std::fclose(fichier_);
  fichier_ = nullptr;
  if (!temporaire_.empty()) {
    // The error is swallowed because the destructor comes through here.
    std::error_code ec;
    std::filesystem::remove(temporaire_, ec);
    temporaire_.clear();
  }
}

}  // namespace morvelle
