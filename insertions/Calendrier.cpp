#include "insertions/Calendrier.h"

namespace morvelle {

namespace {

using namespace std::chrono;

// Le 30 décembre 1899, origine des DateSerie, compté depuis l'origine de sys_days (1970).
constexpr std::int64_t origineSerie = -25569;
constexpr std::int64_t anMin = 1;
constexpr std::int64_t anMax = 9999;
constexpr std::int64_t moisMax = anMax * 12;  // au-delà, aucun décalage ne reste dans le calendrier

constexpr std::int64_t JoursDe(const year_month_day& ymd) {
  return sys_days{ymd}.time_since_epoch().count() - origineSerie;
}

constexpr std::int64_t serieMin = JoursDe(year{anMin} / January / 1);
constexpr std::int64_t serieMax = JoursDe(year{anMax} / December / 31);

sys_days VersSysDays(DateSerie d) { return sys_days{days{static_cast<std::int64_t>(d) + origineSerie}}; }

}  // namespace

bool DateValide(std::int64_t an, std::int64_t mois, std::int64_t jour) {
  // Bornes vérifiées avant de construire : year, month et day ne gardent pas un entier 64 bits.
  if (an < anMin || an > anMax || mois < 1 || mois > 12 || jour < 1 || jour > 31) return false;
  return year_month_day{year{static_cast<int>(an)}, month{static_cast<unsigned>(mois)},
                        day{static_cast<unsigned>(jour)}}
      .ok();
}

DateSerie EncoderDate(std::int64_t an, std::int64_t mois, std::int64_t jour) {
  return static_cast<DateSerie>(JoursDe(year_month_day{year{static_cast<int>(an)}, month{static_cast<unsigned>(mois)},
                                                       day{static_cast<unsigned>(jour)}}));
}

std::chrono::year_month_day VersJourCivil(DateSerie d) { return year_month_day{VersSysDays(d)}; }

DateParts DecoderDate(DateSerie d) {
  const year_month_day ymd = VersJourCivil(d);
  return {static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day())};
}

int JourSemaine(DateSerie d) { return static_cast<int>(weekday{VersSysDays(d)}.c_encoding()) + 1; }

std::optional<DateSerie> AjouterJours(DateSerie d, std::int64_t nombre) {
  const auto jours = static_cast<std::int64_t>(d);
  // Comparé avant l'addition : un compte énorme ne doit pas déborder.
  if (nombre > serieMax - jours || nombre < serieMin - jours) return std::nullopt;
  return static_cast<DateSerie>(jours + nombre);
}

std::optional<DateSerie> AjouterMois(DateSerie d, std::int64_t nombre) {
  if (nombre > moisMax || nombre < -moisMax) return std::nullopt;
  const DateParts p = DecoderDate(d);
  const std::int64_t total = p.an * 12 + (p.mois - 1) + nombre;
  // Division par défaut : un total négatif donnerait sinon un mois hors de 1 à 12.
  const std::int64_t an = total >= 0 ? total / 12 : (total - 11) / 12;
  const std::int64_t mois = total - an * 12 + 1;
  if (an < anMin || an > anMax) return std::nullopt;
  const year_month_day_last dernier{year{static_cast<int>(an)}, month_day_last{month{static_cast<unsigned>(mois)}}};
  const std::int64_t jourMax = static_cast<unsigned>(dernier.day());
  return EncoderDate(an, mois, p.jour < jourMax ? p.jour : jourMax);
}

std::optional<DateSerie> AjouterAnnees(DateSerie d, std::int64_t nombre) {
  if (nombre > anMax || nombre < -anMax) return std::nullopt;
  return AjouterMois(d, nombre * 12);
}

}  // namespace morvelle
