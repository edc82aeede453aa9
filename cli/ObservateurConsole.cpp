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
  // The first call draws at once, whatever the clock says.
  if (affiche_ && maintenant - dernierAffichage_ < intervalleAffichage) return;
  dernierAffichage_ = maintenant;
  affiche_ = true;
  EcrireProgres();
}

void ObservateurConsole::EcrireProgres() {
  const auto ecoule = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - debut_);
  const std::string avancement = messages::TexteAvancement(numLigne_, octetsLus_, octetsTotal_, ecoule);
  // Une colonne par caractère UTF-8 ; un texte plus court efface la fin du précédent.
  std::size_t largeur = 0;
  for (char c : avancement) largeur += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  std::string texte = "\r" + avancement;
  if (largeur < largeurAffichee_) texte.append(largeurAffichee_ - largeur, ' ');
  largeurAffichee_ = largeur;
  std::fputs(texte.c_str(), flux_);
  std::fflush(flux_);
}

void ObservateurConsole::TerminerProgres() {
  if (!progres_ || !affiche_) return;
  EcrireProgres();
  std::fputc('\n', flux_);
  std::fflush(flux_);
  affiche_ = false;
  largeurAffichee_ = 0;
}

}  // namespace morvelle
