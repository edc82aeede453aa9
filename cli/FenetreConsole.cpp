/*
 * Keeps the latest line number and byte counts given by the running pass and redraws one progress
 * line from them at a limited rate. A carriage return puts each drawing over the last, and
 * TerminerProgres draws the final state before moving to a new line.
 */
#include "cli/FenetreConsole.h"

#include "analyse/Messages.h"

namespace morvelle {

namespace {

constexpr int lignesEntreHorloges = 4096;
constexpr std::chrono::milliseconds intervalleAffichage{100};

}  // namespace

FenetreConsole::FenetreConsole(ParamDates param, std::string nombre, bool progres, std::FILE* flux)
    : param_(param), nombre_(std::move(nombre)), progres_(progres), flux_(flux) {}

FenetreConsole::~FenetreConsole() { TerminerProgres(); }

bool FenetreConsole::ChampSelectionne(std::size_t position) const {
  // A position past the end of the selection counts as not selected.
  return tous_ || (position < selection_.size() && selection_[position]);
}

void FenetreConsole::AfficherLigne(long numLigne) {
  numLigne_ = numLigne;
  // The counter starts at 1, so the first call reads the clock, then one call in 4096 does.
  if (!progres_ || --avantHorloge_ > 0) return;
  avantHorloge_ = lignesEntreHorloges;
  auto maintenant = std::chrono::steady_clock::now();
  // Rien au premier appel : l'avancement reçu jusque-là peut dater du parcours précédent.
  if (!horlogeArmee_) {
    horlogeArmee_ = true;
    dernierAffichage_ = maintenant;
    return;
  }
  if (maintenant - dernierAffichage_ < intervalleAffichage) return;
  dernierAffichage_ = maintenant;
  EcrireProgres();
}

void FenetreConsole::EcrireProgres() {
  std::string texte = "\r";
  texte += messages::TexteTraitementLigne(numLigne_);
  if (octetsTotal_ > 0) {
    std::uint64_t pourcent = octetsLus_ >= octetsTotal_ ? 100 : octetsLus_ * 100 / octetsTotal_;
    texte += " (";
    texte += std::to_string(pourcent);
    texte += " %)";
  }
  std::fputs(texte.c_str(), flux_);
  std::fflush(flux_);
}

void FenetreConsole::TerminerProgres() {
  if (!progres_ || numLigne_ == 0) return;
  EcrireProgres();
  std::fputc('\n', flux_);
  std::fflush(flux_);
  // The next pass must arm the clock again, and the zero line number makes a second call, such as
  // the destructor's, do nothing.
  horlogeArmee_ = false;
  numLigne_ = 0;
}

}  // namespace morvelle
