// Ce que la fenêtre de lecture demande à un script : des octets, à la suite. Le fichier, le
// tube, le décompresseur ou un texte en mémoire des tests le rendent sans que la lecture du SQL
// sache lequel.
#pragma once

#include <cstddef>

namespace morvelle {

class SourceOctets {
 public:
  virtual ~SourceOctets() = default;
  // Au plus `n` octets dans `dest` ; 0 à la fin du texte. Une erreur de lecture se lève.
  virtual std::size_t Lire(char* dest, std::size_t n) = 0;
};

}  // namespace morvelle
