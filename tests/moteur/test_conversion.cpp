/*
 * Feeds single values to ConvertisseurDate, without the INSERT analyser, and checks the returned
 * text together with the flags the converter keeps. In an update pass a value is read, shifted by
 * the count in the test window and written back in its own format; in an analysis pass it only
 * widens the range held in ChampDate. An empty result means that the value stays as it is, whether
 * through failure, a zero shift or analysis, so the flags are needed to tell these apart. Settings
 * must be in the window before the first valid date, because they are read once per pass, and the
 * flags accumulate, so table-driven cases each use a new converter.
 */
#include "insertions/ConversionDate.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "FenetreTest.h"
#include "analyse/Catalogue.h"
#include "insertions/Calendrier.h"

namespace morvelle {
namespace {

// The defaults are year-month-day order and a forward shift in days. The constants below state
// only what differs from them; designated initialisers must follow the declaration order of
// ParamDates.
constexpr ParamDates amj{};
constexpr ParamDates jma{.ordreAmj = false};
constexpr ParamDates parMois{.unite = Unite::parMois};
constexpr ParamDates parAn{.unite = Unite::parAn};
// Adds 2000 to a year from 0 to 98, so 04 becomes 2004 and 98 becomes 2098, while 99 stays the
// year 99. The value decides, not the number of digits: 0004 also becomes 2004.
constexpr ParamDates millesime{.millesimeImplicite = true};
constexpr ParamDates jmaMillesime{.ordreAmj = false, .millesimeImplicite = true};
constexpr ParamDates jmaMois{.ordreAmj = false, .unite = Unite::parMois};
// Reverses the sign of the count, so a count of -1 with this setting moves forward.
constexpr ParamDates arriere{.negatif = true};
// After the shift, the date moves on to the next day that has the original weekday, or stays if it
// already has it.
constexpr ParamDates conserve{.conserverJour = true};
constexpr ParamDates conserveMoins{.negatif = true, .conserverJour = true};
// From Saturday 2004-01-31, one month gives Sunday 2004-02-29, then six more days reach Saturday
// 2004-03-06.
constexpr ParamDates moisConserve{.unite = Unite::parMois, .conserverJour = true};
constexpr ParamDates anConserve{.unite = Unite::parAn, .conserverJour = true};
// The weekday correction still goes forward when the shift goes back: Monday 2004-05-17 less a
// year is Saturday 2003-05-17, and two more days give Monday 2003-05-19.
constexpr ParamDates anConserveMoins{.negatif = true, .unite = Unite::parAn, .conserverJour = true};

// One update of one value. The two flags are independent: a date in 1850 converts but makes the
// format implausible, while 30 February 2004 is invalid in a plausible year. Both default to true,
// so a case lists them only when one is expected to drop.
struct CasConversion {
  const char* nom;
  ParamDates param;
  const char* nombre;  // texte de la zone du nombre
  std::string_view valeur;
  std::string_view attendu;  // vide : la valeur reste telle quelle
  bool datesValides = true;
  bool formatPlausible = true;
};

// Une passe de mise à jour réduite à une valeur.
void VerifierMiseAJour(const CasConversion& c) {
  SCOPED_TRACE(c.nom);
  test::FenetreTest fenetre;
  fenetre.param = c.param;
  fenetre.nombre = c.nombre;
  ConvertisseurDate convertisseur(fenetre, false);
  // A new field with no range, so the last check can show that an update pass records nothing in
  // it.
  ChampDate champ;
  EXPECT_EQ(convertisseur.ConvertirDate(c.valeur, champ), c.attendu);
  EXPECT_EQ(convertisseur.datesValides, c.datesValides);
  EXPECT_EQ(convertisseur.formatPlausible, c.formatPlausible);
  EXPECT_FALSE(champ.dateRelevee);
}

// Representative cases across the settings. A month or year shift that lands on a missing day
// falls back to the last day of the month: 31 January 2004 plus 13 months gives 28 February 2005.
// Numbers without padding stay unpadded, and the first separator is written in both places.
TEST(ConversionDate, ExemplesTravailles) {
  const CasConversion cas[] = {
      {"+1 jour", amj, "1", "'2004-05-17'", "'2004-05-18'"},
      {"31 janv. + 1 mois", parMois, "1", "'2004-01-31'", "'2004-02-29'"},
      {"29 févr. + 1 an", parAn, "1", "'2004-02-29'", "'2005-02-28'"},
      {"1er mars - 1 jour, sans quotes", arriere, "1", "2004-03-01", "2004-02-29"},
      {"31 janv. + 13 mois, non complété", parMois, "13", "'2004-1-31'", "'2005-2-28'"},
      {"+1 an, même jour de la semaine : 6 jours de plus", anConserve, "1", "'2004-05-17'", "'2005-05-23'"},
      {"-1 an, même jour de la semaine : 2 jours de plus", anConserveMoins, "1", "'2004-05-17'", "'2003-05-19'"},
      {"31 janv. + 1 mois, même jour de la semaine", moisConserve, "1", "'2004-01-31'", "'2004-03-06'"},
      {"+0 jour, millésime implicite : texte gardé", millesime, "0", "'04-05-07'", ""},
      {"+1 jour, millésime implicite, 99 reste l'an 99", millesime, "1", "'99-12-31'", "'100-01-01'", true, false},
      {"séparateurs différents : le premier partout", amj, "1", "'2004-05/17'", "'2004-05-18'"},
      {"année avant 1900", amj, "1", "'1850-06-01'", "'1850-06-02'", true, false},
      {"jma, 31 janv. + 1 mois", jmaMois, "1", "'31/01/2004'", "'29/02/2004'"},
      {"jma, +10 jours, points", jma, "10", "17.05.2004", "27.05.2004"},
      {"jma, +10 jours, non complété", jma, "10", "17.5.2004", "27.5.2004"},
      {"jma, heure gardée", jma, "1", "'17/05/2004 10:30:00'", "'18/05/2004 10:30:00'"},
      {"jma, +0 jour, millésime implicite : texte gardé", jmaMillesime, "0", "'17/05/04'", ""},
      {"guillemets doubles", amj, "1", "\"2004-05-17\"", "\"2004-05-18\""},
  };
  for (const auto& c : cas) VerifierMiseAJour(c);
}

// Text before and after the three numbers is copied as it is, including a time, a zone or the
// closing part of a function call. The second separator is the exception: 2004/05x17 comes back as
// 2004/05/18.
TEST(ConversionDate, SeulsLesTroisNombresChangent) {
  const CasConversion cas[] = {
      {"blancs autour de la valeur", amj, "1", " \t'2004-05-17'\r\n", " \t'2004-05-18'\r\n"},
      {"heure, fraction et fuseau", amj, "1", "'2004-05-17T10:30:00.125+02:00'", "'2004-05-18T10:30:00.125+02:00'"},
      {"minuscules après la date, non mises en majuscules", amj, "1", "'2004-05-17 23h59 utc'",
       "'2004-05-18 23h59 utc'"},
      {"fonction autour de la date", amj, "1", "2004-05-17')", "2004-05-18')"},
      {"séparateur blanc", amj, "1", "'2004 05 17'", "'2004 05 18'"},
      {"second séparateur remplacé par le premier", jma, "1", "'17.05-2004'", "'18.05.2004'"},
      {"second séparateur quelconque, même une lettre", amj, "1", "2004/05x17", "2004/05/18"},
  };
  for (const auto& c : cas) VerifierMiseAJour(c);
}

// The digits read for each number set a minimum width for writing it. Thus 07 becomes 08, 9 grows
// to 10, and 017 becomes 018. Leading zeros have no effect on the value, so a day written with 25
// digits is still 17. A two-digit year widens to four once 2000 has been added.
TEST(ConversionDate, LesNombresGardentLeurLargeur) {
  const CasConversion cas[] = {
      {"zéro de tête gardé", amj, "1", "'2004-05-07'", "'2004-05-08'"},
      {"retenue du jour sur le mois", amj, "1", "'2004-09-30'", "'2004-10-01'"},
      {"un chiffre devient deux", amj, "1", "'2004-1-9'", "'2004-1-10'"},
      {"an sur trois chiffres qui passe à quatre", amj, "1", "'999-12-31'", "'1000-01-01'", true, false},
      {"largeur plus grande que le nombre", amj, "1", "'002004-0005-017'", "'002004-0005-018'"},
      {"zéros de tête au-delà de 64 bits", amj, "1", "'2004-05-0000000000000000000000017'",
       "'2004-05-0000000000000000000000018'"},
      {"millésime implicite : 04 devient 2004", millesime, "1", "'04-05-07'", "'2004-05-08'"},
      {"millésime implicite, jma : l'an est le dernier", jmaMillesime, "1", "'07/05/04'", "'08/05/2004'"},
      {"millésime implicite sur 0004", millesime, "1", "'0004-05-07'", "'2004-05-08'"},
  };
  for (const auto& c : cas) VerifierMiseAJour(c);
}

// The starting date is a Monday. Multiples of seven need no correction; going back 10 days gives
// Friday 7 May, and three days forward give Monday 10 May. A zero count keeps the text.
TEST(ConversionDate, AutourDuJourDeLaSemaine) {
  const CasConversion cas[] = {
      {"+7 jours : rien à avancer", conserve, "7", "'2004-05-17'", "'2004-05-24'"},
      {"+14 jours : rien à avancer", conserve, "14", "'2004-05-17'", "'2004-05-31'"},
      {"+0 jour : texte gardé", conserve, "0", "'2004-05-17'", ""},
      {"+1 jour : 6 de plus", conserve, "1", "'2004-05-17'", "'2004-05-24'"},
      {"-10 jours puis 3 en avant", conserveMoins, "10", "'2004-05-17'", "'2004-05-10'"},
  };
  for (const auto& c : cas) VerifierMiseAJour(c);
}

// Rien ne change dans le texte, mais les indicateurs gardent leur sens.
TEST(ConversionDate, DecalageNulGardeLeTexte) {
  // Returning nothing matters here because rebuilding the text could alter it: with an implicit
  // century, '04-05-07' would come back with a four-digit year. The date is still checked, so 30
  // February clears datesValides and 1850 clears formatPlausible.
  const CasConversion cas[] = {
      {"+0 jour, date non complétée", amj, "0", "'2004-5-7'", ""},
      {"+0 mois", parMois, "0", "'2004-01-31'", ""},
      {"+0 an, même jour de la semaine", anConserve, "0", "'2004-05-17'", ""},
      {"+0 jour, date invalide", amj, "0", "'2004-02-30'", "", false},
      {"+0 jour, année peu plausible", amj, "0", "'1850-06-01'", "", true, false},
  };
  for (const auto& c : cas) VerifierMiseAJour(c);
}

// A result outside years 1 to 9999 is a failure and keeps the value, even when only the weekday
// correction crosses the limit. Year 9999 is already implausible when read, so both flags drop
// there, whereas an extreme count applied to 2004 clears only datesValides. The extreme counts
// also require arithmetic that does not wrap around to a valid date.
TEST(ConversionDate, HorsDesAnnees1A9999) {
  const CasConversion cas[] = {
      {"31 déc. 9999 + 1 jour", amj, "1", "'9999-12-31'", "", false, false},
      {"1er janv. an 1 - 1 jour", arriere, "1", "'0001-01-01'", "", false, false},
      {"31 déc. 9999 + 1 mois", parMois, "1", "'9999-12-31'", "", false, false},
      {"31 déc. 9999 + 1 an", parAn, "1", "'9999-12-31'", "", false, false},
      {"janv. 9999 + 11 mois", parMois, "11", "'9999-01-31'", "'9999-12-31'", true, false},
      // Le 31 déc. 9999 est un vendredi ; le jeudi suivant est en l'an 10000.
      {"avance au même jour au-delà de 9999", conserve, "1", "'9999-12-30'", "", false, false},
      {"compte maximal en jours", amj, "2147483647", "'2004-05-17'", "", false},
      {"compte maximal en mois", parMois, "2147483647", "'2004-05-17'", "", false},
      {"compte maximal en années", parAn, "2147483647", "'2004-05-17'", "", false},
      {"compte minimal en années", parAn, "-2147483648", "'2004-05-17'", "", false},
  };
  for (const auto& c : cas) VerifierMiseAJour(c);
}

// The count is one optional sign followed by digits only, within the signed 32-bit range. Blanks,
// a second sign, a decimal point or trailing letters make it unreadable, and the valid date then
// fails. Minus zero counts as zero and keeps the text.
TEST(ConversionDate, TexteDuNombre) {
  const CasConversion cas[] = {
      {"signe plus", amj, "+1", "'2004-05-17'", "'2004-05-18'"},
      {"signe moins", amj, "-1", "'2004-05-17'", "'2004-05-16'"},
      {"signe moins et décalage en arrière : en avant", arriere, "-1", "'2004-05-17'", "'2004-05-18'"},
      {"zéros de tête", amj, "007", "'2004-05-17'", "'2004-05-24'"},
      {"moins zéro", amj, "-0", "'2004-05-17'", ""},
      {"lettres", amj, "abc", "'2004-05-17'", "", false},
      {"chiffres puis lettre", amj, "1a", "'2004-05-17'", "", false},
      {"blanc de queue", amj, "1 ", "'2004-05-17'", "", false},
      {"blanc de tête", amj, " 1", "'2004-05-17'", "", false},
      {"signe seul", amj, "-", "'2004-05-17'", "", false},
      {"deux signes", amj, "+-1", "'2004-05-17'", "", false},
      {"au-delà de 32 bits", amj, "2147483648", "'2004-05-17'", "", false},
      {"en deçà de 32 bits", amj, "-2147483649", "'2004-05-17'", "", false},
      {"décimal", amj, "1.5", "'2004-05-17'", "", false},
  };
  for (const auto& c : cas) VerifierMiseAJour(c);
}

// Les échecs sont les mêmes dans les deux passes : la valeur est gardée, rien n'est relevé.
TEST(ConversionDate, Echecs) {
  // The expected text is not a field because it is empty throughout. A bare NULL, in whatever case
  // and with blanks around it, is accepted; inside quotes it is an invalid date. Quotes must match
  // when one opens the value. The year is judged for plausibility even when the date does not
  // exist, so year 0 clears both flags, but a year too large for 32 bits is never read as a number
  // and leaves formatPlausible true.
  const struct {
    const char* nom;
    ParamDates param;
    std::string_view valeur;
    bool datesValides;
    bool formatPlausible;
  } cas[] = {
      {"NULL", amj, "NULL", true, true},
      {"null en minuscules", amj, "null", true, true},
      {"Null", amj, "Null", true, true},
      {"NULL entouré de blancs", amj, " NULL\t", true, true},
      {"texte vide", amj, "", false, true},
      {"texte blanc", amj, " \t\r\n", false, true},
      {"NULL entre quotes", amj, "'NULL'", false, true},
      {"chaîne vide", amj, "''", false, true},
      {"une quote seule", amj, "'", false, true},
      {"quote d'ouverture sans fermeture", amj, "'2004-05-17", false, true},
      {"quotes différentes", amj, "'2004-05-17\"", false, true},
      {"huit chiffres sans séparateur", amj, "'20040517'", false, true},
      {"deux nombres", amj, "'2004-05'", false, true},
      {"deux nombres, sans quotes", amj, "2004-05", false, true},
      {"premier nombre jusqu'à la fin", amj, "2004", false, true},
      {"deux séparateurs de suite", amj, "'2004--05-17'", false, true},
      {"rien après le second séparateur", amj, "'2004-05-'", false, true},
      {"nombre au-delà de 32 bits", amj, "'2147483648-05-17'", false, true},
      {"nombre de 32 bits, année hors calendrier", amj, "'2147483647-05-17'", false, false},
      {"mois 0", amj, "'2004-00-17'", false, true},
      {"mois 13", amj, "'2004-13-17'", false, true},
      {"30 févr.", amj, "'2004-02-30'", false, true},
      {"29 févr. d'une année ordinaire", amj, "'2003-02-29'", false, true},
      {"an 0", amj, "'0000-05-17'", false, false},
      {"jma, an 0", jma, "'17/05/0000'", false, false},
      // Sans réduction modulo 65536 : 67540 serait sinon 2004, 65541 serait mai.
      {"an 67540", amj, "'67540-05-17'", false, false},
      {"mois 65541", amj, "'2004-65541-17'", false, true},
      {"jour 65553", jma, "'65553/05/2004'", false, true},
      {"sans millésime implicite, 00 n'est pas une année", amj, "'00-05-17'", false, false},
      // Avant notre ère (PostgreSQL) : hors du calendrier des années 1 à 9999.
      {"date avant notre ère", amj, "'0044-03-15 BC'", false, false},
      {"horodatage avant notre ère", amj, "'0044-03-15 10:00:00 BC'", false, false},
  };
  for (const auto& c : cas) {
    // Each mode gets its own converter and field, since a flag cleared by the first run would hide
    // the result of the second.
    for (const bool enAnalyse : {true, false}) {
      SCOPED_TRACE(std::string(c.nom) + (enAnalyse ? ", analyse" : ", mise à jour"));
      test::FenetreTest fenetre;
      fenetre.param = c.param;
      // A readable count, so a failure in the update pass can only come from the value.
      fenetre.nombre = "1";
      ConvertisseurDate convertisseur(fenetre, enAnalyse);
      ChampDate champ;
      EXPECT_EQ(convertisseur.ConvertirDate(c.valeur, champ), "");
      EXPECT_FALSE(champ.dateRelevee);
      EXPECT_EQ(convertisseur.datesValides, c.datesValides);
      EXPECT_EQ(convertisseur.formatPlausible, c.formatPlausible);
    }
  }
}

// En analyse, la date lue est relevée telle que les réglages de format la comprennent.
TEST(ConversionDate, DateLueEnAnalyse) {
  // Dates read under each format setting. The plausible years run from 1900 to 2100 inclusive, and
  // the test applies after the implicit century: 98 read as 2098 passes, 99 left as the year 99
  // does not. An implausible date is still valid and is still recorded.
  const struct {
    const char* nom;
    ParamDates param;
    std::string_view valeur;
    DateSerie date;
    bool formatPlausible = true;
  } cas[] = {
      {"amj", amj, "'2004-05-17'", EncoderDate(2004, 5, 17)},
      {"jma", jma, "'17/05/2004'", EncoderDate(2004, 5, 17)},
      {"sans quotes", amj, "2004-05-17", EncoderDate(2004, 5, 17)},
      {"millésime implicite, 00", millesime, "'00-05-17'", EncoderDate(2000, 5, 17)},
      {"millésime implicite, 98", millesime, "'98-05-17'", EncoderDate(2098, 5, 17)},
      {"millésime implicite, 99 reste l'an 99", millesime, "'99-05-17'", EncoderDate(99, 5, 17), false},
      {"millésime implicite, jma", jmaMillesime, "'17/05/04'", EncoderDate(2004, 5, 17)},
      {"sans millésime implicite, 04 est l'an 4", amj, "'04-05-17'", EncoderDate(4, 5, 17), false},
      {"2100 est plausible", amj, "'2100-05-17'", EncoderDate(2100, 5, 17)},
      {"2101 ne l'est plus", amj, "'2101-05-17'", EncoderDate(2101, 5, 17), false},
      {"1900 est plausible", amj, "'1900-01-01'", EncoderDate(1900, 1, 1)},
      {"1899 ne l'est plus", amj, "'1899-12-31'", EncoderDate(1899, 12, 31), false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    test::FenetreTest fenetre;
    fenetre.param = c.param;
    ConvertisseurDate convertisseur(fenetre, true);
    ChampDate champ;
    // Empty although the date was read successfully, because analysis returns no replacement.
    EXPECT_EQ(convertisseur.ConvertirDate(c.valeur, champ), "");
    EXPECT_TRUE(champ.dateRelevee);
    // The first date recorded becomes both ends of the range.
    EXPECT_EQ(champ.dateMin, c.date);
    EXPECT_EQ(champ.dateMax, c.date);
    EXPECT_TRUE(convertisseur.datesValides);
    EXPECT_EQ(convertisseur.formatPlausible, c.formatPlausible);
  }
}

// An empty count does not disturb an analysis pass, which neither reads it nor writes a zero back
// to the window.
TEST(ConversionDate, AnalyseElargitLIntervalleSansLireLeNombre) {
  test::FenetreTest fenetre;
  fenetre.nombre = "";
  ConvertisseurDate convertisseur(fenetre, true);
  ChampDate champ;
  // The second value lowers the minimum and the last raises the maximum. NULL between them must
  // leave both ends alone and clear no flag.
  for (std::string_view valeur : {"'2004-05-17'", "'2001-01-01'", "NULL", "'2010-12-31'"})
    EXPECT_EQ(convertisseur.ConvertirDate(valeur, champ), "") << valeur;
  EXPECT_TRUE(champ.dateRelevee);
  EXPECT_EQ(champ.dateMin, EncoderDate(2001, 1, 1));
  EXPECT_EQ(champ.dateMax, EncoderDate(2010, 12, 31));
  EXPECT_TRUE(convertisseur.datesValides);
  EXPECT_TRUE(convertisseur.formatPlausible);
  EXPECT_EQ(fenetre.nombre, "");
}

// An empty count is taken as zero and shown as "0" in the window, but only when a valid date first
// needs it. NULL and 30 February come first to show that they do not trigger this.
TEST(ConversionDate, NombreVideLuCommeZeroALaPremiereDateValide) {
  test::FenetreTest fenetre;
  fenetre.nombre = "";
  ConvertisseurDate convertisseur(fenetre, false);
  ChampDate champ;
  EXPECT_EQ(convertisseur.ConvertirDate("NULL", champ), "");
  EXPECT_EQ(convertisseur.ConvertirDate("'2004-02-30'", champ), "");
  EXPECT_EQ(fenetre.nombre, "") << "aucune date valide encore";
  EXPECT_EQ(convertisseur.ConvertirDate("'2004-05-17'", champ), "");
  EXPECT_EQ(fenetre.nombre, "0");
  EXPECT_FALSE(convertisseur.datesValides);  // par le 30 févr. seul
}

// An unreadable count is remembered as a failure for the rest of the pass, so correcting the
// window afterwards does not help the next date.
TEST(ConversionDate, NombreIllisibleFaitEchouerChaqueDateValide) {
  test::FenetreTest fenetre;
  fenetre.nombre = "x";
  ConvertisseurDate convertisseur(fenetre, false);
  ChampDate champ;
  EXPECT_EQ(convertisseur.ConvertirDate("'2004-05-17'", champ), "");
  EXPECT_FALSE(convertisseur.datesValides);
  fenetre.nombre = "1";  // lu une seule fois par passe
  EXPECT_EQ(convertisseur.ConvertirDate("'2004-05-18'", champ), "");
}

TEST(ConversionDate, ReglagesLusUneFoisParPasse) {
  test::FenetreTest fenetre;
  fenetre.nombre = "1";
  ConvertisseurDate convertisseur(fenetre, false);
  ChampDate champ;
  EXPECT_EQ(convertisseur.ConvertirDate("'2004-05-17'", champ), "'2004-05-18'");
  // If these settings were taken up, the next value would be read in another order and shifted
  // back by years. Expecting 21 May shows that the first ones still apply.
  fenetre.param = {.ordreAmj = false, .negatif = true, .unite = Unite::parAn};
  fenetre.nombre = "5";
  EXPECT_EQ(convertisseur.ConvertirDate("'2004-05-20'", champ), "'2004-05-21'");
}

// Each result is compared before the next call, because a later conversion may replace the text it
// refers to.
TEST(ConversionDate, ResultatValableJusquALAppelSuivant) {
  test::FenetreTest fenetre;
  fenetre.nombre = "1";
  ConvertisseurDate convertisseur(fenetre, false);
  ChampDate champ;
  // Un résultat plus long que le précédent ne doit rien garder de celui-ci.
  EXPECT_EQ(convertisseur.ConvertirDate("'2004-05-17 10:30:00.000000+02:00'", champ),
            "'2004-05-18 10:30:00.000000+02:00'");
  // A short value after a long one: none of the earlier time or zone may remain at its end.
  EXPECT_EQ(convertisseur.ConvertirDate("1-1-1", champ), "1-1-2");
  // A failure must return empty text rather than the previous result, and the next valid date must
  // still convert.
  EXPECT_EQ(convertisseur.ConvertirDate("'2004-02-30'", champ), "");
  EXPECT_EQ(convertisseur.ConvertirDate("'2004-12-31 23:59'", champ), "'2005-01-01 23:59'");
}

}  // namespace
}  // namespace morvelle
