/*
 * Checks that a date model in Oracle's notation can read a text and write it back shifted. Each
 * table row goes through Lire, then through Decaler on the same text, and a rewritten text is read
 * again with the same model. The model decides the order of the parts and the century, so the
 * settings bring the offset, its unit and the weekday rule. A text can be readable and still have
 * no shifted form.
 */
#include "moteur/dates/ModeleDate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "dates/ReglagesDecales.h"
#include "moteur/dates/Calendrier.h"

namespace morvelle {
namespace {

using Etat = LectureDate::Etat;

constexpr ReglagesDates parJour{};
constexpr ReglagesDates parMois{.unite = Unite::parMois};
constexpr ReglagesDates parAn{.unite = Unite::parAn};
constexpr ReglagesDates jourGarde{.conserverJour = true};
// L'ordre des parties et le millésime implicite des réglages ne jouent pas : le modèle les dit.
constexpr ReglagesDates jmaMillesime{.ordreAmj = false, .millesimeImplicite = true};

using test::Decales;

// Rows that stop at an empty lue still get the default shift of one day, so Decaler is also tried
// on text that is not a date.
struct CasModele {
  const char* nom;
  std::string_view modele;
  std::string_view texte;
  std::string_view lue;  // « AAAA-MM-JJ » ; vide : pas une date
  ReglagesDates reglages = parJour;
  std::int64_t decalage = 1;
  std::string_view attendu = {};  // vide : la chaîne reste telle quelle
  bool decalable = true;          // faux : lue, mais le décalage ne peut s'écrire
  bool plausible = true;
};

// Padding the year to four digits prints the year 4 as 0004, the form the rows use. Ten characters
// and the terminator fit in the buffer for years up to 9999.
std::string Jour(Jours j) {
  const std::chrono::year_month_day d = VersJourCivil(j);
  char texte[16];
  std::snprintf(texte, sizeof texte, "%04d-%02u-%02u", static_cast<int>(d.year()), static_cast<unsigned>(d.month()),
                static_cast<unsigned>(d.day()));
  return texte;
}

template <std::size_t N>
void Verifier(const CasModele (&cas)[N]) {
  for (const CasModele& c : cas) {
    SCOPED_TRACE(c.nom);
    const ModeleDate modele(Decales(c.reglages, c.decalage), c.modele);
    // ASSERT leaves the whole function, so the rows after an unusable model are not run, whereas a
    // failed EXPECT lets the loop go on.
    ASSERT_TRUE(modele.valide());
    const LectureDate lue = modele.Lire(c.texte);
    EXPECT_EQ(lue.plausible, c.plausible);
    if (c.lue.empty()) {
      EXPECT_EQ(lue.etat, Etat::invalide);
    } else {
      ASSERT_EQ(lue.etat, Etat::valide);
      EXPECT_EQ(Jour(lue.jours), c.lue);
    }
    std::string nouveau;
    const LectureDate decalee = modele.Decaler(c.texte, nouveau);
    // The || is evaluated before the ?:, so invalide is expected both for text that is not a date
    // and for a new date the model cannot write.
    EXPECT_EQ(decalee.etat, c.lue.empty() || !c.decalable ? Etat::invalide : Etat::valide);
    EXPECT_EQ(decalee.plausible, c.plausible);
    EXPECT_EQ(decalee.change, !c.attendu.empty());
    if (decalee.change) {
      EXPECT_EQ(nouveau, c.attendu);
      // Ce qui s'écrit se relit par le même modèle.
      EXPECT_EQ(modele.Lire(nouveau).etat, Etat::valide);
    }
  }
}

TEST(ModeleDate, ExportsOracle) {
  // XFF takes a comma as well as a point, and the fraction keeps the one found in the text. 17 May
  // 2004 is a Monday: + 1 day gives Tuesday, and the next Monday is the 24th.
  const CasModele cas[] = {
      {"jour, mois abrégé, RR", "DD-MON-RR", "31-JAN-04", "2004-01-31", parJour, 1, "01-FEB-04"},
      {"31 janvier + 1 mois", "DD-MON-RR", "31-JAN-04", "2004-01-31", parMois, 1, "29-FEB-04"},
      {"29 février + 1 an", "DD-MON-RR", "29-FEB-04", "2004-02-29", parAn, 1, "28-FEB-05"},
      {"jour de la semaine gardé", "DD-MON-RR", "17-MAY-04", "2004-05-17", jourGarde, 1, "24-MAY-04"},
      {"barres, RR", "DD/MM/RR", "01/01/21", "2021-01-01", parJour, -1, "31/12/20"},
      {"horodatage, fraction après une virgule", "DD/MM/RR HH24:MI:SSXFF", "05/06/15 18:00:00,000000000", "2015-06-05",
       parMois, 1, "05/07/15 18:00:00,000000000"},
      {"horodatage par défaut d'Oracle", "DD-MON-RR HH.MI.SSXFF AM", "31-JAN-04 10.30.00.123456 PM", "2004-01-31",
       parJour, 1, "01-FEB-04 10.30.00.123456 PM"},
      {"modèle en minuscules", "dd-mon-rr hh24:mi:ss", "31-jan-04 23:59:59", "2004-01-31", parJour, 1,
       "01-feb-04 23:59:59"},
      {"réglages jma et millésime sans effet", "YYYY-MM-DD", "2004-01-31", "2004-01-31", jmaMillesime, 1, "2004-02-01"},
      {"décalage nul : rien ne change", "DD-MON-RR", "31-JAN-04", "2004-01-31", parJour, 0},
  };
  Verifier(cas);
}

TEST(ModeleDate, SiecleDesAnneesSurDeuxChiffres) {
  // RR reads 00 to 49 as 2000 to 2049 and 50 to 99 as 1950 to 1999. The day before 1 January 1950
  // cannot be written as 49, which would read back as 2049, so it gets four digits. YY has no such
  // way out, and the day after 31 December 2099 makes the shift fail.
  const CasModele cas[] = {
      {"RR 49 : 2049", "DD/MM/RR", "15/06/49", "2049-06-15", parJour, 1, "16/06/49"},
      {"RR 50 : 1950", "DD/MM/RR", "15/06/50", "1950-06-15", parJour, 1, "16/06/50"},
      {"RR 99 + 1 jour : 00, dans la fenêtre", "DD/MM/RR", "31/12/99", "1999-12-31", parJour, 1, "01/01/00"},
      {"RR 00 - 1 jour : 99", "DD/MM/RR", "01/01/00", "2000-01-01", parJour, -1, "31/12/99"},
      // Hors de 1950 à 2049, deux chiffres diraient une autre année : RR lit aussi l'année entière.
      {"RR sorti de la fenêtre vers le passé", "DD/MM/RR", "01/01/50", "1950-01-01", parJour, -1, "31/12/1949"},
      {"RR sorti de la fenêtre vers l'avenir", "DD/MM/RR", "31/12/49", "2049-12-31", parJour, 1, "01/01/2050"},
      {"RR sur quatre chiffres : tel qu'écrit", "DD/MM/RR", "15/06/1949", "1949-06-15", parAn, 1, "15/06/1950"},
      {"RRRR sur deux chiffres : règle RR", "DD/MM/RRRR", "15/06/04", "2004-06-15", parAn, 1, "15/06/05"},
      {"RRRR sur quatre chiffres", "DD/MM/RRRR", "15/06/1904", "1904-06-15", parAn, 1, "15/06/1905"},
      {"YY : siècle 2000", "DD/MM/YY", "15/06/99", "2099-06-15", parJour, 1, "16/06/99"},
      {"YY ne peut écrire 2100", "DD/MM/YY", "31/12/99", "2099-12-31", parJour, 1, {}, false},
      {"YYYY sur deux chiffres : l'an 4", "DD/MM/YYYY", "15/06/04", "0004-06-15", parJour, 1, "16/06/04", true, false},
      {"YYYY, année avant 1900", "DD/MM/YYYY", "15/06/1850", "1850-06-15", parJour, 1, "16/06/1850", true, false},
  };
  Verifier(cas);
}

TEST(ModeleDate, NomsDesMoisDansLaCasseLue) {
  // The new name follows the text: JUNE under MON gives JULY, JUN under MONTH gives JUL. MAY is
  // both a short and a full name, so there the model decides. Padded names fill nine characters,
  // the length of SEPTEMBER: MAY takes six blanks and JUNE five, then comes the separator.
  const CasModele cas[] = {
      {"majuscules", "DD-MON-YYYY", "31-DEC-2004", "2004-12-31", parJour, 1, "01-JAN-2005"},
      {"capitale", "DD-Mon-YYYY", "31-Dec-2004", "2004-12-31", parJour, 1, "01-Jan-2005"},
      {"minuscules", "DD-MON-YYYY", "31-dec-2004", "2004-12-31", parJour, 1, "01-jan-2005"},
      {"casse du texte, pas du modèle", "dd-mon-yyyy", "15-Mar-2004", "2004-03-15", parMois, 1, "15-Apr-2004"},
      {"nom entier", "DD MONTH YYYY", "15 MAY 2004", "2004-05-15", parMois, 1, "15 JUNE 2004"},
      {"nom entier, capitale plus long", "DD MONTH YYYY", "15 May 2004", "2004-05-15", parMois, 4, "15 September 2004"},
      {"nom entier rembourré comme Oracle l'écrit", "DD MONTH YYYY", "15 MAY       2004", "2004-05-15", parMois, 1,
       "15 JUNE      2004"},
      {"huit lettres puis le séparateur, sans rembourrage", "DD MONTH YYYY", "15 MAY 2004", "2004-05-15", parMois, 6,
       "15 NOVEMBER 2004"},
      {"rembourrage de SEPTEMBER : aucun", "DD MONTH YYYY", "15 SEPTEMBER 2004", "2004-09-15", parMois, -4,
       "15 MAY       2004"},
      {"nom entier sous MON", "DD-MON-YYYY", "15-JUNE-2004", "2004-06-15", parMois, 1, "15-JULY-2004"},
      {"abréviation sous MONTH", "DD-MONTH-YYYY", "15-JUN-2004", "2004-06-15", parMois, 1, "15-JUL-2004"},
      {"MAY sous MON s'abrège", "DD-MON-YYYY", "15-MAY-2004", "2004-05-15", parMois, -2, "15-MAR-2004"},
      {"nom inconnu", "DD-MON-YYYY", "15-MAI-2004", {}},
  };
  Verifier(cas);
}

TEST(ModeleDate, HeureGardeeTelleQuEcrite) {
  // The time is never altered but is still checked: hour 13 under HH12, hour 24 under HH24 or
  // minute 60 makes the whole text invalid, date included.
  const CasModele cas[] = {
      {"texte cité", "YYYY-MM-DD\"T\"HH24:MI:SS", "2004-01-31T10:30:00", "2004-01-31", parJour, 1,
       "2004-02-01T10:30:00"},
      {"FF3 : trois chiffres au plus", "YYYY-MM-DD HH24:MI:SS.FF3", "2004-01-31 23:59:59.999", "2004-01-31", parJour, 1,
       "2004-02-01 23:59:59.999"},
      {"FF3 : quatre chiffres de trop", "YYYY-MM-DD HH24:MI:SS.FF3", "2004-01-31 23:59:59.9999", {}},
      {"fraction après un point", "DD/MM/RR HH24:MI:SSXFF", "05/06/15 18:00:00.5", "2015-06-05", parJour, 1,
       "06/06/15 18:00:00.5"},
      {"AM ou PM quel que soit le modèle", "DD/MM/YYYY HH:MI PM", "05/06/2015 09:15 am", "2015-06-05", parJour, 1,
       "06/06/2015 09:15 am"},
      {"HH12 : 13 heures n'existent pas", "DD/MM/YYYY HH12:MI", "05/06/2015 13:15", {}},
      {"HH24 : 24 heures n'existent pas", "DD/MM/YYYY HH24:MI", "05/06/2015 24:00", {}},
      {"minutes au-delà de 59", "DD/MM/YYYY HH24:MI", "05/06/2015 10:60", {}},
  };
  Verifier(cas);
}

TEST(ModeleDate, LargeurDesNombres) {
  // Without separators the cut rests on the width of each element: 20040131 splits into four, two
  // and two digits.
  const CasModele cas[] = {
      {"un chiffre reste un", "DD/MM/YYYY", "7/1/2004", "2004-01-07", parJour, 1, "8/1/2004"},
      {"un chiffre en devient deux", "DD/MM/YYYY", "9/1/2004", "2004-01-09", parJour, 1, "10/1/2004"},
      {"zéro de tête gardé", "DD/MM/YYYY", "09/01/2004", "2004-01-09", parJour, -1, "08/01/2004"},
      {"sans séparateurs", "YYYYMMDD", "20040131", "2004-01-31", parJour, 1, "20040201"},
  };
  Verifier(cas);
}

TEST(ModeleDate, ChainesQuiNeSontPasDesDates) {
  // The model has to account for the whole text, so a leftover at the end or a missing time is a
  // failure.
  const CasModele cas[] = {
      {"30 février", "DD-MON-RR", "30-FEB-04", {}},
      {"texte après la date", "DD-MON-RR", "31-JAN-04 x", {}},
      {"chaîne plus courte que le modèle", "DD-MON-RR HH24:MI", "31-JAN-04", {}},
      {"autre séparateur", "DD-MON-RR", "31/JAN/04", {}},
      {"chaîne vide", "DD-MON-RR", "", {}},
      {"mois 13", "DD/MM/YYYY", "01/13/2004", {}},
      {"année 0", "DD/MM/YYYY", "01/01/0000", {}, parJour, 1, {}, true, false},
  };
  Verifier(cas);
}

TEST(ModeleDate, ModelesQuiNeLisentPasDeDate) {
  // A usable model gives the day, the month and the year once each; these lack one, repeat one,
  // leave a quote open or use an element or separator that is refused.
  for (std::string_view modele : {"DD-MON", "MM/YYYY", "DD-MM-YYYY DD", "DD-MM-YY-YYYY", "DY DD-MON-RR", "FMDD-MON-RR",
                                  "DD-MON-RR \"T", "DDD-YYYY", "DD#MM#YYYY", "", "J"}) {
    SCOPED_TRACE(modele);
    const ModeleDate m(parJour, modele);
    EXPECT_FALSE(m.valide());
    // Reading with an unusable model has to give invalide, even if the caller did not ask valide()
    // first.
    EXPECT_EQ(m.Lire("31-JAN-04").etat, Etat::invalide);
  }
}

// Le compte rendu nomme la raison : une date que le décalage sortirait du calendrier.
TEST(ModeleDate, HorsDuCalendrierDitPourquoi) {
  std::string nouveau;
  // The text reads well, but December 9999 + 2 months falls in February 10000. The state is the
  // same as for unreadable text; echec tells them apart.
  const LectureDate lecture = ModeleDate(Decales(parMois, 2), "YYYY-MM-DD").Decaler("9999-12-15", nouveau);
  EXPECT_EQ(lecture.etat, Etat::invalide);
  EXPECT_EQ(lecture.echec, LectureDate::Echec::horsCalendrier);
}

}  // namespace
}  // namespace morvelle
