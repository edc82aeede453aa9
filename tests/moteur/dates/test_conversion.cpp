/*
 * Runs text values through the date converter and checks both the reading it returns and the text
 * it rewrites. In the main tables each row is shifted through ConvertisseurDate and then through
 * ConversionGenerale directly, with the same expectations, so the fast and general paths have to
 * agree. Lire gives the date as written and ignores the offset, while Decaler also puts the
 * shifted value into a buffer owned by the caller. That buffer is compared only when the reading
 * reports a change.
 */
#include "moteur/dates/ConvertisseurDate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "dates/ReglagesDecales.h"
#include "moteur/dates/Calendrier.h"
#include "moteur/dates/CheminsConversion.h"

namespace morvelle {
namespace {

using Etat = LectureDate::Etat;

// The presets name just the members that differ from the defaults: year first, a unit of one day,
// no implied millennium, weekday not kept. None sets an offset; a test adds one through Decales,
// or uses the preset bare when no shift is wanted.
constexpr ReglagesDates amj{};
constexpr ReglagesDates jma{.ordreAmj = false};
constexpr ReglagesDates parMois{.unite = Unite::parMois};
constexpr ReglagesDates parAn{.unite = Unite::parAn};
constexpr ReglagesDates millesime{.millesimeImplicite = true};
constexpr ReglagesDates jmaMillesime{.ordreAmj = false, .millesimeImplicite = true};
constexpr ReglagesDates jmaMois{.ordreAmj = false, .unite = Unite::parMois};
// With conserverJour the offset is applied first, then the result moves forward by 0 to 6 days to
// the weekday of the original date.
constexpr ReglagesDates conserve{.conserverJour = true};
constexpr ReglagesDates moisConserve{.unite = Unite::parMois, .conserverJour = true};
constexpr ReglagesDates jmaMoisConserve{.ordreAmj = false, .unite = Unite::parMois, .conserverJour = true};
constexpr ReglagesDates anConserve{.unite = Unite::parAn, .conserverJour = true};
constexpr ReglagesDates millesimeMois{.millesimeImplicite = true, .unite = Unite::parMois};
constexpr ReglagesDates millesimeConserve{.millesimeImplicite = true, .conserverJour = true};

// Used with both signs, since -grandMax still fits in the type. Narrowed to 32 bits it would
// become -1 and turn 2004-05-17 into a valid 2004-05-16, so the rows that expect a failure also
// catch a lost high half.
constexpr std::int64_t grandMax = std::numeric_limits<std::int64_t>::max();

using test::Decales;

// An empty attendu stands for "no change", so a failing row gives an empty text and then valide =
// false. The last two members are positional and default to true: a row that needs plausible =
// false has to spell out valide first.
struct CasConversion {
  const char* nom;
  ReglagesDates reglages;
  std::int64_t decalage;
  std::string_view valeur;
  std::string_view attendu;  // vide : la valeur reste telle quelle
  bool valide = true;
  bool plausible = true;
};

// nouveau has to stay a reference. Callers fill it in another argument of the same call, and the
// order in which arguments are evaluated is not fixed, so a copy could be taken before the text is
// written.
void VerifierResultat(const CasConversion& c, const LectureDate& lecture, const std::string& nouveau) {
  EXPECT_EQ(lecture.etat, c.valide ? Etat::valide : Etat::invalide);
  EXPECT_EQ(lecture.plausible, c.plausible);
  EXPECT_EQ(lecture.change, !c.attendu.empty());
  // Without a change nothing is expected of the buffer, which may still hold older text.
  if (lecture.change) {
    EXPECT_EQ(nouveau, c.attendu);
  }
}

// Une mise à jour réduite à une valeur, par le convertisseur puis par le chemin général seul :
// la plupart des cas passent sinon par le chemin rapide.
void VerifierMiseAJour(const CasConversion& c) {
  // The row name and the path name below stack up in the failure message, which would otherwise
  // point at the same lines of VerifierResultat whatever the row.
  SCOPED_TRACE(c.nom);
  const ReglagesDates reglages = Decales(c.reglages, c.decalage);
  std::string nouveau;
  {
    SCOPED_TRACE("convertisseur");
    VerifierResultat(c, ConvertisseurDate(reglages).Decaler(c.valeur, nouveau), nouveau);
  }
  {
    SCOPED_TRACE("chemin général");
    // Both paths expect the same text, so output left by the first would hide a general path that
    // reports a change without writing it.
    nouveau.clear();
    VerifierResultat(c, ConversionGenerale(reglages, c.valeur, &nouveau), nouveau);
  }
}

template <std::size_t N>
void VerifierMisesAJour(const CasConversion (&cas)[N]) {
  for (const auto& c : cas) VerifierMiseAJour(c);
}

TEST(ConversionDate, ExemplesTravailles) {
  // Month and year moves cut the day back to the end of a shorter month: 31 January 2004 + 13
  // months lands in February 2005, hence the 28th. The weekday is looked for after that cut: 31
  // January 2004 is a Saturday, + 1 month gives Sunday 29 February, and the next Saturday is 6
  // March.
  const CasConversion cas[] = {
      {"+1 jour", amj, 1, "'2004-05-17'", "'2004-05-18'"},
      {"31 janv. + 1 mois", parMois, 1, "'2004-01-31'", "'2004-02-29'"},
      {"29 févr. + 1 an", parAn, 1, "'2004-02-29'", "'2005-02-28'"},
      {"1er mars - 1 jour, sans quotes", amj, -1, "2004-03-01", "2004-02-29"},
      {"31 janv. + 13 mois, non complété", parMois, 13, "'2004-1-31'", "'2005-2-28'"},
      {"+1 an, même jour de la semaine : 6 jours de plus", anConserve, 1, "'2004-05-17'", "'2005-05-23'"},
      {"-1 an, même jour de la semaine : 2 jours de plus", anConserve, -1, "'2004-05-17'", "'2003-05-19'"},
      {"31 janv. + 1 mois, même jour de la semaine", moisConserve, 1, "'2004-01-31'", "'2004-03-06'"},
      {"+1 jour, millésime implicite, 99 reste l'an 99", millesime, 1, "'99-12-31'", "'100-01-01'", true, false},
      {"séparateurs différents : le premier partout", amj, 1, "'2004-05/17'", "'2004-05-18'"},
      {"année avant 1900", amj, 1, "'1850-06-01'", "'1850-06-02'", true, false},
      {"jma, 31 janv. + 1 mois", jmaMois, 1, "'31/01/2004'", "'29/02/2004'"},
      {"jma, +10 jours, points", jma, 10, "17.05.2004", "27.05.2004"},
      {"jma, +10 jours, non complété", jma, 10, "17.5.2004", "27.5.2004"},
      {"jma, heure gardée", jma, 1, "'17/05/2004 10:30:00'", "'18/05/2004 10:30:00'"},
      {"guillemets doubles", amj, 1, "\"2004-05-17\"", "\"2004-05-18\""},
      {"jma, guillemets doubles", jma, 1, "\"17/05/2004\"", "\"18/05/2004\""},
      {"jma, sans quotes", jma, -1, "01/03/2004", "29/02/2004"},
  };
  VerifierMisesAJour(cas);
}

TEST(ConversionDate, SeulsLesTroisNombresChangent) {
  // In these rows the quotes, blanks, time and zone are copied as they stand. The separators are
  // the exception, because the first one is written in both places: 2004/05x17 becomes 2004/05/18.
  // ABC and xBC hold the letters BC inside a longer word, so they do not put the date before our
  // era, unlike the BC rows of Echecs.
  const CasConversion cas[] = {
      {"blancs autour de la valeur", amj, 1, " \t'2004-05-17'\r\n", " \t'2004-05-18'\r\n"},
      {"heure, fraction et fuseau", amj, 1, "'2004-05-17T10:30:00.125+02:00'", "'2004-05-18T10:30:00.125+02:00'"},
      {"minuscules après la date, non mises en majuscules", amj, 1, "'2004-05-17 23h59 utc'", "'2004-05-18 23h59 utc'"},
      {"fonction autour de la date", amj, 1, "2004-05-17')", "2004-05-18')"},
      {"séparateur blanc", amj, 1, "'2004 05 17'", "'2004 05 18'"},
      {"second séparateur remplacé par le premier", jma, 1, "'17.05-2004'", "'18.05.2004'"},
      {"second séparateur quelconque, même une lettre", amj, 1, "2004/05x17", "2004/05/18"},
      {"mot proche de BC gardé", amj, 1, "'2004-05-17 ABC'", "'2004-05-18 ABC'"},
      {"BC accolé au texte qui précède, gardé", amj, 1, "'2004-05-17 xBC'", "'2004-05-18 xBC'"},
  };
  VerifierMisesAJour(cas);
}

TEST(ConversionDate, LesNombresGardentLeurLargeur) {
  // The digit count read is a minimum width, and a number grows when its new value needs more
  // room: 017 becomes 018, 9 becomes 10, 999 becomes 1000. Leading zeros do not count towards
  // overflow. The implied millennium depends on the value and not on the digits, which is why 04
  // and 0004 both become 2004.
  const CasConversion cas[] = {
      {"zéro de tête gardé", amj, 1, "'2004-05-07'", "'2004-05-08'"},
      {"retenue du jour sur le mois", amj, 1, "'2004-09-30'", "'2004-10-01'"},
      {"un chiffre devient deux", amj, 1, "'2004-1-9'", "'2004-1-10'"},
      {"an sur trois chiffres qui passe à quatre", amj, 1, "'999-12-31'", "'1000-01-01'", true, false},
      {"largeur plus grande que le nombre", amj, 1, "'002004-0005-017'", "'002004-0005-018'"},
      {"zéros de tête au-delà de 64 bits", amj, 1, "'2004-05-0000000000000000000000017'",
       "'2004-05-0000000000000000000000018'"},
      {"millésime implicite : 04 devient 2004", millesime, 1, "'04-05-07'", "'2004-05-08'"},
      {"millésime implicite, jma : l'an est le dernier", jmaMillesime, 1, "'07/05/04'", "'08/05/2004'"},
      {"millésime implicite sur 0004", millesime, 1, "'0004-05-07'", "'2004-05-08'"},
      {"jma, un chiffre devient deux, heure gardée", jma, 1, "'9.5.2004 10:00'", "'10.5.2004 10:00'"},
  };
  VerifierMisesAJour(cas);
}

TEST(ConversionDate, AutourDuJourDeLaSemaine) {
  // 17 May 2004 is a Monday. Minus 10 days gives Friday 7 May, then three days forward Monday 10
  // May. Minus 3 days gives Friday 14 May, then the original date again; that row still expects
  // change to be true, with a text equal to the input.
  const CasConversion cas[] = {
      {"+7 jours : rien à avancer", conserve, 7, "'2004-05-17'", "'2004-05-24'"},
      {"+14 jours : rien à avancer", conserve, 14, "'2004-05-17'", "'2004-05-31'"},
      {"+0 jour : texte gardé", conserve, 0, "'2004-05-17'", ""},
      {"+1 jour : 6 de plus", conserve, 1, "'2004-05-17'", "'2004-05-24'"},
      {"-10 jours puis 3 en avant", conserve, -10, "'2004-05-17'", "'2004-05-10'"},
      {"-3 jours puis 3 en avant : la date d'origine", conserve, -3, "'2004-05-17'", "'2004-05-17'"},
      {"jma, +1 mois : 4 jours de plus", jmaMoisConserve, 1, "'17/05/2004'", "'21/06/2004'"},
  };
  VerifierMisesAJour(cas);
}

// Rien ne change dans le texte, mais les indicateurs gardent leur sens.
TEST(ConversionDate, DecalageNulGardeLeTexte) {
  // The value is still read and judged with a zero offset: 30 February stays invalid and 1850
  // stays implausible. A shortcut that returned early without reading would fail here.
  const CasConversion cas[] = {
      {"+0 jour, date non complétée", amj, 0, "'2004-5-7'", ""},
      {"+0 mois", parMois, 0, "'2004-01-31'", ""},
      {"+0 an, même jour de la semaine", anConserve, 0, "'2004-05-17'", ""},
      {"+0 jour, date invalide", amj, 0, "'2004-02-30'", "", false},
      {"+0 jour, année peu plausible", amj, 0, "'1850-06-01'", "", true, false},
      {"-0 jour", amj, -0, "'2004-05-17'", ""},
      {"+0 jour, sans millésime implicite : l'an 4 reste écrit 04", amj, 0, "'04-05-07'", "", true, false},
      {"+0 jour, jma, sans millésime implicite", jma, 0, "'17/05/04'", "", true, false},
  };
  VerifierMisesAJour(cas);
}

// Avec le millésime implicite, une date lue sur deux chiffres s'écrit sur quatre, même sans
// décalage : le texte dit alors la date que le réglage a comprise.
TEST(ConversionDate, DecalageNulEtMillesimeImplicite) {
  // The millennium has to be added before the day is checked: 00-02-29 is valid because 2000 is a
  // leap year, while 01-02-29 becomes 29 February 2001 and fails. Years that are not completed,
  // such as 2004, 99 and 100, give no rewrite.
  const CasConversion cas[] = {
      {"04 devient 2004", millesime, 0, "'04-05-07'", "'2004-05-07'"},
      {"jma, 04 devient 2004", jmaMillesime, 0, "'17/05/04'", "'17/05/2004'"},
      {"0004 devient 2004", millesime, 0, "'0004-05-07'", "'2004-05-07'"},
      {"jma, 0004 devient 2004", jmaMillesime, 0, "'07/05/0004'", "'07/05/2004'"},
      {"non complété", millesime, 0, "'4-5-7'", "'2004-5-7'"},
      {"sans quotes, heure gardée, premier séparateur partout", millesime, 0, "04-05/07 10:00", "2004-05-07 10:00"},
      {"00 devient 2000, 29 févr. bissextile", millesime, 0, "'00-02-29'", "'2000-02-29'"},
      {"29 févr. de 2001 : invalide", millesime, 0, "'01-02-29'", "", false},
      {"+0 mois", millesimeMois, 0, "'04-01-31'", "'2004-01-31'"},
      {"+0 jour, même jour de la semaine : rien à avancer", millesimeConserve, 0, "'04-05-07'", "'2004-05-07'"},
      {"an déjà sur quatre chiffres : texte gardé", millesime, 0, "'2004-05-07'", ""},
      {"99 reste l'an 99 : texte gardé", millesime, 0, "'99-05-07'", "", true, false},
      {"an 100 : texte gardé", millesime, 0, "'100-05-07'", "", true, false},
  };
  VerifierMisesAJour(cas);
}

TEST(ConversionDate, HorsDesAnnees1A9999) {
  // The limit applies to the final date, after the move to the same weekday: 30 November 9999 is a
  // Tuesday, + 1 month gives Thursday 30 December, and the next Tuesday is 4 January 10000.
  // plausible speaks of the date read and not of the result: it stays true for 2004 when the shift
  // fails, and is false for 9999 even when the shift succeeds. The huge counts have to be refused
  // before they overflow the date arithmetic.
  const CasConversion cas[] = {
      {"31 déc. 9999 + 1 jour", amj, 1, "'9999-12-31'", "", false, false},
      {"1er janv. an 1 - 1 jour", amj, -1, "'0001-01-01'", "", false, false},
      {"31 déc. 9999 + 1 mois", parMois, 1, "'9999-12-31'", "", false, false},
      {"31 déc. 9999 + 1 an", parAn, 1, "'9999-12-31'", "", false, false},
      {"janv. 9999 + 11 mois", parMois, 11, "'9999-01-31'", "'9999-12-31'", true, false},
      {"jma, 1er janv. an 1 - 1 mois", jmaMois, -1, "'01/01/0001'", "", false, false},
      // Le 31 déc. 9999 est un vendredi ; le jeudi suivant est en l'an 10000.
      {"avance au même jour au-delà de 9999", conserve, 1, "'9999-12-30'", "", false, false},
      {"mois : avance au même jour au-delà de 9999", moisConserve, 1, "'9999-11-30'", "", false, false},
      {"compte de 32 bits en jours", amj, 2147483647, "'2004-05-17'", "", false},
      {"compte de 32 bits en mois", parMois, 2147483647, "'2004-05-17'", "", false},
      {"compte de 32 bits en années", parAn, 2147483647, "'2004-05-17'", "", false},
      {"compte de 32 bits en années, en arrière", parAn, -2147483648LL, "'2004-05-17'", "", false},
      {"au-delà de 32 bits", amj, 2147483648LL, "'2004-05-17'", "", false},
      {"en deçà de 32 bits", amj, -2147483649LL, "'2004-05-17'", "", false},
      {"compte maximal en jours", amj, grandMax, "'2004-05-17'", "", false},
      {"compte maximal en jours, en arrière", amj, -grandMax, "'2004-05-17'", "", false},
      {"compte maximal en mois", parMois, grandMax, "'2004-05-17'", "", false},
      {"compte maximal en mois, en arrière", parMois, -grandMax, "'2004-05-17'", "", false},
      {"compte maximal en années", parAn, grandMax, "'2004-05-17'", "", false},
      {"compte maximal en années, en arrière", parAn, -grandMax, "'2004-05-17'", "", false},
      {"compte maximal, chemin général", amj, grandMax, "'2004-5-17'", "", false},
  };
  VerifierMisesAJour(cas);
}

TEST(ConversionDate, DecalageSigne) {
  // A month back from 17 May is 17 April: the day is kept as long as the target month has it.
  const CasConversion cas[] = {
      {"en avant", amj, 1, "'2004-05-17'", "'2004-05-18'"},
      {"en arrière", amj, -1, "'2004-05-17'", "'2004-05-16'"},
      {"sept jours", amj, 7, "'2004-05-17'", "'2004-05-24'"},
      {"en arrière, par mois", parMois, -1, "'2004-05-17'", "'2004-04-17'"},
      {"en arrière, par an", parAn, -1, "'2004-05-17'", "'2003-05-17'"},
  };
  VerifierMisesAJour(cas);
}

// Les échecs sont les mêmes au relevé et à la mise à jour : la valeur est gardée.
TEST(ConversionDate, Echecs) {
  // plausible is false where three numbers were read and the year is out of range. 2147483647 fits
  // in 32 bits and is judged as a year; 2147483648 does not fit, so the value is no date at all
  // and plausible stays true. NULL counts as null in any letter case, but between quotes it is
  // ordinary text.
  const struct {
    const char* nom;
    ReglagesDates reglages;
    std::string_view valeur;
    Etat etat;
    bool plausible;
  } cas[] = {
      {"NULL", amj, "NULL", Etat::nulle, true},
      {"null en minuscules", amj, "null", Etat::nulle, true},
      {"Null", amj, "Null", Etat::nulle, true},
      {"NULL entouré de blancs", amj, " NULL\t", Etat::nulle, true},
      {"texte vide", amj, "", Etat::invalide, true},
      {"texte blanc", amj, " \t\r\n", Etat::invalide, true},
      {"NULL entre quotes", amj, "'NULL'", Etat::invalide, true},
      {"chaîne vide", amj, "''", Etat::invalide, true},
      {"une quote seule", amj, "'", Etat::invalide, true},
      {"quote d'ouverture sans fermeture", amj, "'2004-05-17", Etat::invalide, true},
      {"quotes différentes", amj, "'2004-05-17\"", Etat::invalide, true},
      {"jma, quote d'ouverture sans fermeture", jma, "'17/05/2004", Etat::invalide, true},
      {"huit chiffres sans séparateur", amj, "'20040517'", Etat::invalide, true},
      {"deux nombres", amj, "'2004-05'", Etat::invalide, true},
      {"deux nombres, sans quotes", amj, "2004-05", Etat::invalide, true},
      {"premier nombre jusqu'à la fin", amj, "2004", Etat::invalide, true},
      {"deux séparateurs de suite", amj, "'2004--05-17'", Etat::invalide, true},
      {"rien après le second séparateur", amj, "'2004-05-'", Etat::invalide, true},
      {"nombre au-delà de 32 bits", amj, "'2147483648-05-17'", Etat::invalide, true},
      {"nombre de 32 bits, année hors calendrier", amj, "'2147483647-05-17'", Etat::invalide, false},
      {"mois 0", amj, "'2004-00-17'", Etat::invalide, true},
      {"mois 13", amj, "'2004-13-17'", Etat::invalide, true},
      {"jour 0", amj, "'2004-05-00'", Etat::invalide, true},
      {"30 févr.", amj, "'2004-02-30'", Etat::invalide, true},
      {"29 févr. d'une année ordinaire", amj, "'2003-02-29'", Etat::invalide, true},
      {"jma, 31 avril", jma, "'31/04/2004'", Etat::invalide, true},
      {"an 0", amj, "'0000-05-17'", Etat::invalide, false},
      {"jma, an 0", jma, "'17/05/0000'", Etat::invalide, false},
      // Sans réduction modulo 65536 : 67540 serait sinon 2004, 65541 serait mai.
      {"an 67540", amj, "'67540-05-17'", Etat::invalide, false},
      {"mois 65541", amj, "'2004-65541-17'", Etat::invalide, true},
      {"jour 65553", jma, "'65553/05/2004'", Etat::invalide, true},
      {"sans millésime implicite, 00 n'est pas une année", amj, "'00-05-17'", Etat::invalide, false},
      // Avant notre ère (PostgreSQL) : hors du calendrier des années 1 à 9999.
      {"date avant notre ère", amj, "'0044-03-15 BC'", Etat::invalide, false},
      {"horodatage avant notre ère", amj, "'0044-03-15 10:00:00 BC'", Etat::invalide, false},
      {"avant notre ère en minuscules", amj, "'2004-03-15 bc'", Etat::invalide, true},
      {"avant notre ère, accolé à la date", amj, "'2004-03-15BC'", Etat::invalide, true},
      {"jma, avant notre ère", jma, "'15/03/0044 BC'", Etat::invalide, false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // An offset of one day gives Decaler something to do, so an unchanged value comes from the
    // failure and not from a zero shift.
    const ConvertisseurDate convertisseur(Decales(c.reglages, 1));
    const LectureDate lue = convertisseur.Lire(c.valeur);
    EXPECT_EQ(lue.etat, c.etat) << "relevé";
    EXPECT_EQ(lue.plausible, c.plausible) << "relevé";
    std::string nouveau;
    const LectureDate decalee = convertisseur.Decaler(c.valeur, nouveau);
    EXPECT_EQ(decalee.etat, c.etat) << "mise à jour";
    EXPECT_EQ(decalee.plausible, c.plausible) << "mise à jour";
    // A false change tells the caller to keep the original text, so nothing is asserted about
    // nouveau.
    EXPECT_FALSE(decalee.change) << "mise à jour";
  }
}

// Une fin de ligne dans la valeur, une fois ses bords rognés, en fait du texte et non une date.
TEST(ConversionDate, FinDeLigneDansLaValeur) {
  // Breaks outside the value are trimmed for reading but come back in the output. One inside
  // rejects the value before its year is judged, so plausible stays true for 1850 here, although a
  // well-formed date in 1850 gives false.
  const CasConversion cas[] = {
      {"saut de ligne avant le jour", amj, 1, "'2004-01\n31'", "", false},
      {"saut de ligne dans l'an", amj, 1, "'20\n04-01-31'", "", false},
      {"retour chariot en fin de chaîne", amj, 1, "'2004-01-31\r'", "", false},
      {"CR LF après l'heure", amj, 1, "'2004-01-31 10:00\r\n'", "", false},
      {"sans quotes, saut de ligne avant l'heure", amj, 1, "2004-01-31\n10:00", "", false},
      {"jma, saut de ligne en fin de chaîne", jma, 1, "'31/01/2004\n'", "", false},
      {"jma, saut de ligne après le séparateur", jma, 1, "'31/\n01/2004'", "", false},
      {"année peu plausible, pas relevée", amj, 1, "'1850-01\n31'", "", false},
      {"avant un BC, pas relevée", amj, 1, "'0044-03-15\nBC'", "", false},
      {"décalage nul", amj, 0, "'2004-01\n31'", "", false},
      {"CR LF autour de la valeur : rognés", amj, 1, "\r\n'2004-01-31'\r\n", "\r\n'2004-02-01'\r\n"},
      {"saut de ligne après la valeur sans quotes : rogné", jma, 1, "31/01/2004\n", "01/02/2004\n"},
  };
  VerifierMisesAJour(cas);
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const LectureDate lue = ConvertisseurDate(c.reglages).Lire(c.valeur);
    EXPECT_EQ(lue.etat, c.valide ? Etat::valide : Etat::invalide);
    // A constant is enough because no row above sets plausible to false; a row that did would need
    // c.plausible here.
    EXPECT_TRUE(lue.plausible);
  }
}

// Au relevé, la date lue est celle que les réglages de format comprennent, quel que soit le
// décalage ; sans décalage, la mise à jour la lit de même.
TEST(ConversionDate, DateLue) {
  // Expected dates are day values from EncoderDate, compared without any text in between.
  // Plausible years run from 1900 to 2100, both included, so the first and last days of the
  // calendar are valid yet implausible. The implied millennium turns 98 into 2098 but leaves 99 as
  // the year 99.
  const struct {
    const char* nom;
    ReglagesDates reglages;
    std::string_view valeur;
    Jours date;
    bool plausible = true;
  } cas[] = {
      {"amj", amj, "'2004-05-17'", EncoderDate(2004, 5, 17)},
      {"jma", jma, "'17/05/2004'", EncoderDate(2004, 5, 17)},
      {"sans quotes", amj, "2004-05-17", EncoderDate(2004, 5, 17)},
      {"heure", amj, "'2004-05-17 23:59:59'", EncoderDate(2004, 5, 17)},
      {"non complété", amj, "'2004-5-7'", EncoderDate(2004, 5, 7)},
      {"jma, points", jma, "17.05.2004", EncoderDate(2004, 5, 17)},
      {"millésime implicite, 00", millesime, "'00-05-17'", EncoderDate(2000, 5, 17)},
      {"millésime implicite, 98", millesime, "'98-05-17'", EncoderDate(2098, 5, 17)},
      {"millésime implicite, 99 reste l'an 99", millesime, "'99-05-17'", EncoderDate(99, 5, 17), false},
      {"millésime implicite, jma", jmaMillesime, "'17/05/04'", EncoderDate(2004, 5, 17)},
      {"millésime implicite, 0004", millesime, "'0004-05-17'", EncoderDate(2004, 5, 17)},
      {"sans millésime implicite, 04 est l'an 4", amj, "'04-05-17'", EncoderDate(4, 5, 17), false},
      {"2100 est plausible", amj, "'2100-05-17'", EncoderDate(2100, 5, 17)},
      {"2101 ne l'est plus", amj, "'2101-05-17'", EncoderDate(2101, 5, 17), false},
      {"1900 est plausible", amj, "'1900-01-01'", EncoderDate(1900, 1, 1)},
      {"1899 ne l'est plus", amj, "'1899-12-31'", EncoderDate(1899, 12, 31), false},
      {"premier jour du calendrier", amj, "'0001-01-01'", premierJourCalendrier, false},
      {"dernier jour du calendrier", jma, "'31/12/9999'", dernierJourCalendrier, false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // Un décalage qui ferait échouer toute mise à jour : le relevé ne s'en sert pas.
    const LectureDate lue = ConvertisseurDate(Decales(c.reglages, grandMax)).Lire(c.valeur);
    EXPECT_EQ(lue.etat, Etat::valide);
    EXPECT_EQ(lue.jours, c.date);
    EXPECT_EQ(lue.plausible, c.plausible);
    EXPECT_FALSE(lue.change);

    if (c.reglages.millesimeImplicite) continue;  // sans décalage, l'an complété se réécrit
    std::string nouveau;
    // The preset carries no offset, so Decaler has to give the same date and flags as Lire and ask
    // for no rewrite.
    const LectureDate decalee = ConvertisseurDate(c.reglages).Decaler(c.valeur, nouveau);
    EXPECT_EQ(decalee.etat, Etat::valide);
    EXPECT_EQ(decalee.jours, c.date);
    EXPECT_EQ(decalee.plausible, c.plausible);
    EXPECT_FALSE(decalee.change);
  }
}

TEST(ConversionDate, MiseAJourDonneLaDateLueEtNonLaDecalee) {
  std::string nouveau;
  // The returned jours describes the input, 31 January, while the shifted date is found in
  // nouveau. Code that needs the new date cannot take it from the reading.
  const LectureDate lecture = ConvertisseurDate(Decales(parMois, 1)).Decaler("'2004-01-31'", nouveau);
  EXPECT_EQ(nouveau, "'2004-02-29'");
  EXPECT_EQ(lecture.jours, EncoderDate(2004, 1, 31));
}

TEST(ConversionDate, ReglagesCopiesALaConstruction) {
  ReglagesDates reglages = Decales(amj, 1);
  const ConvertisseurDate convertisseur(reglages);
  // A converter that kept a reference would see these settings, take 2004 for a day and write
  // nothing.
  reglages = Decales({.ordreAmj = false, .unite = Unite::parAn}, -5);
  std::string nouveau;
  convertisseur.Decaler("'2004-05-20'", nouveau);
  EXPECT_EQ(nouveau, "'2004-05-21'");
}

// Le même tampon sert d'une valeur à l'autre, comme dans un parcours.
TEST(ConversionDate, TamponReutilise) {
  const ConvertisseurDate convertisseur(Decales(amj, 1));
  // The buffer starts longer than any output below, so a conversion that appended to it, or
  // overwrote just its beginning, would leave a visible tail. Each row inherits what the previous
  // one left, which makes the order part of the test: short after long, long after short, success
  // after failure.
  std::string nouveau = "reste d'un texte plus long que toutes les valeurs qui suivent";
  const struct {
    const char* nom;
    std::string_view valeur;
    std::string_view attendu;  // vide : pas de changement
  } suite[] = {
      {"plus long que le précédent", "'2004-05-17 10:30:00.000000+02:00'", "'2004-05-18 10:30:00.000000+02:00'"},
      {"plus court", "1-1-1", "1-1-2"},
      {"invalide", "'2004-02-30'", ""},
      {"après un échec", "'2004-12-31 23:59'", "'2005-01-01 23:59'"},
      {"plus long, fuseau nommé", "'2004-12-31 23:59:59.999 Europe/Paris'", "'2005-01-01 23:59:59.999 Europe/Paris'"},
      {"largeur qui grandit", "'2004-12-9'", "'2004-12-10'"},
      {"NULL", "NULL", ""},
      {"courte, chemin rapide", "2004-12-31", "2005-01-01"},
  };
  for (const auto& s : suite) {
    SCOPED_TRACE(s.nom);
    const LectureDate lecture = convertisseur.Decaler(s.valeur, nouveau);
    EXPECT_EQ(lecture.change, !s.attendu.empty());
    if (lecture.change) {
      EXPECT_EQ(nouveau, s.attendu);
    }
  }
}

// Pourquoi une valeur reste telle quelle : le compte rendu le nomme. Par le convertisseur (chemin
// rapide quand la forme s'y prête) et par le chemin général.
TEST(ConversionDate, RaisonDeLEchec) {
  using Echec = LectureDate::Echec;
  // The reasons follow the stages of a conversion. pasUneDate means that three usable numbers
  // could not be read; dateInvalide, that they name no day of the calendar; horsCalendrier, that
  // the date is good but its shift leaves the years 1 to 9999, as 15 December 9999 + 2 months does
  // by landing in February 10000. The blank before the closing quote in the last row sends that
  // value to the general path.
  const struct {
    const char* nom;
    ReglagesDates reglages;
    std::int64_t decalage;
    std::string_view valeur;
    Echec echec;
  } cas[] = {
      {"du texte", amj, 1, "'hier'", Echec::pasUneDate},
      {"chaîne vide", amj, 1, "''", Echec::pasUneDate},
      {"deux nombres", amj, 1, "'2004-05'", Echec::pasUneDate},
      {"nombre au-delà de 32 bits", amj, 1, "'99999999999-01-01'", Echec::pasUneDate},
      {"NULL entre quotes", amj, 1, "'NULL'", Echec::pasUneDate},
      {"30 février", amj, 1, "'2004-02-30'", Echec::dateInvalide},
      {"mois 13, chemin général", amj, 1, "'2004-13-1'", Echec::dateInvalide},
      {"an 0", amj, 1, "'0000-01-01'", Echec::dateInvalide},
      {"avant notre ère", amj, 1, "'0044-03-15 BC'", Echec::dateInvalide},
      {"jma, 31 avril", jma, 1, "'31/04/2004'", Echec::dateInvalide},
      {"+2 mois après le 15 décembre 9999", parMois, 2, "'9999-12-15'", Echec::horsCalendrier},
      {"+1 234 567 ans", parAn, 1234567, "'2004-05-17'", Echec::horsCalendrier},
      {"-2 147 483 647 jours", amj, -2147483647, "'2004-05-17'", Echec::horsCalendrier},
      {"jour de la semaine après le 31 décembre 9999", conserve, 1, "'9999-12-30'", Echec::horsCalendrier},
      {"chemin général, hors du calendrier", parMois, 2, "'9999-12-15 '", Echec::horsCalendrier},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const ReglagesDates reglages = Decales(c.reglages, c.decalage);
    std::string nouveau;
    const LectureDate lecture = ConvertisseurDate(reglages).Decaler(c.valeur, nouveau);
    EXPECT_EQ(lecture.etat, Etat::invalide);
    EXPECT_EQ(lecture.echec, c.echec);
    // The buffer is passed on uncleared because every row fails and its text is not looked at.
    const LectureDate generale = ConversionGenerale(reglages, c.valeur, &nouveau);
    EXPECT_EQ(generale.etat, Etat::invalide);
    EXPECT_EQ(generale.echec, c.echec);
  }
}

}  // namespace
}  // namespace morvelle
