// Barre oblique inverse dans les chaînes : échappement par défaut, coupé par les réglages des
// dumps PostgreSQL (standard_conforming_strings) et SQLite (PRAGMA), rétabli par « = off ».
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "analyse/Dialecte.h"

namespace morvelle {
namespace {

// One row of the table: the flag before the line, the line itself, and the flag expected after it.
// A row where avant equals apres states that the line must be ignored.
struct CasDialecte {
  const char* nom;
  bool avant;
  std::string_view ligne;
  bool apres;
};

// Nom du cas dans les messages d'échec, au lieu de ses octets.
void PrintTo(const CasDialecte& cas, std::ostream* os) { *os << cas.nom; }

class ObservationLigne : public testing::TestWithParam<CasDialecte> {};

// The starting flag is forced instead of left at its default, because a change can only be seen
// from the opposite value: off_retablit starts at false, so the expected true has to come from the
// line.
TEST_P(ObservationLigne, ChangeOuGardeLEchappement) {
  Dialecte dialecte;
  dialecte.antislashEchappe = GetParam().avant;
  dialecte.ObserverLigne(GetParam().ligne);
  EXPECT_EQ(dialecte.antislashEchappe, GetParam().apres);
}

INSTANTIATE_TEST_SUITE_P(
    Dialecte, ObservationLigne,
    testing::Values(CasDialecte{"pg_dump_on", true, "SET standard_conforming_strings = on;", false},
                    CasDialecte{"casse_et_espacement", true, "set STANDARD_CONFORMING_STRINGS=ON ;", false},
                    CasDialecte{"tabulations", true, "SET\tstandard_conforming_strings\t=\ton;", false},
                    CasDialecte{"off_retablit", false, "SET standard_conforming_strings = off;", true},
                    CasDialecte{"pragma_sqlite", true, "PRAGMA foreign_keys=OFF;", false},
                    CasDialecte{"autre_reglage", true, "SET client_encoding = 'UTF8';", true},
                    CasDialecte{"autre_reglage_garde_l_etat", false, "SET statement_timeout = 0;", false},
                    CasDialecte{"commentaire", true, "-- SET standard_conforming_strings = on;", true},
                    CasDialecte{"mot_plus_long", true, "SET standard_conforming_strings_x = on;", true},
                    CasDialecte{"ligne_vide", true, "", true}),
    [](const auto& info) { return std::string(info.param.nom); });

// Checks that the flag persists across calls on one object: it starts true, the first SET clears
// it, the two unrelated lines leave it false, and the last SET restores it.
TEST(Dialecte, LeReglageTientJusquALaLigneQuiLeChange) {
  Dialecte dialecte;
  EXPECT_TRUE(dialecte.antislashEchappe);
  dialecte.ObserverLigne("SET standard_conforming_strings = on;");
  dialecte.ObserverLigne("SET client_min_messages = warning;");
  dialecte.ObserverLigne("INSERT INTO t VALUES (1);");
  EXPECT_FALSE(dialecte.antislashEchappe);
  dialecte.ObserverLigne("SET standard_conforming_strings = off;");
  EXPECT_TRUE(dialecte.antislashEchappe);
}

}  // namespace
}  // namespace morvelle
