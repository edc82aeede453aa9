// Suivi console d'un parcours : avancement sur la sortie d'erreur quand on le demande, arrêt
// quand un signal (SIGINT, SIGTERM, SIGHUP) est arrivé.
#pragma once

#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "moteur/passes/Observateur.h"

namespace morvelle {

class ObservateurConsole : public Observateur {
 public:
  ObservateurConsole(bool progres, std::FILE* flux = stderr) : progres_(progres), flux_(flux) {}
  ~ObservateurConsole() override;  // termine la ligne d'avancement, même après un échec
  ObservateurConsole(const ObservateurConsole&) = delete;
  ObservateurConsole& operator=(const ObservateurConsole&) = delete;

  void Commencer() override { debut_ = std::chrono::steady_clock::now(); }
  void Avancer(long numLigne, std::uint64_t octetsLus, std::uint64_t octetsTotal) override;
  bool Interrompre() override { return SignalRecu() != 0; }

  // Dernier état montré, puis fin de ligne ; sans effet quand rien n'a été affiché.
  void TerminerProgres();

  // Le numéro du signal reçu, 0 tant qu'il n'y en a pas eu.
  static int SignalRecu();
  static void InstallerSignaux();

 private:
  void EcrireProgres();

  bool progres_;
  std::FILE* flux_;
  long numLigne_ = 0;
  std::uint64_t octetsLus_ = 0;
  std::uint64_t octetsTotal_ = 0;
  bool affiche_ = false;
  std::size_t largeurAffichee_ = 0;  // en colonnes du terminal
  std::chrono::steady_clock::time_point debut_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point dernierAffichage_{};
};

}  // namespace morvelle
