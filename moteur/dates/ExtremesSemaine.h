// Dates extrêmes relevées pour un champ, jour de la semaine par jour de la semaine. Entre deux
// dates d'un même jour de la semaine, tout décalage garde l'ordre, « conserver le jour »
// compris : l'intervalle exact des dates décalées est donc celui des quatorze extrêmes décalés,
// sans relire le script.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "moteur/dates/Jours.h"
#include "moteur/dates/ReglagesDates.h"

namespace morvelle {

class ExtremesSemaine {
 public:
  void Relever(Jours d) {
    // Décalé d'un multiple de 7 qui rend positive toute date du calendrier.
    const auto jour = static_cast<unsigned>(static_cast<std::int64_t>(d) + decalageSemaines) % 7;
    const auto bit = static_cast<std::uint8_t>(1u << jour);
    if ((presents_ & bit) == 0) {
      presents_ |= bit;
      min_[jour] = max_[jour] = d;
    } else if (d < min_[jour]) {
      min_[jour] = d;
    } else if (d > max_[jour]) {
      max_[jour] = d;
    }
  }

  // Les dates relevées par un autre relevé, comme si elles l'avaient été ici.
  void Ajouter(const ExtremesSemaine& autre) {
    for (unsigned jour = 0; jour < 7; ++jour) {
      const auto bit = static_cast<std::uint8_t>(1u << jour);
      if ((autre.presents_ & bit) == 0) continue;
      if ((presents_ & bit) == 0) {
        presents_ |= bit;
        min_[jour] = autre.min_[jour];
        max_[jour] = autre.max_[jour];
      } else {
        if (autre.min_[jour] < min_[jour]) min_[jour] = autre.min_[jour];
        if (autre.max_[jour] > max_[jour]) max_[jour] = autre.max_[jour];
      }
    }
  }

  bool vide() const { return presents_ == 0; }
  std::optional<Jours> plusAncienne() const;
  std::optional<Jours> plusRecente() const;
  // Plus ancienne et plus récente date relevées ; vide quand aucune ne l'a été.
  std::optional<Intervalle> intervalle() const;

  // Ce que deviendraient ces dates sous le décalage des réglages.
  struct Decale {
    std::optional<Intervalle> intervalle;  // vide sans date relevée, ou hors du calendrier
    bool horsCalendrier = false;           // une date au moins en sortirait : elle resterait telle quelle
  };
  Decale Decaler(const ReglagesDates& reglages) const;

  // Les extrêmes d'un jour de la semaine sans date restent à zéro : égaux, deux relevés ont vu
  // les mêmes extrêmes.
  bool operator==(const ExtremesSemaine&) const = default;

 private:
  static constexpr std::int64_t decalageSemaines = 7 * 200000;

  std::array<Jours, 7> min_{};
  std::array<Jours, 7> max_{};
  std::uint8_t presents_ = 0;  // bit j : une date du jour de la semaine j a été relevée
};

}  // namespace morvelle
