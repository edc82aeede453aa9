/*
 * Writes the found date intervals as tab-separated text, a line per field, to the stream the
 * caller passes. Both writers put the displayable name first and share the same column formatting,
 * so a missing interval gives the same dashes before and after the shift.
 */
#include "cli/ListeIntervalles.h"

#include "moteur/texte/TexteAffichable.h"

namespace morvelle {

std::string TexteIso(const std::chrono::year_month_day& jour) {
  char texte[16];
  std::snprintf(texte, sizeof texte, "%04d-%02u-%02u", static_cast<int>(jour.year()),
                static_cast<unsigned>(jour.month()), static_cast<unsigned>(jour.day()));
  return texte;
}

namespace {

std::string Colonnes(const std::optional<Intervalle>& intervalle) {
  if (!intervalle) return "\t-\t-";
  return '\t' + TexteIso(intervalle->debut) + '\t' + TexteIso(intervalle->fin);
}

void EcrireLigne(std::string ligne, std::FILE* flux) {
  ligne += '\n';
  std::fwrite(ligne.data(), 1, ligne.size(), flux);
}

}  // namespace

void EcrireIntervalles(const std::vector<std::string>& champs,
                       const std::vector<std::optional<Intervalle>>& intervalles, std::FILE* flux) {
  // The field list sets the number of lines: a field beyond the end of the intervals still gets
  // its line, with dashes. The preview instead stops at the shorter list.
  for (std::size_t k = 0; k < champs.size(); ++k)
    EcrireLigne(TexteAffichable(champs[k]) + Colonnes(k < intervalles.size() ? intervalles[k] : std::nullopt), flux);
}

void EcrireApercu(const std::vector<std::string>& champs, const std::vector<Catalogue::Apercu>& apercu,
                  std::FILE* flux) {
  for (std::size_t k = 0; k < champs.size() && k < apercu.size(); ++k) {
    const Catalogue::Apercu& a = apercu[k];
    EcrireLigne(TexteAffichable(champs[k]) + Colonnes(a.avant) +
                    (a.apres.horsCalendrier ? "\thors-calendrier\thors-calendrier" : Colonnes(a.apres.intervalle)),
                flux);
  }
}

}  // namespace morvelle
