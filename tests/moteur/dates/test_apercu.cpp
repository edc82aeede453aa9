// Ce qu'une mise à jour ferait des dates relevées, calculé sur les quatorze extrêmes d'un champ
// (le plus ancien et le plus récent de chaque jour de la semaine) : exactement l'intervalle des
// dates décalées une à une, « conserver le jour » compris. Et le décalage jusqu'à une date.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "moteur/dates/Calendrier.h"
#include "moteur/dates/ConvertisseurDate.h"
#include "moteur/dates/ExtremesSemaine.h"

namespace morvelle {
namespace {

Jours J(int an, unsigned mois, unsigned jour) { return EncoderDate(an, mois, jour); }

ReglagesDates Decalage(std::int64_t nombre, Unite unite, bool conserver = false) {
  ReglagesDates r;
  r.negatif = nombre < 0;
  r.nombre = nombre < 0 ? -nombre : nombre;
  r.unite = unite;
  r.conserverJour = conserver;
  return r;
}

// Des fins de mois, des 29 février, des veilles de changement d'année, de tous les jours de la
// semaine : là où les décalages en mois ramènent le jour et où « conserver » avance le plus.
std::vector<Jours> DatesDifficiles(std::mt19937& hasard, int nombre) {
  std::vector<Jours> dates;
  std::uniform_int_distribution<int> an(1990, 2030), mois(1, 12), jour(25, 31);
  while (static_cast<int>(dates.size()) < nombre) {
    const int a = an(hasard), m = mois(hasard), j = jour(hasard);
    if (DateValide(a, m, j)) dates.push_back(J(a, static_cast<unsigned>(m), static_cast<unsigned>(j)));
  }
  return dates;
}

TEST(Apercu, LesQuatorzeExtremesDonnentLIntervalleExactDesDatesDecalees) {
  const struct {
    const char* nom;
    ReglagesDates reglages;
  } cas[] = {
      {"+45 jours", Decalage(45, Unite::parJour)},
      {"-45 jours", Decalage(-45, Unite::parJour)},
      {"+1 mois", Decalage(1, Unite::parMois)},
      {"-13 mois", Decalage(-13, Unite::parMois)},
      {"+1 an", Decalage(1, Unite::parAn)},
      {"-3 ans", Decalage(-3, Unite::parAn)},
      {"+10 jours, même jour de la semaine", Decalage(10, Unite::parJour, true)},
      {"+1 mois, même jour de la semaine", Decalage(1, Unite::parMois, true)},
      {"-1 mois, même jour de la semaine", Decalage(-1, Unite::parMois, true)},
      {"+1 an, même jour de la semaine", Decalage(1, Unite::parAn, true)},
      {"-2 ans, même jour de la semaine", Decalage(-2, Unite::parAn, true)},
      {"aucun décalage, même jour de la semaine", Decalage(0, Unite::parJour, true)},
  };
  std::mt19937 hasard(14);
  for (int essai = 0; essai < 200; ++essai) {
    const std::vector<Jours> dates = DatesDifficiles(hasard, 1 + essai % 40);
    ExtremesSemaine extremes;
    for (Jours d : dates) extremes.Relever(d);
    ASSERT_EQ(extremes.plusAncienne(), *std::min_element(dates.begin(), dates.end()));
    ASSERT_EQ(extremes.plusRecente(), *std::max_element(dates.begin(), dates.end()));
    for (const auto& c : cas) {
      SCOPED_TRACE(c.nom);
      std::vector<Jours> decalees;
      for (Jours d : dates) decalees.push_back(*DateDecalee(c.reglages, d));
      const ExtremesSemaine::Decale apercu = extremes.Decaler(c.reglages);
      ASSERT_FALSE(apercu.horsCalendrier);
      ASSERT_TRUE(apercu.intervalle.has_value());
      ASSERT_EQ(apercu.intervalle->debut, VersJourCivil(*std::min_element(decalees.begin(), decalees.end())));
      ASSERT_EQ(apercu.intervalle->fin, VersJourCivil(*std::max_element(decalees.begin(), decalees.end())));
    }
  }
}

// Les seuls extrêmes globaux ne suffiraient pas : avec « conserver le jour », la plus ancienne date
// peut finir la plus récente.
TEST(Apercu, LaPlusAncienneDatePeutFinirLaPlusRecente) {
  ExtremesSemaine extremes;
  // Vendredi 28 et lundi 31 janvier 2005 : un mois plus tard, tous deux lundi 28 février ; le
  // vendredi avance au 4 mars.
  for (Jours d : {J(2005, 1, 28), J(2005, 1, 31)}) extremes.Relever(d);
  const ExtremesSemaine::Decale apercu = extremes.Decaler(Decalage(1, Unite::parMois, true));
  ASSERT_TRUE(apercu.intervalle.has_value());
  EXPECT_EQ(apercu.intervalle->debut, VersJourCivil(J(2005, 2, 28)));
  EXPECT_EQ(apercu.intervalle->fin, VersJourCivil(J(2005, 3, 4)));
}

TEST(Apercu, HorsDuCalendrierOuSansDate) {
  ExtremesSemaine vide;
  EXPECT_FALSE(vide.Decaler(Decalage(1, Unite::parJour)).intervalle.has_value());
  EXPECT_FALSE(vide.Decaler(Decalage(1, Unite::parJour)).horsCalendrier);
  ExtremesSemaine tard;
  for (Jours d : {J(2004, 1, 1), J(9999, 12, 15)}) tard.Relever(d);
  const ExtremesSemaine::Decale apercu = tard.Decaler(Decalage(2, Unite::parMois));
  EXPECT_TRUE(apercu.horsCalendrier);
  EXPECT_FALSE(apercu.intervalle.has_value());
  EXPECT_FALSE(tard.Decaler(Decalage(-2, Unite::parMois)).horsCalendrier);
}

// La plus récente date devient la date visée ; en semaines entières, on s'en approche le plus sans
// la dépasser, dans un sens comme dans l'autre.
TEST(Apercu, DecalageJusquaUneDate) {
  const struct {
    const char* nom;
    Jours plusRecente, cible;
    bool semaines;
    bool negatif;
    std::int64_t nombre;
  } cas[] = {
      {"vers l'avenir", J(2013, 1, 31), J(2024, 12, 1), false, false, 4322},
      {"vers le passé", J(2024, 12, 1), J(2013, 1, 31), false, true, 4322},
      {"déjà à la date", J(2024, 12, 1), J(2024, 12, 1), false, false, 0},
      {"semaines entières vers l'avenir : 617 semaines et 3 jours", J(2013, 1, 31), J(2024, 12, 1), true, false, 4319},
      {"semaines entières vers le passé", J(2024, 12, 1), J(2013, 1, 31), true, true, 4319},
      {"moins d'une semaine : rien", J(2024, 12, 1), J(2024, 12, 7), true, false, 0},
      {"une semaine juste", J(2024, 12, 1), J(2024, 12, 8), true, false, 7},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    ReglagesDates r = Decalage(5, Unite::parMois);
    r.conserverJour = c.semaines;
    r.AllerJusqua(c.plusRecente, c.cible);
    EXPECT_EQ(r.unite, Unite::parJour);
    EXPECT_EQ(r.negatif, c.negatif);
    EXPECT_EQ(r.nombre, c.nombre);
    const Jours arrivee = *DateDecalee(r, c.plusRecente);
    if (!c.semaines) {
      EXPECT_EQ(arrivee, c.cible);
    } else {
      EXPECT_EQ(JourSemaine(arrivee), JourSemaine(c.plusRecente));
      EXPECT_LT(std::abs(c.cible - arrivee), 7);
      EXPECT_TRUE(c.negatif ? arrivee >= c.cible : arrivee <= c.cible);
    }
  }
}

}  // namespace
}  // namespace morvelle
