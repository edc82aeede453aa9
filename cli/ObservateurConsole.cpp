#include "cli/ObservateurConsole.h"

#include <string>

#include "moteur/fichiers/SignauxArret.h"
#include "moteur/texte/Messages.h"

namespace morvelle {

namespace {

constexpr std::chrono::milliseconds intervalleAffichage{100};

}  // namespace

// Le parcours s'arrête au bloc suivant, ou aussitôt quand il attend un tube : la sortie est
// abandonnée, la cible reste intacte.
void ObservateurConsole::InstallerSignaux() { SignauxArret::Installer(); }

int ObservateurConsole::SignalRecu() { return SignauxArret::recu(); }

ObservateurConsole::~ObservateurConsole() { TerminerProgres(); }

void ObservateurConsole::Avancer(long numLigne, std::uint64_t octetsLus, std::uint64_t octetsTotal) {
  numLigne_ = numLigne;
  octetsLus_ = octetsLus;
  octetsTotal_ = octetsTotal;
  if (!progres_) return;
  const auto maintenant = std::chrono::steady_clock::now();
  if (affiche_ && maintenant - dernierAffichage_ < intervalleAffichage) return;
  dernierAffichage_ = maintenant;
  affiche_ = true;
  EcrireProgres();
}

void ObservateurConsole::EcrireProgres() {
  std::string texte = "\r";
  texte += messages::TexteTraitementLigne(numLigne_);
  if (octetsTotal_ > 0) {
    const std::uint64_t pourcent = octetsLus_ >= octetsTotal_ ? 100 : octetsLus_ * 100 / octetsTotal_;
    texte += " (" + std::to_string(pourcent) + " %)";
  }
  std::fputs(texte.c_str(), flux_);
  std::fflush(flux_);
}

void ObservateurConsole::TerminerProgres() {
  if (!progres_ || !affiche_) return;
  EcrireProgres();
  std::fputc('\n', flux_);
  std::fflush(flux_);
  affiche_ = false;
}

}  // namespace morvelle
