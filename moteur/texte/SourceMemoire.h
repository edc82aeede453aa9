// Octets déjà en mémoire lus comme un script : sert à relire un morceau de texte (l'intérieur
// d'un commentaire exécutable) par les mêmes règles que le script entier.
#pragma once

#include <algorithm>
#include <cstring>
#include <string_view>

#include "moteur/texte/SourceOctets.h"

namespace morvelle {

class SourceMemoire : public SourceOctets {
 public:
  // Les octets doivent vivre aussi longtemps que la source.
  explicit SourceMemoire(std::string_view octets) : octets_(octets) {}

  std::size_t Lire(char* dest, std::size_t n) override {
    const std::size_t part = std::min(n, octets_.size() - lus_);
    if (part > 0) std::memcpy(dest, octets_.data() + lus_, part);
    lus_ += part;
    return part;
  }

 private:
  std::string_view octets_;
  std::size_t lus_ = 0;
};

}  // namespace morvelle
