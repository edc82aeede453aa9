#include "analyse/Dialecte.h"

#include "analyse/Texte.h"

namespace morvelle {

void Dialecte::ObserverLigne(std::string_view ligne) {
  if (ligne.empty()) return;
  char premier = Majuscule(ligne[0]);
  if (premier == 'P' && CommencePar(ligne, "PRAGMA")) {
    antislashEchappe = false;
    return;
  }
  if (premier != 'S' || !CommencePar(ligne, "SET")) return;
  std::size_t pos = ChercherMot(ligne, "STANDARD_CONFORMING_STRINGS");
  if (pos == std::string_view::npos) return;
  // 27 is the length of the setting's name, so only what follows it is searched.
  std::string_view reste = ligne.substr(pos + 27);
  if (ChercherMot(reste, "ON") != std::string_view::npos)
    antislashEchappe = false;
  else if (ChercherMot(reste, "OFF") != std::string_view::npos)
    antislashEchappe = true;
}

}  // namespace morvelle
