// Parcours arrêté à la demande de l'observateur (Échap, Quitter, un signal) : la sortie est
// abandonnée, la cible reste intacte.
#pragma once

#include <stdexcept>

namespace morvelle {

class Interruption : public std::runtime_error {
 public:
  Interruption() : std::runtime_error("Traitement interrompu") {}
};

}  // namespace morvelle
