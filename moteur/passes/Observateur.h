// Seul passage du moteur vers ce qui le suit pendant un parcours : la fenêtre, l'outil en ligne
// de commande et les tests en donnent chacun une réalisation.
#pragma once

#include <cstdint>

namespace morvelle {

class Observateur {
 public:
  virtual ~Observateur() = default;
  // Appelé au début de chaque parcours : une lecture peut en faire plusieurs à la suite.
  virtual void Commencer() {}
  // Appelé à chaque bloc lu (quelques centaines de kilo-octets) et à la fin : numéro de la
  // ligne en cours, octets du fichier lus et taille du fichier (0 quand elle n'est pas connue).
  virtual void Avancer(long numLigne, std::uint64_t octetsLus, std::uint64_t octetsTotal) {
    (void)numLigne, (void)octetsLus, (void)octetsTotal;
  }
  // Interrogé à chaque bloc : vrai arrête le parcours, qui lève alors Interruption.
  virtual bool Interrompre() { return false; }
};

}  // namespace morvelle
