/*
 * Checks date arithmetic on day counts where 0 is 1 January 1970: conversion both ways, validity,
 * day of the week, and shifts by days, months or years, within years 1 to 9999. Apart from one
 * sweep over the whole calendar, the tests walk tables of named cases, and the name is traced so
 * that a failure tells which row broke. The three shift tests share one row type and one checking
 * loop, and expect an empty result when the shift leaves the calendar.
 */
#include "moteur/dates/Calendrier.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace morvelle {
namespace {

// Expected dates in the later tables go through EncoderDate too, so they are only as good as that
// function; the first test is what ties it to literal day numbers.
Jours J(int an, unsigned mois, unsigned jour) { return EncoderDate(an, mois, jour); }

// The extremes of the 64-bit count: adding even one day to the larger would overflow, so a shift
// has to refuse such counts without computing the sum.
constexpr std::int64_t grandMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t grandMin = std::numeric_limits<std::int64_t>::min();

// The literals check each other across the 1900 trap: 1 January is -25567, and 31 days of January
// plus 28 of February give -25508 for 1 March. A leap 1900 would give -25507.
TEST(Calendrier, CompteLesJoursDepuisLe1erJanvier1970) {
  const struct {
    const char* nom;
    int an;
    unsigned mois, jour;
    Jours jours;
  } cas[] = {
      {"origine", 1970, 1, 1, 0},
      {"veille de l'origine", 1969, 12, 31, -1},
      {"30 déc. 1899", 1899, 12, 30, -25569},
      {"31 déc. 1899", 1899, 12, 31, -25568},
      {"1er janv. 1900", 1900, 1, 1, -25567},
      {"1er mars 1900, 1900 n'est pas bissextile", 1900, 3, 1, -25508},
      {"17 mai 2004", 2004, 5, 17, 12555},
      {"1er janv. an 1", 1, 1, 1, -719162},
      {"31 déc. 9999", 9999, 12, 31, 2932896},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(EncoderDate(c.an, c.mois, c.jour), c.jours);
    // The same row is read backwards, so a mistake made symmetrically in both conversions still
    // meets the literal values.
    const std::chrono::year_month_day date = VersJourCivil(c.jours);
    EXPECT_EQ(static_cast<int>(date.year()), c.an);
    EXPECT_EQ(static_cast<unsigned>(date.month()), c.mois);
    EXPECT_EQ(static_cast<unsigned>(date.day()), c.jour);
  }
  // The next test sweeps between these two constants; pinning them here ensures that it really
  // covers the whole calendar.
  EXPECT_EQ(premierJourCalendrier, J(1, 1, 1));
  EXPECT_EQ(dernierJourCalendrier, J(9999, 12, 31));
}

// Les conversions du chemin rapide, tenues à <chrono> sur chaque jour du calendrier.
TEST(Calendrier, ConversionsEcritesSurPlaceCommeChrono) {
  int nbEcarts = 0;
  // Both ends are included, from -719162 to 2932896, so the first and last days are tested as
  // well.
  for (Jours j = premierJourCalendrier; j <= dernierJourCalendrier; ++j) {
    const std::chrono::year_month_day attendu = VersJourCivil(j);
    unsigned an = 0, mois = 0, jour = 0;
    DecomposerJours(j, an, mois, jour);
    // One condition covers the round trip: the decomposed date must match <chrono>, and
    // CompterJours must bring it back to the same j.
    const bool pareil = static_cast<int>(an) == static_cast<int>(attendu.year()) &&
                        mois == static_cast<unsigned>(attendu.month()) &&
                        jour == static_cast<unsigned>(attendu.day()) && CompterJours(an, mois, jour) == j;
    // The counter moves only on a mismatch, and messages stop after five, so a broken conversion
    // does not print millions of lines; the total is still checked after the loop.
    if (!pareil && ++nbEcarts <= 5) ADD_FAILURE() << "jour " << j << " : " << an << "-" << mois << "-" << jour;
  }
  EXPECT_EQ(nbEcarts, 0);
}

TEST(Calendrier, DateValide) {
  const struct {
    const char* nom;
    // Kept at 64 bits so that oversized numbers reach DateValide whole. Cut to 16 bits, day 65553
    // would become 17 and month 65537 would become 1, both of them valid.
    std::int64_t an, mois, jour;
    bool valide;
  } cas[] = {
      {"29 févr. d'une année bissextile", 2004, 2, 29, true},
      {"29 févr. d'une année ordinaire", 2003, 2, 29, false},
      {"29 févr. 1900, siècle non bissextile", 1900, 2, 29, false},
      {"29 févr. 2000, divisible par 400", 2000, 2, 29, true},
      {"30 févr.", 2004, 2, 30, false},
      {"31 avril", 2004, 4, 31, false},
      {"31 déc.", 2004, 12, 31, true},
      {"jour 0", 2004, 1, 0, false},
      {"jour 32", 2004, 1, 32, false},
      {"mois 0", 2004, 0, 1, false},
      {"mois 13", 2004, 13, 1, false},
      {"an 0", 0, 1, 1, false},
      {"an 1", 1, 1, 1, true},
      {"an 9999", 9999, 12, 31, true},
      {"an 10000", 10000, 1, 1, false},
      // Un reste modulo 65536 donnerait 2004 : le nombre entier est hors calendrier.
      {"an 67540", 67540, 5, 17, false},
      {"mois 65537", 2004, 65537, 1, false},
      {"jour 65553", 2004, 5, 65553, false},
      {"an négatif", -2004, 5, 17, false},
      {"an énorme", grandMax, 1, 1, false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(DateValide(c.an, c.mois, c.jour), c.valide);
  }
}

TEST(Calendrier, JourSemaine) {
  const struct {
    const char* nom;
    Jours date;
    // Runs from 1 for Sunday to 7 for Saturday. Days before 1970 need care because the C++
    // remainder keeps the sign: for 30 December 1899, (-25569 + 4) % 7 is -1, and adding 1 would
    // give 0 instead of 7.
    int jourSemaine;
  } cas[] = {
      {"30 déc. 1899, samedi", J(1899, 12, 30), 7},
      {"31 déc. 1899, dimanche", J(1899, 12, 31), 1},
      {"1er janv. 1970, jeudi", 0, 5},
      {"31 déc. 1969, mercredi", -1, 4},
      {"17 mai 2004, lundi", J(2004, 5, 17), 2},
      {"31 janv. 2004, samedi", J(2004, 1, 31), 7},
      {"29 févr. 2004, dimanche", J(2004, 2, 29), 1},
      {"1er janv. an 1, lundi", J(1, 1, 1), 2},
      {"14 juil. 1789, mardi", J(1789, 7, 14), 3},
      {"31 déc. 9999, vendredi", J(9999, 12, 31), 6},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(JourSemaine(c.date), c.jourSemaine);
  }
}

using Operation = std::optional<Jours> (*)(Jours, std::int64_t);

// The operation is a plain function pointer, so days, months and years fit the same table. An
// empty attendu means that the shift must be refused, not clamped to the nearest calendar day.
struct CasDecalage {
  const char* nom;
  Operation operation;
  Jours depart;
  std::int64_t nombre;
  std::optional<Jours> attendu;
};

// N is deduced from the array, so rows can be added without keeping a count. Comparing optionals
// also separates a refusal from a valid day 0.
template <std::size_t N>
void Verifier(const CasDecalage (&cas)[N]) {
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(c.operation(c.depart, c.nombre), c.attendu);
  }
}

// The limits are tested from both sides: 1 January of year 1 plus 3652058 days lands exactly on 31
// December 9999, while one day past either end gives an empty result.
TEST(Calendrier, AjouterJours) {
  const CasDecalage cas[] = {
      {"1er mars 2004 - 1 jour", AjouterJours, J(2004, 3, 1), -1, J(2004, 2, 29)},
      {"1er mars 2003 - 1 jour", AjouterJours, J(2003, 3, 1), -1, J(2003, 2, 28)},
      {"31 déc. + 1 jour", AjouterJours, J(2004, 12, 31), 1, J(2005, 1, 1)},
      {"+ 0 jour", AjouterJours, J(2004, 5, 17), 0, J(2004, 5, 17)},
      {"avant l'origine", AjouterJours, J(1970, 1, 1), -1, J(1969, 12, 31)},
      {"30 déc. 9999 + 1 jour", AjouterJours, J(9999, 12, 30), 1, J(9999, 12, 31)},
      {"31 déc. 9999 + 1 jour", AjouterJours, J(9999, 12, 31), 1, std::nullopt},
      {"2 janv. an 1 - 1 jour", AjouterJours, J(1, 1, 2), -1, J(1, 1, 1)},
      {"1er janv. an 1 - 1 jour", AjouterJours, J(1, 1, 1), -1, std::nullopt},
      {"1er janv. an 1 + tout le calendrier", AjouterJours, J(1, 1, 1), J(9999, 12, 31) - J(1, 1, 1), J(9999, 12, 31)},
      {"compte énorme en avant", AjouterJours, J(2004, 5, 17), grandMax, std::nullopt},
      {"compte énorme en arrière", AjouterJours, J(2004, 5, 17), grandMin, std::nullopt},
  };
  Verifier(cas);
}

// When the target month is shorter, the day falls back to its last day. For 31 March 2004 minus 25
// months, counting months as year * 12 + month - 1 gives 24050 - 25 = 24025, which is February
// 2002, hence the 28th.
TEST(Calendrier, AjouterMois) {
  const CasDecalage cas[] = {
      {"31 janv. + 1 mois, année bissextile", AjouterMois, J(2004, 1, 31), 1, J(2004, 2, 29)},
      {"31 janv. + 1 mois, année ordinaire", AjouterMois, J(2003, 1, 31), 1, J(2003, 2, 28)},
      {"31 mars - 1 mois", AjouterMois, J(2004, 3, 31), -1, J(2004, 2, 29)},
      {"31 mai + 1 mois", AjouterMois, J(2004, 5, 31), 1, J(2004, 6, 30)},
      {"31 janv. + 13 mois", AjouterMois, J(2004, 1, 31), 13, J(2005, 2, 28)},
      {"déc. + 1 mois, change d'année", AjouterMois, J(2004, 12, 15), 1, J(2005, 1, 15)},
      {"janv. - 1 mois, change d'année", AjouterMois, J(2004, 1, 15), -1, J(2003, 12, 15)},
      {"janv. - 12 mois", AjouterMois, J(2004, 1, 15), -12, J(2003, 1, 15)},
      {"janv. - 13 mois", AjouterMois, J(2004, 1, 15), -13, J(2002, 12, 15)},
      {"mars - 25 mois", AjouterMois, J(2004, 3, 31), -25, J(2002, 2, 28)},
      {"+ 0 mois", AjouterMois, J(2004, 1, 31), 0, J(2004, 1, 31)},
      {"janv. an 1 - 1 mois", AjouterMois, J(1, 1, 31), -1, std::nullopt},
      {"déc. an 1 - 11 mois", AjouterMois, J(1, 12, 31), -11, J(1, 1, 31)},
      {"31 déc. 9999 + 1 mois", AjouterMois, J(9999, 12, 31), 1, std::nullopt},
      {"janv. 9999 + 11 mois", AjouterMois, J(9999, 1, 31), 11, J(9999, 12, 31)},
      {"1er janv. an 1 + tout le calendrier", AjouterMois, J(1, 1, 1), 9999 * 12 - 1, J(9999, 12, 1)},
      {"31 déc. 9999 - tout le calendrier", AjouterMois, J(9999, 12, 31), -(9999 * 12 - 1), J(1, 1, 31)},
      {"compte énorme en avant", AjouterMois, J(2004, 5, 17), grandMax, std::nullopt},
      {"compte énorme en arrière", AjouterMois, J(2004, 5, 17), grandMin, std::nullopt},
  };
  Verifier(cas);
}

// 29 February is kept only if the target year is leap, so 2008 keeps it and 2100 gives the 28th.
// The huge counts are chosen to be deceptive: grandMax / 6 times 12, wrapped to 64 bits, is -4,
// which would pass for a believable shift of four months.
TEST(Calendrier, AjouterAnnees) {
  const CasDecalage cas[] = {
      {"29 févr. + 1 an", AjouterAnnees, J(2004, 2, 29), 1, J(2005, 2, 28)},
      {"29 févr. + 4 ans", AjouterAnnees, J(2004, 2, 29), 4, J(2008, 2, 29)},
      {"29 févr. 2000 + 100 ans, 2100 non bissextile", AjouterAnnees, J(2000, 2, 29), 100, J(2100, 2, 28)},
      {"17 mai - 1 an", AjouterAnnees, J(2004, 5, 17), -1, J(2003, 5, 17)},
      {"31 déc. 9999 + 1 an", AjouterAnnees, J(9999, 12, 31), 1, std::nullopt},
      {"1er janv. an 1 - 1 an", AjouterAnnees, J(1, 1, 1), -1, std::nullopt},
      {"an 1 + 9998 ans", AjouterAnnees, J(1, 6, 1), 9998, J(9999, 6, 1)},
      // Douze fois le compte déborderait un entier 64 bits.
      {"compte énorme en avant", AjouterAnnees, J(2004, 5, 17), grandMax / 6, std::nullopt},
      {"compte énorme en arrière", AjouterAnnees, J(2004, 5, 17), grandMin / 6, std::nullopt},
  };
  Verifier(cas);
}

}  // namespace
}  // namespace morvelle
