/*
 * Keeps a sliding window over a SourceScript: a refill drops the bytes before the position to
 * keep, moves the rest to the front and reads more behind them.
 */
#include "moteur/fichiers/TamponLecture.h"

#include <cstring>

#include "moteur/fichiers/SourceScript.h"

namespace morvelle {

TamponLecture::TamponLecture(SourceScript& source) : source_(source) { donnees_.resize(tailleBloc); }

bool TamponLecture::Remplir(std::uint64_t garder) {
  if (finTexte_) return false;
  if (garder > fin()) garder = fin();
  // garder must not precede base_, since the subtraction is unsigned. With base_ 100, taille_ 50
  // and garder 130, 30 bytes go and 20 move to the front.
  const std::size_t oublier = static_cast<std::size_t>(garder - base_);
  if (oublier > 0) {
    std::memmove(donnees_.data(), donnees_.data() + oublier, taille_ - oublier);
    taille_ -= oublier;
    base_ = garder;
  }
  // Ce qu'on retient (une valeur longue) fait grandir la fenêtre ; un bloc entier reste libre.
  if (donnees_.size() - taille_ < tailleBloc / 2) donnees_.resize(taille_ + tailleBloc);
  const std::size_t n = source_.Lire(donnees_.data() + taille_, donnees_.size() - taille_);
  if (n == 0) {
    finTexte_ = true;
    return false;
  }
  taille_ += n;
  return true;
}

}  // namespace morvelle
