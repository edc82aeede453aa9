#include "moteur/dates/Calendrier.h"

namespace morvelle {

namespace {

using namespace std::chrono;

constexpr std::int64_t anMax = 9999;
constexpr std::int64_t moisMax = anMax * 12;  // au-delà, aucun décalage ne reste dans le calendrier

}  // namespace

int JourSemaine(Jours j) { return static_cast<int>(weekday{sys_days{days{j}}}.c_encoding()) + 1; }

std::optional<Jours> AjouterMois(Jours j, std::int64_t nombre) {
  if (nombre > moisMax || nombre < -moisMax) return std::nullopt;
  const year_month_day date = VersJourCivil(j);
  const std::int64_t total =
      std::int64_t{static_cast<int>(date.year())} * 12 + (static_cast<unsigned>(date.month()) - 1) + nombre;
  // Division par défaut : un total négatif donnerait sinon un mois hors de 1 à 12.
  const std::int64_t an = total >= 0 ? total / 12 : (total - 11) / 12;
  const std::int64_t mois = total - an * 12 + 1;
  if (an < 1 || an > anMax) return std::nullopt;
  const year_month_day_last dernier{year{static_cast<int>(an)}, month_day_last{month{static_cast<unsigned>(mois)}}};
  const day jour = date.day() < dernier.day() ? date.day() : dernier.day();
  return static_cast<Jours>(sys_days{year_month_day{dernier.year(), dernier.month(), jour}}.time_since_epoch().count());
}

std::optional<Jours> AjouterAnnees(Jours j, std::int64_t nombre) {
  // Borné d'abord : douze fois un compte énorme déborderait.
  if (nombre > anMax || nombre < -anMax) return std::nullopt;
  return AjouterMois(j, nombre * 12);
}

}  // namespace morvelle
