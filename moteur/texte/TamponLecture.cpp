/*
 * Slides a byte window over the source: each refill drops what the caller releases, moves the rest
 * to the front and appends one read. Addresses taken before a refill must not be used after it.
 */
#include "moteur/texte/TamponLecture.h"

#include <algorithm>
#include <cstring>

#include "moteur/texte/SourceOctets.h"

namespace morvelle {

TamponLecture::TamponLecture(SourceOctets& source, std::size_t tailleBloc)
    : source_(source), tailleBloc_(tailleBloc > 0 ? tailleBloc : 1) {
  donnees_.resize(tailleBloc_);
}

bool TamponLecture::Remplir(std::uint64_t garder) {
  if (finTexte_) return false;
  if (garder > fin()) garder = fin();
  // `garder` must not be before base_, or this unsigned subtraction wraps to a huge count.
  const std::size_t oublier = static_cast<std::size_t>(garder - base_);
  if (oublier > 0) {
    std::memmove(donnees_.data(), donnees_.data() + oublier, taille_ - oublier);
    taille_ -= oublier;
    base_ = garder;
  }
  // Ce qu'on retient (une valeur longue) fait grandir la fenêtre ; un bloc entier reste libre.
  if (donnees_.size() - taille_ < (tailleBloc_ + 1) / 2) donnees_.resize(taille_ + tailleBloc_);
  const std::size_t n = source_.Lire(donnees_.data() + taille_, std::min(donnees_.size() - taille_, tailleBloc_));
  if (n == 0) {
    finTexte_ = true;
    return false;
  }
  taille_ += n;
  return true;
}

}  // namespace morvelle
