// Où vont les tampons remplis par l'écriture de la sortie : la sortie ne sait ni sur quel fil ni
// dans quel fichier ils partent.
#pragma once

#include <cstddef>
#include <vector>

namespace morvelle {

class PuitsOctets {
 public:
  virtual ~PuitsOctets() = default;
  // Prend `n` octets de `tampon` et rend en échange un tampon libre de même capacité. Lève
  // l'erreur d'une écriture précédente.
  virtual void Confier(std::vector<char>& tampon, std::size_t n) = 0;
  // Tout ce qui a été confié est écrit ; lève l'erreur d'écriture s'il y en a eu une.
  virtual void Attendre() = 0;
};

}  // namespace morvelle
