// Arrêt sur SIGINT, SIGTERM et SIGHUP, même pendant une attente : le gestionnaire note le signal
// et écrit un octet dans un tube de réveil que toute attente d'un tube, d'une FIFO ou d'un
// terminal surveille (poll). Le tube n'est jamais vidé : une fois le signal reçu, chaque attente
// suivante se termine aussitôt, quel que soit le fil qui attend.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>

namespace morvelle {

class SignauxArret {
 public:
  // Sans SA_RESTART : un appel bloquant que le signal touche rend EINTR.
  static void Installer();
  // Numéro du dernier signal reçu, 0 tant qu'il n'y en a pas eu.
  static int recu();

  // Attend que `fd` soit prêt pour `evenements` (POLLIN, POLLOUT), ou qu'une erreur ou une
  // fermeture s'y montre. Lève ErreurFichier (EINTR) quand un signal d'arrêt est reçu.
  static void AttendrePret(int fd, short evenements, const std::filesystem::path& chemin);
  // Attend au plus `delai` ; lève de même sur un signal d'arrêt.
  static void Patienter(std::chrono::milliseconds delai, const std::filesystem::path& chemin);
  // Lève ErreurFichier (EINTR) quand un signal d'arrêt est reçu.
  static void VerifierArret(const std::filesystem::path& chemin);
};

}  // namespace morvelle
