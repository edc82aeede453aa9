// Calendrier grégorien proleptique des années 1 à 9999 sur des Jours, par <chrono>, qui calcule
// jours et dates civiles en quelques opérations entières ; le chemin rapide de la conversion a
// les deux siennes, écrites sur place.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "moteur/dates/Jours.h"

namespace morvelle {

constexpr bool DateValide(std::int64_t an, std::int64_t mois, std::int64_t jour) {
  // Bornes vérifiées avant de construire : year, month et day ne gardent pas un entier 64 bits.
  if (an < 1 || an > 9999 || mois < 1 || mois > 12 || jour < 1 || jour > 31) return false;
  return std::chrono::year_month_day{std::chrono::year{static_cast<int>(an)},
                                     std::chrono::month{static_cast<unsigned>(mois)},
                                     std::chrono::day{static_cast<unsigned>(jour)}}
      .ok();
}

// Préconditions : DateValide.
constexpr Jours EncoderDate(int an, unsigned mois, unsigned jour) {
  return std::chrono::sys_days{std::chrono::year{an} / std::chrono::month{mois} / std::chrono::day{jour}}
      .time_since_epoch()
      .count();
}

// Les mêmes conversions, écrites sur place par l'algorithme de Neri et Schneider : <chrono> ne se
// développe pas toujours dans l'appelant, et le chemin rapide de la conversion en fait deux par
// date. Calcul sur des entiers 32 bits non signés, après un décalage de 10000 ans (25 cycles de
// 400 ans) qui rend tout positif ; préconditions : DateValide.
[[gnu::always_inline]] constexpr Jours CompterJours(unsigned an, unsigned mois, unsigned jour) {
  constexpr std::uint32_t decalageAns = 400 * 25;
  constexpr std::uint32_t decalageJours = 719468 + 146097 * 25;
  // Année commençant en mars : le 29 février tombe en fin d'année.
  const std::uint32_t avantMars = mois < 3;
  const std::uint32_t a = an + decalageAns - avantMars;
  const std::uint32_t m = avantMars ? mois + 12 : mois;
  const std::uint32_t siecle = a / 100;
  const std::uint32_t joursAns = 1461 * a / 4 - siecle + siecle / 4;
  const std::uint32_t joursMois = (979 * m - 2919) / 32;
  return static_cast<Jours>(joursAns + joursMois + jour - 1 - decalageJours);
}

[[gnu::always_inline]] constexpr void DecomposerJours(Jours j, unsigned& an, unsigned& mois, unsigned& jour) {
  constexpr std::uint32_t decalageAns = 400 * 25;
  constexpr std::uint32_t decalageJours = 719468 + 146097 * 25;
  const std::uint32_t n = static_cast<std::uint32_t>(j) + decalageJours;
  const std::uint32_t n1 = 4 * n + 3;
  const std::uint32_t siecle = n1 / 146097;
  const std::uint32_t dansSiecle = n1 % 146097 / 4;
  const std::uint64_t p2 = std::uint64_t{2939745} * (4 * dansSiecle + 3);
  const auto anDansSiecle = static_cast<std::uint32_t>(p2 >> 32);
  const std::uint32_t dansAn = static_cast<std::uint32_t>(p2) / 2939745 / 4;  // depuis le 1er mars
  const std::uint32_t n3 = 2141 * dansAn + 197913;
  const std::uint32_t m = n3 >> 16;
  const std::uint32_t apresDecembre = dansAn >= 306;
  an = 100 * siecle + anDansSiecle - decalageAns + apresDecembre;
  mois = apresDecembre ? m - 12 : m;
  jour = (n3 & 0xFFFF) / 2141 + 1;
}

inline constexpr Jours premierJourCalendrier = EncoderDate(1, 1, 1);
inline constexpr Jours dernierJourCalendrier = EncoderDate(9999, 12, 31);

// 1 dimanche … 7 samedi.
int JourSemaine(Jours j);

// Vide quand le résultat sort des années 1 à 9999. Les comptes sont larges : un compte énorme
// échoue au lieu de boucler.
constexpr std::optional<Jours> AjouterJours(Jours j, std::int64_t nombre) {
  // Comparé avant l'addition : un compte énorme ne doit pas déborder.
  if (nombre > std::int64_t{dernierJourCalendrier} - j || nombre < std::int64_t{premierJourCalendrier} - j)
    return std::nullopt;
  return static_cast<Jours>(j + nombre);
}
// Le jour est ramené au dernier jour du mois quand il le dépasse (31 janvier + 1 mois).
std::optional<Jours> AjouterMois(Jours j, std::int64_t nombre);
std::optional<Jours> AjouterAnnees(Jours j, std::int64_t nombre);

}  // namespace morvelle
